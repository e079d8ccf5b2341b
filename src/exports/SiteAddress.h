#pragma once
// The public address of the results web site (--site-url, the viewer's
// "Adresse der Ergebnis-Webseite..."), and the addresses of its pages that
// the QR codes carry.
#include <string>
#include <string_view>

namespace vivure {

// The longest address taken: its QR code must still be read from 18 mm.
constexpr std::size_t kLongestSiteAddress = 300;

// An absolute http or https address of a folder: a host, no user name or
// password, no query or fragment (page names are put behind it), only the
// characters an address is written with (RFC 3986), at most
// kLongestSiteAddress of them.
bool IsSiteAddress(std::string_view address);
// The address of a page of the site: the page name after the folder the
// address names; a last part ending in ".html" or ".htm" is taken as a page
// of that folder.
std::string SitePageAddress(std::string_view siteAddress, std::string_view pageName);

}  // namespace vivure

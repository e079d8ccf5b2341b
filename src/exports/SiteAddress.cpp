/*
 * Checks the address of a web site and builds the addresses of its pages from it. SitePageAddress
 * checks nothing itself and needs an address that is not empty, which one accepted by
 * IsSiteAddress is.
 */
#include "exports/SiteAddress.h"

#include <cctype>

namespace vivure {
namespace {

// The prefix must be in lower case, since only the text is folded.
bool StartsWithLower(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Unreserved and reserved characters and "%", without the query's and the
// fragment's marks.
bool IsAddressCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    constexpr std::string_view kOthers = "-._~:/[]!$&'()*+,;=%";
    return kOthers.find(c) != std::string_view::npos;
}

bool EndsWithLower(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && StartsWithLower(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

bool IsSiteAddress(std::string_view address) {
    if (address.size() > kLongestSiteAddress) return false;
    std::size_t start = 0;
    if (StartsWithLower(address, "https://"))
        start = 8;
    else if (StartsWithLower(address, "http://"))
        start = 7;
    else
        return false;
    for (const char c : address)
        if (!IsAddressCharacter(c)) return false;
    const std::string_view rest = address.substr(start);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    // An "@" here would mean a user name or password; in the path behind it is allowed.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    // A "]" after the last colon means that the colon belongs to an IPv6 address: "[::1]" has no
    // port, "[::1]:8080" has one.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        for (const char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        host = authority.substr(0, colon);
    }
    for (const char c : host)
        if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return false;
}

std::string SitePageAddress(std::string_view siteAddress, std::string_view pageName) {
    std::string_view folder = siteAddress;
    const std::size_t scheme = folder.find("//");
    const std::size_t lastSlash = folder.rfind('/');
    if (lastSlash != std::string_view::npos && lastSlash > scheme + 1) {
        const std::string_view last = folder.substr(lastSlash + 1);
        if (EndsWithLower(last, ".html") || EndsWithLower(last, ".htm")) folder = folder.substr(0, lastSlash + 1);
    }
    std::string address(folder);
    if (address.back() != '/') address += '/';
    address += pageName;
    return address;
}

}  // namespace vivure

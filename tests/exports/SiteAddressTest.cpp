// The site address of --site-url and the viewer: only an absolute http or
// https address of a folder, and the addresses of its pages behind it.
#include <gtest/gtest.h>

#include <string>

#include "exports/SiteAddress.h"

namespace vivure {
namespace {

TEST(SiteAddress, OnlyAbsoluteWebAddressesOfAFolder) {
    struct Case {
        std::string address;
        bool taken;
    };
    const Case cases[] = {
        {"https://ergebnisse.example.org/", true},
        {"http://127.0.0.1", true},
        {"HTTPS://Example.org/Wk-2026/", true},
        {"https://example.org:8443/wk/", true},
        {"https://[2001:db8::1]/wk/", true},
        {"https://example.org/%C3%BC/", true},
        {"https://example.org/wk/index.html", true},
        {"", false},
        {"https://", false},
        {"https:///wk/", false},
        {"https://:80/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///home/wk/", false},
        {"javascript:alert(1)", false},
        {"//example.org/wk/", false},
        {"example.org/wk/", false},
        {"https://example.org/wk/?ak=1", false},
        {"https://example.org/wk/#oben", false},
        {"https://user:secret@example.org/", false},
        {"https://example.org:80x/", false},
        {"https://example.org/a b/", false},
        {"https://example.org/\"><script>", false},
        {"https://example.org/<b>", false},
        {"https://example.org/\n", false},
        {"https://example.org/\xC3\xBC/", false},
        {"https://example.org/" + std::string(300, 'a'), false},
        {"https://example.org/" + std::string(280, 'a'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSiteAddress(c.address), c.taken) << c.address;
}

TEST(SiteAddress, PagesBehindTheFolder) {
    struct Case {
        const char* site;
        const char* page;
    };
    const Case cases[] = {
        {"https://example.org/wk/", "https://example.org/wk/ak-12w.html"},
        {"https://example.org/wk", "https://example.org/wk/ak-12w.html"},
        {"https://example.org", "https://example.org/ak-12w.html"},
        {"https://example.org/wk/index.html", "https://example.org/wk/ak-12w.html"},
        {"https://example.org/wk/start.HTM", "https://example.org/wk/ak-12w.html"},
        {"https://example.org/html", "https://example.org/html/ak-12w.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(SitePageAddress(c.site, "ak-12w.html"), c.page) << c.site;
}

}  // namespace
}  // namespace vivure

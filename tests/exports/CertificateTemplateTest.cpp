// Certificate templates the check refuses: the problem is one line without
// control characters, whatever the template quoted in it holds, and a
// document that begins with an end tag is refused as damaged.
#include <gtest/gtest.h>

#include <string>

#include "exports/CertificateTemplate.h"

namespace vivure {
namespace {

TEST(CertificateTemplate, ProblemsAreOneLineWhateverTheTemplateHolds) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\">";
    struct Case {
        std::string svg;
        std::string problem;
    };
    const Case cases[] = {
        {"</svg>", "beschädigte SVG-Datei: Endtag </svg> ohne Starttag (Zeile 1)"},
        {"<?xml version=\"1.0\"?>\n<!-- x -->\n</svg>" + head + "</svg>",
         "beschädigte SVG-Datei: Endtag </svg> ohne Starttag (Zeile 3)"},
        // A line break and a bell written as CSS escapes, a tab and a line break in a reference.
        {head + "<rect style=\"fill:url(https://a\\a b\\7 c/f.svg#g)\"/></svg>",
         "Verweis ins Netz \xE2\x80\x9Eurl(https://a?b?c/f.svg#g)\xE2\x80\x9C (Zeile 1)"},
        {head + "<text>&#x\t\n;</text></svg>", "beschädigte SVG-Datei: falscher Zeichenverweis &#x??; (Zeile 1)"},
        // A C1 control and a surrogate from CSS escapes.
        {head + "<rect style=\"fill:url(https://a\\9B b\\D800/f)\"/></svg>",
         "Verweis ins Netz \xE2\x80\x9Eurl(https://a?b\xEF\xBF\xBD/f)\xE2\x80\x9C (Zeile 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        const CheckedTemplate checked = CheckCertificateTemplate(c.svg, "");
        EXPECT_EQ(checked.svg, nullptr);
        EXPECT_EQ(checked.problem, c.problem);
    }
}

}  // namespace
}  // namespace vivure

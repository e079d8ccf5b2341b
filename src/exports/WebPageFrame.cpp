#include "exports/WebPageFrame.h"

#include "exports/ExportText.h"
#include "exports/HtmlText.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// Page titles longer than this are cut short in tabs and search results.
constexpr std::size_t kLongestTitle = 70;
constexpr const char* kEllipsis = "\xE2\x80\xA6";
constexpr const char* kTitleOfNoTitle = "Wettkampf";

constexpr const char* kHeadStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"de\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    // Only the site's own style sheet and script; nothing else is fetched.
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self'; "
    "script-src 'self'; ";
constexpr const char* kFetchPolicy = "connect-src 'self'; ";
constexpr const char* kHeadMiddle =
    "base-uri 'none'; form-action 'none'\">\n"
    "<meta name=\"color-scheme\" content=\"light dark\">\n"
    "<meta name=\"generator\" content=\"LX Dateibetrachter\">\n"
    "<title>";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How many characters one character of the text takes in the page: a
// reference counts as the characters it is written with, as validators count.
std::size_t WidthInPage(std::string_view character) {
    if (character.size() > 1) return 1;
    std::string escaped;
    AppendHtmlUtf8(escaped, character);
    return escaped.size();
}

// The title cut, with an ellipsis, to kLongestTitle characters as they stand
// in the page. The cut falls between characters of the text, which are only
// then escaped, so that no reference and no UTF-8 sequence is ever split.
void AppendCutTitle(std::string& out, const std::string& title) {
    const std::string_view text(title);
    std::size_t width = 0;
    std::size_t fitting = 0;  // the bytes of the whole characters that leave room for the ellipsis
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        while (end < text.size() && IsContinuationByte(text[end])) ++end;
        width += WidthInPage(text.substr(i, end - i));
        if (width > kLongestTitle) {
            std::size_t cut = fitting;
            while (cut > 0 && text[cut - 1] == ' ') --cut;
            AppendHtmlUtf8(out, text.substr(0, cut));
            out += kEllipsis;
            return;
        }
        if (width < kLongestTitle) fitting = end;
        i = end;
    }
    AppendHtmlUtf8(out, text);
}

}  // namespace

std::string ShownText(std::string_view cp850Text, std::string_view fallback) {
    std::string text = ExportText(cp850Text);
    if (text.find_first_not_of(' ') == std::string::npos) return std::string(fallback);
    return text;
}

std::string CompetitionTitle(const Competition& competition) { return ShownText(competition.Title(), kTitleOfNoTitle); }

void AppendPageStart(std::string& out, const PageFrame& frame, const Competition& competition) {
    out += kHeadStart;
    // A page that asks for the site's next versions fetches from it.
    if (frame.fetchesItself || frame.refreshSeconds > 0) out += kFetchPolicy;
    out += kHeadMiddle;
    AppendCutTitle(out, frame.title);
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out += site_file::kStyleSheet;
    out += "\">\n<script src=\"";
    out += site_file::kScript;
    out += "\" defer></script>\n</head>\n<body data-version=\"";
    out += frame.version;
    out += "\" data-zeit=\"";
    out += frame.time;
    out += '"';
    if (frame.refreshSeconds > 0) {
        out += " data-intervall=\"";
        out += std::to_string(frame.refreshSeconds);
        out += '"';
    }
    if (!frame.data.empty()) {
        out += " data-daten=\"";
        out += frame.data;
        out += '"';
    }
    out += " data-folgt=\"";
    out += frame.follows;
    out += "\">\n";
    if (frame.withBackLink) {
        out += "<header>\n<nav aria-label=\"Wettkampf\"><a href=\"";
        out += site_file::kIndex;
        out +=
            "\">\xC3\x9C"
            "bersicht: ";
        AppendHtmlUtf8(out, CompetitionTitle(competition));
        out += "</a></nav>\n</header>\n";
    }
    out += "<main>\n";
}

void AppendPageEnd(std::string& out, std::string_view standText, std::string_view qrFigure) {
    out += "</main>\n<footer>\n<p>";
    AppendHtmlUtf8(out, standText);
    out += "</p>\n";
    out += qrFigure;
    out += "</footer>\n</body>\n</html>\n";
}

}  // namespace vivure

#include "output/HtmlExport.h"

#include <array>
#include <string_view>
#include <vector>

#include "foundation/CodePage850.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/ResultListing.h"

namespace vivure {

const char* const MakerSiteAddress = "http://www.uferwacht-rettungssport.de/";

namespace {

constexpr const char* kGeneratorComment = "<!-- Diese Seite wurde automatisch vom Wettkampfprogramm erzeugt -->";

struct Entity {
    unsigned char byte;
    const char* text;
};
// The German letters keep their named entities; the markup characters are escaped.
constexpr std::array<Entity, 11> kEntities = {{
    {0x84, "&auml;"},
    {0x8E, "&Auml;"},
    {0x94, "&ouml;"},
    {0x99, "&Ouml;"},
    {0x81, "&uuml;"},
    {0x9A, "&Uuml;"},
    {0xE1, "&szlig;"},
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
}};

struct BackgroundColour {
    const char* name;  // as the options list shows it, code page 850
    const char* body;  // the page's opening body tag
};
// On the dark colours text and links turn light, so that the page stays readable.
constexpr std::array<BackgroundColour, 9> kBackgroundColours = {{
    {"Voreinstellung", "<BODY BGCOLOR=\"#ffffff\">"},
    {"schwarz", "<BODY BGCOLOR=\"#000000\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">"},
    {"wei\xE1", "<BODY BGCOLOR=\"#ffffff\">"},
    {"rot", "<BODY BGCOLOR=\"#ff0000\">"},
    {"gr\x81n", "<BODY BGCOLOR=\"#008000\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">"},
    {"blau", "<BODY BGCOLOR=\"#0000ff\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">"},
    {"gelb", "<BODY BGCOLOR=\"#ffff00\">"},
    {"magenta", "<BODY BGCOLOR=\"#ff00ff\">"},
    {"cyan", "<BODY BGCOLOR=\"#00ffff\">"},
}};
constexpr const char* kWhiteBody = "<BODY BGCOLOR=\"#ffffff\">";

// Any other name gives the white page.
const char* BodyOfColour(std::string_view name) {
    for (const BackgroundColour& colour : kBackgroundColours)
        if (name == colour.name) return colour.body;
    return kWhiteBody;
}

// Code page 850 text to page text, written whole. Other upper-half bytes
// become numeric references: the page declares no character set, and raw
// DOS bytes would show as other letters.
std::string HtmlText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char* entity = nullptr;
        for (const Entity& e : kEntities)
            if (e.byte == byte) entity = e.text;
        if (entity != nullptr)
            out += entity;
        else if (byte >= 0x80)
            out += "&#" + IntegerText(static_cast<int32_t>(Cp850ToUnicode(byte))) + ";";
        else
            out += c;
    }
    return out;
}

std::string Anchor(int position) { return "Ak" + IntegerText(position + 1); }

std::vector<std::string> TableKeys(const Competition& competition, const AgeClass& ageClass, bool withDisciplines) {
    std::vector<std::string> keys = {"PLATZ", "GESAMTPKT"};
    if (competition.IsIndividual())
        keys.insert(keys.end(), {"GLIEDERUNG", "NAME", "VORNAME", "JAHRGANG"});
    else
        keys.insert(keys.end(), {"GLIEDERUNG", "MANNSCHAFT"});
    if (withDisciplines) {
        for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
            const std::string number = IntegerText(n);
            keys.insert(keys.end(), {"ZEIT" + number, "STRAFPKT" + number, "PUNKTE" + number});
        }
    }
    if (ageClass.HasHlw()) keys.push_back("HLW");
    return keys;
}

class HtmlPage {
public:
    HtmlPage(const Competition& competition, Stream& stream, const HtmlExportSettings& settings)
        : competition_(competition), stream_(stream), settings_(settings) {}

    void Write() {
        Line("<HTML>");
        Line("<HEAD>");
        Line("<TITLE>" + HtmlText(competition_.Title()) + "</TITLE>");
        Line(kGeneratorComment);
        Line("</HEAD>");
        if (!settings_.HtmlBackgroundColour.empty()) Line(BodyOfColour(settings_.HtmlBackgroundColour));
        // The name is the user's: escaped so that it stays inside the attribute.
        if (!settings_.HtmlBackgroundImage.empty())
            Line("<BODY BACKGROUND=\"" + HtmlText(settings_.HtmlBackgroundImage) + "\">");
        Line("<meta name=\"keywords\" value=\"sewa,rettungssport\">");
        Line("<meta name=\"resource-type\" value=\"document\">");
        Line("<meta name=\"distribution\" value=\"global\">");
        Line(std::string("<H2><A NAME=\"SEWA\" HREF=\"") + MakerSiteAddress +
             "\">Uferwacht-Gemeinschaft e.V.</A></H2>");
        Line("<TABLE>");
        Line("<TD VALIGN=\"MIDDLE\"><IMG SRC=\"Bilder/lxport.gif\" ALT=\"[LX]\" ALIGN=\"RIGHT\">");
        Line("<TD VALIGN=\"MIDDLE\"><H3>Rettungssport</H3></TR>");
        Line("</TABLE>");
        Line("<HR SIZE=3>");
        Line("<B>" + HtmlText(competition_.Title()) + "<BR>");
        Line(competition_.IsIndividual() ? "Einzelwettbewerbe<BR>" : "Mannschaftswettbewerbe<BR>");
        Line(HtmlText(competition_.DateText()) + "</B>");
        if (settings_.HtmlJumpTargets) {
            Line("<HR>");
            Line("Zu den Ergebnissen der einzelnen Altersklassen: <BR>");
            LinkLines();
        }
        Line("<HR>");
        for (int k = 0; k < competition_.Count(); ++k) {
            if (competition_.AgeClassAt(k)->Count() == 0) continue;
            if (settings_.HtmlTableForm)
                TableSection(k);
            else
                TextSection(k);
        }
        Line("<HR>");
        Line("</BODY>");
        Line("</HTML>");
    }

private:
    // Every line is written whole: a cut row would lose its closing tag.
    void Line(std::string_view text) { WriteLine(stream_, text); }

    void LinkLines() {
        const int last = competition_.Count() - 1;
        for (int k = 0; k <= last; ++k) {
            const AgeClass& ageClass = *competition_.AgeClassAt(k);
            if (ageClass.Count() == 0) continue;
            // Trailing empty classes leave the last link with its separator.
            Line("<A HREF=\"#" + Anchor(k) + "\">" + HtmlText(ageClass.Name()) + "</A>" + (k == last ? "" : ", "));
        }
    }

    std::string SectionHeading(int k) const {
        const AgeClass& ageClass = *competition_.AgeClassAt(k);
        return "<B><A NAME=\"" + Anchor(k) + "\">" + HtmlText(ageClass.Name()) + " (Jahrg&auml;nge von " +
               IntegerText(ageClass.BirthYearFrom()) + " bis " + IntegerText(ageClass.BirthYearTo()) + ")</A></B>";
    }

    void TextSection(int k) {
        if (k > 0) Line("<HR NOSHADE>");
        Line(SectionHeading(k) + "<PRE>");
        const int participants = competition_.AgeClassAt(k)->Count();
        for (int line = 0; line <= participants; ++line)
            Line(HtmlText(ListingLine(competition_, k, line, settings_.HtmlWithDisciplines, false)));
        Line("</PRE>");
    }

    void TableSection(int k) {
        const AgeClass& ageClass = *competition_.AgeClassAt(k);
        if (k > 0) Line("<HR NOSHADE>");
        Line(SectionHeading(k));
        Line("<TABLE BORDER>");
        const std::vector<std::string> keys = TableKeys(competition_, ageClass, settings_.HtmlWithDisciplines);
        for (int row = 0; row <= ageClass.Count(); ++row) {
            std::string text;
            for (const std::string& key : keys) text += "<TH>" + HtmlText(AgeClassCellText(ageClass, row, key)) + " ";
            Line(text + "<TR>");
        }
        Line("</TABLE>");
    }

    const Competition& competition_;
    Stream& stream_;
    const HtmlExportSettings& settings_;
};

}  // namespace

void ExportHtml(const Competition& competition, Stream& stream, const HtmlExportSettings& settings) {
    HtmlPage(competition, stream, settings).Write();
}

}  // namespace vivure

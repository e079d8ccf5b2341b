/*
 * Writes a competition's results as one HTML page, line by line to the stream. HtmlPage puts out
 * the head, the title block, optional links and then a section for each age class with
 * participants, either as a table or as preformatted listing text. Names and cell texts come in
 * code page 850 and go through a table of 256 page texts, built once, on their way out. Markup is
 * added around the converted texts, because converting a finished line would turn its tags into
 * visible text.
 */
#include "output/HtmlExport.h"

#include <algorithm>
#include <array>
#include <cstring>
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

constexpr std::string_view kCellStart = "<TH>";
constexpr std::string_view kRowEnd = "<TR>";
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
    // The comparison is byte for byte, so a name has to come in code page 850, as
    // BackgroundColourNames gives it. The name with 0x81 would not be found in another encoding
    // and would give the white page.
    for (const BackgroundColour& colour : kBackgroundColours)
        if (name == colour.name) return colour.body;
    return kWhiteBody;
}

// What a byte becomes on the page; the longest is a numeric reference
// such as "&#9619;".
struct PageText {
    // The fixed size lets AppendHtmlText copy every page text with one constant length. An entity
    // of more than 8 characters would overrun the array when BuildPageTexts copies it in.
    std::array<char, 8> chars{};
    uint8_t length = 0;
};

struct PageTextTable {
    std::array<PageText, 256> of;
    std::array<bool, 256> same;  // the byte stands for itself, as most do
};

// Code page 850 text to page text, written whole. Other upper-half bytes
// become numeric references: the page declares no character set, and raw
// DOS bytes would show as other letters.
PageTextTable BuildPageTexts() {
    PageTextTable t{};
    for (std::size_t byte = 0; byte < t.of.size(); ++byte) {
        char* const first = t.of[byte].chars.data();
        char* end = first;
        if (byte >= 0x80) {
            *end++ = '&';
            *end++ = '#';
            // Byte 0xB2 is U+2593, decimal 9619, so its reference takes 2 + 4 + 1 = 7 of the 8
            // characters.
            end = PutInteger(end, static_cast<int32_t>(Cp850ToUnicode(static_cast<uint8_t>(byte))));
            *end++ = ';';
        } else {
            *end++ = static_cast<char>(byte);
        }
        t.of[byte].length = static_cast<uint8_t>(end - first);
        t.same[byte] = end - first == 1;
    }
    // Runs after the numeric pass so that a named entity replaces the reference written there, as
    // for 0x84. The markup characters went through that pass as themselves and have to lose their
    // same flag here, or FirstChange would run past them.
    for (const Entity& e : kEntities) {
        const std::string_view text = e.text;
        std::copy(text.begin(), text.end(), t.of[e.byte].chars.begin());
        t.of[e.byte].length = static_cast<uint8_t>(text.size());
        t.same[e.byte] = false;
    }
    return t;
}

const PageTextTable& PageTexts() {
    // Built on the first call and shared from then on; the initialisation of a local static is
    // thread-safe.
    static const PageTextTable table = BuildPageTexts();
    return table;
}

// Where the first byte that changes on the page is, or the end.
std::size_t FirstChange(std::string_view text, const PageTextTable& table = PageTexts()) {
    const auto& same = table.same;
    std::size_t i = 0;
    while (i < text.size() && same[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

void AppendHtmlText(std::string& out, std::string_view text) {
    // The run before the first changing byte is copied in one piece: for "Anna & Co" that is 5
    // characters, and only the other 4 go through the table.
    const std::size_t plain = FirstChange(text);
    out += text.substr(0, plain);
    if (plain == text.size()) return;
    const auto& table = PageTexts().of;
    const std::size_t start = out.size();
    // Room for the longest page text of every byte, given back at the end.
    out.resize(start + (text.size() - plain) * sizeof(PageText::chars));
    char* at = out.data() + start;
    for (const char c : text.substr(plain)) {
        const PageText& page = table[static_cast<unsigned char>(c)];
        // Copies all 8 bytes whatever the length, then moves on by the length only, so the next
        // copy overwrites the surplus. Each byte was given 8 characters of room and moves the
        // pointer by at most 8, so the last copy still ends inside the string.
        std::memcpy(at, page.chars.data(), page.chars.size());
        at += page.length;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

// The text from start on made page text where it is; scratch holds the
// part that changes meanwhile.
void MakePageText(std::string& out, std::size_t start, std::string& scratch, const PageTextTable& table) {
    const std::size_t plain = start + FirstChange(std::string_view(out).substr(start), table);
    if (plain == out.size()) return;
    // AppendHtmlText resizes out while it reads its input, so the input must not be a view into
    // out; the tail is copied away first.
    scratch.assign(out, plain);
    out.resize(plain);
    AppendHtmlText(out, scratch);
}

std::string HtmlText(std::string_view text) {
    std::string out;
    AppendHtmlText(out, text);
    return out;
}

// Numbered by position, not by how many classes are listed: if the second of three is empty, the
// page has Ak1 and Ak3. Links and headings both take the name from here, which keeps them
// matching.
std::string Anchor(int position) { return "Ak" + IntegerText(position + 1); }

// These keys choose both the heading and the cell text of a table column, so their order here is
// the order on the page. The discipline number is part of the key, as in STRAFPKT2.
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

// Keeps references to the competition, the stream and the settings, so all three must outlive it;
// ExportHtml makes one for a single Write call.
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
            // The same test as in LinkLines; if the two differed, a link could point to an anchor
            // that isn't on the page.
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
        // Only the class name is converted. The fixed part already holds an entity, whose
        // ampersand would be escaped by a conversion.
        return "<B><A NAME=\"" + Anchor(k) + "\">" + HtmlText(ageClass.Name()) + " (Jahrg&auml;nge von " +
               IntegerText(ageClass.BirthYearFrom()) + " bis " + IntegerText(ageClass.BirthYearTo()) + ")</A></B>";
    }

    void TextSection(int k) {
        if (k > 0) Line("<HR NOSHADE>");
        Line(SectionHeading(k) + "<PRE>");
        const int participants = competition_.AgeClassAt(k)->Count();
        for (int line = 0; line <= participants; ++line) {
            line_.clear();
            AppendListingLine(line_, competition_, k, line, settings_.HtmlWithDisciplines, false);
            MakePageText(line_, 0, scratch_, pageTexts_);
            Line(line_);
        }
        Line("</PRE>");
    }

    void TableSection(int k) {
        const AgeClass& ageClass = *competition_.AgeClassAt(k);
        if (k > 0) Line("<HR NOSHADE>");
        Line(SectionHeading(k));
        Line("<TABLE BORDER>");
        const std::vector<std::string> keys = TableKeys(competition_, ageClass, settings_.HtmlWithDisciplines);
        std::vector<CellColumn> columns;
        // Keys are resolved to columns once per table, so the loop over the participants doesn't
        // repeat that for each cell.
        for (const std::string& key : keys) columns.push_back(CellColumnOfKey(key));
        for (int row = 0; row <= ageClass.Count(); ++row) {
            // Row 0 holds the headings, each further row a participant.
            const Participant* participant = row == 0 ? nullptr : ageClass.ParticipantAt(row - 1);
            line_.clear();
            for (std::size_t c = 0; c < keys.size(); ++c) {
                line_ += kCellStart;
                // Remembers where the cell's text begins, so that MakePageText leaves the tag and
                // the earlier cells alone. Those are already converted, and a second pass would
                // escape their ampersands again.
                const std::size_t start = line_.size();
                if (participant == nullptr)
                    line_ += HeadingText(keys[c]);
                else
                    AppendParticipantCellText(line_, *participant, columns[c]);
                MakePageText(line_, start, scratch_, pageTexts_);
                line_ += ' ';
            }
            line_ += kRowEnd;
            Line(line_);
        }
        Line("</TABLE>");
    }

    const Competition& competition_;
    Stream& stream_;
    const HtmlExportSettings& settings_;
    const PageTextTable& pageTexts_ = PageTexts();
    // Reused for every line of the page.
    std::string line_;
    std::string scratch_;
};

}  // namespace

void ExportHtml(const Competition& competition, Stream& stream, const HtmlExportSettings& settings) {
    HtmlPage(competition, stream, settings).Write();
}

// The names come in table order and byte for byte as BodyOfColour compares them, so a name picked
// from this list finds its colour.
std::vector<std::string> BackgroundColourNames() {
    std::vector<std::string> names;
    for (const BackgroundColour& colour : kBackgroundColours) names.emplace_back(colour.name);
    return names;
}

}  // namespace vivure

/*
 * Checks the result page ExportHtml writes, both as a table and as preformatted text. MakePage
 * builds a small competition, Configure sets the switches, and Lines runs the export and cuts the
 * page into lines that tests address by index. Those indexes depend on what stands above them: 15
 * head lines, then kind, date and a rule, then the link list if it is switched on. A new line near
 * the top therefore moves them all. The last test writes a file and lets Python's HTML parser read
 * it back.
 */
#include "output/HtmlExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "output/OutputFixtures.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::AddAgeClass;
using test::Curve2600;

// Fills discipline 1 and the HLW points; the other disciplines keep their defaults. A failing
// ASSERT leaves just this helper, so the calling test goes on without the participant.
void AddPerson(AgeClass& ageClass, const std::string& name, const std::string& firstName, const std::string& birth,
               const std::string& branch, int32_t time, int16_t penalty, int32_t hlw, int16_t flags = 0) {
    auto p = std::make_unique<Participant>();
    p->SetName(name);
    p->SetFirstName(firstName);
    p->SetBirthDateText(birth);
    p->SetBranchCode(branch);
    p->SetTime(1, time);
    p->SetPenalty(1, penalty);
    p->SetHlwPoints(hlw);
    p->SetFlags(flags);
    ASSERT_EQ(ageClass.InsertParticipant(std::move(p)), nullptr);
}

// An empty first age class (anchor Ak1 unused), one with a discipline and
// HLW, one without either whose only participant is a guest.
std::unique_ptr<Competition> MakePage() {
    // Angle brackets, quotes, an ampersand and umlauts are spread over title and names, so
    // escaping also shows in tests about other things. The empty class in front shows that anchors
    // count positions: Jugend is Ak2 although it is the first class printed.
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    c->SetTitle("Pokal M\x81nster & Co");
    c->SetDateText("Sonntag, den 1. April 1997");
    AddAgeClass(*c, "Sch\x81ler", 1987, 1990, 0, 1);
    AgeClass& youth = AddAgeClass(*c, "Jugend", 1985, 1986, age_class_flags::kWithHlw, 1);
    AddPerson(youth, "M\x81ller", "Jos\x82", "1985", "MS", 2600, 0, 1550);
    AddPerson(youth, "Kr\x94ger", "Lena", "1986", "OS", 3900, -1, 500);
    AgeClass& open = AddAgeClass(*c, "Offene Klasse", 1900, 1984, 0, 0);
    AddPerson(open, "<Gast>", "\"Max\"", "1970", "", 0, 0, 2000, participant_flags::kOutOfCompetition);
    return c;
}

std::vector<std::string> PageHead(const std::string& title) {
    // Fifteen lines, indexes 0 to 14, with the title at 2 and again at 14. The title must arrive
    // already converted to HTML. Lines for a background colour or image would come right behind
    // the closing HEAD and are not included.
    return {
        "<HTML>",
        "<HEAD>",
        "<TITLE>" + title + "</TITLE>",
        "<!-- Diese Seite wurde automatisch vom Wettkampfprogramm erzeugt -->",
        "</HEAD>",
        "<meta name=\"keywords\" value=\"sewa,rettungssport\">",
        "<meta name=\"resource-type\" value=\"document\">",
        "<meta name=\"distribution\" value=\"global\">",
        "<H2><A NAME=\"SEWA\" HREF=\"http://www.uferwacht-rettungssport.de/\">Uferwacht-Gemeinschaft e.V.</A></H2>",
        "<TABLE>",
        "<TD VALIGN=\"MIDDLE\"><IMG SRC=\"Bilder/lxport.gif\" ALT=\"[LX]\" ALIGN=\"RIGHT\">",
        "<TD VALIGN=\"MIDDLE\"><H3>Rettungssport</H3></TR>",
        "</TABLE>",
        "<HR SIZE=3>",
        "<B>" + title + "<BR>",
    };
}

class HtmlExport : public ::testing::Test {
protected:
    // Sets all five values at once, so a second call in the same test keeps nothing of the first.
    void Configure(bool table, bool jumps, bool disciplines, const std::string& colour, const std::string& image) {
        HtmlExportSettings& s = settings_;
        s.HtmlTableForm = table;
        s.HtmlJumpTargets = jumps;
        s.HtmlWithDisciplines = disciplines;
        s.HtmlBackgroundColour = colour;
        s.HtmlBackgroundImage = image;
    }

    // The page as its lines; every line must end in CR LF.
    std::vector<std::string> Lines(const Competition& c) const {
        MemoryStream stream;
        ExportHtml(c, stream, settings_);
        const std::string bytes(stream.Bytes().begin(), stream.Bytes().end());
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                // ASSERT cannot be used in a function that returns a value, so the failure is
                // recorded and the loop left by hand. The lines found so far are still returned.
                ADD_FAILURE() << "last line without CR LF";
                break;
            }
            lines.push_back(bytes.substr(at, end - at));
            // Skips both CR and LF. A lone LF would stay inside its line and make the comparison
            // fail.
            at = end + 2;
        }
        return lines;
    }

    static std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t from) {
        // A page with fewer lines than from gives an empty list, so the comparison fails plainly
        // instead of running past the end.
        return from <= lines.size() ? std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end())
                                    : std::vector<std::string>{};
    }

    // gtest builds a new fixture for each test, so a test without Configure works with the
    // defaults: table form, links, disciplines, no colour and no image.
    HtmlExportSettings settings_;
};

TEST_F(HtmlExport, WholePageInTableForm) {
    std::vector<std::string> expected = PageHead("Pokal M&uuml;nster &amp; Co");
    // The first total is 1000,00 for the discipline plus 15,50 for the HLW. The disqualified
    // participant scores 0,00 in the discipline and keeps the 5,00 from the HLW. The guest's 20,00
    // are HLW points too, although that class has no HLW column, and AK stands in place of a rank.
    // The last link has no comma behind it.
    const std::vector<std::string> rest = {
        "Einzelwettbewerbe<BR>",
        "Sonntag, den 1. April 1997</B>",
        "<HR>",
        "Zu den Ergebnissen der einzelnen Altersklassen: <BR>",
        "<A HREF=\"#Ak2\">Jugend</A>, ",
        "<A HREF=\"#Ak3\">Offene Klasse</A>",
        "<HR>",
        "<HR NOSHADE>",
        "<B><A NAME=\"Ak2\">Jugend (Jahrg&auml;nge von 1985 bis 1986)</A></B>",
        "<TABLE BORDER>",
        "<TH>Pl. <TH>GesPkt <TH>Glied. <TH>Name <TH>Vorname <TH>Jg <TH>Zeit1 <TH>Abz1 <TH>Pkt1 <TH>HLW <TR>",
        "<TH>1. <TH>1015,50 <TH>MS <TH>M&uuml;ller <TH>Jos&#233; <TH>85 <TH>0:26,00 <TH>0 <TH>1000,00 <TH>15,50 <TR>",
        "<TH>2. <TH>5,00 <TH>OS <TH>Kr&ouml;ger <TH>Lena <TH>86 <TH>0:39,00 <TH>disq. <TH>0,00 <TH>5,00 <TR>",
        "</TABLE>",
        "<HR NOSHADE>",
        "<B><A NAME=\"Ak3\">Offene Klasse (Jahrg&auml;nge von 1900 bis 1984)</A></B>",
        "<TABLE BORDER>",
        "<TH>Pl. <TH>GesPkt <TH>Glied. <TH>Name <TH>Vorname <TH>Jg <TR>",
        "<TH>AK <TH>20,00 <TH> <TH>&lt;Gast&gt; <TH>&quot;Max&quot; <TH>70 <TR>",
        "</TABLE>",
        "<HR>",
        "</BODY>",
        "</HTML>",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());

    const auto c = MakePage();
    MemoryStream stream;
    ExportHtml(*c, stream, settings_);
    std::string bytes;
    // Compared as one string first, which pins down the line ends exactly, then as lines, which
    // gives a readable difference.
    for (const std::string& line : expected) bytes += line + "\r\n";
    EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), bytes);
    EXPECT_EQ(Lines(*c), expected);
}

TEST_F(HtmlExport, TextFormListsEachAgeClassWithoutMarks) {
    Configure(false, false, true, "", "");
    const auto lines = Lines(*MakePage());
    // Names are padded by their letters, not by the length of their entities: a six-letter name
    // gets 14 blanks and one separator, however long its HTML is. Padding after the conversion
    // would shift the columns. The HLW stands before the disciplines here, but behind them in the
    // table form.
    const std::vector<std::string> sections = {
        "<HR>",
        "<HR NOSHADE>",
        "<B><A NAME=\"Ak2\">Jugend (Jahrg&auml;nge von 1985 bis 1986)</A></B><PRE>",
        "Pl.  GesamtP. Glied. Jg Name                 Vorname                  HLW  Zeit 1  Abz1  Pkt. 1",
        " 1.   1015,50 MS     85 M&uuml;ller               Jos&#233;                   15,50  0:26,00    0 1000,00",
        " 2.      5,00 OS     86 Kr&ouml;ger               Lena                    5,00  0:39,00 disq.   0,00",
        "</PRE>",
        "<HR NOSHADE>",
        "<B><A NAME=\"Ak3\">Offene Klasse (Jahrg&auml;nge von 1900 bis 1984)</A></B><PRE>",
        "Pl.  GesamtP. Glied. Jg Name                 Vorname              ",
        "AK      20,00        70 &lt;Gast&gt;               &quot;Max&quot;                ",
        "</PRE>",
        "<HR>",
        "</BODY>",
        "</HTML>",
    };
    // Head, title block, no link list.
    EXPECT_EQ(Tail(lines, 17), sections);
}

TEST_F(HtmlExport, WithoutDisciplines) {
    Configure(true, false, false, "", "");
    auto lines = Lines(*MakePage());
    ASSERT_GT(lines.size(), 23u);
    // Without the link list the first section starts at index 18 with its rule; heading and table
    // start follow, then this header row at 21.
    EXPECT_EQ(lines[21], "<TH>Pl. <TH>GesPkt <TH>Glied. <TH>Name <TH>Vorname <TH>Jg <TH>HLW <TR>");
    // Hiding the disciplines leaves the total alone: 1015,50 still includes the 1000,00 that are
    // no longer shown.
    EXPECT_EQ(lines[22], "<TH>1. <TH>1015,50 <TH>MS <TH>M&uuml;ller <TH>Jos&#233; <TH>85 <TH>15,50 <TR>");

    Configure(false, false, false, "", "");
    lines = Lines(*MakePage());
    ASSERT_GT(lines.size(), 21u);
    // The text form opens PRE on the heading's own line and has no separate line for the table
    // start, so header and rows come one index earlier.
    EXPECT_EQ(lines[20], "Pl.  GesamtP. Glied. Jg Name                 Vorname                  HLW ");
    EXPECT_EQ(lines[21], " 1.   1015,50 MS     85 M&uuml;ller               Jos&#233;                   15,50 ");
}

TEST_F(HtmlExport, TeamTableColumns) {
    Competition c;
    c.SetKind(competition_kind::kTeam);
    AgeClass& a = AddAgeClass(c, "Mannschaft offen", 1900, 1999, 0, 2);
    auto team = std::make_unique<Participant>();
    team->SetTeamName("OG Bad T\x94lz-Wolfratshausen e.V");
    team->SetBranchCode("BY");
    team->SetTime(1, 2600);
    team->SetTime(2, 5200);
    a.InsertParticipant(std::move(team));
    const auto lines = Lines(c);
    ASSERT_GT(lines.size(), 23u);
    EXPECT_EQ(lines[15], "Mannschaftswettbewerbe<BR>");
    EXPECT_EQ(lines[21], "<B><A NAME=\"Ak1\">Mannschaft offen (Jahrg&auml;nge von 1900 bis 1999)</A></B>");
    // Teams have a single name column, with neither first name nor year behind it.
    EXPECT_EQ(
        lines[23],
        "<TH>Pl. <TH>GesPkt <TH>Glied. <TH>Mannschaft <TH>Zeit1 <TH>Abz1 <TH>Pkt1 <TH>Zeit2 <TH>Abz2 <TH>Pkt2 <TR>");
    // 1000,00 for 26 seconds and 400,00 for 52 make the total of 1400,00.
    EXPECT_EQ(lines[24],
              "<TH>1. <TH>1400,00 <TH>BY <TH>OG Bad T&ouml;lz-Wolfratshausen e.V <TH>0:26,00 <TH>0 <TH>1000,00 "
              "<TH>0:52,00 <TH>0 <TH>400,00 <TR>");
    // The rule goes by the position of the class, not by what was printed before: in MakePage the
    // first section shown does have one, because an empty class precedes it.
    EXPECT_EQ(lines[20], "<HR>") << "the first age class has no rule above it";
}

TEST_F(HtmlExport, EmptyAgeClasses) {
    Competition c;
    AddAgeClass(c, "A", 1990, 1990, 0, 1);
    AddAgeClass(c, "B", 1980, 1980, 0, 1);
    // With nobody in either class there are no links and no sections. The line that introduces the
    // links still appears, followed by the rule that ends the list.
    const std::vector<std::string> withLinks = {"Zu den Ergebnissen der einzelnen Altersklassen: <BR>", "<HR>", "<HR>",
                                                "</BODY>", "</HTML>"};
    EXPECT_EQ(Tail(Lines(c), 18), withLinks);
    Configure(true, false, true, "", "");
    // Switching the links off removes the introduction and the rule behind it, so one rule fewer
    // remains and the tail is taken from index 17.
    EXPECT_EQ(Tail(Lines(c), 17), (std::vector<std::string>{"<HR>", "<HR>", "</BODY>", "</HTML>"}));

    // A trailing empty age class leaves the last link its separator.
    Configure(true, true, true, "", "");
    // Gives class A a section and a link. The separator follows because B comes after it, though B
    // has no link of its own.
    AddPerson(*c.AgeClassAt(0), "Eins", "", "1990", "", 2600, 0, 0);
    const auto lines = Lines(c);
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[19], "<A HREF=\"#Ak1\">A</A>, ");
    EXPECT_EQ(lines[20], "<HR>");
}

TEST_F(HtmlExport, BodyLines) {
    struct Case {
        const char* colour;
        const char* image;
        std::vector<std::string> body;
    };
    // Colour and image get a line each, the colour first, and an empty setting writes none. Colour
    // names must match exactly, capitals included, so "Rot" is not "rot".
    const Case cases[] = {
        {"", "", {}},
        {"Voreinstellung", "", {"<BODY BGCOLOR=\"#ffffff\">"}},
        {"wei\xE1", "", {"<BODY BGCOLOR=\"#ffffff\">"}},
        {"rot", "", {"<BODY BGCOLOR=\"#ff0000\">"}},
        {"gelb", "", {"<BODY BGCOLOR=\"#ffff00\">"}},
        {"magenta", "", {"<BODY BGCOLOR=\"#ff00ff\">"}},
        {"cyan", "", {"<BODY BGCOLOR=\"#00ffff\">"}},
        // Dark pages get light text and links.
        {"schwarz", "", {"<BODY BGCOLOR=\"#000000\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">"}},
        {"gr\x81n", "", {"<BODY BGCOLOR=\"#008000\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">"}},
        // Unknown names, and names in another code page, give the white page.
        {"lila", "", {"<BODY BGCOLOR=\"#ffffff\">"}},
        {"gr\xC3\xBCn", "", {"<BODY BGCOLOR=\"#ffffff\">"}},
        {"Rot", "", {"<BODY BGCOLOR=\"#ffffff\">"}},
        {"", "Bilder/wasser.gif", {"<BODY BACKGROUND=\"Bilder/wasser.gif\">"}},
        {"blau",
         "w.gif",
         {"<BODY BGCOLOR=\"#0000ff\" TEXT=\"#ffffff\" LINK=\"#ffff00\" VLINK=\"#80ffff\">",
          "<BODY BACKGROUND=\"w.gif\">"}},
        // The name is the user's and must not leave the attribute.
        {"",
         "a\" onload=\"x()\"><b>&c\x84\x82.gif",
         {"<BODY BACKGROUND=\"a&quot; onload=&quot;x()&quot;&gt;&lt;b&gt;&amp;c&auml;&#233;.gif\">"}},
    };
    for (const Case& k : cases) {
        Configure(true, true, true, k.colour, k.image);
        const auto lines = Lines(*MakePage());
        ASSERT_GT(lines.size(), 6u + k.body.size());
        EXPECT_EQ(lines[4], "</HEAD>");
        // These lines sit between the closing HEAD at index 4 and the keywords line, which moves
        // from 5 to 5 plus their number; with both colour and image it stands at 7.
        const std::vector<std::string> body(lines.begin() + 5, lines.begin() + 5 + static_cast<long>(k.body.size()));
        EXPECT_EQ(body, k.body) << k.colour << "/" << k.image;
        EXPECT_EQ(lines[5 + k.body.size()], "<meta name=\"keywords\" value=\"sewa,rettungssport\">");
        EXPECT_EQ(lines.back(), "</HTML>");
        EXPECT_EQ(lines[lines.size() - 2], "</BODY>");
    }
}

TEST_F(HtmlExport, TextConversion) {
    struct Case {
        const char* text;
        const char* html;
    };
    // German letters get named entities. Other DOS characters go out as the number of their
    // Unicode character: 0x82 as 233, 0xB0 as 9617, 0xFF as 160. The apostrophe, 0x7F and the
    // tilde pass unchanged.
    const Case cases[] = {
        {"\x84\x8E\x94\x99\x81\x9A\xE1", "&auml;&Auml;&ouml;&Ouml;&uuml;&Uuml;&szlig;"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
        {"\200elik Jos\x82", "&#199;elik Jos&#233;"},
        {"Garc\241a \x9B \xFF\xB0\x7F~", "Garc&#237;a &#248; &#160;&#9617;\x7F~"},
    };
    for (const Case& k : cases) {
        auto c = MakePage();
        c->SetTitle(k.text);
        const auto lines = Lines(*c);
        ASSERT_GT(lines.size(), 14u);
        // The title is written in the head and again above the results, and both places need the
        // conversion.
        EXPECT_EQ(lines[2], std::string("<TITLE>") + k.html + "</TITLE>") << k.text;
        EXPECT_EQ(lines[14], std::string("<B>") + k.html + "<BR>") << k.text;
    }

    // The name reaches link, section heading and cell the same way.
    const auto c = MakePage();
    // Changed after the insertion, so the row is expected with its old place and total and a new
    // name. Index 1 is the second class, hence the anchor Ak2 below.
    c->AgeClassAt(1)->ParticipantAt(0)->SetName("D\x81rr");
    c->AgeClassAt(1)->Block().SetTextAt(age_class_layout::kName, 30, "J\x81gend");
    const auto lines = Lines(*c);
    ASSERT_GT(lines.size(), 28u);
    EXPECT_EQ(lines[19], "<A HREF=\"#Ak2\">J&uuml;gend</A>, ");
    EXPECT_EQ(lines[23], "<B><A NAME=\"Ak2\">J&uuml;gend (Jahrg&auml;nge von 1985 bis 1986)</A></B>");
    // The first 44 characters end just behind the name cell, so the rest of the row plays no part
    // here.
    EXPECT_EQ(lines[26].substr(0, 44), "<TH>1. <TH>1015,50 <TH>MS <TH>D&uuml;rr <TH>");
}

TEST_F(HtmlExport, LinesAreWrittenWhole) {
    auto c = MakePage();
    // 80 letters become 80 * 6 = 480 characters of entities, far more than the 255 a length byte
    // could count.
    c->SetTitle(std::string(80, '\x81'));
    std::string entities;
    for (int i = 0; i < 80; ++i) entities += "&uuml;";
    const auto lines = Lines(*c);
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(lines[2], "<TITLE>" + entities + "</TITLE>");
    EXPECT_EQ(lines[14], "<B>" + entities + "<BR>");

    // A row of umlaut names runs past 255 characters and keeps its end.
    AgeClass& youth = *c->AgeClassAt(1);
    youth.ParticipantAt(0)->SetName(std::string(20, '\x9A'));
    youth.ParticipantAt(0)->SetFirstName(std::string(20, '\x99'));
    const auto whole = Lines(*c);
    ASSERT_GT(whole.size(), 27u);
    // 30 characters lead up to the name, 120 belong to either name and 5 stand between them, which
    // makes 275 before the rest of the row.
    std::string start = "<TH>1. <TH>1015,50 <TH>MS <TH>";
    for (int i = 0; i < 20; ++i) start += "&Uuml;";
    start += " <TH>";
    for (int i = 0; i < 20; ++i) start += "&Ouml;";
    EXPECT_GT(whole[26].size(), 255u);
    EXPECT_EQ(whole[26].substr(0, start.size()), start);
    EXPECT_EQ(whole[26].substr(whole[26].size() - 4), "<TR>");
    EXPECT_EQ(whole[27].substr(0, 4), "<TH>") << "the next row starts a line of its own";

    // So does a listing line that umlauts make longer than 255 characters.
    Configure(false, true, true, "", "");
    std::string names;
    for (int i = 0; i < 20; ++i) names += "&Uuml;";
    // Twenty letters fill the name column completely, so a single blank parts the two names.
    names += " ";
    for (int i = 0; i < 20; ++i) names += "&Ouml;";
    const auto text = Lines(*c);
    // Looks for the line by its content instead of an index; the ASSERT below keeps a failed
    // search from being dereferenced.
    const auto line = std::find_if(text.begin(), text.end(),
                                   [&](const std::string& l) { return l.find(names) != std::string::npos; });
    ASSERT_NE(line, text.end());
    EXPECT_GT(line->size(), 255u);
}

// A real parser reads the exported file: every participant's name, points
// and place come back as cell texts, the letters decoded correctly.
TEST_F(HtmlExport, RealParserFindsEveryParticipant) {
    if (!test::HasPythonModule("html.parser")) GTEST_SKIP() << "no /usr/bin/python3";
    Competition c;
    c.SetTitle("Landesmeisterschaft D\x81sseldorf");
    AgeClass& youth = AddAgeClass(c, "Jugend m\x84nnlich", 1985, 1986, age_class_flags::kWithHlw, 1);
    // The three participants bring letters with named entities, letters with numeric ones and an
    // ampersand in a branch code, so the parser has to decode all of these forms.
    AddPerson(youth, "Strau\xE1", "J\x81rgen", "1985", "D\x9A", 2600, 0, 1550);
    AddPerson(youth, "\200elik", "Deniz", "1986", "K&L", 3900, 2, 0);
    AgeClass& open = AddAgeClass(c, "Offene Klasse", 1900, 1984, 0, 1);
    AddPerson(open, "Garc\241a", "Jos\x82", "1970", "M", 5200, 0, 0);

    test::TempDir dir;
    const std::string path = dir.File("ERGEBNIS.HTM");
    {
        // The block ends the stream's life before the file is read back; HasFailed has to be asked
        // while it still exists.
        FileStream stream(path, FileStream::kCreate);
        ExportHtml(c, stream, settings_);
        ASSERT_FALSE(stream.HasFailed());
    }
    // With pure ASCII bytes, the encoding the script opens the file with cannot distort a letter.
    for (const uint8_t byte : test::ReadFileBytes(path)) ASSERT_LT(byte, 0x80) << "the page carries no raw DOS byte";

    // The page does not close its TH cells and ends a row with a TR start tag, so the script
    // collects cell text until it meets that tag. A new table drops whatever was collected. The
    // logo table in the head uses TD cells, which the script ignores, so it adds no row.
    // HTMLParser reports tag names in lower case and, with convert_charrefs, hands over entities
    // already decoded.
    const char* script = R"(
import sys
from html.parser import HTMLParser
class Cells(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.row, self.inCell = [], [], False
    def handle_starttag(self, tag, attrs):
        if tag == "th":
            self.row.append("")
            self.inCell = True
        elif tag == "tr":
            self.rows.append(self.row)
            self.row, self.inCell = [], False
        elif tag == "table":
            self.row, self.inCell = [], False
    def handle_data(self, data):
        if self.inCell:
            self.row[-1] += data
parser = Cells()
parser.feed(open(sys.argv[1], encoding="latin-1").read())
parser.close()
for row in parser.rows:
    print("|".join(cell.strip() for cell in row))
)";
    const auto result = test::RunPython(script, path);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> rows;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) rows.push_back(line);

    // Place, points, branch, name, first name, year, then discipline and HLW cells (UTF-8).
    const std::vector<std::string> expected = {
        "Pl.|GesPkt|Glied.|Name|Vorname|Jg|Zeit1|Abz1|Pkt1|HLW",
        "1.|1015,50|D\xC3\x9C|Strau\xC3\x9F|J\xC3\xBCrgen|85|0:26,00|0|1000,00|15,50",
        "2.|581,25|K&L|\xC3\207elik|Deniz|86|0:39,00|2|581,25|0,00",
        "Pl.|GesPkt|Glied.|Name|Vorname|Jg|Zeit1|Abz1|Pkt1",
        "1.|400,00|M|Garc\xC3\255a|Jos\xC3\xA9|70|0:52,00|0|400,00",
    };
    // Covers header rows as well as participants: the second header lacks the HLW column because
    // just the first class was created with it. Comparing the whole list also catches additional
    // rows and a wrong order.
    EXPECT_EQ(rows, expected) << result.output;
}

}  // namespace
}  // namespace vivure

#include "exports/WebAgeClassPage.h"

#include <array>
#include <vector>

#include "exports/HtmlText.h"
#include "exports/WebPageFrame.h"
#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

// The columns of words; every other column holds numbers, times or states
// and is aligned to the right.
constexpr std::array<const char*, 4> kWordKeys = {"GLIEDERUNG", "NAME", "VORNAME", "MANNSCHAFT"};

bool IsWordKey(const std::string& key) {
    for (const char* word : kWordKeys)
        if (key == word) return true;
    return false;
}

// Numbers, times, places and state words are plain ASCII of our own; every
// other text (also the birth year, cut from a free text) may hold anything.
bool IsOwnText(const std::string& key) { return !IsWordKey(key) && key != "JAHRGANG"; }

struct PageColumn {
    std::string key;
    CellColumn column;
    bool number = false;
    bool ownText = false;
};

void AppendCellStart(std::string& out, const char* tag, bool number) {
    out += '<';
    out += tag;
    out += number ? " class=\"n\">" : ">";
}

void AppendHeadingRow(std::string& out, const std::vector<PageColumn>& columns) {
    out += "<thead>\n<tr>";
    for (const PageColumn& c : columns) {
        out += c.number ? "<th scope=\"col\" class=\"n\"" : "<th scope=\"col\"";
        out += " data-key=\"";
        AppendHtmlUtf8(out, c.key);
        out += "\">";
        AppendHtmlText(out, HeadingText(c.key));
        out += "</th>";
    }
    out += "</tr>\n</thead>\n";
}

// The first column, the place, is the row's heading.
void AppendParticipantRow(std::string& out, const Participant& participant, const std::vector<PageColumn>& columns) {
    char text[kCellTextRoom];
    out += "<tr>";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool heading = i == 0;
        if (heading)
            out += columns[i].number ? "<th scope=\"row\" class=\"n\">" : "<th scope=\"row\">";
        else
            AppendCellStart(out, "td", columns[i].number);
        const char* const end = PutParticipantCellText(text, participant, columns[i].column);
        const std::string_view cell(text, static_cast<std::size_t>(end - text));
        if (columns[i].ownText)
            out += cell;
        else
            AppendHtmlText(out, cell);
        out += heading ? "</th>" : "</td>";
    }
    out += "</tr>\n";
}

}  // namespace

std::string AgeClassTitle(const AgeClass& ageClass, int position) {
    return ShownText(ageClass.Name(), "Altersklasse " + std::to_string(position + 1));
}

std::string ParticipantCountText(int count, bool individual) {
    const char* word = individual ? "Teilnehmer" : (count == 1 ? "Mannschaft" : "Mannschaften");
    return std::to_string(count) + " " + word;
}

std::string BirthYearsText(const AgeClass& ageClass) {
    return "Jahrg\xC3\xA4nge " + std::to_string(ageClass.BirthYearFrom()) + " bis " +
           std::to_string(ageClass.BirthYearTo());
}

void AppendAgeClassPage(std::string& out, const Competition& competition, const AgeClass& ageClass, int position,
                        std::string_view standText, std::string_view qrFigure) {
    const bool individual = competition.IsIndividual();
    const std::string name = AgeClassTitle(ageClass, position);
    AppendPageStart(out, {name + " \xE2\x80\x93 " + CompetitionTitle(competition), true, true}, competition);

    out += "<h1>";
    AppendHtmlUtf8(out, name);
    out += "</h1>\n<p>";
    AppendHtmlUtf8(out, BirthYearsText(ageClass));
    out += ", ";
    AppendHtmlUtf8(out, ParticipantCountText(ageClass.Count(), individual));
    out += "</p>\n";

    std::vector<PageColumn> columns;
    for (const std::string& key : GridColumnKeys(ageClass, individual))
        columns.push_back({key, CellColumnOfKey(key), !IsWordKey(key), IsOwnText(key)});

    out +=
        "<section class=\"rahmen\" aria-labelledby=\"ergebnisse\" tabindex=\"0\">\n"
        "<table class=\"ergebnis\">\n<caption id=\"ergebnisse\">Ergebnisse ";
    AppendHtmlUtf8(out, name);
    out += "</caption>\n";
    AppendHeadingRow(out, columns);
    out += "<tbody>\n";
    for (int i = 0; i < ageClass.Count(); ++i) AppendParticipantRow(out, *ageClass.ParticipantAt(i), columns);
    out += "</tbody>\n</table>\n</section>\n";
    if (ageClass.Count() == 0) out += "<p>Keine Teilnehmer.</p>\n";
    AppendPageEnd(out, standText, qrFigure);
}

}  // namespace vivure

#include "exports/WebIndexPage.h"

#include <array>
#include <memory>

#include "exports/HtmlText.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebPageFrame.h"
#include "model/Branch.h"
#include "model/Competition.h"
#include "model/MedalTable.h"

namespace vivure {
namespace {

struct DetailLine {
    const char* label;
    std::string (Competition::*text)() const;
};
constexpr std::array<DetailLine, 4> kDetails = {{
    {"Veranstalter", &Competition::Organiser},
    {"Ausrichter", &Competition::Host},
    {"Datum", &Competition::DateText},
    {"Austragungsort", &Competition::Venue},
}};

void AppendNumberCell(std::string& out, int value) {
    out += "<td class=\"n\">";
    out += std::to_string(value);
    out += "</td>";
}

void AppendDetails(std::string& out, const Competition& competition) {
    out += "<dl class=\"angaben\">\n<dt>Art</dt><dd>";
    out += competition.IsIndividual() ? "Einzelwettbewerbe" : "Mannschaftswettbewerbe";
    out += "</dd>\n";
    for (const DetailLine& line : kDetails) {
        out += "<dt>";
        out += line.label;
        out += "</dt><dd>";
        AppendHtmlText(out, (competition.*line.text)());
        out += "</dd>\n";
    }
    out += "</dl>\n";
}

void AppendTableStart(std::string& out, const char* id, const char* caption) {
    out += "<section class=\"rahmen\" aria-labelledby=\"";
    out += id;
    out += "\" tabindex=\"0\">\n<table>\n<caption id=\"";
    out += id;
    out += "\">";
    out += caption;
    out += "</caption>\n";
}

void AppendAgeClasses(std::string& out, const Competition& competition, const std::vector<std::string>& pageNames) {
    const bool individual = competition.IsIndividual();
    out += "<h2>Altersklassen</h2>\n";
    AppendTableStart(out, "altersklassen", "Altersklassen und ihre Ergebnisse");
    out +=
        "<thead>\n<tr><th scope=\"col\">Altersklasse</th><th scope=\"col\">Jahrg\xC3\xA4nge</th>"
        "<th scope=\"col\" class=\"n\">";
    out += individual ? "Teilnehmer" : "Mannschaften";
    out += "</th></tr>\n</thead>\n<tbody>\n";
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        out += "<tr><th scope=\"row\"><a href=\"";
        out += pageNames[static_cast<std::size_t>(a)];
        out += "\">";
        AppendHtmlUtf8(out, AgeClassTitle(ageClass, a));
        out += "</a></th><td>";
        out += std::to_string(ageClass.BirthYearFrom());
        out += " bis ";
        out += std::to_string(ageClass.BirthYearTo());
        out += "</td>";
        AppendNumberCell(out, ageClass.Count());
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void AppendMedalTable(std::string& out, const Competition& competition) {
    const std::unique_ptr<BranchCollection> branches = MedalTableOf(competition);
    out += "<h2>Medaillenspiegel</h2>\n";
    if (branches->Count() == 0) {
        out += "<p>Keine Gliederungen.</p>\n";
        return;
    }
    AppendTableStart(out, "medaillen", "Medaillenspiegel der Gliederungen");
    out +=
        "<thead>\n<tr><th scope=\"col\" class=\"n\">Platz</th><th scope=\"col\">Gliederung</th>"
        "<th scope=\"col\">Name</th><th scope=\"col\" class=\"n\">Starter</th><th scope=\"col\" class=\"n\">Gold</th>"
        "<th scope=\"col\" class=\"n\">Silber</th><th scope=\"col\" class=\"n\">Bronze</th></tr>\n</thead>\n<tbody>\n";
    for (int i = 0; i < branches->Count(); ++i) {
        const Branch& b = *branches->BranchAt(i);
        out += "<tr><th scope=\"row\" class=\"n\">";
        out += std::to_string(b.MedalPlace());
        out += ".</th><td>";
        AppendHtmlText(out, b.CodeView());
        out += "</td><td>";
        AppendHtmlText(out, b.Name());
        out += "</td>";
        AppendNumberCell(out, b.Starters());
        AppendNumberCell(out, b.Gold());
        AppendNumberCell(out, b.Silver());
        AppendNumberCell(out, b.Bronze());
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

void AppendIndexPage(std::string& out, const Competition& competition, const std::vector<std::string>& pageNames,
                     std::string_view standText, std::string_view qrFigure) {
    const std::string title = CompetitionTitle(competition);
    AppendPageStart(out, {title, false, false}, competition);
    out += "<h1>";
    AppendHtmlUtf8(out, title);
    out += "</h1>\n";
    AppendDetails(out, competition);
    out += "<p><a href=\"";
    out += site_file::kScoreboard;
    out += "\">Anzeige f\xC3\xBCr den Bildschirm in der Halle</a></p>\n";
    AppendAgeClasses(out, competition, pageNames);
    AppendMedalTable(out, competition);
    AppendPageEnd(out, standText, qrFigure);
}

}  // namespace vivure

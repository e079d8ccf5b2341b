/*
 * Builds the page of one age class by appending to a single string: the frame's start, heading,
 * birth years and counts, the results table, then the frame's end. Title, counts, hash and table
 * come ready from the site's content, while the birth years and the kind of competition are asked
 * of the model. The small text functions hold the German wording.
 */
#include "exports/WebAgeClassPage.h"

#include "exports/HtmlText.h"
#include "exports/WebDataFiles.h"
#include "exports/WebPageFrame.h"
#include "exports/WebSiteContent.h"
#include "exports/WebTableHtml.h"
#include "model/Competition.h"

namespace vivure {

std::string AgeClassTitle(const AgeClass& ageClass, int position) {
    // position counts from 0, so a first class without a name becomes "Altersklasse 1".
    return ShownText(ageClass.Name(), "Altersklasse " + std::to_string(position + 1));
}

std::string ParticipantCountText(int count, bool individual) {
    // "Teilnehmer" is the same in singular and plural; teams need both forms, and 0 takes the
    // plural.
    const char* word = individual ? "Teilnehmer" : (count == 1 ? "Mannschaft" : "Mannschaften");
    return std::to_string(count) + " " + word;
}

std::string BirthYearsText(const AgeClass& ageClass) {
    return "Jahrg\xC3\xA4nge " + std::to_string(ageClass.BirthYearFrom()) + " bis " +
           std::to_string(ageClass.BirthYearTo());
}

std::string CountedText(int counted, int participants) {
    return std::to_string(counted) + " von " + std::to_string(participants) + " gewertet";
}

void AppendAgeClassPage(std::string& out, const Competition& competition, const SiteContent& content, std::size_t index,
                        std::string_view qrFigure) {
    const AgeClassContent& c = content.classes[index];
    // Nothing checks index: it must be valid in both lists, and both must have the classes in the
    // same order, or the title would stand over another class's birth years.
    const AgeClass& ageClass = *competition.AgeClassAt(static_cast<int>(index));
    PageFrame frame = LiveFrameOf(content, c.title + " \xE2\x80\x93 " + CompetitionTitle(competition));
    frame.data = c.id + site_file::kDataExtension;
    // Joins id and hash, so the value changes whenever the hash of the class does.
    frame.follows = c.id + ":" + c.hash;
    AppendPageStart(out, frame, competition);

    out += "<h1>";
    AppendHtmlUtf8(out, c.title);
    out += "</h1>\n<p>";
    AppendHtmlUtf8(out, BirthYearsText(ageClass));
    out += ", <span data-live=\"teilnehmer\">";
    AppendHtmlUtf8(out, ParticipantCountText(c.participants, competition.IsIndividual()));
    out += "</span>, <span data-live=\"gewertet\">";
    // Digits and fixed ASCII words hold nothing to escape, unlike the title above.
    out += CountedText(c.counted, c.participants);
    out += "</span></p>\n<div data-bloecke=\"ergebnisse\">\n";
    AppendTableBlock(out, c.table);
    out += "</div>\n";
    AppendPageEnd(out, content.standText, qrFigure);
}

}  // namespace vivure

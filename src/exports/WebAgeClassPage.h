#pragma once
// The page of one age class: its name, birth years, counts and its results
// table with the grid's texts.
#include <cstddef>
#include <string>

namespace vivure {

class AgeClass;
class Competition;
struct SiteContent;

// index: the age class's place in the competition's order.
// qrFigure: the page's QR code (QrFigure), or empty.
void AppendAgeClassPage(std::string& out, const Competition& competition, const SiteContent& content, std::size_t index,
                        std::string_view qrFigure = {});
// The name as the site shows it (also in the overview's links); position
// names an age class that has none.
std::string AgeClassTitle(const AgeClass& ageClass, int position);
// The participant count as the site says it ("12 Teilnehmer", "1 Mannschaft").
std::string ParticipantCountText(int count, bool individual);
std::string BirthYearsText(const AgeClass& ageClass);
// "3 von 12 gewertet".
std::string CountedText(int counted, int participants);

}  // namespace vivure

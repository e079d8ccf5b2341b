#pragma once
// The page of one age class: its name, birth years and its results table
// with the grid's headings and texts.
#include <string>
#include <string_view>

namespace vivure {

class AgeClass;
class Competition;

// position: the age class's place in the competition's order, for the name
// of an age class that has none.
void AppendAgeClassPage(std::string& out, const Competition& competition, const AgeClass& ageClass, int position,
                        std::string_view standText, std::string_view qrFigure = {});
// The name as the site shows it (also in the overview's links).
std::string AgeClassTitle(const AgeClass& ageClass, int position);
// The participant count as the site says it ("12 Teilnehmer", "1 Mannschaft").
std::string ParticipantCountText(int count, bool individual);
std::string BirthYearsText(const AgeClass& ageClass);

}  // namespace vivure

#pragma once
// Fixed-width result lines of one age class: a heading line (line 0) and one
// line per participant (line k), in two parts that callers may ask for apart.
#include <string>

namespace vivure {

class Competition;

// Empty when the age-class position is outside the competition or the line
// number is negative or above the number of participants.
std::string ListingLineBase(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                            bool withMarks);
std::string ListingLineDisciplines(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                                   bool withMarks);
// Both parts joined, cut to 255 characters.
std::string ListingLine(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                        bool withMarks);

// The same lines added to a buffer the caller reuses, line after line.
void AppendListingLineBase(std::string& out, const Competition& competition, int ageClassPosition, int line,
                           bool withDisciplines, bool withMarks);
void AppendListingLineDisciplines(std::string& out, const Competition& competition, int ageClassPosition, int line,
                                  bool withDisciplines, bool withMarks);
void AppendListingLine(std::string& out, const Competition& competition, int ageClassPosition, int line,
                       bool withDisciplines, bool withMarks);

}  // namespace vivure

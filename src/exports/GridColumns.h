#pragma once
// The columns of the viewer's grid for an age class: place to names, five
// per discipline in use, HLW last when the class has it.
#include <string>
#include <vector>

namespace vivure {

class AgeClass;

constexpr int kDisciplinePositions = 5;

// The number of disciplines, a damaged count held to 0 .. 5.
int DisciplinesInUse(const AgeClass& ageClass);
std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw);
std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual);

}  // namespace vivure

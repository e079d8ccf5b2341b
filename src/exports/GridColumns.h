#pragma once
// The columns of the viewer's grid for an age class: place to names, five
// per discipline in use, HLW last when the class has it.
#include <string>
#include <vector>

namespace vivure {

class AgeClass;

// disciplines is held to the slots there are.
std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw);
std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual);

}  // namespace vivure

#pragma once
// The columns of the viewer's grid for an age class: place to names, five
// per discipline in use, HLW last when the class has it. The grid and every
// export that lays out the grid's columns take them from here.
#include <string>
#include <vector>

namespace vivure {

class AgeClass;

struct GridColumn {
    std::string key;
    int width = 0;  // in units of the grid font's point size
};

// disciplines is held to the slots there are.
std::vector<GridColumn> GridColumnsOf(bool individual, int disciplines, bool withHlw);
std::vector<GridColumn> GridColumnsOf(const AgeClass& ageClass, bool individual);
std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw);
std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual);

}  // namespace vivure

#pragma once
// The file names of the age-class pages of the results web site.
#include <string>
#include <vector>

namespace vivure {

class Competition;

// One per age class in the competition's order, made from its name: only
// a-z, 0-9 and "-", ending in ".html", each different from the others and
// from "index.html" and "anzeige.html".
std::vector<std::string> AgeClassPageNames(const Competition& competition);
// The stem (without ".html") one name alone gives, before it is made unique.
std::string PageStemOf(const std::string& cp850Name);

}  // namespace vivure

#pragma once
// The file names of the pages of the results web site: one per age class,
// per branch and per discipline's heats, all of a-z, 0-9 and "-", unique
// in the site, never a name of the site's own files.
#include <set>
#include <string>
#include <vector>

namespace vivure {

class Competition;

// One per age class in the competition's order, made from its name, ending
// in ".html", each different from the others and from the site's own files.
std::vector<std::string> AgeClassPageNames(const Competition& competition);
// The stem (without ".html") one name alone gives, before it is made unique.
std::string PageStemOf(const std::string& cp850Name);

// Hands out page names, each one only once; the age classes' come first, so
// that the names of theirs stay what they were before the other pages came.
class PageNamer {
public:
    PageNamer();
    // "stem.html", or "stem-2.html" and so on where the name is taken.
    std::string Take(const std::string& stem);
    // prefix-stem of the name, or the prefix alone where the name has no letters.
    std::string Take(const char* prefix, const std::string& cp850Name);

private:
    std::set<std::string> taken_;
};

// The stem of a page name: without its ".html".
std::string StemOfPage(const std::string& pageName);

}  // namespace vivure

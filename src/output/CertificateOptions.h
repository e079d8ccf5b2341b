#pragma once
// The choices of a print of certificates: which participants get one and
// the template they are drawn from. Filled by the caller (viewer or
// converter); age-class names are model texts (code page 850).
#include <memory>
#include <string>
#include <vector>

namespace vivure {

struct CertificateOptions {
    // The template, already read and checked (CertificateTemplate.h): an SVG
    // that refers to nothing outside itself. None: the built-in template.
    std::shared_ptr<const std::string> TemplateSvg;
    // Every age class, the named ones, or the one at that position (a tab).
    bool AllAgeClasses = true;
    std::vector<std::string> AgeClassNames;
    int AgeClassPosition = -1;
    // Places from .. to; 0 for both: every participant with a place.
    int PlaceFrom = 0;
    int PlaceTo = 0;
    // Also those out of competition ("AK"), by the place their points reach.
    bool WithOutOfCompetition = false;
};

}  // namespace vivure

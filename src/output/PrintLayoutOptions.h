#pragma once
// The choices of the print dialog and the margins dialog: what the print
// layout holds and where it sits on the page. The defaults are those of the
// dialogs; texts are model texts (code page 850).
#include <optional>
#include <string>
#include <vector>

namespace vivure {

// Millimetres; 0 (or less) is the default: 15 mm margins, 5 mm between the
// header or footer line and the body.
struct PrintMargins {
    int Top = 0;
    int HeaderDistance = 0;
    int Left = 0;
    int Right = 0;
    int FooterDistance = 0;
    int Bottom = 0;
};

struct PrintLayoutOptions {
    bool AllAgeClasses = true;
    // Printed when AllAgeClasses is off: every age class of one of these names,
    // or, where it is 0 or more, the one age class at that position (a tab:
    // names may repeat).
    std::vector<std::string> AgeClassNames;
    int AgeClassPosition = -1;
    // Set: of the age classes chosen above only those at these positions
    // (the ones changed since the last print).
    std::optional<std::vector<int>> OnlyPositions;
    bool WithDisciplines = false;
    bool WithCompetitionData = false;
    bool WithPrintHeader = true;
    bool AgeClassNewPage = false;
    bool WithFooter = true;
    bool WithBranches = false;
    bool BranchesNewPage = false;
    PrintMargins Margins;
    std::string HeaderText;
    std::string FooterText;
    // Shown in the footer, as "24.12.2026" and "18:05"; see PrintTimeNow.
    std::string PrintedDate;
    std::string PrintedTime;
    // The public address of the results web site (checked, see
    // exports/SiteAddress.h): the footer of every page then carries a QR
    // code of the page of its age class, or of the site. Empty: none.
    std::string SiteAddress;
};

}  // namespace vivure

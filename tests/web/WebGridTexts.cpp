// Prints, as JSON, what the tables of a result file's web site must show:
// for every age-class page its file name and the grid's texts, heading row
// first, as the viewer's grid has them (converted to UTF-8).
// usage: web-grid-texts FILE.erg
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "exports/ExportText.h"
#include "exports/WebPageNames.h"
#include "files/LXFile.h"
#include "foundation/Hooks.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

int main(int argc, char** argv) {
    using namespace vivure;
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-grid-texts FILE.erg\n");
        return 2;
    }
    SetMessageHook([](const std::string&) {});
    const std::unique_ptr<Competition> competition = LoadCompetition(argv[1]);
    if (!competition) return 1;
    const std::vector<std::string> pages = AgeClassPageNames(*competition);
    // In the competition's order, which is the order of the overview's links.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int a = 0; a < competition->Count(); ++a) {
        const AgeClass& ageClass = *competition->AgeClassAt(a);
        const std::vector<std::string> keys = GridColumnKeys(ageClass, competition->IsIndividual());
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int row = 0; row <= ageClass.Count(); ++row) {
            nlohmann::ordered_json cells = nlohmann::ordered_json::array();
            for (const std::string& key : keys) cells.push_back(ExportText(AgeClassCellText(ageClass, row, key)));
            rows.push_back(cells);
        }
        out[pages[static_cast<std::size_t>(a)]] = rows;
    }
    std::puts(out.dump(1).c_str());
    return 0;
}

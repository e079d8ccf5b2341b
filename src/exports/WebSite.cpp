#include "exports/WebSite.h"

#include <vector>

#include "exports/JsonExport.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAssets.h"
#include "exports/WebIndexPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebPageNames.h"
#include "exports/WebTimestamp.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

bool WriteText(const SiteFileWriter& writeFile, const std::string& name, std::string_view text) {
    return writeFile(name, [&](Stream& stream) {
        stream.Write(text.data(), text.size());
        return true;
    });
}

}  // namespace

bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile) {
    const std::string stand = StandText(SiteTime());
    const std::vector<std::string> pageNames = AgeClassPageNames(competition);
    std::string page;
    AppendIndexPage(page, competition, pageNames, stand);
    if (!WriteText(writeFile, site_file::kIndex, page)) return false;
    for (int a = 0; a < competition.Count(); ++a) {
        page.clear();
        AppendAgeClassPage(page, competition, *competition.AgeClassAt(a), a, stand);
        if (!WriteText(writeFile, pageNames[static_cast<std::size_t>(a)], page)) return false;
    }
    return WriteText(writeFile, site_file::kStyleSheet, SiteStyleSheet()) &&
           WriteText(writeFile, site_file::kScript, SiteScript()) &&
           writeFile(site_file::kData, [&](Stream& stream) { return ExportJson(competition, stream); });
}

}  // namespace vivure

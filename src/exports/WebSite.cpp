#include "exports/WebSite.h"

#include <fstream>
#include <sys/stat.h>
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

// The start page's head holds the mark within its first lines.
constexpr std::size_t kHeadLength = 4096;

bool IsRegularFile(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

}  // namespace

bool IsEarlierSite(const std::string& folder) {
    const std::string index = folder + "/" + site_file::kIndex;
    if (!IsRegularFile(index) || !IsRegularFile(folder + "/" + site_file::kData)) return false;
    std::ifstream in(index, std::ios::binary);
    std::string head(kHeadLength, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find(kGeneratorMark) != std::string::npos;
}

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

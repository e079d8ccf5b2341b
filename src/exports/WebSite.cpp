#include "exports/WebSite.h"

#include <vector>

#include "exports/JsonExport.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAssets.h"
#include "exports/WebDataFiles.h"
#include "exports/WebIndexPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebSiteContent.h"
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

bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile, const WebSiteOptions& options) {
    const std::unique_ptr<SiteContent> content = SiteContentOf(competition, options);
    std::vector<std::string> pageNames;
    for (const AgeClassContent& c : content->classes) pageNames.push_back(c.page);
    std::string page;
    AppendIndexPage(page, competition, pageNames, content->standText);
    if (!WriteText(writeFile, site_file::kIndex, page)) return false;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClassContent& c = content->classes[static_cast<std::size_t>(a)];
        page.clear();
        AppendAgeClassPage(page, competition, *competition.AgeClassAt(a), a, content->standText);
        if (!WriteText(writeFile, c.page, page)) return false;
        if (!WriteText(writeFile, c.id + site_file::kDataExtension, c.data)) return false;
    }
    const bool written = WriteText(writeFile, site_file::kStyleSheet, SiteStyleSheet()) &&
                         WriteText(writeFile, site_file::kScript, SiteScript()) &&
                         writeFile(site_file::kData, [&](Stream& stream) { return ExportJson(competition, stream); }) &&
                         WriteText(writeFile, site_file::kNewest, content->newestData) &&
                         WriteText(writeFile, site_file::kVersion, VersionFileOf(*content));
    if (written && options.Written) options.Written(content->published);
    return written;
}

}  // namespace vivure

#include "exports/WebSite.h"

#include <vector>

#include "exports/JsonExport.h"
#include "exports/SiteAddress.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAssets.h"
#include "exports/WebDataFiles.h"
#include "exports/WebIndexPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebQrCode.h"
#include "exports/WebScoreboardPage.h"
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

// The QR code of a page, or empty without a site address; false when one
// could not be made.
bool PageQrFigure(const std::string& siteAddress, const std::string& pageName, QrShown shown, std::string& figure) {
    figure.clear();
    if (siteAddress.empty()) return true;
    figure = QrFigure(pageName.empty() ? siteAddress : SitePageAddress(siteAddress, pageName), shown);
    return !figure.empty();
}

}  // namespace

bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile, const WebSiteOptions& options) {
    const std::unique_ptr<SiteContent> content = SiteContentOf(competition, options);
    const std::string& siteAddress = options.SiteAddress;
    std::vector<std::string> pageNames;
    for (const AgeClassContent& c : content->classes) pageNames.push_back(c.page);
    std::string page;
    std::string figure;
    if (!PageQrFigure(siteAddress, {}, QrShown::kAlways, figure)) return false;
    AppendIndexPage(page, competition, pageNames, content->standText, figure);
    if (!WriteText(writeFile, site_file::kIndex, page)) return false;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClassContent& c = content->classes[static_cast<std::size_t>(a)];
        if (!PageQrFigure(siteAddress, c.page, QrShown::kPrintOnly, figure)) return false;
        page.clear();
        AppendAgeClassPage(page, competition, *competition.AgeClassAt(a), a, content->standText, figure);
        if (!WriteText(writeFile, c.page, page)) return false;
        if (!WriteText(writeFile, c.id + site_file::kDataExtension, c.data)) return false;
    }
    page.clear();
    if (!PageQrFigure(siteAddress, {}, QrShown::kPrintOnly, figure)) return false;
    AppendScoreboardPage(page, competition, *content, siteAddress, figure);
    if (!WriteText(writeFile, site_file::kScoreboard, page)) return false;
    const bool written = WriteText(writeFile, site_file::kStyleSheet, SiteStyleSheet()) &&
                         WriteText(writeFile, site_file::kScript, SiteScript()) &&
                         writeFile(site_file::kData, [&](Stream& stream) { return ExportJson(competition, stream); }) &&
                         WriteText(writeFile, site_file::kNewest, content->newestData) &&
                         WriteText(writeFile, site_file::kVersion, VersionFileOf(*content));
    if (written && options.Written) options.Written(content->published);
    return written;
}

}  // namespace vivure

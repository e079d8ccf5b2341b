#include "exports/WebSite.h"

#include <vector>

#include "exports/JsonExport.h"
#include "exports/SiteAddress.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAssets.h"
#include "exports/WebIndexPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebPageNames.h"
#include "exports/WebQrCode.h"
#include "exports/WebScoreboardPage.h"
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

// The QR code of a page, or empty without a site address; false when one
// could not be made.
bool PageQrFigure(const std::string& siteAddress, const std::string& pageName, QrShown shown, std::string& figure) {
    figure.clear();
    if (siteAddress.empty()) return true;
    figure = QrFigure(pageName.empty() ? siteAddress : SitePageAddress(siteAddress, pageName), shown);
    return !figure.empty();
}

}  // namespace

bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile, const std::string& siteAddress) {
    const std::string stand = StandText(SiteTime());
    const std::vector<std::string> pageNames = AgeClassPageNames(competition);
    std::string page;
    std::string figure;
    if (!PageQrFigure(siteAddress, {}, QrShown::kAlways, figure)) return false;
    AppendIndexPage(page, competition, pageNames, stand, figure);
    if (!WriteText(writeFile, site_file::kIndex, page)) return false;
    for (int a = 0; a < competition.Count(); ++a) {
        const std::string& name = pageNames[static_cast<std::size_t>(a)];
        if (!PageQrFigure(siteAddress, name, QrShown::kPrintOnly, figure)) return false;
        page.clear();
        AppendAgeClassPage(page, competition, *competition.AgeClassAt(a), a, stand, figure);
        if (!WriteText(writeFile, pageNames[static_cast<std::size_t>(a)], page)) return false;
    }
    page.clear();
    if (!PageQrFigure(siteAddress, {}, QrShown::kPrintOnly, figure)) return false;
    AppendScoreboardPage(page, competition, pageNames, stand, siteAddress, figure);
    if (!WriteText(writeFile, site_file::kScoreboard, page)) return false;
    return WriteText(writeFile, site_file::kStyleSheet, SiteStyleSheet()) &&
           WriteText(writeFile, site_file::kScript, SiteScript()) &&
           writeFile(site_file::kData, [&](Stream& stream) { return ExportJson(competition, stream); });
}

}  // namespace vivure

/*
 * Writes all files of the site through the caller's writer and stops at the first that fails.
 * SiteContentOf first works out names, tables and hashes; the pages are then built one after
 * another in a single reused string, each with its QR figure. Pages and age class data go out
 * before the shared files. IsEarlierSite looks from the other side and recognises a folder by two
 * of the files written here.
 */
#include "exports/WebSite.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "exports/JsonExport.h"
#include "exports/SiteAddress.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAssets.h"
#include "exports/WebBranchPage.h"
#include "exports/WebDataFiles.h"
#include "exports/WebHeatsPage.h"
#include "exports/WebIndexPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebQrCode.h"
#include "exports/WebScoreboardPage.h"
#include "exports/WebSiteContent.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// The callback only refers to the text, so the writer has to run it before it returns.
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
    // lstat does not follow links, so a symbolic link counts as no regular file even if it points
    // to one. A missing path gives false too.
    return ::lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

// The QR code of a page, or empty without a site address; false when one
// could not be made.
bool PageQrFigure(const std::string& siteAddress, const std::string& pageName, QrShown shown, std::string& figure) {
    // The caller reuses the figure from page to page, so an earlier page's code must not remain.
    figure.clear();
    if (siteAddress.empty()) return true;
    // An empty page name stands for the site's own address.
    figure = QrFigure(pageName.empty() ? siteAddress : SitePageAddress(siteAddress, pageName), shown);
    return !figure.empty();
}

}  // namespace

bool IsEarlierSite(const std::string& folder) {
    const std::string index = folder + "/" + site_file::kIndex;
    if (!IsRegularFile(index) || !IsRegularFile(folder + "/" + site_file::kData)) return false;
    std::ifstream in(index, std::ios::binary);
    std::string head(kHeadLength, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A page shorter than the buffer ends the read early, but gcount still tells what arrived: 300
    // bytes leave a head of 300. A file that could not be opened leaves it empty.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find(kGeneratorMark) != std::string::npos;
}

bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile, const WebSiteOptions& options) {
    const std::unique_ptr<SiteContent> content = SiteContentOf(competition, options);
    const std::string& siteAddress = options.SiteAddress;
    std::string page;
    std::string figure;
    if (!PageQrFigure(siteAddress, {}, QrShown::kAlways, figure)) return false;
    AppendIndexPage(page, competition, *content, figure);
    if (!WriteText(writeFile, site_file::kIndex, page)) return false;
    for (std::size_t a = 0; a < content->classes.size(); ++a) {
        const AgeClassContent& c = content->classes[a];
        if (!PageQrFigure(siteAddress, c.page, QrShown::kPrintOnly, figure)) return false;
        // The Append functions add to the string, so without this the page before would be
        // repeated in this one.
        page.clear();
        AppendAgeClassPage(page, competition, *content, a, figure);
        if (!WriteText(writeFile, c.page, page)) return false;
        if (!WriteText(writeFile, c.id + site_file::kDataExtension, c.data)) return false;
    }
    const std::vector<std::vector<ClassMember>> members = BranchMembers(competition, *content);
    for (std::size_t b = 0; b < members.size(); ++b) {
        // Members and branches are paired by their index, so both lists must keep the same order.
        const SiteBranch& branch = content->branches.All()[b];
        if (!PageQrFigure(siteAddress, branch.page, QrShown::kPrintOnly, figure)) return false;
        page.clear();
        AppendBranchPage(page, competition, *content, branch, members[b], figure);
        if (!WriteText(writeFile, branch.page, page)) return false;
    }
    for (const HeatsContent& heats : content->heats) {
        if (!PageQrFigure(siteAddress, heats.page, QrShown::kPrintOnly, figure)) return false;
        page.clear();
        AppendHeatsPage(page, competition, *content, heats, figure);
        if (!WriteText(writeFile, heats.page, page)) return false;
    }
    page.clear();
    // This code leads to the site's address and not to the scoreboard, so a phone opens the
    // overview.
    if (!PageQrFigure(siteAddress, {}, QrShown::kPrintOnly, figure)) return false;
    AppendScoreboardPage(page, competition, *content, siteAddress, figure);
    if (!WriteText(writeFile, site_file::kScoreboard, page)) return false;
    // The chain stops at the first failure, so the version file is not written after a file before
    // it failed.
    const bool written = WriteText(writeFile, site_file::kStyleSheet, SiteStyleSheet()) &&
                         WriteText(writeFile, site_file::kScript, SiteScript()) &&
                         writeFile(site_file::kData, [&](Stream& stream) { return ExportJson(competition, stream); }) &&
                         WriteText(writeFile, site_file::kNewest, content->newestData) &&
                         WriteText(writeFile, site_file::kVersion, VersionFileOf(*content));
    // A failed export hands over nothing, so it does not become what the next version is compared
    // with.
    if (written && options.Written) options.Written(content->published);
    return written;
}

}  // namespace vivure

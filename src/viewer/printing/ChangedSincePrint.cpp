/*
 * Compares a competition's present digests with those kept from its last print, to find the
 * changed age classes and to work out the state after a new print. Both paths go through
 * KeptPrint, so a missing print or one of another competition counts as none. StateAfterPrint only
 * returns the new state; keeping it is left to the caller.
 */
#include "viewer/printing/ChangedSincePrint.h"

#include <QFile>
#include <QFileInfo>

#include "exports/PrintLayout.h"
#include "files/LXFile.h"
#include "model/Competition.h"
#include "viewer/settings/ViewerSettings.h"

namespace vivure::viewer {
namespace {

// The kept print, when it is one of this competition.
std::optional<PrintDigests> KeptPrint(const PrintDigests& now, const QString& file) {
    if (file.isEmpty()) return std::nullopt;
    std::optional<PrintDigests> kept = LastPrint(file);
    if (!kept || kept->competition != now.competition) return std::nullopt;
    return kept;
}

}  // namespace

QString PrintedFileKey(const std::string& documentFileName) {
    // An unnamed document has no key, and KeptPrint finds nothing for an empty one.
    if (documentFileName.empty() || documentFileName == kUnnamedDocument) return {};
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(documentFileName))).absoluteFilePath();
}

std::optional<std::vector<int>> ChangedSinceLastPrint(const Competition& competition, const QString& file) {
    const PrintDigests now = PrintDigestsOf(competition);
    const std::optional<PrintDigests> kept = KeptPrint(now, file);
    if (!kept) return std::nullopt;
    PrintLayoutOptions all;
    all.OnlyPositions = ChangedAgeClasses(now, *kept);
    return PrintedAgeClasses(competition, all);
}

// Starts from the present digests and resets the classes this print leaves out of date. With three
// classes, 0 printed and 0 and 2 changed, 0 and 1 keep their digests and 2 gets rows 0.
PrintDigests StateAfterPrint(const Competition& competition, const QString& file, const PrintLayoutOptions& printed) {
    PrintDigests state = PrintDigestsOf(competition);
    const std::vector<int> positions = PrintedAgeClasses(competition, printed);
    const std::optional<PrintDigests> kept = KeptPrint(state, file);
    // Also empty when nothing was kept, which is why the loop tests kept as well.
    const std::vector<int> changed = kept ? ChangedAgeClasses(state, *kept) : std::vector<int>{};
    for (std::size_t k = 0; k < state.ageClasses.size(); ++k) {
        const int position = static_cast<int>(k);
        if (std::find(positions.begin(), positions.end(), position) != positions.end()) continue;
        // Not printed now: unchanged ones keep their state; the others (and
        // all when nothing was kept) count as never printed.
        const bool unchanged = kept && std::find(changed.begin(), changed.end(), position) == changed.end();
        if (!unchanged) state.ageClasses[k].rows = 0;
    }
    return state;
}

}  // namespace vivure::viewer

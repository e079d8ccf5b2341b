#pragma once
// Reprinting only what changed: the age classes of a file whose rows differ
// from its last print (kept in the settings file), and the state a print
// leaves to be kept.
#include <optional>
#include <vector>

#include <QString>

#include "exports/PrintDigests.h"

namespace vivure {
class Competition;
struct PrintLayoutOptions;
}  // namespace vivure

namespace vivure::viewer {

// The positions of the age classes with participants that changed since the
// file's last print; none when no print of the file (of this competition)
// is remembered, or the file has no name.
std::optional<std::vector<int>> ChangedSinceLastPrint(const Competition& competition, const QString& file);
// What the file's last print is after a print of the layout's age classes:
// theirs as they are now, the others' as they were printed before.
PrintDigests StateAfterPrint(const Competition& competition, const QString& file, const PrintLayoutOptions& printed);
// The name a file's print is kept under; empty for a competition without a file.
QString PrintedFileKey(const std::string& documentFileName);

}  // namespace vivure::viewer

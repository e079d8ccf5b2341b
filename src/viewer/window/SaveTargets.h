#pragma once
// What a save replaces besides its target: a result file's or export's
// backup, when the target is there already; a web site's folder with all it
// holds. Paths count as the same file when they lead to it, by any link.
#include <QString>

namespace vivure::viewer {

// True when saving to target in the format would replace or remove the
// file, or that file's backup as a result file.
bool SaveReplaces(const QString& target, int format, const QString& file);

}  // namespace vivure::viewer

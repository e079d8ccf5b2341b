#pragma once
// Importers of the older result-file generations; each reads the whole file
// from position 0 into a new competition. They never report failure.
namespace vivure {

class Competition;
class Stream;

// Reported when a file ends before all it announces was read; what was read is kept.
constexpr const char* kEndedEarlyMessage = "Die Datei endet vorzeitig; nur ein Teil des Wettkampfs wurde gelesen.";

void ImportResultFile15(Competition& competition, Stream& stream);
void ImportResultFile10(Competition& competition, Stream& stream);
void ImportPQNFile(Competition& competition, Stream& stream);

}  // namespace vivure

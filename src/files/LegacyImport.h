#pragma once
// Importers of the older result-file generations; each reads the whole file
// from position 0 into a new competition. They never report failure.
namespace vivure {

class Competition;
class Stream;

void ImportResultFile15(Competition& competition, Stream& stream);
void ImportResultFile10(Competition& competition, Stream& stream);
void ImportPQNFile(Competition& competition, Stream& stream);

}  // namespace vivure

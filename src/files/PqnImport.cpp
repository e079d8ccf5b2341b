#include "files/LegacyImport.h"

namespace vivure {

// Placeholder until the importer is written.
void ImportPQNFile(Competition&, Stream&) {}

}  // namespace vivure

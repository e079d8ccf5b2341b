#include "files/LegacyImport.h"

namespace vivure {

// Placeholder until the importer is written.
void ImportResultFile10(Competition&, Stream&) {}

}  // namespace vivure

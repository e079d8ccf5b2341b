#include "files/LegacyImport.h"

namespace vivure {

// Placeholder until the importer is written.
void ImportResultFile15(Competition&, Stream&) {}

}  // namespace vivure

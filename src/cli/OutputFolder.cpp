/*
 * Makes sure a folder exists, turning a failure into a printed line and an exit status.
 */
#include "cli/OutputFolder.h"

#include <filesystem>

#include "cli/MessageLines.h"
#include "foundation/CodePage850.h"
#include "foundation/FailureReasons.h"

namespace vivure {

int PrepareOutputFolder(const std::string& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return 0;
    // symlink_status does not follow links, so a link that leads nowhere still counts as a taken
    // name.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
        PrintFileLine(folder, "kein Ordner");
        return 2;
    }
    // False without an error means the folder is already there, which is no failure.
    if (!std::filesystem::create_directories(folder, error) && error) {
        PrintFileLine(folder, "Ordner kann nicht angelegt werden: " + Cp850ToUtf8(SystemErrorText(error.value())));
        return 1;
    }
    return 0;
}

}  // namespace vivure

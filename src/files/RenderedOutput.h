#pragma once
// An output made once in memory and saved from there: what a publication
// writes to its local outputs and sends to a server is the same bytes,
// never a file read back later.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/ExportOptions.h"

namespace vivure {

class Competition;

struct RenderedFile {
    std::string name;  // in the output's folder; empty for a file format
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

struct RenderedOutput {
    int format = 0;
    std::vector<RenderedFile> files;  // a file format: one, a folder format: every file of the folder
};

// The same writers as a save; false, after the model's message, when the
// format's writer could not make its output. target: where it is to be
// saved (a site without a version before it in the options is compared with
// the one there).
bool RenderCompetition(Competition& competition, int format, const ExportOptions& options, const std::string& target,
                       RenderedOutput& output);
// Saves the bytes as SaveCompetition saves: safely, through the dispatcher's
// rules (a folder only over an earlier site), with the model's message on
// failure. keepBackup false: an old file is replaced without a backup.
bool SaveRendered(const std::string& fileName, const RenderedOutput& output, bool keepBackup);

}  // namespace vivure

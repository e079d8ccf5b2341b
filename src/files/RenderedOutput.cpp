/*
 * Splits a save into two steps: RenderCompetition runs the format's writer into memory, and
 * SaveRendered later puts those bytes on disk without needing the competition again. Both branch
 * on IsFolderFormat, so the format number stored in the output decides how its file list is read.
 * Folder formats carry one named entry per file, file formats a single entry without a name.
 */
#include "files/RenderedOutput.h"

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeFolderSave.h"
#include "files/SafeSave.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/SystemError.h"

namespace vivure {
namespace {

// Makes a vector of its own, because the MemoryStream is a local of the caller and ends before the
// output does.
std::shared_ptr<const std::vector<uint8_t>> Shared(const MemoryStream& stream) {
    return std::make_shared<const std::vector<uint8_t>>(stream.Bytes());
}

bool Copy(Stream& stream, const std::vector<uint8_t>& bytes) {
    stream.Write(bytes.data(), bytes.size());
    return true;
}

}  // namespace

bool RenderCompetition(Competition& competition, int format, const ExportOptions& options, const std::string& target,
                       RenderedOutput& output) {
    // Drops whatever an earlier rendering left. After a false return, a folder format may still
    // have here the files made before the failing one.
    output = RenderedOutput{format, {}};
    bool made = false;
    if (IsFolderFormat(format)) {
        made = WriteFolderFormat(format, competition, target, options,
                                 [&](const std::string& name, const FileContent& content) {
                                     MemoryStream stream;
                                     if (!content(stream)) return false;
                                     output.files.push_back({name, Shared(stream)});
                                     return true;
                                 });
    } else {
        MemoryStream stream;
        made = WriteFormat(format, competition, stream, options);
        if (made) output.files.push_back({"", Shared(stream)});
    }
    if (!made) ReportSaveFailed(0);
    return made;
}

bool SaveRendered(const std::string& fileName, const RenderedOutput& output, bool keepBackup) {
    // Cleared first so that the code reported at the end cannot stem from an earlier operation.
    ClearSystemError();
    bool saved = false;
    if (IsFolderFormat(output.format)) {
        saved = SaveFolderOfFormat(fileName, output.format, [&output](const std::string& folder) {
            for (const RenderedFile& file : output.files)
                if (!WriteFileInFolder(folder, file.name, [&file](Stream& s) { return Copy(s, *file.bytes); }))
                    return false;
            return true;
        });
    } else if (output.files.size() == 1) {
        // With no entry or several, nothing is written and the save is reported as failed.
        const std::vector<uint8_t>& bytes = *output.files.front().bytes;
        saved = SaveFileSafely(fileName, keepBackup ? BackupName(fileName, output.format) : std::string(),
                               [&bytes](Stream& stream) { return Copy(stream, bytes); });
    }
    if (!saved) ReportSaveFailed(LastSystemError());
    return saved;
}

}  // namespace vivure

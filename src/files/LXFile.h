#pragma once
// The document: owns the competition being viewed; loads it on creation and
// falls back to a new default competition, so there is always one to show.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/Competition.h"
#include "output/ExportOptions.h"

namespace vivure {

class SaveBatch;
class Stream;

constexpr const char* kUnnamedDocument = "<unbenannt>";
// The message of every load that fails, whatever the reason.
constexpr const char* kLoadFailedMessage = "Fehler beim Laden der Datei.";

class TLXFile {
public:
    // owner: the window that owns the document (opaque to the model).
    TLXFile(void* owner, const std::string& fileName);
    ~TLXFile();
    TLXFile(const TLXFile&) = delete;
    TLXFile& operator=(const TLXFile&) = delete;

    void* Owner() const { return owner_; }
    const std::string& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }
    Competition* GetCompetition() { return competition_.get(); }
    const Competition* GetCompetition() const { return competition_.get(); }
    // None when there is no competition or the index is outside 0 .. count - 1.
    AgeClass* AgeClassAt(int index);
    const AgeClass* AgeClassAt(int index) const;
    // True when a named file was asked for and could not be loaded.
    bool LoadFailed() const { return loadFailed_; }

private:
    bool HasAgeClass(int index) const;

    void* owner_;
    std::string fileName_;
    bool modified_ = false;
    bool loadFailed_ = false;
    std::unique_ptr<Competition> competition_;
};

// None (after reporting why) when the file cannot be loaded.
std::unique_ptr<Competition> LoadCompetition(const std::string& fileName);
// The loader behind LoadCompetition, for any stream (the fuzz target uses it).
// reason: why the stream could not be opened, the detail of the messages
// that follow from it.
std::unique_ptr<Competition> LoadCompetitionFromStream(Stream& stream, const std::string& reason = {});
// True on success; failures are reported through the message hook. The
// options matter only to the formats that read them (HTML, PDF). The file is
// written safely: an existing target becomes its backup only once the new
// content is complete on the disk, and a failed save changes nothing. An
// exception from a writer is reported as a failed save and passes on. A
// folder format (save_format::kWeb) writes the folder of that name instead,
// replaced as a whole, also in a batch (at once, beside the batch's files).
bool SaveCompetition(const std::string& fileName, Competition& competition, int format, const ExportOptions& options);
// The same save as one file of a batch (many outputs, one sync): the content
// is written now, the file takes its place when the batch commits. outcome
// learns of the file's result before any message about it is reported.
void SaveCompetition(const std::string& fileName, Competition& competition, int format, const ExportOptions& options,
                     SaveBatch& batch, std::function<void(bool saved)> outcome);
// "Fehler beim Speichern der Datei." with the system's reason for the error
// noted by the failed step, where there is one.
void ReportSaveFailed(int error);
// A folder format's save (SaveFolderSafely): refused, with kNotSiteFolder
// noted, over a folder that is neither empty nor an earlier site.
bool SaveFolderOfFormat(const std::string& folder, int format,
                        const std::function<bool(const std::string& folder)>& write);
// A result file's backup: the path up to and including the last "." of its
// file-name part, then "BAK" (the whole path and ".BAK" without a dot); any
// other format's: the whole path and ".BAK", so that no export replaces the
// backup of a result file.
std::string BackupName(const std::string& fileName, int format);
std::unique_ptr<Competition> NewCompetition(int16_t presetKind);

}  // namespace vivure

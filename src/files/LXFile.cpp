/*
 * Loads, creates and saves competitions for the document. Loading compares the first bytes of the
 * stream with the known signatures to choose a reader, and the document takes a preset competition
 * when nothing was loaded. Saving wraps the writers of the export dispatch in callables and hands
 * them to the file save, the folder save or a batch. A failed step leaves its reason in the system
 * error state, which is read back when the failure is reported, so it has to be read before other
 * calls can change it.
 */
#include "files/LXFile.h"

#include <cstring>

#include "files/ExportDispatch.h"
#include "files/LegacyImport.h"
#include "files/ResultFileFormat.h"
#include "files/ResultFileReader.h"
#include "files/SafeFolderSave.h"
#include "files/SafeSave.h"
#include "foundation/FailureReasons.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "foundation/SystemError.h"
#include "foundation/TextHelpers.h"
#include "model/AgeClassPresets.h"

namespace vivure {
namespace {

constexpr int32_t kMemoryMargin = 15000;

}  // namespace

TLXFile::TLXFile(void* owner, const std::string& fileName) : owner_(owner), fileName_(fileName) {
    SetBusy(true);
    if (fileName_ != kUnnamedDocument) {
        competition_ = LoadCompetition(fileName_);
        // Has to be noted before the fallback below fills competition_, which would hide the
        // failed load. An unnamed document takes the same fallback without counting as failed.
        loadFailed_ = competition_ == nullptr;
    }
    if (!competition_) {
        competition_ = NewCompetition(kDefaultPresetKind);
        competition_->SetTitle("Wettkampf");
        competition_->SetOrganiser("-");
        competition_->SetHost("-");
        competition_->SetDateText("-");
        competition_->SetVenue("-");
        competition_->SetKind(competition_kind::kIndividual);
    }
    SetBusy(false);
    modified_ = false;
}

TLXFile::~TLXFile() = default;

bool TLXFile::HasAgeClass(int index) const { return competition_ && index >= 0 && index < competition_->Count(); }
AgeClass* TLXFile::AgeClassAt(int index) { return HasAgeClass(index) ? competition_->AgeClassAt(index) : nullptr; }
const AgeClass* TLXFile::AgeClassAt(int index) const {
    return HasAgeClass(index) ? competition_->AgeClassAt(index) : nullptr;
}

std::unique_ptr<Competition> LoadCompetitionFromStream(Stream& stream, const std::string& reason) {
    const int32_t size = stream.GetSize();
    // The sum is made in 64 bits: a size of 2147483647 plus the margin of 15000 would overflow
    // int32_t.
    if (int64_t{size} + kMemoryMargin > kAvailableMemory) {
        ReportMessage("Zu wenig Speicher, um die Datei zu laden.");
        return nullptr;
    }
    auto competition = std::make_unique<Competition>();
    // Starts zeroed, so the comparison never sees uninitialised bytes when the stream is shorter
    // than a signature.
    Signature buffer{};
    stream.Read(buffer.data(), buffer.size());
    // The chosen reader gets the stream from its first byte, not from behind the bytes just looked
    // at.
    stream.Seek(0);
    bool loaded = false;
    bool known = false;
    for (const KnownSignature& known_signature : kKnownSignatures) {
        if (std::memcmp(buffer.data(), known_signature.text.data(), kSignatureSize) != 0) continue;
        known = true;
        switch (known_signature.generation) {
            case FileGeneration::kCurrent: loaded = ReadCompetition(*competition, stream); break;
            case FileGeneration::kVersion15:
                // The importers return nothing, so an older file counts as loaded once its
                // signature matches, even if it ends early.
                ImportResultFile15(*competition, stream);
                loaded = true;
                break;
            case FileGeneration::kVersion10:
                ImportResultFile10(*competition, stream);
                loaded = true;
                break;
            case FileGeneration::kPqn30:
                ImportPQNFile(*competition, stream);
                loaded = true;
                break;
        }
        break;
    }
    // An unknown signature gives two messages, this one and then the general one below, because
    // loaded is still false.
    if (!known) ReportMessage("Unbekanntes Ergebnisdateiformat.", reason);
    if (!loaded) {
        competition.reset();
        ReportMessage(kLoadFailedMessage, reason);
    }
    return competition;
}

std::unique_ptr<Competition> LoadCompetition(const std::string& fileName) {
    SetStatusText("Wettkampf laden...");
    std::unique_ptr<Competition> competition;
    {
        // A failed open is not handled here: the loader runs all the same, and its messages carry
        // the reason taken from OpenError.
        FileStream stream(fileName, FileStream::kOpenRead);
        competition = LoadCompetitionFromStream(stream, ReasonOfFailedOpen(stream.OpenError()));
    }
    SetStatusText("");
    return competition;
}

namespace {

constexpr const char* kSaveFailed = "Fehler beim Speichern der Datei.";

}  // namespace

void ReportSaveFailed(int error) { ReportMessage(kSaveFailed, ReasonOfFailedSave(error)); }

bool SaveFolderOfFormat(const std::string& folder, int format, const FolderWriter& write) {
    ClearSystemError();
    if (!MayReplaceFolder(format, folder)) {
        // Noted as a system error so that the caller's report can name the refusal like any other
        // failed step.
        NoteSystemError(kNotSiteFolder);
        return false;
    }
    return SaveFolderSafely(folder, write);
}

namespace {

// A writer that could not make its output fails the save like a failed write.
ContentWriter WriterOf(int format, Competition& competition, const ExportOptions& options) {
    // The callable refers to the competition and the options without copying them, so both must
    // live until it has run.
    return
        [format, &competition, &options](Stream& stream) { return WriteFormat(format, competition, stream, options); };
}

FolderWriter FolderWriterOf(int format, Competition& competition, const std::string& target,
                            const ExportOptions& options) {
    // target is held by reference as well; the string passed in must outlive the returned writer.
    return [format, &competition, &target, &options](const std::string& folder) {
        return WriteFolderFormat(format, competition, folder, target, options);
    };
}

// The status text is cleared and the failure reported whatever ends the
// save; an exception then passes on to the caller's error handling.
template <typename Save>
void Saving(Save save, const std::function<void()>& failed) {
    try {
        SetStatusText("Wettkampf speichern...");
        save();
    } catch (...) {
        // Runs before the status text changes, because the callbacks read the system error.
        failed();
        SetStatusText("");
        throw;
    }
    SetStatusText("");
}

}  // namespace

bool SaveCompetition(const std::string& fileName, Competition& competition, int format, const ExportOptions& options) {
    bool saved = false;
    auto failed = [] { ReportSaveFailed(LastSystemError()); };
    Saving(
        [&] {
            ClearSystemError();
            // An unknown format writes nothing and must not pass for a save.
            saved = IsKnownFormat(format) &&
                    (IsFolderFormat(format)
                         ? SaveFolderOfFormat(fileName, format, FolderWriterOf(format, competition, fileName, options))
                         : SaveFileSafely(fileName, BackupName(fileName, format),
                                          WriterOf(format, competition, options)));
            // A save that returns false is reported here; one that throws skips this line and is
            // reported by Saving instead.
            if (!saved) failed();
        },
        failed);
    return saved;
}

void SaveCompetition(const std::string& fileName, Competition& competition, int format, const ExportOptions& options,
                     SaveBatch& batch, std::function<void(bool saved)> outcome) {
    // Holds its own copy of outcome, so it does not depend on this function's parameter still
    // being alive when the batch calls it.
    auto finished = [outcome](bool saved) {
        const int error = LastSystemError();  // the file's own, while the batch tells its outcome
        if (outcome) outcome(saved);
        if (!saved) ReportSaveFailed(error);
    };
    Saving(
        [&] {
            if (!IsKnownFormat(format)) {
                // No step has run that could note an error, so one left from earlier must not
                // appear as the reason.
                ClearSystemError();
                finished(false);
                return;
            }
            // A folder has no place in a batch of files: it is replaced at once.
            if (IsFolderFormat(format)) {
                finished(SaveFolderOfFormat(fileName, format, FolderWriterOf(format, competition, fileName, options)));
                return;
            }
            // The result of this file arrives through finished, not through a return value.
            batch.Add(fileName, BackupName(fileName, format), WriterOf(format, competition, options), finished);
        },
        [&] { finished(false); });
}

std::string BackupName(const std::string& fileName, int format) {
    if (format != save_format::kResultFile) return fileName + ".BAK";
    const std::size_t separator = fileName.find_last_of("\\/:");
    // The name starts behind the last slash, backslash or colon: in C:run.x the colon is at 1, so
    // the name starts at 2.
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = fileName.find_last_of('.');
    // A dot in a folder name does not count: in /a.b/result the dot is at 2 and the name starts at
    // 5, which gives /a.b/result.BAK.
    if (dot == std::string::npos || dot < nameStart) return fileName + ".BAK";
    // Only the last extension is replaced: run.old.x becomes run.old.BAK.
    return fileName.substr(0, dot + 1) + "BAK";
}

std::unique_ptr<Competition> NewCompetition(int16_t presetKind) {
    auto competition = std::make_unique<Competition>();
    ApplyPreset(*competition, presetKind);
    // Comes after the preset, since the shift moves the birth years the preset has set from its
    // base year to the current one.
    competition->BirthYearShift(CurrentYear(), kPresetBaseYear);
    return competition;
}

}  // namespace vivure

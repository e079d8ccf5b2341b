/*
 * Takes result files from disk into a TLXFile and back through SaveCompetition, working on real
 * files in a temporary folder. The loading tests write a file first and then expect either its
 * contents or the default competition with messages. The saving tests put a few marker bytes into
 * the old target and look for them under the backup's name afterwards. A MessageCapture has to
 * exist before the call under test, because the message texts and their details are read from it.
 * System failures come from a file size limit or a replaced rename function, and both are undone
 * within the test that sets them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

#include "files/LXFile.h"
#include "files/ResultFileWriter.h"
#include "files/SafeSave.h"
#include "foundation/FailureReasons.h"
#include "foundation/MemoryStream.h"
#include "support/FileSizeLimit.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::MessageCapture;
using test::TempDir;

// The tests compare these texts in full, so a new wording in the program has to be repeated here.
// A file that is missing or of an unknown format gives the first two in this order; a file above
// the size limit gives neither.
const std::string kUnknown = "Unbekanntes Ergebnisdateiformat.";
const std::string kLoadFailed = "Fehler beim Laden der Datei.";
const std::string kSaveFailed = "Fehler beim Speichern der Datei.";

// The ASSERT on the count leaves this helper and not the calling test. It guards the pointers for
// places 0 and 9, which are used without a check of their own.
void ExpectDefaultCompetition(const Competition& c) {
    EXPECT_EQ(c.Title(), "Wettkampf");
    EXPECT_EQ(c.Organiser(), "-");
    EXPECT_EQ(c.Host(), "-");
    EXPECT_EQ(c.DateText(), "-");
    EXPECT_EQ(c.Venue(), "-");
    EXPECT_TRUE(c.IsIndividual());
    ASSERT_EQ(c.Count(), 10);
    EXPECT_EQ(c.AgeClassAt(0)->Name(), "AK 12w");
    EXPECT_EQ(c.AgeClassAt(0)->BirthYearFrom(), 1985);
    EXPECT_EQ(c.AgeClassAt(9)->Name(), "Offene Altersklasse (m)");
}

// A file of exactly the given size with the current signature, padded with a
// supplementary list so that it stays a valid result file.
std::vector<uint8_t> ValidFileOfSize(std::size_t size) {
    // The size asked for must not be below that of the empty draft, 763 bytes, because the
    // unsigned subtraction would wrap round. For 85000 bytes, 84237 / 363 gives 232 whole records.
    test::ResultFileDraft draft;
    std::vector<uint8_t> bytes = test::BuildResultFile(draft);
    const std::size_t record = 2 + 361;
    draft.supplements.resize((size - bytes.size()) / record);
    // Built again so that the remainder comes from the real size with the records in it: 85000 -
    // 84979 leaves 21 bytes.
    bytes = test::BuildResultFile(draft);
    // The rest goes into a longer competition block.
    draft.blockLength = static_cast<int32_t>(700 + (size - bytes.size()));
    // The block's stated length and the bytes added to it grow by the same amount, here to 721
    // with 21 extra bytes. Changing one without the other would make the length disagree with the
    // contents.
    draft.blockExtra.assign(size - bytes.size(), 0x55);
    return test::BuildResultFile(draft);
}

// The limit itself is still allowed: 85000 bytes load, one byte more does not. Both files are
// built in the same way, so the size is what decides. The refusal speaks of memory and leaves the
// default competition in the document.
TEST(Document, SizeLimitIs85000Bytes) {
    TempDir dir;
    for (std::size_t size : {std::size_t{85000}, std::size_t{85001}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> bytes = ValidFileOfSize(size);
        ASSERT_EQ(bytes.size(), size);
        test::WriteFileBytes(dir.File("big.erg"), bytes);
        MessageCapture messages;
        TLXFile document(nullptr, dir.File("big.erg"));
        if (size == 85000) {
            EXPECT_FALSE(document.LoadFailed());
            EXPECT_TRUE(messages.Messages().empty());
            // The same division as in ValidFileOfSize, 232 for this size; the 21 bytes left over
            // belong to the block and add no list entry.
            EXPECT_EQ(document.GetCompetition()->Supplements().Count(), static_cast<int>((size - 763) / 363));
        } else {
            EXPECT_TRUE(document.LoadFailed());
            EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Zu wenig Speicher, um die Datei zu laden."});
            ExpectDefaultCompetition(*document.GetCompetition());
        }
    }
}

// Both messages of a file that cannot be opened carry the reason as their detail.
TEST(Document, MissingUnknownAndNearlyKnownFilesFail) {
    TempDir dir;
    // The 37 characters and the X make 38 bytes, the length of a whole signature, so a check of
    // the length alone would let this file through.
    std::string nearly("Ergebnisdatei von LX.EXE Version 2.1 ", 37);
    nearly += 'X';
    test::WriteFileBytes(dir.File("nearly.erg"), std::vector<uint8_t>(nearly.begin(), nearly.end()));
    test::WriteFileBytes(dir.File("text.erg"), {'h', 'a', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir.Path() / "folder.erg");
    // Nothing ever writes into this pipe. A loader that simply opened it for reading would block,
    // and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(dir.File("fifo.erg").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    // The two files that can be opened fail by their contents and therefore have an empty reason.
    const std::vector<Case> cases = {
        {"missing.erg", "Datei nicht gefunden"}, {"nearly.erg", ""}, {"text.erg", ""}, {"folder.erg", "ist ein Ordner"},
        {"fifo.erg", "keine regul\x84re Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture messages;
        TLXFile document(nullptr, dir.File(c.name));
        EXPECT_TRUE(document.LoadFailed());
        EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kUnknown, kLoadFailed}));
        EXPECT_EQ(messages.Details(), (std::vector<std::string>{c.reason, c.reason}));
        EXPECT_EQ(document.FileName(), dir.File(c.name)) << "the document keeps the path";
        EXPECT_FALSE(document.Modified());
        ExpectDefaultCompetition(*document.GetCompetition());
    }
}

TEST(Document, UnnamedDocumentHoldsTheDefaultCompetition) {
    MessageCapture messages;
    TLXFile document(nullptr, kUnnamedDocument);
    EXPECT_FALSE(document.LoadFailed());
    EXPECT_TRUE(messages.Messages().empty());
    ExpectDefaultCompetition(*document.GetCompetition());
    // Places outside 0 to 9 give a null pointer, so callers can ask for a place without comparing
    // it with the count first.
    EXPECT_EQ(document.AgeClassAt(-1), nullptr);
    EXPECT_EQ(document.AgeClassAt(10), nullptr);
    EXPECT_NE(document.AgeClassAt(9), nullptr);
    // Shorter texts leave the rest of the default behind them.
    const auto& block = document.GetCompetition()->Block().bytes;
    // Byte 0 holds the text's length, so the characters start at 1. "Wettkampf" covers the first
    // nine of the 30 characters of "Titel des Wettkampfes eingeben", and the other 21 stay behind
    // it.
    EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 31), "Wettkampf Wettkampfes eingeben");
}

TEST(Document, BackupNames) {
    // A result file's backup ends where its name's last dot is; every other
    // format keeps its whole name, so that no backup takes another's place.
    struct Case {
        const char* path;
        int format;
        const char* backup;
    };
    // The format number decides and not the extension: wk.erg saved as format 6 keeps its whole
    // name. A dot in a folder's name does not count, so /tmp/daten.alt/wk gives
    // /tmp/daten.alt/wk.BAK and not /tmp/daten.BAK.
    for (const Case c : {Case{"C:\\Daten\\wk.erg", 1, "C:\\Daten\\wk.BAK"}, Case{"wk", 1, "wk.BAK"},
                         Case{"wk.2000.erg", 1, "wk.2000.BAK"}, Case{"a.2023.erg", 1, "a.2023.BAK"},
                         Case{"C:\\Daten.alt\\wk.erg", 1, "C:\\Daten.alt\\wk.BAK"},
                         Case{"/tmp/daten.alt/wk", 1, "/tmp/daten.alt/wk.BAK"}, Case{"/a/b.c/d.erg", 1, "/a/b.c/d.BAK"},
                         Case{"wk.pdf", 12, "wk.pdf.BAK"}, Case{"/a/b.c/liste", 7, "/a/b.c/liste.BAK"},
                         Case{"wk.2000.xlsx", 13, "wk.2000.xlsx.BAK"}, Case{"wk.erg", 6, "wk.erg.BAK"}})
        EXPECT_EQ(BackupName(c.path, c.format), c.backup) << c.path << " " << c.format;
}

// wk.erg and wk.pdf share their stem, as a.2023.erg and a.2024.erg share the part before the first
// dot. Each old file holds different bytes, so a backup that took another's place would show.
TEST(Document, AnExportNeverReplacesTheBackupOfAResultFile) {
    TempDir dir;
    Competition competition;
    test::WriteFileBytes(dir.File("wk.erg"), {'e', 'r', 'g'});
    test::WriteFileBytes(dir.File("wk.pdf"), {'p', 'd', 'f'});
    test::WriteFileBytes(dir.File("a.2023.erg"), {'2', '3'});
    test::WriteFileBytes(dir.File("a.2024.erg"), {'2', '4'});
    MessageCapture messages;
    ASSERT_TRUE(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}));
    ASSERT_TRUE(SaveCompetition(dir.File("wk.pdf"), competition, 12, ExportOptions{}));
    ASSERT_TRUE(SaveCompetition(dir.File("a.2023.erg"), competition, 1, ExportOptions{}));
    ASSERT_TRUE(SaveCompetition(dir.File("a.2024.erg"), competition, 1, ExportOptions{}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.BAK")), (std::vector<uint8_t>{'e', 'r', 'g'}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.pdf.BAK")), (std::vector<uint8_t>{'p', 'd', 'f'}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("a.2023.BAK")), (std::vector<uint8_t>{'2', '3'}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("a.2024.BAK")), (std::vector<uint8_t>{'2', '4'}));
    EXPECT_TRUE(messages.Messages().empty());
}

// There is one backup and no chain of them: "old" replaces "older" in wk.BAK, and the older
// contents are gone.
TEST(Document, SaveKeepsABackupOfAnExistingTargetOnly) {
    TempDir dir;
    Competition competition;
    test::WriteFileBytes(dir.File("wk.erg"), {'o', 'l', 'd'});
    test::WriteFileBytes(dir.File("wk.BAK"), {'o', 'l', 'd', 'e', 'r'});
    MessageCapture messages;
    ASSERT_TRUE(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}));
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.BAK")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // A default Competition takes 763 bytes as a file, far more than the three marker bytes, so
    // the size shows that the target was really rewritten.
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.erg")).size(), 763u);

    // A new target makes no backup, and the backup of another file survives.
    ASSERT_TRUE(SaveCompetition(dir.File("wk.neu"), competition, 1, ExportOptions{}));
    // wk.neu would have the same backup name, wk.BAK. As it did not exist before the save, there
    // was nothing to back up and the name is left alone.
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.BAK")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(Document, FoldersAreNeverMovedOrRemovedForABackup) {
    TempDir dir;
    Competition competition;
    std::filesystem::create_directory(dir.Path() / "ordner.erg");
    std::filesystem::create_directory(dir.Path() / "wk.BAK");
    MessageCapture messages;
    EXPECT_FALSE(SaveCompetition(dir.File("ordner.erg"), competition, 1, ExportOptions{}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kSaveFailed});
    EXPECT_EQ(messages.Details(), std::vector<std::string>{"ist ein Ordner"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "ordner.erg"));
    // Had the folder been treated like an old result file, it would now stand under this name.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ordner.BAK"));

    // A folder in the backup's place leaves no room for the backup: the
    // target is not overwritten without one.
    test::WriteFileBytes(dir.File("wk.erg"), {'a'});
    messages.Clear();
    EXPECT_FALSE(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kSaveFailed});
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "wk.BAK"));
    EXPECT_EQ(test::ReadFileBytes(dir.File("wk.erg")), std::vector<uint8_t>{'a'});
}

TEST(Document, SaveIntoAMissingFolderFails) {
    TempDir dir;
    Competition competition;
    MessageCapture messages;
    EXPECT_FALSE(SaveCompetition(dir.File("nowhere/wk.erg"), competition, 1, ExportOptions{}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kSaveFailed});
    // An unknown format number is refused by the return value as well. The messages were compared
    // before this call, so its message does not disturb that check.
    EXPECT_FALSE(SaveCompetition(dir.File("wk.erg"), competition, 4, ExportOptions{})) << "an unknown format";
}

// The message of a failed save carries the system's reason for the first
// call that failed; a failure without one carries none.
TEST(Document, FailedSavesNameTheSystemsReason) {
    TempDir dir;
    Competition competition;
    // If both errors had the same text, the comparison of the details at the end could not tell
    // one failure from the other.
    ASSERT_NE(SystemErrorText(EFBIG), SystemErrorText(ENOENT));
    MessageCapture messages;
    EXPECT_FALSE(SaveCompetition(dir.File("nowhere/wk.erg"), competition, 1, ExportOptions{}));
    {
        // The file needs more than 100 bytes, so writing it fails with EFBIG. The limit ends with
        // this block, and the save after it succeeds under the same name.
        const test::FileSizeLimit limit(100);
        EXPECT_FALSE(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}));
    }
    // The failed save leaves no partly written file under the target's name.
    EXPECT_FALSE(std::filesystem::exists(dir.File("wk.erg")));
    EXPECT_TRUE(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}));
    EXPECT_FALSE(SaveCompetition(dir.File("wk.erg"), competition, 4, ExportOptions{})) << "an unknown format";
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kSaveFailed, kSaveFailed, kSaveFailed}));
    EXPECT_EQ(messages.Details(), (std::vector<std::string>{SystemErrorText(ENOENT), SystemErrorText(EFBIG), ""}));
}

// The renames of a batch fail for a.erg and c.erg with errors of their own.
int RenameFailingForAAndC(const char* from, const char* to) {
    const std::string target = to;
    // The slash belongs to the comparison, so that a name such as ba.erg would not match.
    for (const auto& [name, error] : {std::pair{"/a.erg", EROFS}, std::pair{"/c.erg", EIO}}) {
        if (target.ends_with(name)) {
            errno = error;
            return -1;
        }
    }
    return std::rename(from, to);
}

// In a batch every failed file's message names that file's own reason,
// whether it failed when written or when put in its place.
TEST(Document, BatchFailuresNameEachFilesOwnReason) {
    TempDir dir;
    Competition competition;
    std::filesystem::create_directory(dir.Path() / "b.erg");
    // The table of system calls is shared by all saves, so a copy is kept and put back. No ASSERT
    // stands in between, because its early return would leave the failing rename in place for
    // later tests.
    const SaveSystemCalls saved = SystemCallsOfSaves();
    SystemCallsOfSaves().rename = &RenameFailingForAAndC;
    MessageCapture messages;
    std::vector<bool> outcomes;
    {
        SaveBatch batch;
        for (const char* name : {"a.erg", "b.erg", "c.erg", "d.erg"})
            SaveCompetition(dir.File(name), competition, 1, ExportOptions{}, batch,
                            [&outcomes](bool ok) { outcomes.push_back(ok); });
        batch.Commit();
    }
    SystemCallsOfSaves() = saved;
    // The outcomes come in the order in which they are settled. The folder b.erg fails while the
    // batch is still being filled; a, c and d are decided in Commit, where one failure does not
    // stop the files after it.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false, true})) << "b first, when it is added";
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kSaveFailed, kSaveFailed, kSaveFailed}));
    EXPECT_EQ(messages.Details(),
              (std::vector<std::string>{"ist ein Ordner", SystemErrorText(EROFS), SystemErrorText(EIO)}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("d.erg")));
}

TEST(Document, SavedFileLoadsAgain) {
    TempDir dir;
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(21)));
    auto competition = LoadCompetitionFromStream(source);
    ASSERT_NE(competition, nullptr);
    ASSERT_TRUE(SaveCompetition(dir.File("a.erg"), *competition, 1, ExportOptions{}));
    MessageCapture messages;
    TLXFile document(nullptr, dir.File("a.erg"));
    EXPECT_FALSE(document.LoadFailed());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(document.GetCompetition()->Count(), competition->Count());
    MemoryStream again;
    WriteCompetition(*document.GetCompetition(), again);
    // Comparing the bytes covers everything the format stores, also fields for which there is no
    // check of their own here.
    EXPECT_EQ(again.Bytes(), test::ReadFileBytes(dir.File("a.erg")));
}

}  // namespace
}  // namespace vivure

// Saves ended at any instant: a process that ends at each system call of a
// save (before it, or right after it) leaves under the target's name the
// whole old or the whole new content. A writer that throws, and saves of
// many files in a batch.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeSave.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/TerminationSignals.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using test::MessageCapture;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

using Bytes = std::vector<uint8_t>;
// Before a save the target holds this content and its backup holds kOlder. After a complete save
// the target is new and the backup holds kOld, so the three contents tell which step was reached.
const Bytes kOld = {'a', 'l', 't'};
const Bytes kOlder = {'b', 'a', 'k'};
const std::string kSaveFailed = "Fehler beim Speichern der Datei.";

std::unique_ptr<Competition> RichCompetition() {
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(1)));
    return LoadCompetitionFromStream(source);
}

// Writes straight to memory, past the steps of a save, and so gives the bytes a target must hold
// when its save is complete.
Bytes Written(int format, Competition& competition) {
    MemoryStream stream;
    WriteFormat(format, competition, stream, ExportOptions{});
    return stream.Bytes();
}

// Tells a missing name from an empty file. The link itself is looked at, not its destination, so a
// dangling link does not pass as a missing file.
std::optional<Bytes> Content(const std::string& path) {
    if (!fs::exists(fs::symlink_status(path))) return std::nullopt;
    return ReadFileBytes(path);
}

// The search may match at position 0 only, so a name with the prefix further in does not count as
// temporary.
bool IsTemporaryName(const std::string& name) { return name.rfind(".vivure-", 0) == 0; }

// Every system call of a save that touches the disk's names or makes them
// last passes here in the child; the n-th ends the process, before or after
// it is made.
namespace ending {
// Differs from the child's own results, 0 for success and 1 for a failed save, so the parent can
// tell an intended end from a failure.
constexpr int kEnded = 99;
// The replaced calls are lambdas without captures, turned into function pointers, so what they
// need is kept at namespace level.
int calls = 0;
int endAt = 0;
bool after = false;
SaveSystemCalls saves{};
FileStreamEndCalls streams{};
bool hardLinks = true;

template <typename Call>
int Step(Call call) {
    // Each call takes the next number. With endAt 3 and after false, the third call is never made;
    // with after true it takes effect and the process ends before the save learns its result.
    // _exit runs no destructors, so nothing tidies up, as in a sudden end.
    const int n = ++calls;
    if (n == endAt && !after) ::_exit(kEnded);
    const int result = call();
    if (n == endAt) ::_exit(kEnded);
    return result;
}

// Meant for the child only: nothing is put back, because the replaced tables disappear with the
// process.
void Install(int n, bool endAfter, bool withHardLinks) {
    calls = 0;
    endAt = n;
    after = endAfter;
    hardLinks = withHardLinks;
    // The real calls must be kept before the tables are overwritten; otherwise each lambda would
    // find itself there and call itself without end.
    saves = SystemCallsOfSaves();
    streams = EndCallsOfFileStreams();
    SystemCallsOfSaves() = SaveSystemCalls{
        [](const char* from, const char* to) {
            // The refused link is not counted as a step: it changes nothing on the disk, so ending
            // there would show no new state.
            if (!hardLinks) {
                errno = EPERM;  // as on FAT
                return -1;
            }
            return Step([&] { return saves.link(from, to); });
        },
        [](const char* from, const char* to) { return Step([&] { return saves.rename(from, to); }); },
        [](const char* path) { return Step([&] { return saves.unlink(path); }); },
        [](int fd) { return Step([&] { return saves.fsync(fd); }); },
        [](int fd) { return Step([&] { return saves.syncfs(fd); }); },
    };
    // The sync and close of the file streams share the one counter, so the numbering follows the
    // real order of all calls of a save.
    EndCallsOfFileStreams() = FileStreamEndCalls{
        [](int fd) { return Step([&] { return streams.sync(fd); }); },
        [](int fd) { return Step([&] { return streams.close(fd); }); },
    };
}
}  // namespace ending

// One file of a save. All outputs of a run must lie in the same folder, which is emptied and
// filled again for each round.
struct Output {
    std::string target;
    int format;
    bool existed;  // with an old content and an earlier backup
};

// Runs the saves in a child that ends at the n-th call; its exit status.
int SaveInChild(const std::vector<Output>& outputs, Competition& competition, const fs::path& scratch, int n,
                bool after, bool hardLinks) {
    // The fork gives the child its own copy of the competition and of the call tables, so each
    // round starts from the same state in the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TMPDIR", scratch.c_str(), 1);  // the XLSX export's working file
        ending::Install(n, after, hardLinks);
        bool all = true;
        // A single output takes the direct way and several take the batch, so both kinds of save
        // go through the same checks.
        if (outputs.size() == 1) {
            all = SaveCompetition(outputs[0].target, competition, outputs[0].format, ExportOptions{});
        } else {
            SaveBatch batch;
            // The outcome of each file arrives through the callback, not as a return value, so the
            // results are gathered in one flag until the commit is over.
            for (const Output& o : outputs)
                SaveCompetition(o.target, competition, o.format, ExportOptions{}, batch,
                                [&all](bool saved) { all = all && saved; });
            batch.Commit();
        }
        ::_exit(all ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which matches none of the expected statuses and so
    // fails the round.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a folder may hold after a save ended at any instant.
void ExpectWholeOldOrWholeNew(const Output& o, const Bytes& expected, bool hardLinks, const fs::path& folder) {
    // With hard links the target's name always holds a whole content. Without them three renames
    // follow each other: the earlier backup steps aside, the target becomes the backup, the
    // temporary file becomes the target. Each state in between has its own branch here.
    SCOPED_TRACE(o.target);
    const std::optional<Bytes> target = Content(o.target);
    const std::optional<Bytes> backup = Content(BackupName(o.target, o.format));
    const Bytes earlier = o.existed ? kOlder : Bytes{};
    // A new file has nothing to keep, so a backup at any moment would be wrong; the target is
    // either missing or complete.
    if (!o.existed) {
        EXPECT_TRUE(!target || *target == expected) << "a new file appears whole or not at all";
        EXPECT_FALSE(backup);
        return;
    }
    // The state between the second and the third rename, and the only one in which the target may
    // be missing.
    if (!target && !hardLinks) {
        // Without hard links the name is empty for one step; then the old
        // content is the backup and the new one waits in a temporary file.
        EXPECT_EQ(backup, kOld);
        bool waiting = false;
        for (const auto& entry : fs::directory_iterator(folder))
            waiting = waiting ||
                      (IsTemporaryName(entry.path().filename().string()) && ReadFileBytes(entry.path()) == expected);
        EXPECT_TRUE(waiting) << "the new content is kept";
        return;
    }
    ASSERT_TRUE(target) << "the target's name is never empty";
    // The state between the first and the second rename: the target is still old and its former
    // backup is only found under a temporary name.
    if (!backup && !hardLinks) {
        // Without hard links the earlier backup steps aside before the target moves to its place.
        EXPECT_EQ(*target, kOld);
        bool waiting = false;
        for (const auto& entry : fs::directory_iterator(folder))
            waiting = waiting ||
                      (IsTemporaryName(entry.path().filename().string()) && ReadFileBytes(entry.path()) == earlier);
        EXPECT_TRUE(waiting) << "the earlier backup is kept";
        return;
    }
    EXPECT_TRUE(*target == kOld || *target == expected) << "target of " << target->size() << " bytes";
    // Until the backup is replaced it holds the earlier one, afterwards the old target. A missing
    // or partly written backup matches neither.
    EXPECT_TRUE(backup == earlier || backup == kOld);
    // The reverse is allowed: the backup may already hold the old content while the target has not
    // changed yet.
    if (*target == expected) {
        EXPECT_EQ(backup, kOld) << "the backup is in place before the target changes";
    }
}

// Runs the same save again and again, ending it one call later each time, until a round gets
// through. The number of calls need not be known, so steps added to a save are covered too.
void EndAtEveryCall(const std::vector<Output>& outputs, bool hardLinks) {
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    // Keyed by format, because every output of one format is written from the same competition and
    // must have the same bytes.
    std::map<int, Bytes> expected;
    // The PDF report fills the competition's medal table first; from then on
    // every format writes what the child writes.
    for (int pass = 0; pass < 2; ++pass)
        for (const Output& o : outputs) expected[o.format] = Written(o.format, *competition);
    // A place for working files outside the folder under test, so they do not turn up among its
    // entries.
    TempDir scratch;
    const fs::path folder = fs::path(outputs[0].target).parent_path();
    for (const bool after : {false, true}) {
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE((after ? "after call " : "at call ") + std::to_string(n));
            // Stops a run that would never reach its end, for instance if the child kept ending
            // early for another reason.
            ASSERT_LT(n, 1000);
            // Each round starts from nothing, since the one before may have left temporary files
            // and half the renames done.
            fs::remove_all(folder);
            fs::create_directory(folder);
            for (const Output& o : outputs) {
                if (!o.existed) continue;
                WriteFileBytes(o.target, kOld);
                WriteFileBytes(BackupName(o.target, o.format), kOlder);
            }
            const int status = SaveInChild(outputs, *competition, scratch.Path(), n, after, hardLinks);
            // Status 0 means that the save made fewer than n calls and finished. The folder is
            // left as it is for the checks after the loop.
            if (status == 0) break;
            // A 1 would mean that the save failed without being ended, and -1 that the child
            // crashed.
            ASSERT_EQ(status, ending::kEnded);
            for (const Output& o : outputs) ExpectWholeOldOrWholeNew(o, expected[o.format], hardLinks, folder);
        }
        // The calls ran out before n: the saves are complete and tidy.
        EXPECT_GT(n, static_cast<int>(outputs.size()));
        for (const Output& o : outputs) {
            // After a whole save the new content is in place, the old one is the backup, and
            // kOlder is gone.
            EXPECT_EQ(Content(o.target), expected[o.format]);
            if (o.existed) {
                EXPECT_EQ(Content(BackupName(o.target, o.format)), kOld);
            }
        }
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

TEST(SaveInterruption, EndedAtAnyCallOfASaveTheTargetHoldsTheWholeOldOrTheWholeNewContent) {
    struct Case {
        const char* name;
        int format;
    };
    // The formats differ in how they make their content; the XLSX export, for one, uses a working
    // file of its own.
    for (const Case c : {Case{"wk.erg", save_format::kResultFile}, Case{"wk.pdf", save_format::kPdf},
                         Case{"wk.xlsx", save_format::kXlsx}}) {
        // File systems such as FAT have no hard links, and there the save takes another path with
        // other states in between, so both are run for each format.
        for (const bool hardLinks : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (hardLinks ? "" : " without hard links"));
            TempDir dir;
            // The folder aus lies inside the temporary one because each round deletes and makes it
            // anew.
            EndAtEveryCall({{(dir.Path() / "aus" / c.name).string(), c.format, true}}, hardLinks);
        }
    }
}

TEST(SaveInterruption, EndedAtAnyCallOfABatchEveryTargetHoldsTheWholeOldOrTheWholeNewContent) {
    // Enough files for the one sync of the file system, one of them new.
    TempDir dir;
    // Ten outputs in all: eight result files, a new PDF and one that exists already. They share
    // one batch, so an end during the commit leaves some files new and others old, and each must
    // be whole by itself.
    const fs::path folder = dir.Path() / "aus";
    std::vector<Output> outputs;
    for (int i = 0; i < 8; ++i)
        outputs.push_back({(folder / ("wk" + std::to_string(i) + ".erg")).string(), save_format::kResultFile, true});
    outputs.push_back({(folder / "neu.pdf").string(), save_format::kPdf, false});
    outputs.push_back({(folder / "alt.pdf").string(), save_format::kPdf, true});
    // Only with hard links, where no target that existed may be missing at any moment.
    EndAtEveryCall(outputs, true);
}

// The ending signals of the whole process wait for a save between its
// renames, whichever thread the system would hand them to: a thread
// started after they were blocked (as the upload thread or Qt's pool
// threads) does not end the process there.
namespace between {
// Kept outside the test because the replaced calls cannot capture. The counter is raised in the
// children only, so each one starts at 0.
SaveSystemCalls saves{};
bool hardLinks = true;
int renames = 0;
}  // namespace between

// The child sends the signal to itself during the first rename. If the save held back only its own
// thread, the other one would end the process there and leave the save half done.
TEST(SaveInterruption, AnEndingSignalToTheProcessWaitsForTheSaveBetweenItsRenames) {
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "with hard links" : "without hard links");
        TempDir dir;
        const std::string target = dir.File("wk.erg");
        WriteFileBytes(target, kOld);
        const Bytes fresh = {'n', 'e', 'u'};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Must come before the thread is started: a new thread inherits the signal mask, and
            // one started earlier could still take the signal.
            BlockTerminationSignals();
            // An idle thread that the system could pick for a signal to the whole process. It is
            // detached because it never returns.
            std::thread([] {
                for (;;) ::pause();
            }).detach();
            EndOnTerminationSignals();
            between::saves = SystemCallsOfSaves();
            between::hardLinks = hardLinks;
            // Without hard links the backup is made by a rename of its own, so the first rename,
            // where the signal comes, leaves the target's name empty.
            SystemCallsOfSaves().link = [](const char* from, const char* to) {
                if (between::hardLinks) return between::saves.link(from, to);
                errno = EPERM;
                return -1;
            };
            SystemCallsOfSaves().rename = [](const char* from, const char* to) {
                // The signal comes with the first rename; the thread that takes it has time to act.
                if (++between::renames == 1) {
                    ::kill(::getpid(), SIGTERM);
                    ::usleep(200000);
                }
                return between::saves.rename(from, to);
            };
            SaveFileSafely(target, BackupName(target, save_format::kResultFile), [&fresh](Stream& stream) {
                stream.Write(fresh.data(), fresh.size());
                return true;
            });
            ::usleep(2000000);  // the signal ends the process before this is over
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The signal is delayed, not lost: a child that reached its own _exit would show a normal
        // end here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        // Both names are checked, since an end between the renames would leave the backup in place
        // and the target missing or old.
        EXPECT_EQ(Content(target), fresh) << "the save ended whole";
        EXPECT_EQ(Content(BackupName(target, save_format::kResultFile)), kOld);
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

// A writer that makes its whole content and then throws, as on an allocation failure.
ContentWriter ThrowingWriter(int format, Competition& competition) {
    // The return type is spelled out because a lambda that only throws would be taken as returning
    // nothing. The competition is held by reference and must outlive the writer.
    return [format, &competition](Stream& stream) -> bool {
        WriteFormat(format, competition, stream, ExportOptions{});
        throw std::runtime_error("kaputt");
    };
}

// Names and contents together, so a comparison of two maps finds changed, missing and additional
// files, temporary ones included.
std::map<std::string, Bytes> Files(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
}

// Covers a throwing writer in a save of its own and in a batch between two good files. The
// exception must pass through, yet leave neither a temporary file nor a changed backup.
TEST(SaveInterruption, AWriterThatThrowsLeavesEverythingAsItWasAndTheExceptionReachesTheCaller) {
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    for (const int format : {save_format::kResultFile, save_format::kPdf, save_format::kXlsx}) {
        SCOPED_TRACE(format);
        TempDir dir;
        const std::string target = dir.File("wk.x");
        WriteFileBytes(target, kOld);
        WriteFileBytes(BackupName(target, format), kOlder);
        const auto before = Files(dir.Path());
        EXPECT_THROW(SaveFileSafely(target, BackupName(target, format), ThrowingWriter(format, *competition)),
                     std::runtime_error);
        EXPECT_EQ(Files(dir.Path()), before);

        // In a batch it fails that file alone; the others are saved.
        SaveBatch batch;
        // Collects the outcomes in the order reported. The throwing file does not report one, so
        // just two are expected for three calls of Add.
        std::vector<bool> outcomes;
        auto record = [&outcomes](bool saved) { outcomes.push_back(saved); };
        auto writer = [&](Stream& stream) { return WriteFormat(format, *competition, stream, ExportOptions{}); };
        batch.Add(dir.File("a.x"), dir.File("a.BAK"), writer, record);
        EXPECT_THROW(batch.Add(target, BackupName(target, format), ThrowingWriter(format, *competition), record),
                     std::runtime_error);
        // The batch must still accept files after the exception; what was added before and after
        // it is saved by the one commit.
        batch.Add(dir.File("b.x"), dir.File("b.BAK"), writer, record);
        batch.Commit();
        EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
        EXPECT_EQ(ReadFileBytes(target), kOld);
        EXPECT_EQ(ReadFileBytes(dir.File("a.x")), Written(format, *competition));
        // The four are the untouched target, its backup, a.x and b.x. The two new files have no
        // backup, as nothing was there before.
        EXPECT_EQ(Files(dir.Path()).size(), 4u) << "no temporary file is left";
    }
}

TEST(SaveInterruption, AnExceptionDuringASaveIsReportedAsAFailedSaveAndPassesOn) {
    TempDir dir;
    Competition competition;
    WriteFileBytes(dir.File("wk.erg"), kOld);
    MessageCapture messages;
    // The hook throws only when a status text is set, which happens during a save, and lets the
    // clearing of the text pass. The exception thus comes from within the save but not from the
    // writer.
    SetStatusHook([](const StatusRecord& status) {
        if (!status.text.empty()) throw std::runtime_error("kaputt");
    });
    EXPECT_THROW(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}), std::runtime_error);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kSaveFailed});
    messages.Clear();
    // The same failure once more through a batch: the caller's callback hears false even though
    // the exception leaves the call and no commit follows.
    SaveBatch batch;
    std::vector<bool> outcomes;
    EXPECT_THROW(SaveCompetition(dir.File("wk.erg"), competition, 1, ExportOptions{}, batch,
                                 [&outcomes](bool saved) { outcomes.push_back(saved); }),
                 std::runtime_error);
    // Removed before the remaining checks, so that no later status text in the test program
    // throws.
    SetStatusHook(nullptr);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kSaveFailed});
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    // The text set at the start of the save must be taken back on the way out of an exception, or
    // it would stay on display.
    EXPECT_EQ(CurrentStatus().text, "");
    // Only the old target is left: no backup was made and no temporary file remains after either
    // attempt.
    EXPECT_EQ(Files(dir.Path()).size(), 1u);
}

// The order of a batch's calls, and a sync that fails for one file.
namespace order {
// Each replaced call notes its name here before it acts, so failed calls are in the list as well.
std::vector<std::string> calls;
bool failingSyncfs = false;
int failingSync = 0;
int syncs = 0;
SaveSystemCalls saves{};
FileStreamEndCalls streams{};
}  // namespace order

class RecordedCalls {
public:
    // Keeps the real calls twice: in members for the destructor to put back, and in the namespace
    // for the lambdas, which cannot reach the object. failingSync counts file syncs from 1, and 0
    // lets all succeed. Only one object may exist at a time, since the namespace state is shared.
    RecordedCalls(bool failingSyncfs, int failingSync)
        : saves_(SystemCallsOfSaves()), streams_(EndCallsOfFileStreams()) {
        order::calls.clear();
        order::failingSyncfs = failingSyncfs;
        order::failingSync = failingSync;
        order::syncs = 0;
        order::saves = saves_;
        order::streams = streams_;
        SystemCallsOfSaves().rename = [](const char* from, const char* to) {
            order::calls.push_back("rename");
            return order::saves.rename(from, to);
        };
        SystemCallsOfSaves().fsync = [](int fd) {
            order::calls.push_back("fsync folder");
            return order::saves.fsync(fd);
        };
        SystemCallsOfSaves().syncfs = [](int fd) {
            order::calls.push_back("syncfs");
            if (order::failingSyncfs) {
                errno = EIO;
                return -1;
            }
            return order::saves.syncfs(fd);
        };
        EndCallsOfFileStreams().sync = [](int fd) {
            order::calls.push_back("sync file");
            // Exactly one sync fails and the later ones go through, so a case can see that the
            // failure stays with a single file.
            if (++order::syncs == order::failingSync) {
                errno = EIO;
                return -1;
            }
            return order::streams.sync(fd);
        };
    }
    // Puts the real calls back even when the scope is left early; the list of recorded names stays
    // readable afterwards.
    ~RecordedCalls() {
        SystemCallsOfSaves() = saves_;
        EndCallsOfFileStreams() = streams_;
    }
    RecordedCalls(const RecordedCalls&) = delete;
    RecordedCalls& operator=(const RecordedCalls&) = delete;

private:
    SaveSystemCalls saves_;
    FileStreamEndCalls streams_;
};

TEST(SaveInterruption, ABatchSyncsEveryContentBeforeItsFirstRenameAndEachFolderOnce) {
    Competition competition;
    // The bytes are made before any save, so they can be compared with each target that did not
    // fail.
    const Bytes expected = Written(save_format::kResultFile, competition);
    // One syncfs for many files on one file system, a sync of each for few;
    // where the syncfs reports an error, each file's own sync tells which.
    struct Case {
        int files;
        bool failingSyncfs;
        int failingSync;  // 0: none
        int syncfs;
        int fileSyncs;
    };
    // Twelve files need one syncfs and no sync of their own. If that syncfs fails, all twelve are
    // synced one by one and the fifth fails. Three files are too few for syncfs, so each is synced
    // and the first fails.
    for (const Case c : {Case{12, false, 0, 1, 0}, Case{12, true, 5, 1, 12}, Case{3, false, 1, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.files) + " files, syncfs failing " + std::to_string(c.failingSyncfs) +
                     ", sync failing at " + std::to_string(c.failingSync));
        TempDir dir;
        fs::create_directory(dir.Path() / "eins");
        fs::create_directory(dir.Path() / "zwei");
        std::vector<std::string> targets;
        for (int i = 0; i < c.files; ++i) {
            // Even numbers go to eins and odd ones to zwei. Even with the first of three files
            // failing, both folders still get a new file, so two folder syncs are expected in each
            // case.
            targets.push_back(dir.File((i % 2 == 0 ? "eins/wk" : "zwei/wk") + std::to_string(i) + ".erg"));
            WriteFileBytes(targets.back(), kOld);
        }
        std::vector<bool> outcomes;
        MessageCapture messages;
        {
            // The inner block ends the recording once the commit is done, so the checks run with
            // the real calls.
            RecordedCalls recorded(c.failingSyncfs, c.failingSync);
            SaveBatch batch;
            for (const std::string& target : targets)
                SaveCompetition(target, competition, save_format::kResultFile, ExportOptions{}, batch,
                                [&outcomes](bool saved) { outcomes.push_back(saved); });
            // Adding a file only prepares it. Its outcome is not known until the contents are
            // synced and the renames are made in the commit.
            EXPECT_TRUE(outcomes.empty()) << "nothing is in place before the commit";
            batch.Commit();
        }
        const auto& calls = order::calls;
        // Splits the list in two: content syncs must all lie before this point. A rename ahead of
        // them could leave a new name on the disk with content that never got there.
        const auto firstRename = std::find(calls.begin(), calls.end(), "rename");
        EXPECT_EQ(std::count(calls.begin(), firstRename, "sync file"), c.fileSyncs) << "every content first";
        EXPECT_EQ(std::count(calls.begin(), firstRename, "syncfs"), c.syncfs);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "fsync folder"), 2) << "each folder once";
        EXPECT_EQ(std::count(firstRename, calls.end(), "sync file"), 0);
        ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(c.files));
        for (int i = 0; i < c.files; ++i) {
            SCOPED_TRACE(targets[static_cast<std::size_t>(i)]);
            // Files are synced in the order they were added, so a failingSync of 5 hits index 4,
            // which is eins/wk4.erg. That target keeps its old content and all others are new.
            const bool failed = i + 1 == c.failingSync;
            EXPECT_EQ(outcomes[static_cast<std::size_t>(i)], !failed) << "one failure fails one file";
            EXPECT_EQ(ReadFileBytes(targets[static_cast<std::size_t>(i)]), failed ? kOld : expected);
        }
        // The failed file gives one message; the eleven or two that were saved give none.
        EXPECT_EQ(messages.Messages().size(), c.failingSync > 0 ? 1u : 0u);
        for (const char* sub : {"eins", "zwei"})
            for (const auto& entry : fs::directory_iterator(dir.Path() / sub))
                EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

}  // namespace
}  // namespace vivure

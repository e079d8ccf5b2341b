// Saves that never break a file: whatever fails, target and backup stay as
// they were and no temporary file is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeSave.h"
#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"
#include "support/FileSizeLimit.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::FileSizeLimit;
using test::MessageCapture;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Drives the saving of competitions into failure at one stage after another (writing, flushing,
// syncing, closing, linking, renaming) and checks that the folder looks afterwards as it did
// before. Most tests follow one path: put old files in a temporary folder, take a Snapshot, save
// under a fault, lift the fault, then compare a second Snapshot and the captured messages. The
// faults come from scoped objects that change state of the whole process or of a folder and put it
// back in their destructors. The order therefore matters: the inner block around a save has to end
// before the folder is checked or another save is meant to succeed.
const std::string kSaveFailed = "Fehler beim Speichern der Datei.";
const std::vector<uint8_t> kOld = {'a', 'l', 't'};
// Differs from kOld in length and content, so a target and a backup that changed places show up in
// a comparison.
const std::vector<uint8_t> kOlder = {0x0A, 'b', 'a', 'k'};

// Pairs the number that SaveCompetition and WriteFormat take with the file extension used for the
// target's name.
struct FormatCase {
    int format;
    const char* extension;
};
constexpr FormatCase kFormats[] = {{1, "erg"},  {6, "dbf"},   {7, "htm"},  {9, "xls"},
                                   {12, "pdf"}, {13, "xlsx"}, {14, "csv"}, {15, "json"}};

// Builds a result file in memory and loads it back, so the tests save a competition that came
// through the real loader. The result may be null, which is why callers assert on it before they
// dereference it.
std::unique_ptr<Competition> RichCompetition() {
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(1)));
    return LoadCompetitionFromStream(source);
}

// Every entry of a folder with what it holds: bytes and permissions of a
// file, where a link points, or that it is a folder.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    // The map sorts by name, so two snapshots compare equal whatever order the directory iterator
    // returns the entries in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Links have to be tested first: is_directory follows a link, so a link to a folder would
        // be noted as a folder, and a dangling link would reach the branch that reads bytes.
        if (entry.is_symlink()) {
            entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "<folder>";
        } else {
            const auto bytes = ReadFileBytes(entry.path());
            // Permissions are written as a decimal number, so a file with mode 0644 that holds
            // kOld becomes "420:alt". A changed mode alone is enough to make two snapshots differ.
            entries[name] = std::to_string(static_cast<int>(entry.status().permissions())) + ":" +
                            std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

// Does not follow links: for a link it gives the link's own permissions, so a target left as a
// link cannot pass for the file behind it.
std::filesystem::perms PermissionsOf(const std::string& path) {
    return std::filesystem::symlink_status(path).permissions();
}

struct SaveResult {
    bool saved = false;
    std::vector<std::string> messages;
};

// Messages are captured just for the length of this one save and copied out before the capture
// object goes, so each result holds nothing from earlier saves.
SaveResult Save(const std::string& path, Competition& competition, int format) {
    MessageCapture messages;
    SaveResult result;
    result.saved = SaveCompetition(path, competition, format, ExportOptions{});
    result.messages = messages.Messages();
    return result;
}

// The offset at which each write of a format begins, and the bytes it makes.
class WriteStarts final : public Stream {
public:
    void Read(void* buffer, std::size_t count) override {
        inner_.Read(buffer, count);
        // A writer asks this outer stream for its status, so the inner stream's status is carried
        // over after each operation; otherwise an inner failure would stay unseen.
        SetStatus(inner_.GetStatus());
    }
    void Seek(int32_t position) override {
        inner_.Seek(position);
        SetStatus(inner_.GetStatus());
    }
    void Write(const void* buffer, std::size_t count) override {
        // The position is taken before the inner write moves it. Empty writes are left out because
        // they add no byte: one at the very end of the file would give a limit equal to the full
        // size, under which the save rightly succeeds.
        if (count > 0) starts_.push_back(inner_.GetPosition());
        inner_.Write(buffer, count);
        SetStatus(inner_.GetStatus());
    }
    int32_t GetSize() override { return inner_.GetSize(); }
    int32_t GetPosition() override { return inner_.GetPosition(); }
    const std::vector<int32_t>& Starts() const { return starts_; }
    const std::vector<uint8_t>& Bytes() const { return inner_.Bytes(); }

private:
    MemoryStream inner_;
    std::vector<int32_t> starts_;
};

// First records the write offsets of a format in memory, then saves once per offset with the file
// size limited to just that offset. The write that begins there cannot store a single byte, so
// each of these saves has to fail.
TEST(SaveSafety, AFailedWriteAnywhereInAnyFormatChangesNothing) {
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.extension);
        WriteStarts recorded;
        ASSERT_TRUE(WriteFormat(f.format, *competition, recorded, ExportOptions{}));
        std::vector<int32_t> starts = recorded.Starts();
        // Writers may seek back, so offsets can come out of order and more than once. Since unique
        // removes just neighbouring duplicates, sorting has to come first: 0, 32, 4, 4 becomes 0,
        // 4, 32.
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

        TempDir dir;
        const std::string target = dir.File(std::string("wk.") + f.extension);
        // The backup's name depends on the format: a result file wk.erg has wk.BAK, while an
        // export such as wk.htm has wk.htm.BAK.
        const std::string backup = BackupName(target, f.format);
        WriteFileBytes(target, kOld);
        WriteFileBytes(backup, kOlder);
        const auto before = Snapshot(dir.Path());
        for (const int32_t start : starts) {
            SCOPED_TRACE(start);
            SaveResult result;
            {
                // The limit holds for the whole process, so this block ends it before the folder
                // is read and the test framework reports anything.
                FileSizeLimit limited(static_cast<rlim_t>(start));
                result = Save(target, *competition, f.format);
            }
            ASSERT_FALSE(result.saved);
            // The XLSX library's scratch files fall under the limit too; its error is named first.
            if (f.format == save_format::kXlsx) {
                // The library's message is checked by its beginning, as rfind with position 0
                // matches just at the start. It is then removed, so that the comparison below is
                // the same for all formats.
                ASSERT_EQ(result.messages.size(), 2u);
                EXPECT_EQ(result.messages[0].rfind("Die XLSX-Bibliothek meldet: ", 0), 0u) << result.messages[0];
                result.messages.erase(result.messages.begin());
            }
            ASSERT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
            ASSERT_EQ(Snapshot(dir.Path()), before);
        }
        // Without the limit the same save goes through, and only then does the backup move.
        const SaveResult result = Save(target, *competition, f.format);
        EXPECT_TRUE(result.saved);
        EXPECT_TRUE(result.messages.empty());
        // The file must equal the bytes recorded in memory, which also requires that a format
        // writes the same bytes each time it is given the same competition.
        EXPECT_EQ(ReadFileBytes(target), recorded.Bytes());
        EXPECT_EQ(ReadFileBytes(backup), kOld);
        EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
    }
}

TEST(SaveSafety, AFailedWriteInTheMiddleFailsTheSaveEvenWhenTheLastWriteSucceeds) {
    // The dBASE table ends by patching its record count at offset 4, a write
    // that succeeds below the limit after the records could not be written.
    TempDir dir;
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    SaveResult result;
    {
        // The limit lies well above offset 4, so the closing patch of the record count fits, but
        // below the end of the table, so records before it are lost.
        FileSizeLimit limited(1500);
        result = Save(dir.File("teil.dbf"), *competition, 6);
    }
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
    // There was no target before, so unchanged means an empty folder: neither a short table nor a
    // temporary file.
    EXPECT_TRUE(Snapshot(dir.Path()).empty());
}

TEST(SaveSafety, AFileSizeLimitEndsTheSaveNotTheProgram) {
    // As under "ulimit -f": the signal has its default action of ending the
    // process, which would leave the temporary file behind.
    TempDir dir;
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    WriteFileBytes(dir.File("wk.pdf"), kOld);
    const auto before = Snapshot(dir.Path());
    // The save runs in a child process, because a signal that is not dealt with would otherwise
    // end the whole test program. The lowered limit also stays confined to the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limited{};
        // Reading the current values first keeps the hard limit. With the zero from the
        // initialisation a soft limit of 4096 would exceed the hard one, and setrlimit would
        // refuse it.
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        // The child reports through its exit code, 0 for saved and 1 for failed. It leaves with
        // _exit, so its copies of the test's objects are not destroyed and the folder remains for
        // the parent to examine.
        const bool saved = SaveCompetition(dir.File("wk.pdf"), *competition, 12, ExportOptions{});
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the signal had ended the child, this would be false and the message would give its
    // number. An exit code of 1 below then shows that the save returned and reported failure.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Puts a failing sync or close in place of the real one for one save.
class FailingEndCall {
public:
    enum Which { kSync, kClose };
    // The table of end calls is shared by all file streams, so it is copied in the initialiser,
    // before the body replaces one entry. The destructor puts the whole copy back.
    explicit FailingEndCall(Which which) : saved_(EndCallsOfFileStreams()) {
        if (which == kSync) {
            EndCallsOfFileStreams().sync = [](int) {
                errno = EIO;
                return -1;
            };
        } else {
            // As on Linux: the descriptor is released, the error reported.
            EndCallsOfFileStreams().close = [](int fd) {
                ::close(fd);
                // Set after the real close, which could itself change errno.
                errno = ENOSPC;
                return -1;
            };
        }
    }
    ~FailingEndCall() { EndCallsOfFileStreams() = saved_; }
    // A copy would restore the table a second time, possibly over a replacement made in between.
    FailingEndCall(const FailingEndCall&) = delete;
    FailingEndCall& operator=(const FailingEndCall&) = delete;

private:
    FileStreamEndCalls saved_;
};

TEST(SaveSafety, AFailureReportedOnlyBySyncOrCloseChangesNothing) {
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    // All bytes have been written without error when these calls fail, so the save may replace the
    // target only after both sync and close have succeeded.
    for (const FailingEndCall::Which which : {FailingEndCall::kSync, FailingEndCall::kClose}) {
        SCOPED_TRACE(which == FailingEndCall::kSync ? "sync" : "close");
        TempDir dir;
        WriteFileBytes(dir.File("wk.pdf"), kOld);
        WriteFileBytes(dir.File("wk.BAK"), kOlder);
        const auto before = Snapshot(dir.Path());
        SaveResult result;
        {
            FailingEndCall failing(which);
            result = Save(dir.File("wk.pdf"), *competition, 12);
        }
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
        EXPECT_EQ(Snapshot(dir.Path()), before);

        // A new file is not left behind half written either.
        {
            FailingEndCall failing(which);
            result = Save(dir.File("neu.pdf"), *competition, 12);
        }
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// Calls SaveFileSafely directly, since its callback is the one place between the writer's last
// write and the final flush where the limit can be lowered.
TEST(SaveSafety, AWriteThatFailsOnlyWhenTheBufferGoesToTheFileFailsTheSave) {
    // The limit comes down once the writer is done, while its last bytes
    // still wait in the stream's buffer: only the flush at the end can fail.
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.extension);
        TempDir dir;
        const std::string target = dir.File(std::string("wk.") + f.extension);
        WriteFileBytes(target, kOld);
        WriteFileBytes(dir.File("wk.BAK"), kOlder);
        const auto before = Snapshot(dir.Path());
        // An optional lets the limit begin inside the callback and still outlive it, so it covers
        // the flush that SaveFileSafely does afterwards.
        std::optional<FileSizeLimit> limited;
        const bool saved = SaveFileSafely(target, dir.File("wk.BAK"), [&](Stream& stream) {
            const bool made = WriteFormat(f.format, *competition, stream, ExportOptions{});
            // No failure may have been seen up to here; otherwise the test would pass because of
            // an earlier write and prove nothing about the flush.
            EXPECT_FALSE(stream.HasFailed());
            // With one byte allowed, whatever still waits in the buffer cannot reach the file. The
            // callback nevertheless returns success, so the failure has to be noticed by
            // SaveFileSafely itself.
            limited.emplace(1);
            return made;
        });
        // Lifted before the checks, because the limit applies to the whole process.
        limited.reset();
        EXPECT_FALSE(saved);
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// Lets the n-th link or rename of a save fail (with EIO), and the calls that
// undo it succeed; without hard links every link fails as on FAT.
class FailingCall {
public:
    // Counting starts at 1 and runs over links and renames together. A number beyond the last call
    // never matches, so nothing fails and the calls are merely counted.
    FailingCall(int n, bool hardLinks) : saved_(SystemCallsOfSaves()) {
        FailAt() = n;
        Calls() = 0;
        SystemCallsOfSaves().rename = [](const char* from, const char* to) {
            // The comparison is for equality, so exactly one call fails. Later calls have higher
            // numbers and go through, which lets the save undo its earlier steps.
            if (++Calls() == FailAt()) {
                errno = EIO;
                return -1;
            }
            return std::rename(from, to);
        };
        if (hardLinks) {
            SystemCallsOfSaves().link = [](const char* from, const char* to) {
                if (++Calls() == FailAt()) {
                    errno = EIO;
                    return -1;
                }
                return ::link(from, to);
            };
        } else {
            SystemCallsOfSaves().link = [](const char*, const char*) {
                errno = EPERM;
                return -1;
            };
        }
    }
    ~FailingCall() { SystemCallsOfSaves() = saved_; }
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;
    // The number of counted calls since the last construction, including those made to undo steps.
    static int Made() { return Calls(); }

private:
    // The replacement functions capture nothing and cannot reach a member, so the two numbers live
    // in function statics. Two FailingCall objects at the same time would share them.
    static int& FailAt() {
        static int n = 0;
        return n;
    }
    static int& Calls() {
        static int n = 0;
        return n;
    }
    SaveSystemCalls saved_;
};

// Counts the entries of /proc/self/fd. The iterator's own descriptor is counted too, but equally
// in each call, so two results can still be compared.
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(SaveSafety, AFailedLinkOrRenameIsUndoneStepByStep) {
    struct Case {
        bool target;
        bool backup;
        bool hardLinks;
        // With hard links: old target and earlier backup get second names,
        // the first replaces the backup, the new file the target. Without:
        // earlier backup aside, target to backup, new file to target.
        int calls;
    };
    Competition competition;
    // The last number is how many links and renames a successful save makes. With both files and
    // hard links there are 4: two links and two renames. Without an earlier backup one link drops
    // out, leaving 3. Without a target nothing needs backing up, so a single rename of the new
    // file remains.
    for (const Case c : {Case{true, true, true, 4}, Case{true, false, true, 3}, Case{false, true, true, 1},
                         Case{true, true, false, 3}, Case{true, false, false, 2}, Case{false, true, false, 1}}) {
        // One round more than there are calls: with 4 calls, rounds 1 to 4 each break one step,
        // and round 5 breaks none and has to save.
        for (int failing = 1; failing <= c.calls + 1; ++failing) {
            SCOPED_TRACE(std::to_string(c.target) + std::to_string(c.backup) + std::to_string(c.hardLinks) + " call " +
                         std::to_string(failing));
            TempDir dir;
            if (c.target) WriteFileBytes(dir.File("wk.erg"), kOld);
            if (c.backup) WriteFileBytes(dir.File("wk.BAK"), kOlder);
            const auto before = Snapshot(dir.Path());
            const std::size_t descriptors = OpenDescriptors();
            SaveResult result;
            int made = 0;
            {
                FailingCall failingCall(failing, c.hardLinks);
                result = Save(dir.File("wk.erg"), competition, 1);
                made = FailingCall::Made();
            }
            EXPECT_EQ(OpenDescriptors(), descriptors) << "no descriptor is left open";
            if (failing > c.calls) {
                // Past the last step: the save went through, with no file to spare.
                EXPECT_TRUE(result.saved);
                // Confirms the count in the table, so that no step goes without a round in which
                // it fails.
                EXPECT_EQ(made, c.calls);
                // Without an old target the earlier backup has to stay as it was, since there is
                // nothing newer to put in its place.
                EXPECT_EQ(ReadFileBytes(dir.File("wk.BAK")), c.target ? kOld : kOlder);
                EXPECT_EQ(Snapshot(dir.Path()).size(), 1u + (c.target || c.backup ? 1u : 0u));
                continue;
            }
            EXPECT_FALSE(result.saved);
            EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
    }
}

// A tmpfs of a few KiB on a folder, for as long as the object lives.
class SmallFileSystem {
public:
    // Mounting needs privileges that the test may not have, so a failure is kept as text for the
    // caller instead of being thrown. The text is taken right after the call, before anything else
    // can change errno.
    SmallFileSystem(const std::filesystem::path& folder, const char* size) : folder_(folder) {
        std::filesystem::create_directory(folder_);
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        // MNT_DETACH takes the mount out of the folder tree at once, even if something still has a
        // file open on it.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string error_;
};

TEST(SaveSafety, AFullDiskChangesNothing) {
    TempDir dir;
    const std::filesystem::path small = dir.Path() / "klein";
    // Declared after the temporary folder and therefore destroyed before it, so the mount is gone
    // when the folder around it is cleaned up.
    SmallFileSystem disk(small, "8k");
    if (!disk.Mounted()) GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.Error();
    auto competition = RichCompetition();
    ASSERT_NE(competition, nullptr);
    MemoryStream pdf;
    WriteFormat(12, *competition, pdf, ExportOptions{});
    // Guards the premise: if the report shrank below the 8 KiB of the file system, the saves below
    // would succeed for lack of a full disk.
    ASSERT_GT(pdf.Bytes().size(), 8u * 1024) << "the report must not fit";

    const std::string target = (small / "a.pdf").string();
    SaveResult result = Save(target, *competition, 12);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
    EXPECT_TRUE(Snapshot(small).empty()) << "no partial file stays behind";

    WriteFileBytes(target, kOld);
    const auto before = Snapshot(small);
    result = Save(target, *competition, 12);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
    EXPECT_EQ(Snapshot(small), before) << "the old file is neither emptied nor moved";

    // What fits is saved, with the old file as its backup.
    Competition empty;
    // The same file system takes this smaller save, which shows that the failures above came from
    // missing room and not from a mount that refuses writing.
    result = Save(target, empty, 12);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(ReadFileBytes((small / "a.pdf.BAK").string()), kOld);
}

// Makes a folder refuse new entries in a way that root cannot bypass either:
// the immutable attribute, or else a read-only bind mount; for other users
// taking away the write permission is enough.
class LockedFolder {
public:
    // Tries the ways in order and notes in how_ the one that took effect, so the destructor undoes
    // just that. Root passes over permission bits, hence the other two ways for it.
    explicit LockedFolder(const std::filesystem::path& folder) : folder_(folder) {
        if (::geteuid() != 0) {
            std::filesystem::permissions(folder_,
                                         std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
            how_ = kPermissions;
        } else if (SetImmutable(true)) {
            how_ = kImmutable;
        } else if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            // Noted before the remount, so the bind mount is removed even if making it read-only
            // fails. That needs a second call, because Linux does not reliably apply the read-only
            // flag while creating a bind mount.
            how_ = kBindMount;
            if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                why_ += std::string("read-only bind mount: ") + std::strerror(errno);
        } else {
            why_ += std::string("bind mount: ") + std::strerror(errno);
        }
        // Whether the folder is locked is decided by trying to create a file, not by which call
        // reported success. If the probe can be created it is deleted again, so the folder keeps
        // its old content.
        const std::string probe = (folder_ / "probe").string();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        locked_ = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    ~LockedFolder() {
        if (how_ == kPermissions)
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        if (how_ == kImmutable) SetImmutable(false);
        if (how_ == kBindMount) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool Locked() const { return locked_; }
    const std::string& Why() const { return why_; }

private:
    enum How { kNone, kPermissions, kImmutable, kBindMount };
    // Reads the flags and writes them back with one bit changed, so other attributes of the folder
    // survive. The result is true just when both steps worked; otherwise the reason is added to
    // why_ before close can alter errno.
    bool SetImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done) why_ += std::string("immutable attribute: ") + std::strerror(errno) + "; ";
        ::close(fd);
        return done;
    }
    std::filesystem::path folder_;
    How how_ = kNone;
    bool locked_ = false;
    std::string why_;
};

// Taking away a folder's write permission does not stop an existing file in it from being written.
// A save could thus still overwrite the target in place, and the test demands that it fails
// instead.
TEST(SaveSafety, AFolderThatTakesNoNewFileKeepsTheTargetAsItIs) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "fest";
    std::filesystem::create_directory(folder);
    const std::string target = (folder / "wk.htm").string();
    WriteFileBytes(target, kOld);
    Competition competition;
    const auto before = Snapshot(folder);
    SaveResult result;
    {
        LockedFolder locked(folder);
        // Skipping returns from the test, and the destructor of the lock still runs on the way
        // out.
        if (!locked.Locked()) GTEST_SKIP() << "no way to make a folder refuse new files here: " << locked.Why();
        result = Save(target, competition, 7);
    }
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
    EXPECT_EQ(Snapshot(folder), before) << "no overwriting without a backup";
}

TEST(SaveSafety, SuccessWithAndWithoutAnEarlierBackup) {
    TempDir dir;
    Competition competition;
    MemoryStream expected;
    WriteFormat(1, competition, expected, ExportOptions{});

    SaveResult result = Save(dir.File("wk.erg"), competition, 1);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(Snapshot(dir.Path()).size(), 1u) << "a new file, and nothing else";

    WriteFileBytes(dir.File("wk.erg"), kOld);
    result = Save(dir.File("wk.erg"), competition, 1);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(ReadFileBytes(dir.File("wk.BAK")), kOld) << "the first backup";

    // The target gets different bytes from the first backup, so the check below can tell a
    // replaced backup from one that was merely left alone.
    WriteFileBytes(dir.File("wk.erg"), kOlder);
    result = Save(dir.File("wk.erg"), competition, 1);
    EXPECT_TRUE(result.saved);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("wk.erg")), expected.Bytes());
    EXPECT_EQ(ReadFileBytes(dir.File("wk.BAK")), kOlder) << "the earlier backup is replaced";
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u) << "no temporary file is left";

    // An export keeps its backup under its whole name: wk.BAK stays the result file's.
    WriteFileBytes(dir.File("wk.htm"), kOld);
    EXPECT_TRUE(Save(dir.File("wk.htm"), competition, 7).saved);
    EXPECT_EQ(ReadFileBytes(dir.File("wk.htm.BAK")), kOld);
    EXPECT_EQ(ReadFileBytes(dir.File("wk.BAK")), kOlder);

    // A target that is its own backup name is simply replaced.
    WriteFileBytes(dir.File("liste.BAK"), kOld);
    EXPECT_TRUE(Save(dir.File("liste.BAK"), competition, 1).saved);
    EXPECT_EQ(ReadFileBytes(dir.File("liste.BAK")), expected.Bytes());
    // The five are wk.erg, wk.BAK, wk.htm, wk.htm.BAK and liste.BAK; the last has no backup of its
    // own.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 5u);
}

TEST(SaveSafety, AReplacedTargetKeepsItsPermissionsAndANewFileGetsTheUsualOnes) {
    TempDir dir;
    Competition competition;
    // The mask belongs to the whole process, so the old one is kept and put back. New files follow
    // it: 0666 without the bits of 022 gives 0644, and without those of 077 gives 0600.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Save(dir.File("neu.erg"), competition, 1).saved);
    EXPECT_EQ(PermissionsOf(dir.File("neu.erg")), static_cast<std::filesystem::perms>(0644));
    ::umask(077);
    ASSERT_TRUE(Save(dir.File("privat.erg"), competition, 1).saved);
    EXPECT_EQ(PermissionsOf(dir.File("privat.erg")), static_cast<std::filesystem::perms>(0600));
    ::umask(mask);

    // The mode 0444 shows that a read-only target can be replaced, since a rename needs write
    // permission on the folder, not on the file. It comes last because the target keeps that mode,
    // and an ordinary user could not write into it again.
    for (const std::filesystem::perms kept :
         {static_cast<std::filesystem::perms>(0640), static_cast<std::filesystem::perms>(0604),
          static_cast<std::filesystem::perms>(0444)}) {
        SCOPED_TRACE(static_cast<int>(kept));
        WriteFileBytes(dir.File("wk.erg"), kOld);
        std::filesystem::permissions(dir.File("wk.erg"), kept);
        ASSERT_TRUE(Save(dir.File("wk.erg"), competition, 1).saved);
        EXPECT_EQ(PermissionsOf(dir.File("wk.erg")), kept);
        // The backup is the old file under another name, so it carries the old permissions as
        // well.
        EXPECT_EQ(PermissionsOf(dir.File("wk.BAK")), kept);
    }
}

TEST(SaveSafety, ALinkAsTargetIsReplacedAndTheFileItPointsToIsNeverWritten) {
    TempDir dir;
    Competition competition;
    WriteFileBytes(dir.File("echt.htm"), kOld);
    std::filesystem::permissions(dir.File("echt.htm"), static_cast<std::filesystem::perms>(0640));
    std::filesystem::create_symlink("echt.htm", dir.Path() / "link.htm");
    ASSERT_TRUE(Save(dir.File("link.htm"), competition, 7).saved);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() / "link.htm"));
    const auto page = ReadFileBytes(dir.File("link.htm"));
    EXPECT_EQ(std::string(page.begin(), page.begin() + 6), "<HTML>");
    EXPECT_EQ(PermissionsOf(dir.File("link.htm")), static_cast<std::filesystem::perms>(0640))
        << "those of the file it showed";
    EXPECT_EQ(ReadFileBytes(dir.File("echt.htm")), kOld);
    EXPECT_EQ(std::filesystem::read_symlink(dir.Path() / "link.htm.BAK"), "echt.htm")
        << "the link itself is the backup";

    // A dangling link is replaced like a file; a link to a folder is no file.
    std::filesystem::create_symlink("nirgends.htm", dir.Path() / "lose.htm");
    ASSERT_TRUE(Save(dir.File("lose.htm"), competition, 7).saved);
    // Uses symlink_status so that the entry itself is judged. The next check shows that nothing
    // was written through the link, which would have created the missing file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.Path() / "lose.htm")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "nirgends.htm"));
    std::filesystem::create_directory(dir.Path() / "ordner");
    std::filesystem::create_symlink("ordner", dir.Path() / "zu.htm");
    const auto before = Snapshot(dir.Path());
    const SaveResult result = Save(dir.File("zu.htm"), competition, 7);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
    EXPECT_EQ(Snapshot(dir.Path()), before);
    // A snapshot notes a folder without its content, so a file saved into the folder behind the
    // link would escape the comparison above.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "ordner"));
}

TEST(SaveSafety, FileNamesAreNeverCut) {
    TempDir dir;
    Competition competition;
    // 255 bytes is the longest name the file system takes; the path may be far longer.
    const std::filesystem::path deep = dir.Path() / std::string(200, 'o') / std::string(200, 'r');
    std::filesystem::create_directories(deep);
    // 251 letters and the 4 characters of ".erg" make exactly 255 bytes. A temporary name formed
    // by adding anything to the target's name would be too long, so this save succeeds only if
    // that name is chosen differently.
    const std::string longest = (deep / (std::string(251, 'n') + ".erg")).string();
    ASSERT_GT(longest.size(), 600u);
    SaveResult result = Save(longest, competition, 1);
    EXPECT_TRUE(result.saved);
    EXPECT_TRUE(std::filesystem::exists(longest));
    EXPECT_FALSE(TLXFile(nullptr, longest).LoadFailed()) << "and it loads by its whole name";

    // With ".pdf" these names have 256 and 304 bytes: one just past the longest allowed, the other
    // far beyond it.
    for (const std::size_t length : {std::size_t{252}, std::size_t{300}}) {
        SCOPED_TRACE(length);
        const auto before = Snapshot(deep);
        result = Save((deep / (std::string(length, 'n') + ".pdf")).string(), competition, 12);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.messages, std::vector<std::string>{kSaveFailed});
        EXPECT_EQ(Snapshot(deep), before) << "no file under a shortened name";
    }
}

}  // namespace
}  // namespace vivure

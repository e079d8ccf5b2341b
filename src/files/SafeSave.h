#pragma once
// Writes new versions of files so that no failure and no interruption can
// break the old ones.
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vivure {

class Stream;

// Makes the content over the stream; false when it could not.
using ContentWriter = std::function<bool(Stream& stream)>;
// Told once whether the file took its place. While it runs, the system's
// error of the step that failed the file is the one noted (SystemError.h).
using SaveOutcome = std::function<void(bool saved)>;

// Saves of many files at the cost of one sync. Add writes a file's new
// content into a temporary file in the target's folder; Commit makes all of
// them durable together, then puts each in its place (an existing target
// becoming its backup, in place of the earlier backup) and syncs each folder
// once. Every file keeps the guarantees of a single save: no rename before
// its content is on the disk; at every instant the target's name holds the
// whole old or the whole new content; a failure changes nothing of that
// file (target and backup as they were, no temporary file left) and fails
// no other. A symbolic link as target is itself replaced; the file it points
// to is never written. A batch commits by itself once it holds a round of
// files; what is not committed when it goes is not saved.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // outcome(false) comes at once when the content could not be written;
    // otherwise Commit tells. An exception from write passes on once the
    // temporary file is gone; outcome is then never called.
    void Add(const std::string& target, const std::string& backup, const ContentWriter& write, SaveOutcome outcome);
    void Commit();

private:
    struct Entry;
    struct FileSystem;
    void CountFileSystemOf(Entry& entry, int fd);
    std::vector<dev_t> SyncFileSystems();
    void CloseFileSystems();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<FileSystem> fileSystems_;  // of the round's files
    std::size_t roundSize_;
};

// One file as a batch of its own: true when it took its place. An empty
// backup name replaces the old file without keeping it.
bool SaveFileSafely(const std::string& target, const std::string& backup, const ContentWriter& write);

// The system calls by which saves change names and make them last (the
// temporary file's own sync and close are the file stream's); a test puts
// its own in place to make one fail, or to end the process there.
struct SaveSystemCalls {
    int (*link)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*fsync)(int fd);   // of a folder
    int (*syncfs)(int fd);  // of the file system of a batch's files
};
SaveSystemCalls& SystemCallsOfSaves();

}  // namespace vivure

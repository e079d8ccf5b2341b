#pragma once
// Watches the folders of the inputs through inotify, so that a file replaced
// by a rename is seen as well as one written in place, and tells when an
// input has been quiet for the settle time. An input that is a symbolic
// link is followed: its target's folder is watched too, and the link is
// resolved again when it changes. A folder that goes is looked for once a
// second until it is back. When notifications were lost, every input is
// looked at again from scratch.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct inotify_event;

namespace vivure {

class PublishReport;

class Watcher {
public:
    using Clock = std::chrono::steady_clock;

    Watcher(const std::vector<std::string>& inputs, std::chrono::milliseconds settle, PublishReport& report);
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // False with the reason when a folder cannot be watched.
    bool Start(std::string& error);
    // Readable when notifications are waiting.
    int NotificationFd() const { return fd_; }
    // Reads every waiting notification; a changed input is due one settle
    // time later. False with the reason when notifications cannot be read
    // any more.
    bool TakeNotifications(std::string& error);
    // One notification: TakeNotifications hands on each one it reads (a test its own).
    void Notice(const ::inotify_event& event);
    // Looks for the folders that went; false with the reason when one can no
    // longer be watched for another cause than its absence.
    bool LookForFolders(Clock::time_point now, std::string& error);

    std::size_t Count() const { return inputs_.size(); }
    // A write was seen and no close after it.
    bool WriteSeen(std::size_t index) const { return inputs_[index].writeSeen; }
    void MakeDue(std::size_t index, Clock::time_point when) { inputs_[index].due = when; }
    // The next due input, or the next look for a folder that went.
    std::optional<Clock::time_point> NextDue() const;
    // The inputs due by then, in command-line order; they are no longer due.
    std::vector<std::size_t> TakeDue(Clock::time_point now);

private:
    struct Folder {
        int watch = -1;  // -1 while it is gone
    };
    struct WatchedInput {
        std::string path;
        std::string folder;
        std::string name;
        // Where a link leads (empty for none): the file read is there.
        std::string targetFolder;
        std::string targetName;
        bool writeSeen = false;
        std::optional<Clock::time_point> due;
    };
    void NoticeName(WatchedInput& input, uint32_t mask, Clock::time_point due);
    // Follows the input's link anew and watches its target's folder.
    void Resolve(WatchedInput& input);
    bool Watch(const std::string& folder, int& error);
    void FolderGone(int watch);
    void LookAgainAtEverything();

    std::vector<WatchedInput> inputs_;
    std::map<std::string, Folder> folders_;
    std::chrono::milliseconds settle_;
    PublishReport& report_;
    std::optional<Clock::time_point> nextLook_;
    int fd_ = -1;
};

}  // namespace vivure

/*
 * Turns inotify events on folders into due times for the inputs. Start opens the descriptor and
 * sets the watches; TakeNotifications then drains it and gives every event to Notice, which finds
 * the inputs concerned by watch number and file name and sets their due time. TakeDue hands out
 * the inputs whose time has come. All inputs share folders_, keyed by path: a folder that goes
 * keeps its entry with watch -1, and LookForFolders tries that path again when nextLook_ is
 * reached.
 */
#include "publish/Watcher.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "publish/PublishReport.h"

namespace vivure {
namespace {

// Our own reads give open, access and close-nowrite: those are not asked for.
constexpr uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr std::chrono::seconds kLookAgain{1};

// Events carry a bare file name, so the name is kept apart from the folder: "a/b.txt" gives "a"
// and "b.txt", while "b.txt" alone gives "." so that there is a folder to watch.
void Split(const std::string& path, std::string& folder, std::string& name) {
    const std::filesystem::path p(path);
    folder = p.parent_path().string();
    if (folder.empty()) folder = ".";
    name = p.filename().string();
}

}  // namespace

Watcher::Watcher(const std::vector<std::string>& inputs, std::chrono::milliseconds settle, PublishReport& report)
    : settle_(settle), report_(report) {
    for (const std::string& input : inputs) {
        WatchedInput watched;
        watched.path = input;
        Split(input, watched.folder, watched.name);
        inputs_.push_back(watched);
    }
}

Watcher::~Watcher() {
    if (fd_ >= 0) ::close(fd_);
}

// Needs an open fd_. The entry is made before the watch is tried and stays with -1 on failure, so
// the caller decides whether to drop it or to try again. The error means something only when false
// is returned.
bool Watcher::Watch(const std::string& folder, int& error) {
    Folder& entry = folders_[folder];
    if (entry.watch >= 0) return true;
    // The same folder gives the same watch.
    entry.watch = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
    error = errno;
    return entry.watch >= 0;
}

void Watcher::Resolve(WatchedInput& input) {
    // Cleared first, so that a link that became a plain file, vanished or leads nowhere keeps no
    // stale target to match events against.
    input.targetFolder.clear();
    input.targetName.clear();
    struct stat entry {};
    // lstat looks at the link itself; stat would follow it and never report one.
    if (::lstat(input.path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return;
    char* resolved = ::realpath(input.path.c_str(), nullptr);
    if (resolved == nullptr) return;  // a link to nothing (yet): its change comes through its own folder
    Split(resolved, input.targetFolder, input.targetName);
    std::free(resolved);
    int error = 0;
    // An entry left here with -1 would be taken by LookForFolders for a folder that went.
    if (!Watch(input.targetFolder, error)) folders_.erase(input.targetFolder);  // looked at again with the link
}

bool Watcher::Start(std::string& error) {
    // Without IN_NONBLOCK the last read in TakeNotifications would block instead of ending with
    // EAGAIN.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = std::string("inotify: ") + std::strerror(errno);
        return false;
    }
    for (WatchedInput& input : inputs_) {
        int reason = 0;
        if (!Watch(input.folder, reason)) {
            error = report_.Name(input.folder) + ": kann nicht beobachtet werden (" + std::strerror(reason) + ")";
            return false;
        }
        Resolve(input);
    }
    return true;
}

void Watcher::LookAgainAtEverything() {
    const Clock::time_point due = Clock::now() + settle_;
    // Nobody can tell which events were lost, so every input becomes due, changed or not.
    for (WatchedInput& input : inputs_) {
        // Whatever closed meanwhile was lost with the rest.
        input.writeSeen = false;
        Resolve(input);
        input.due = due;
    }
}

// A deleted folder sends IN_DELETE_SELF and then IN_IGNORED. The first sets the watch to -1, so
// the second matches no entry and the problem is reported once. The loop goes on after a match,
// because two spellings of one folder share a watch number.
void Watcher::FolderGone(int watch) {
    for (auto& [path, folder] : folders_) {
        if (folder.watch != watch) continue;
        folder.watch = -1;
        for (WatchedInput& input : inputs_)
            if (input.folder == path)
                report_.Problem(report_.Name(path) + ": der Ordner ist weg; " + report_.Name(input.path) +
                                " wird wieder beobachtet, sobald er wiederkommt");
    }
    // A look already planned is kept; further events do not push it back.
    if (!nextLook_) nextLook_ = Clock::now() + kLookAgain;
}

void Watcher::NoticeName(WatchedInput& input, uint32_t mask, Clock::time_point due) {
    // Written in place is being written until its close; a file put in place
    // without a write (a rename, a link, a copy's close) is complete.
    if ((mask & IN_MODIFY) != 0) input.writeSeen = true;
    if ((mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM)) != 0) input.writeSeen = false;
    // Each event starts the wait anew: with a settle time of 500 ms, events at 0 and 300 ms make
    // the input due at 800 ms.
    input.due = due;
}

void Watcher::Notice(const inotify_event& event) {
    // Must come first: an overflow carries watch -1, the same number that folders_ uses for a
    // folder that is gone.
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        LookAgainAtEverything();  // some were lost: look at all
        return;
    }
    if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
        if ((event.mask & IN_MOVE_SELF) != 0) ::inotify_rm_watch(fd_, event.wd);  // it watches another place now
        FolderGone(event.wd);
        return;
    }
    // Without a name the event concerns the folder itself, not a file in it.
    if (event.len == 0) return;
    const Clock::time_point due = Clock::now() + settle_;
    for (WatchedInput& input : inputs_) {
        const auto folder = folders_.find(input.folder);
        if (folder != folders_.end() && folder->second.watch == event.wd && input.name == event.name) {
            Resolve(input);  // the link itself may have changed
            NoticeName(input, event.mask, due);
            continue;
        }
        // The loop does not stop at a match, since several inputs may be links to the same file.
        if (input.targetFolder.empty() || input.targetName != event.name) continue;
        const auto target = folders_.find(input.targetFolder);
        if (target != folders_.end() && target->second.watch == event.wd) NoticeName(input, event.mask, due);
    }
}

bool Watcher::TakeNotifications(std::string& error) {
    // Aligned because the bytes are read as inotify_event; the size must hold at least one event
    // with the longest name, or read fails.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) return true;
        if (length <= 0) {
            error = std::string("inotify: ") + (length < 0 ? std::strerror(errno) : "Ende");
            return false;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            Notice(*event);
            // The length counts the zero bytes that pad the name, so this lands on the next event.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool Watcher::LookForFolders(Clock::time_point now, std::string& error) {
    if (!nextLook_ || *nextLook_ > now) return true;
    nextLook_.reset();
    // Resolve may add or erase entries during this loop; a std::map keeps the iterator valid, and
    // the current entry is not erased because its watch is set by then.
    for (auto& [path, folder] : folders_) {
        if (folder.watch >= 0) continue;
        int reason = 0;
        if (!Watch(path, reason)) {
            // These two only say that the folder is not back yet; another cause ends the watching.
            if (reason != ENOENT && reason != ENOTDIR) {
                error = report_.Name(path) + ": kann nicht mehr beobachtet werden (" + std::strerror(reason) + ")";
                return false;
            }
            nextLook_ = now + kLookAgain;
            continue;
        }
        for (WatchedInput& input : inputs_) {
            if (input.folder != path) continue;
            report_.Problem(report_.Name(path) + ": der Ordner ist wieder da; " + report_.Name(input.path) +
                            " wird wieder beobachtet");
            input.writeSeen = false;
            Resolve(input);
            // The file may have changed while the folder was away and unwatched, so it is due
            // without an event.
            input.due = now + settle_;
        }
    }
    return true;
}

std::optional<Watcher::Clock::time_point> Watcher::NextDue() const {
    // Starts from the folder look, so a caller that sleeps until this time wakes for that as well;
    // empty when there is nothing to wait for.
    std::optional<Clock::time_point> next = nextLook_;
    for (const WatchedInput& input : inputs_)
        if (input.due && (!next || *input.due < *next)) next = input.due;
    return next;
}

std::vector<std::size_t> Watcher::TakeDue(Clock::time_point now) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i].due && *inputs_[i].due <= now) {
            inputs_[i].due.reset();
            due.push_back(i);
        }
    }
    return due;
}

}  // namespace vivure

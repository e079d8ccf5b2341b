#include "publish/Watcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include "publish/PublishReport.h"

namespace vivure {
namespace {

// Our own reads give open, access and close-nowrite: those are not asked for.
constexpr uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

}  // namespace

Watcher::Watcher(const std::vector<std::string>& inputs, std::chrono::milliseconds settle, PublishReport& report)
    : settle_(settle), report_(report) {
    for (const std::string& input : inputs) {
        const std::filesystem::path path(input);
        const std::string folder = path.parent_path().string();
        WatchedInput watched;
        watched.path = input;
        watched.folder = folder.empty() ? "." : folder;
        watched.name = path.filename().string();
        inputs_.push_back(watched);
    }
}

Watcher::~Watcher() {
    if (fd_ >= 0) ::close(fd_);
}

bool Watcher::Start(std::string& error) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = std::string("inotify: ") + std::strerror(errno);
        return false;
    }
    for (WatchedInput& input : inputs_) {
        // The same folder gives the same watch.
        input.watch = ::inotify_add_watch(fd_, input.folder.c_str(), kFolderEvents);
        if (input.watch < 0) {
            error = input.folder + ": kann nicht beobachtet werden (" + std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

void Watcher::Notice(const inotify_event& event) {
    const Clock::time_point due = Clock::now() + settle_;
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        for (WatchedInput& input : inputs_) input.due = due;  // some were lost: look at all
        return;
    }
    for (WatchedInput& input : inputs_) {
        if (input.watch != event.wd) continue;
        if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0 && input.watch >= 0) {
            report_.Problem(report_.Name(input.folder) + ": der Ordner ist weg; " + report_.Name(input.path) +
                            " wird nicht mehr beobachtet");
            input.watch = -1;
            continue;
        }
        if (event.len == 0 || input.name != event.name) continue;
        // A file opened to be created is being written; one moved in is complete.
        if ((event.mask & (IN_MODIFY | IN_CREATE)) != 0) input.writeSeen = true;
        if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)) != 0) input.writeSeen = false;
        input.due = due;
    }
}

void Watcher::TakeNotifications() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) return;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            Notice(*event);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

std::optional<Watcher::Clock::time_point> Watcher::NextDue() const {
    std::optional<Clock::time_point> next;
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

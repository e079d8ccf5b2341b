#pragma once
// Watches the folders of the inputs through inotify, so that a file replaced
// by a rename is seen as well as one written in place, and tells when an
// input has been quiet for the settle time. Nothing is polled.
#include <chrono>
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
    // Reads every waiting notification; a changed input is due one settle time later.
    void TakeNotifications();

    std::size_t Count() const { return inputs_.size(); }
    const std::string& Input(std::size_t index) const { return inputs_[index].path; }
    // A write was seen and no close after it.
    bool WriteSeen(std::size_t index) const { return inputs_[index].writeSeen; }
    void MakeDue(std::size_t index, Clock::time_point when) { inputs_[index].due = when; }
    std::optional<Clock::time_point> NextDue() const;
    // The inputs due by then, in command-line order; they are no longer due.
    std::vector<std::size_t> TakeDue(Clock::time_point now);

private:
    struct WatchedInput {
        std::string path;
        std::string folder;
        std::string name;
        int watch = -1;
        bool writeSeen = false;
        std::optional<Clock::time_point> due;
    };
    void Notice(const ::inotify_event& event);

    std::vector<WatchedInput> inputs_;
    std::chrono::milliseconds settle_;
    PublishReport& report_;
    int fd_ = -1;
};

}  // namespace vivure

#pragma once
// How watching and uploading end. The first SIGINT, SIGTERM or SIGHUP says
// "Veröffentlichung wird abgeschlossen…" and asks the publication in
// progress to be finished; a second signal, or the stop timeout, ends it at
// once: transfers are broken off (their temporary files removed where the
// connection works), and if the program has not ended a moment later, the
// local temporary files are removed and it ends with status 1 after the
// line that says what is behind. The signals are taken here, on a thread of
// its own, for the whole process.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vivure {

class PublishReport;

class PublishEnding {
public:
    // abort: breaks off the transfers under way.
    PublishEnding(PublishReport& report, std::chrono::seconds stopTimeout, std::function<void()> abort);
    ~PublishEnding();
    PublishEnding(const PublishEnding&) = delete;
    PublishEnding& operator=(const PublishEnding&) = delete;

    // Readable once an end was asked for.
    int StopFd() const { return stopFd_; }
    bool StopRequested() const { return stopRequested_.load(); }
    // After a second signal or past the stop timeout: give up what is not done.
    bool GiveUp() const { return giveUp_.load(); }
    // The line about what is behind is said once, by whoever ends first.
    bool TakeLastWord() { return !lastWordSaid_.exchange(true); }

private:
    void Run();

    PublishReport& report_;
    std::chrono::seconds stopTimeout_;
    std::function<void()> abort_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> giveUp_{false};
    std::atomic<bool> lastWordSaid_{false};
    int stopFd_ = -1;
    int quitFd_ = -1;
    std::thread thread_;
};

}  // namespace vivure

/*
 * Publishes the inputs once, or again and again as they change, and turns the outcome into the
 * exit status. Both ways go through Publishing, which hands each snapshot that is not empty to the
 * upload queue and at the end waits for the server. Watch runs one poll loop over three
 * descriptors: the stop request, the watcher's notifications and a timer set to the next due time.
 * Uploads run on the queue's thread, so the loop waits for them only in End.
 */
#include "publish/WatchMode.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/timerfd.h>
#include <unistd.h>

#include "publish/PublishEnding.h"
#include "publish/PublishReport.h"
#include "publish/Publisher.h"
#include "publish/UploadQueue.h"
#include "publish/Watcher.h"

namespace vivure {
namespace {

using Clock = Watcher::Clock;

// The pauses after a save that failed: 1, 2, 4, 8, 16, 32, then 60 s each time.
constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLongestRetry{60};
// How often a wait for the server looks whether it is to give up.
constexpr std::chrono::milliseconds kLookAtEnding{50};

// Sets the timer to a point on the monotonic clock, not to a span: 12.5 s becomes 12 s and
// 500000000 ns. Without a time the zero spec disarms it, and poll then wakes only for the other
// two descriptors.
void ArmTimer(int fd, std::optional<Clock::time_point> when) {
    itimerspec spec{};
    if (when) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when->time_since_epoch()).count();
        // Zero would disarm: a time already past is the earliest one.
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

// What publishing both ways shares: the publisher, the uploads, the end.
class Publishing {
public:
    // The members are built in the order of their declaration. ending_ comes after uploads_
    // because its callback uses the queue, and so it is also destroyed before it. Without an
    // upload address uploads_ stays null.
    Publishing(const PublishOptions& options, PublishReport& report, bool watching)
        : options_(options),
          report_(report),
          watching_(watching),
          publisher_(options, report, watching),
          uploads_(options.uploadUrl.empty()
                       ? nullptr
                       : std::make_unique<UploadQueue>(options.uploadUrl, options.security, report)),
          ending_(report, options.stopTimeout, [this] {
              if (uploads_) uploads_->Abort();
          }) {}

    PublishEnding& Ending() { return ending_; }

    // Whether files go to the server depends on the snapshot alone, not on the result. The result
    // decides whether the input counts as not published, and a later success takes it off that
    // list.
    PublishResult Publish(std::size_t index, bool writeSeen) {
        const PublishInput& input = options_.inputs[index];
        Publication publication = publisher_.Publish(input, writeSeen);
        if (uploads_ && !publication.snapshot.empty()) uploads_->Offer(input.path, publication.snapshot);
        if (publication.result != PublishResult::kPublished && publication.result != PublishResult::kUnchanged)
            notPublished_.insert(input.path);
        else
            notPublished_.erase(input.path);
        return publication.result;
    }

    // The server brought to the newest version while the end allows; then
    // 0, or 1 after the line that says what is behind.
    int End() {
        bool uploaded = true;
        if (uploads_) {
            uploaded = false;
            // Waits in slices of 50 ms, so that a wish to give up is noticed while a transfer is
            // still running.
            for (bool settled = false; !settled;) {
                if (ending_.GiveUp()) {
                    uploads_->Abort();
                    // With a deadline of now, Finish hardly waits and tells how things stand. It
                    // can still be true, when the newest version had arrived and only old files
                    // were left to remove.
                    uploaded = uploads_->Finish(Clock::now(), false, settled);
                    break;
                }
                // Watching, the files of earlier versions stay for the next start to remove.
                uploaded = uploads_->Finish(Clock::now() + kLookAtEnding, !watching_, settled);
            }
        }
        std::string behind;
        // Watching, an input without a complete version now has none to be behind.
        for (const PublishInput& input : options_.inputs)
            if (!publisher_.UpToDate(input.path) || (!watching_ && notPublished_.count(input.path) != 0))
                behind += (behind.empty() ? "" : ", ") + report_.Name(input.path);
        // uploaded is false only where there is a queue, so uploads_ is not null here.
        if (!uploaded) behind += (behind.empty() ? "" : ", ") + std::string("der Server ") + uploads_->PrintableUrl();
        if (behind.empty()) return 0;
        // The status is 1 even when the line is not written.
        if (ending_.TakeLastWord()) report_.Problem("nicht auf dem Stand der letzten vollständigen Fassung: " + behind);
        return 1;
    }

private:
    const PublishOptions& options_;
    PublishReport& report_;
    bool watching_;
    std::set<std::string> notPublished_;
    Publisher publisher_;
    std::unique_ptr<UploadQueue> uploads_;
    PublishEnding ending_;
};

}  // namespace

int PublishOnce(const PublishOptions& options, PublishReport& report) {
    // With SIGPIPE ignored, writing to a closed pipe or connection returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    Publishing publishing(options, report, false);
    for (std::size_t i = 0; i < options.inputs.size() && !publishing.Ending().GiveUp(); ++i)
        publishing.Publish(i, false);
    // Runs after giving up too: it ends the uploads and names what is behind.
    return publishing.End();
}

int Watch(const PublishOptions& options, PublishReport& report) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> inputs;
    for (const PublishInput& input : options.inputs) inputs.push_back(input.path);
    // Watcher and timer come before Publishing, so a failure in either returns before an upload
    // thread can exist.
    Watcher watcher(inputs, options.settle, report);
    std::string error;
    if (!watcher.Start(error)) {
        report.Problem(error);
        return 1;
    }
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        report.Problem(std::string("timerfd: ") + std::strerror(errno));
        return 1;
    }
    Publishing publishing(options, report, true);
    PublishEnding& ending = publishing.Ending();
    // -1 while the loop itself has not failed.
    int status = -1;
    std::vector<std::chrono::seconds> retries(watcher.Count(), kFirstRetry);
    // Every input is due at once, so the first round publishes them all. The index i stands for
    // the same input in the watcher, in options.inputs and in retries.
    for (std::size_t i = 0; i < watcher.Count(); ++i) watcher.MakeDue(i, Clock::now());
    while (!ending.StopRequested()) {
        ArmTimer(timer, watcher.NextDue());
        pollfd fds[] = {{ending.StopFd(), POLLIN, 0}, {watcher.NotificationFd(), POLLIN, 0}, {timer, POLLIN, 0}};
        // There is no timeout; due times arrive through the timer. A poll interrupted by a signal
        // is no failure, and the round goes on.
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) {
            report.Problem(std::string("poll: ") + std::strerror(errno));
            status = 1;
            break;
        }
        if (ending.StopRequested()) break;
        // Any event counts, not just POLLIN, so that an error on the descriptor also reaches
        // TakeNotifications.
        if (fds[1].revents != 0 && !watcher.TakeNotifications(error)) {
            report.Problem(error + "; es wird nichts mehr beobachtet");
            status = 1;
            break;
        }
        uint64_t expirations = 0;
        // The count is not needed, since TakeDue goes by the clock. The timer does not block, so
        // this read cannot hold up the loop.
        if ((fds[2].revents & POLLIN) != 0) (void)!::read(timer, &expirations, sizeof expirations);
        if (!watcher.LookForFolders(Clock::now(), error)) {
            report.Problem(error + "; es wird nichts mehr beobachtet");
            status = 1;
            break;
        }
        for (const std::size_t i : watcher.TakeDue(Clock::now())) {
            // One publication may take long, so a stop is looked for before each.
            if (ending.StopRequested()) break;
            if (publishing.Publish(i, watcher.WriteSeen(i)) == PublishResult::kSaveFailed) {
                // Only a failed save is given a new time here. The pause used is the one before
                // doubling, and any other result sets it back to 1 s.
                watcher.MakeDue(i, Clock::now() + retries[i]);
                retries[i] = std::min(retries[i] * 2, kLongestRetry);
            } else {
                retries[i] = kFirstRetry;
            }
        }
    }
    ::close(timer);
    // Also after a failure of the loop, so that uploads already offered get their last try. The
    // failure's 1 then outweighs a 0 from End.
    const int ended = publishing.End();
    return status >= 0 ? std::max(status, ended) : ended;
}

}  // namespace vivure

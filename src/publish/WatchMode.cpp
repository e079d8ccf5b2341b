#include "publish/WatchMode.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "publish/PublishReport.h"
#include "publish/Publisher.h"
#include "publish/UploadQueue.h"
#include "publish/Watcher.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using Clock = Watcher::Clock;

constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLongestRetry{60};

// What goes to the server for the files written: a folder output with everything in it.
std::vector<UploadFile> UploadsOf(const std::vector<std::string>& written) {
    std::vector<UploadFile> files;
    for (const std::string& path : written) {
        const std::string name = fs::path(path).filename().string();
        std::error_code code;
        if (fs::is_directory(path, code)) {
            const std::vector<UploadFile> below = FilesBelow(path, name + "/");
            files.insert(files.end(), below.begin(), below.end());
        } else {
            files.push_back({path, name});
        }
    }
    return files;
}

// SIGINT and SIGTERM wait for the loop: a publication under way is finished first.
class HeldSignals {
public:
    HeldSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
        fd_ = ::signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~HeldSignals() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    int Fd() const { return fd_; }
    bool Arrived() const {
        sigset_t pending;
        sigpending(&pending);
        return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
    int fd_ = -1;
};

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

}  // namespace

int PublishOnce(const PublishOptions& options, PublishReport& report) {
    Publisher publisher(options, report);
    int status = 0;
    std::vector<UploadFile> files;
    for (const PublishInput& input : options.inputs) {
        const Publication publication = publisher.Publish(input, false);
        if (publication.result != PublishResult::kPublished) status = 1;
        const std::vector<UploadFile> written = UploadsOf(publication.written);
        files.insert(files.end(), written.begin(), written.end());
    }
    if (options.uploadUrl.empty() || files.empty()) return status;
    Uploader uploader(options.uploadUrl, options.netrcFile, nullptr);
    std::string error;
    if (!uploader.Send(files, error)) {
        report.Problem("Hochladen nach " + Uploader::PrintableUrl(options.uploadUrl) + " misslungen (" + error + ")");
        status = 1;
    }
    return status;
}

int Watch(const PublishOptions& options, PublishReport& report) {
    Publisher publisher(options, report);
    std::vector<std::string> inputs;
    for (const PublishInput& input : options.inputs) inputs.push_back(input.path);
    HeldSignals signals;
    std::signal(SIGPIPE, SIG_IGN);
    // A writer opening the input breaks our read lease with SIGIO; we let go at once anyway.
    std::signal(SIGIO, SIG_IGN);
    Watcher watcher(inputs, options.settle, report);
    std::string error;
    if (signals.Fd() < 0 || !watcher.Start(error)) {
        report.Problem(error.empty() ? std::string("signalfd: ") + std::strerror(errno) : error);
        return 1;
    }
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        report.Problem(std::string("timerfd: ") + std::strerror(errno));
        return 1;
    }
    // Made on the thread whose signals are held, so that its thread holds them too.
    std::unique_ptr<UploadQueue> uploads;
    if (!options.uploadUrl.empty())
        uploads = std::make_unique<UploadQueue>(options.uploadUrl, options.netrcFile, report);

    std::vector<std::chrono::seconds> retries(watcher.Count(), kFirstRetry);
    for (std::size_t i = 0; i < watcher.Count(); ++i) watcher.MakeDue(i, Clock::now());
    while (!signals.Arrived()) {
        ArmTimer(timer, watcher.NextDue());
        pollfd fds[] = {{signals.Fd(), POLLIN, 0}, {watcher.NotificationFd(), POLLIN, 0}, {timer, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
        if ((fds[0].revents & POLLIN) != 0) break;
        if ((fds[1].revents & POLLIN) != 0) watcher.TakeNotifications();
        uint64_t expirations = 0;
        if ((fds[2].revents & POLLIN) != 0) (void)!::read(timer, &expirations, sizeof expirations);
        for (const std::size_t i : watcher.TakeDue(Clock::now())) {
            if (signals.Arrived()) break;
            const Publication publication = publisher.Publish(options.inputs[i], watcher.WriteSeen(i));
            if (publication.result == PublishResult::kSaveFailed) {
                watcher.MakeDue(i, Clock::now() + retries[i]);
                retries[i] = std::min(retries[i] * 2, kLongestRetry);
            } else {
                retries[i] = kFirstRetry;
            }
            if (uploads && !publication.written.empty()) uploads->Offer(UploadsOf(publication.written));
        }
    }
    ::close(timer);
    return 0;
}

}  // namespace vivure

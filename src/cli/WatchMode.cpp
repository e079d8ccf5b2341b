/*
 * Runs the publishing converter, either once over all inputs or as a loop that lasts until a
 * signal. The output names are checked first, through the same Publisher that later writes them,
 * so both see the same names. The loop sleeps in one poll on three descriptors: signals, file
 * notifications and a timer set to the next due time. Inputs that are due are published one after
 * the other, failed saves are made due again after a growing delay, and written files go to the
 * upload queue. A single pass instead collects all files and uploads them once at the end.
 */
#include "cli/WatchMode.h"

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

#include "cli/MessageLines.h"
#include "cli/OutputFolder.h"
#include "cli/Publisher.h"
#include "cli/QuotedName.h"
#include "cli/UploadQueue.h"
#include "cli/Watcher.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using Clock = Watcher::Clock;

// The delay doubles after each failed save of an input: 1, 2, 4, 8, 16, 32, then 60 seconds, where
// 64 is cut to the limit.
constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLongestRetry{60};

// What goes to the server for the files written: a folder output with everything in it.
std::vector<UploadFile> UploadsOf(const std::vector<std::string>& written) {
    std::vector<UploadFile> files;
    for (const std::string& path : written) {
        // Only the last part of the path is used for the server; the local folders above it do not
        // appear there.
        const std::string name = fs::path(path).filename().string();
        // Takes the place of an exception: a path that cannot be examined is treated as a plain
        // file.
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

// Compares the files themselves first, which also finds links to one file. An output that does not
// exist yet cannot be compared so; then the names decide, with links in their existing part
// resolved and dots removed.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code code;
    if (fs::equivalent(a, b, code)) return true;
    return fs::weakly_canonical(a, code) == fs::weakly_canonical(b, code);
}

// SIGINT and SIGTERM wait for the loop: a publication under way is finished first.
class HeldSignals {
public:
    // Blocking comes before the descriptor: an unblocked SIGTERM would still end the process by
    // its default action instead of waiting to be noticed.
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
    // Looks at the pending signals without taking them, so once a signal has come, every later
    // call says so too. The descriptor serves only to wake the poll and is not read.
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

// Without a time the zeroed spec disarms the timer. The time is absolute and must count from the
// same start as CLOCK_MONOTONIC, with which the timer is made.
void ArmTimer(int fd, std::optional<Clock::time_point> when) {
    itimerspec spec{};
    if (when) {
        // Split into seconds and the rest: 2500000000 ns become 2 s and 500000000 ns.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when->time_since_epoch()).count();
        // Zero would disarm: a time already past is the earliest one.
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

// The inputs are those that may be published. Status 1 can go with a shorter list, when some were
// left out for a name already taken.
struct Checked {
    int status = 0;  // 0, or the exit status of a call that cannot run
    std::vector<std::string> inputs;
};

Checked CheckCall(const ConvertOptions& options, const Publisher& publisher) {
    Checked checked;
    if (!options.OutputDir.empty()) {
        checked.status = PrepareOutputFolder(options.OutputDir);
        if (checked.status != 0) return checked;
    }
    if (!options.UploadUrl.empty()) {
        std::string reason;
        if (!Uploader::CheckUrl(options.UploadUrl, reason)) {
            PrintErrorLine(kConverterName + reason);
            checked.status = 2;
            return checked;
        }
        if (Uploader::HasPassword(options.UploadUrl))
            PrintErrorLine(kConverterName +
                           "Warnung: das Kennwort in der Adresse von --upload können andere Benutzer dieses Rechners "
                           "sehen; besser steht es in ~/.netrc oder in der Datei von --netrc-file");
        if (!options.NetrcFile.empty() && ::access(options.NetrcFile.c_str(), R_OK) != 0) {
            PrintErrorLine(kConverterName + QuotedName(options.NetrcFile) + ": nicht lesbar");
            checked.status = 2;
            return checked;
        }
    }
    // Holds the names of all inputs so far. The first input to claim a name keeps it, and a later
    // one is left out entirely, with its other outputs. Without an output folder every input has
    // the same single output, so only the first one remains.
    std::set<std::string> outputs;
    for (const std::string& input : options.Inputs) {
        bool usable = true;
        for (const std::string& output : publisher.OutputsOf(input)) {
            if (SameFile(output, input)) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": die Ausgabe wäre die Eingabe selbst");
                checked.status = 2;
                return checked;
            }
            // Two inputs of the same name would overwrite each other's output.
            if (!outputs.insert(output).second) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": " + QuotedName(output) +
                               " wurde schon aus einer anderen Eingabe geschrieben");
                usable = false;
                checked.status = 1;
            }
        }
        if (usable) checked.inputs.push_back(input);
    }
    return checked;
}

// Without --watch: every input once, and one attempt at the upload, since nobody waits for the next.
int PublishOnce(const ConvertOptions& options, Publisher& publisher, const Checked& checked) {
    // Starts from the result of the check, so an input left out there still shows in the exit
    // status.
    int status = checked.status;
    std::vector<UploadFile> files;
    for (const std::string& input : checked.inputs) {
        const Publication publication = publisher.Publish(input, false);
        if (publication.result != PublishResult::kPublished) status = 1;
        // Files of a partly failed publication are sent as well; the failure shows only in the
        // status.
        const std::vector<UploadFile> written = UploadsOf(publication.written);
        files.insert(files.end(), written.begin(), written.end());
    }
    // With nothing written, no connection is tried.
    if (options.UploadUrl.empty() || files.empty()) return status;
    Uploader uploader(options.UploadUrl, options.NetrcFile, nullptr);
    std::string error;
    if (!uploader.Send(files, error)) {
        PrintErrorLine(kConverterName + "Hochladen nach " + Uploader::PrintableUrl(options.UploadUrl) +
                       " misslungen (" + error + ")");
        status = 1;
    }
    return status;
}

// Order counts here: the signals are held before any helper thread is started, and the timer
// exists before the loop first sets it.
int Watch(const ConvertOptions& options, Publisher& publisher, const Checked& checked) {
    HeldSignals signals;
    // Otherwise a write to a connection or pipe closed at the other end would end the process;
    // ignored, it fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // A writer opening the input breaks our read lease with SIGIO; we let go at once anyway.
    std::signal(SIGIO, SIG_IGN);
    Watcher watcher(checked.inputs, std::chrono::milliseconds(options.SettleMilliseconds));
    std::string error;
    // If signalfd failed, Start is not called and the error text stays empty, which is how the
    // line below tells the two cases apart.
    if (signals.Fd() < 0 || !watcher.Start(error)) {
        PrintErrorLine(kConverterName + (error.empty() ? std::string("signalfd: ") + std::strerror(errno) : error));
        return 1;
    }
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        PrintErrorLine(kConverterName + "timerfd: " + std::strerror(errno));
        return 1;
    }
    // Made on the thread whose signals are held, so that its thread holds them too.
    std::unique_ptr<UploadQueue> uploads;
    if (!options.UploadUrl.empty()) uploads = std::make_unique<UploadQueue>(options.UploadUrl, options.NetrcFile);

    // Indexed like the inputs of the watcher, so that one failing input does not slow down the
    // others.
    std::vector<std::chrono::seconds> retries(watcher.Count(), kFirstRetry);
    // Makes the first conversion happen at once, without waiting for a change.
    for (std::size_t i = 0; i < watcher.Count(); ++i) watcher.MakeDue(i, Clock::now());
    while (!signals.Arrived()) {
        ArmTimer(timer, watcher.NextDue());
        // A signal that comes after the loop condition was tested makes its descriptor readable,
        // so the poll returns at once and the signal is not missed.
        pollfd fds[] = {{signals.Fd(), POLLIN, 0}, {watcher.NotificationFd(), POLLIN, 0}, {timer, POLLIN, 0}};
        // An interrupted poll is no failure: the revents are still zero from the initializer, and
        // the round goes on to ask what is due.
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
        if ((fds[0].revents & POLLIN) != 0) break;
        if ((fds[1].revents & POLLIN) != 0) watcher.TakeNotifications();
        uint64_t expirations = 0;
        // Only the wake-up matters, so the count and the result are dropped; TakeDue decides by
        // the clock what is to be done.
        if ((fds[2].revents & POLLIN) != 0) (void)!::read(timer, &expirations, sizeof expirations);
        for (const std::size_t i : watcher.TakeDue(Clock::now())) {
            // Tested between two inputs: the one under way is finished, the remaining ones are
            // left.
            if (signals.Arrived()) break;
            const Publication publication = publisher.Publish(watcher.Input(i), watcher.WriteSeen(i));
            // Only a failed save is tried again by time. After the other results nothing is made
            // due here; the next attempt is left to the watcher.
            if (publication.result == PublishResult::kSaveFailed) {
                // The current delay is used first and doubled afterwards, so the first retry comes
                // after one second.
                watcher.MakeDue(i, Clock::now() + retries[i]);
                retries[i] = std::min(retries[i] * 2, kLongestRetry);
            } else {
                retries[i] = kFirstRetry;
            }
            // Whatever was saved is offered, even if another output of the same input failed.
            if (uploads && !publication.written.empty()) uploads->Offer(UploadsOf(publication.written));
        }
    }
    ::close(timer);
    // The locals go in reverse order: the upload queue first, then the watcher, the held signals
    // last.
    return 0;
}

}  // namespace

int RunPublishing(const ConvertOptions& options) {
    Publisher publisher(options);
    const Checked checked = CheckCall(options, publisher);
    // Status 1 from names already taken does not stop the call: the remaining inputs are still
    // published.
    if (checked.status == 2) return 2;
    if (!options.Watch) return PublishOnce(options, publisher, checked);
    return Watch(options, publisher, checked);
}

}  // namespace vivure

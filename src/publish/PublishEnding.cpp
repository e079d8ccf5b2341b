#include "publish/PublishEnding.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

#include "foundation/TerminationSignals.h"
#include "publish/PublishReport.h"

namespace vivure {
namespace {

// After the second signal the main thread gets this long to remove its
// temporary files on the server and end by itself.
constexpr std::chrono::seconds kLastGrace{5};

void Raise(int fd) {
    const uint64_t one = 1;
    (void)!::write(fd, &one, sizeof one);
}

}  // namespace

PublishEnding::PublishEnding(PublishReport& report, std::chrono::seconds stopTimeout, std::function<void()> abort)
    : report_(report), stopTimeout_(stopTimeout), abort_(std::move(abort)) {
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    quitFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

PublishEnding::~PublishEnding() {
    Raise(quitFd_);
    thread_.join();
    ::close(stopFd_);
    ::close(quitFd_);
}

void PublishEnding::Run() {
    if (AwaitTerminationSignal(std::chrono::milliseconds(-1), quitFd_) <= 0) return;
    report_.Problem("Veröffentlichung wird abgeschlossen…");
    stopRequested_ = true;
    Raise(stopFd_);
    if (AwaitTerminationSignal(stopTimeout_, quitFd_) < 0) return;
    giveUp_ = true;
    abort_();
    Raise(stopFd_);
    if (AwaitTerminationSignal(kLastGrace, quitFd_) < 0) return;
    // The main thread is stuck (a save on a hanging disk): the end comes from here.
    StopSavesAndRemoveTemporaries();
    if (TakeLastWord()) report_.Problem("beendet, bevor die Veröffentlichung abgeschlossen war");
    ::_exit(1);
}

}  // namespace vivure

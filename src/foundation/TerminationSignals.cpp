/*
 * Ends the process on SIGINT, SIGTERM or SIGHUP after its remembered temporary paths are removed.
 * A signal arrives in one of two ways: through a handler that runs the installed action at once,
 * or blocked and read from a signalfd by a waiting thread. The second way first waits until no
 * thread is inside a TerminationSignalsHeld scope, and lets no thread enter its outermost one any
 * more.
 */
#include "foundation/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

#include "foundation/TemporaryPaths.h"

namespace vivure {
namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

volatile TerminationAction installedAction = nullptr;
// Initialised before the program runs (no guard a handler could meet).
constinit ProcessEndCalls processEnd{&::raise, &::_exit};

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

// The signals taken: those not ignored when they were blocked.
sigset_t& TakenSignals() {
    static sigset_t set = [] {
        sigset_t none;
        sigemptyset(&none);
        return none;
    }();
    return set;
}

void Handle(int signal) {
    // The interrupted code may be about to look at errno, so the action must not change it.
    const int savedErrno = errno;
    const TerminationAction action = installedAction;
    if (action != nullptr) action(signal);
    errno = savedErrno;
}

// The scopes of every thread in which the process must not end.
struct HeldScopes {
    std::mutex mutex;
    std::condition_variable changed;
    // Counts threads inside a scope, not scopes.
    int open = 0;
    // Once set it stays set, so a thread waiting to enter a scope waits until the process is gone.
    bool ending = false;
};
HeldScopes& Scopes() {
    static HeldScopes scopes;
    return scopes;
}
// Nesting on this thread. Only the outermost scope waits and counts: an inner one waiting for the
// end would keep the outer one open, and the ending thread would wait for it forever.
thread_local int depth = 0;

// The signal's default action ends the process: this thread alone lets it
// through. Returns only where a test put calls that return.
void EndByDefaultAction(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    // A blocked signal would stay pending after raise, so it is unblocked, but only once the
    // default action is back.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    processEnd.raise(signal);
    processEnd.exit(128 + signal);  // only if the default action did not end the process
}

}  // namespace

// Unlike EndBySignal this takes no mutex, which the interrupted thread might hold, so it can run
// inside a handler.
void RemoveTemporariesAndEnd(int signal) {
    temporary_paths::RemoveAll();
    EndByDefaultAction(signal);
}

ProcessEndCalls& EndCallsOfProcess() { return processEnd; }

void InstallTerminationAction(TerminationAction action) {
    // Set before the handlers, so that the first signal already finds its action.
    installedAction = action;
    struct sigaction handler {};
    handler.sa_handler = &Handle;
    // Holds back the other ending signals while the action runs.
    handler.sa_mask = EndingSignals();
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        // A signal ignored from the start (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &handler, nullptr);
    }
}

// Threads inherit the mask, so this belongs before the start of any other thread; one that leaves
// a signal unblocked could receive it in place of the signalfd.
void BlockTerminationSignals() {
    sigset_t& taken = TakenSignals();
    sigemptyset(&taken);
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&taken, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &taken, nullptr);
}

// Gives the signal's number, 0 on timeout or failure, and -1 when wakeFd reports something first.
// A negative timeout waits without limit, and a negative wakeFd is not polled.
int AwaitTerminationSignal(std::chrono::milliseconds timeout, int wakeFd) {
    const int fd = ::signalfd(-1, &TakenSignals(), SFD_CLOEXEC);
    if (fd < 0) return 0;
    pollfd fds[] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int result = 0;
    for (;;) {
        int wait = -1;
        if (timeout.count() >= 0) {
            // Worked out anew in each round, so an interrupted poll does not start the full time
            // again: of 500 ms, about 300 are left after 200.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if ((fds[0].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            if (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                result = static_cast<int>(info.ssi_signo);
                break;
            }
            continue;
        }
        result = -1;
        break;
    }
    ::close(fd);
    return result;
}

// Not to be called inside a TerminationSignalsHeld scope, as the thread would wait for itself.
void StopSavesAndRemoveTemporaries() {
    HeldScopes& scopes = Scopes();
    {
        std::unique_lock<std::mutex> lock(scopes.mutex);
        scopes.ending = true;
        // With ending set, open can only fall; the wait releases the mutex so that the destructors
        // can lower it.
        scopes.changed.wait(lock, [&] { return scopes.open == 0; });
    }
    temporary_paths::RemoveAll();
}

void EndBySignal(int signal) {
    StopSavesAndRemoveTemporaries();
    EndByDefaultAction(signal);
    ::_exit(128 + signal);
}

// Needs BlockTerminationSignals first: with no signals taken, the signalfd never reports one.
void EndOnTerminationSignals() {
    std::thread([] {
        for (;;) {
            const int signal = AwaitTerminationSignal(std::chrono::milliseconds(-1));
            if (signal > 0) EndBySignal(signal);
        }
    }).detach();
}

TerminationSignalsHeld::TerminationSignalsHeld() {
    const sigset_t ending = EndingSignals();
    // Blocked before the scope is counted and restored after it is uncounted, so that no ending
    // signal is handled on this thread in between.
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    if (depth++ > 0) return;
    HeldScopes& scopes = Scopes();
    std::unique_lock<std::mutex> lock(scopes.mutex);
    // The process is ending: this thread waits for it.
    scopes.changed.wait(lock, [&] { return !scopes.ending; });
    ++scopes.open;
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    if (--depth == 0) {
        HeldScopes& scopes = Scopes();
        {
            std::lock_guard<std::mutex> lock(scopes.mutex);
            --scopes.open;
        }
        scopes.changed.notify_all();
    }
    // An inner scope puts back a mask that still blocks the signals; only the outermost restores
    // the thread's own.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vivure

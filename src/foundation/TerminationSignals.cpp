#include "foundation/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <pthread.h>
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

void Handle(int signal) {
    const int savedErrno = errno;
    const TerminationAction action = installedAction;
    if (action != nullptr) action(signal);
    errno = savedErrno;
}

}  // namespace

void RemoveTemporariesAndEnd(int signal) {
    temporary_paths::RemoveAll();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    processEnd.raise(signal);
    processEnd.exit(128 + signal);  // only if the default action did not end the process
}

ProcessEndCalls& EndCallsOfProcess() { return processEnd; }

void InstallTerminationAction(TerminationAction action) {
    installedAction = action;
    struct sigaction handler {};
    handler.sa_handler = &Handle;
    handler.sa_mask = EndingSignals();
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        // A signal ignored from the start (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &handler, nullptr);
    }
}

TerminationSignalsHeld::TerminationSignalsHeld() {
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vivure

#pragma once
// What the process does when SIGINT, SIGTERM or SIGHUP asks it to end.
#include <csignal>

namespace vivure {

// Runs inside the signal handler: only async-signal-safe calls.
using TerminationAction = void (*)(int signal);

// The converter's way: removes the remembered temporary paths, then ends
// the process by the same signal with its default action, so that the
// shell sees the usual status 128 + signal.
void RemoveTemporariesAndEnd(int signal);

// How RemoveTemporariesAndEnd ends the process; a test puts calls that
// return in their place, to see what it did before.
struct ProcessEndCalls {
    int (*raise)(int signal);
    void (*exit)(int status);
};
ProcessEndCalls& EndCallsOfProcess();

// Installs action as the handler of the ending signals (a mode that wants to
// finish its current work first installs an action that only marks the
// request). The signals are held during the action.
void InstallTerminationAction(TerminationAction action);

// Holds the ending signals back for this thread while a temporary path is
// made and remembered, or while a save has no file under the target's name;
// one that arrived meanwhile is handled at the end of the scope.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace vivure

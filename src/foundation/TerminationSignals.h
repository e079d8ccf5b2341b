#pragma once
// What the process does when SIGINT, SIGTERM or SIGHUP asks it to end. The
// programs block these signals at the start of main, before any thread
// exists, so that no thread is ever ended by them where it stands; one place
// takes them (a thread of its own, through AwaitTerminationSignal) and ends
// the process only while no save is between its renames.
#include <chrono>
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

// Installs action as the handler of the ending signals, for a process that
// does not block them. The signals are held during the action.
void InstallTerminationAction(TerminationAction action);

// First in main: the ending signals blocked for this thread and every thread
// started after. One ignored from the start (nohup) stays ignored.
void BlockTerminationSignals();
// Waits for an ending signal for at most timeout (negative: for ever), or
// until wakeFd (when not -1) is readable: the signal, 0 on timeout, -1 when
// woken. Only one thread of the process waits.
int AwaitTerminationSignal(std::chrono::milliseconds timeout, int wakeFd = -1);
// Waits until no thread is inside a TerminationSignalsHeld scope, lets none
// enter one again, and removes the remembered temporary paths. For a
// process about to end.
void StopSavesAndRemoveTemporaries();
// StopSavesAndRemoveTemporaries, then the signal's default action ends the
// process (status 128 + signal).
[[noreturn]] void EndBySignal(int signal);
// Starts the one thread that takes the ending signals and ends the process
// by EndBySignal; after BlockTerminationSignals.
void EndOnTerminationSignals();

// Holds the ending signals back while a temporary path is made and
// remembered, or while a save has no file under the target's name: for this
// thread (a handler waits for the end of the scope), and for the whole
// process (the thread that takes the signals waits for every such scope).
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

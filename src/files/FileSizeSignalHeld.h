#pragma once
// Past the file size limit a write must fail like one on a full disk, not
// end the program and leave temporary files behind: for this thread the
// signal is held back while a save runs and then dropped.
#include <csignal>
#include <ctime>
#include <pthread.h>

namespace vivure {

class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    ~FileSizeSignalHeld() {
        const timespec none{};
        while (sigtimedwait(&signal_, nullptr, &none) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signal_{};
    sigset_t previous_{};
};

}  // namespace vivure

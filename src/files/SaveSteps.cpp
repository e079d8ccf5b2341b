/*
 * Helpers shared by the file and folder saves: they find the folder a target lies in, number
 * temporary names, choose between one syncfs and a sync per file, and sync a folder's entries.
 */
#include "files/SaveSteps.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vivure {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A bare name lies in the current folder: "a.txt" gives ".", "/a.txt" gives "/", "/x/a.txt"
    // gives "/x".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One random seed per process, then a mixed counter: one system call per
// process instead of one per name.
uint64_t TemporaryNameNumber() {
    static uint64_t state = [] {
        uint64_t seed = 0;
        // GRND_NONBLOCK fails instead of waiting for entropy early in boot; clock and process id
        // then make the seed.
        if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            seed = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
                   (static_cast<uint64_t>(::getpid()) << 40);
        }
        return seed;
    }();
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool SyncfsReportsWriteErrors() {
    static const bool reports = [] {
        utsname names{};
        int major = 0;
        int minor = 0;
        if (::uname(&names) != 0 || std::sscanf(names.release, "%d.%d", &major, &minor) != 2) return false;
        // From Linux 5.8 on, syncfs reports writeback errors; "5.10" passes, "5.4" does not.
        return major > 5 || (major == 5 && minor >= 8);
    }();
    return reports;
}

void SyncFolderWith(const std::string& folder, int (*fsync)(int fd)) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: callers learn of no failure here.
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace vivure

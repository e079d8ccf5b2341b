/*
 * Gives the caller a function that loads files of one folder by name, whole or not at all.
 */
#include "files/PreviousSite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace vivure {
namespace {

// Far above any data file of a result file's site; a bigger one is no file of ours.
constexpr off_t kLargestDataFile = 16 * 1024 * 1024;

std::optional<std::string> ReadSmallFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer on a named pipe; the type check then
    // runs on the opened descriptor, so it concerns the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat entry {};
    if (::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode) && entry.st_size <= kLargestDataFile) {
        std::string bytes(static_cast<std::size_t>(entry.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        // A file that ends early or fails midway gives none, while an empty file gives an empty
        // text.
        if (done == bytes.size()) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

}  // namespace

std::function<std::optional<std::string>(const std::string& name)> PreviousSiteFiles(const std::string& folder) {
    return [folder](const std::string& name) { return ReadSmallFile(folder + "/" + name); };
}

}  // namespace vivure

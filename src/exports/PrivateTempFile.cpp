#include "exports/PrivateTempFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace vivure {

PrivateTempFile::PrivateTempFile() {
    std::error_code error;
    folder_ = std::filesystem::temp_directory_path(error).string();
    if (error) return;
    std::string pattern = (std::filesystem::path(folder_) / "vivure-XXXXXX").string();
    // Remembered as soon as it exists, so that an ending signal removes it
    // also where it reaches another thread.
    fd_ = ::mkstemp(pattern.data());
    if (fd_ >= 0) {
        path_ = pattern;
        slot_ = temporary_paths::Remember(path_, TemporaryKind::kFile);
    }
}

PrivateTempFile::~PrivateTempFile() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    temporary_paths::Forget(slot_);
    ::close(fd_);
}

bool PrivateTempFile::ReadAll(std::vector<uint8_t>& bytes) const {
    bytes.clear();
    if (fd_ < 0) return false;
    // Through our own descriptor: the file it names cannot have been swapped.
    off_t at = 0;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
        at += n;
    }
}

}  // namespace vivure

// file://: a folder on this machine, written with the system's own calls
// (the content synced before the rename).
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "foundation/CodePage850.h"
#include "foundation/FailureReasons.h"
#include "publish/CurlSession.h"
#include "publish/RemoteTarget.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return Cp850ToUtf8(SystemErrorText(error)); }

class FolderTarget final : public RemoteTarget {
public:
    // Only the folder path is copied; the session is not kept, and MakeRemoteTarget returns before
    // UseSession, so Put has no session to switch into cleaning here.
    explicit FolderTarget(CurlSession& session) : folder_(session.FolderPath()) {}

    // True with found false means the place is known to be empty, which RemoveLeftovers needs
    // before it puts an old file back; false means nothing is known about it.
    bool Fetch(const std::string& remote, std::vector<uint8_t>& bytes, bool& found, std::string& error) override {
        bytes.clear();
        found = false;
        // O_NOFOLLOW refuses a symbolic link as the last part of the path; links among the parent
        // folders are still followed.
        const int fd = ::open(PathOf(remote).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT) return true;
            error = Reason(errno);
            return false;
        }
        uint8_t buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        // Saved before close, which may set errno itself.
        const int readError = errno;
        ::close(fd);
        if (n < 0) {
            error = Reason(readError);
            return false;
        }
        found = true;
        return true;
    }
    bool Remove(const std::string& remote, std::string& error) override {
        if (::unlink(PathOf(remote).c_str()) == 0 || errno == ENOENT) return true;
        error = Reason(errno);
        return false;
    }

protected:
    bool Upload(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) override {
        std::error_code code;
        // A failure here is not looked at: without the folder the open below fails and gives the
        // reason.
        fs::create_directories(fs::path(PathOf(remote)).parent_path(), code);
        // O_EXCL makes an existing name an error, so an upload can't overwrite a file; the
        // replacing is left to Rename.
        const int fd = ::open(PathOf(remote).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            error = Reason(errno);
            return false;
        }
        bool written = true;
        // A write may take only part: of 100000 bytes it may accept 65536, and the next round
        // offers the other 34464. An interrupted call is repeated with done unchanged.
        for (std::size_t done = 0; written && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) done += static_cast<std::size_t>(n);
        }
        written = written && ::fsync(fd) == 0;
        const int writeError = errno;
        // A failed close counts only when the writing succeeded; otherwise the earlier error is
        // the one reported.
        if (::close(fd) != 0 && written) {
            error = Reason(errno);
            return false;
        }
        if (!written) error = Reason(writeError);
        return written;
    }
    // The system call replaces an existing file in one step, so Put normally needs no stepping
    // aside here.
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0) return true;
        error = Reason(errno);
        return false;
    }

private:
    std::string PathOf(const std::string& remote) const { return (fs::path(folder_) / remote).string(); }

    std::string folder_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeFolderTarget(CurlSession& session) { return std::make_unique<FolderTarget>(session); }

}  // namespace vivure

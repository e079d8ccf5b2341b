// The safe save on a file system that fills up: a random sequence of saves
// of contents of random sizes (some whose writer gives up), with the target
// now and then removed, into a folder on a small tmpfs of the process's own
// (a private mount namespace, so that nothing outlives the process), or,
// where no file system can be mounted, under a small file size limit. After
// every save the target and its backup hold exactly what the save promises:
// the new content and the old one after a save that succeeded, what they
// held before after one that failed; and no other file is left.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "FuzzInput.h"
#include "files/SafeSave.h"
#include "foundation/Stream.h"

namespace {

namespace fs = std::filesystem;
using Content = std::optional<std::vector<uint8_t>>;  // none: no such file

constexpr std::size_t kFileSystemBytes = 64 * 1024;
constexpr rlim_t kFileSizeLimit = 24 * 1024;
constexpr int kMostSaves = 24;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Place {
    std::string folder;
    bool mounted = false;
};

// A small tmpfs of our own where the system lets us mount one.
bool MountSmallFileSystem(const std::string& folder) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(kFileSystemBytes) + ",mode=0700";
    return ::mount("vivure-fuzz", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// Never destroyed: the clean-up at exit runs after the static objects' destructors.
const Place& ThePlace() {
    static const Place& place = *[] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vivure-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr);
        auto* p = new Place{pattern, MountSmallFileSystem(pattern)};
        // Past the limit a write fails with EFBIG instead of ending the process.
        if (!p->mounted) std::signal(SIGXFSZ, SIG_IGN);
        std::atexit([] {
            if (ThePlace().mounted) ::umount2(ThePlace().folder.c_str(), MNT_DETACH);
            std::error_code ignored;
            fs::remove_all(ThePlace().folder, ignored);
        });
        return p;
    }();
    return place;
}

Content ContentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file size limit of the process around one save only: the fuzzer's
// own files stay free of it.
class SizeLimit {
public:
    explicit SizeLimit(bool on) : on_(on) {
        if (!on_) return;
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = kFileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        if (on_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    bool on_;
    rlimit saved_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Place& place = ThePlace();
    const std::string target = place.folder + "/wk.erg";
    const std::string backup = place.folder + "/wk.BAK";
    std::error_code ignored;
    fs::remove(target, ignored);
    fs::remove(backup, ignored);
    vivure::fuzz::FuzzInput in(data, size);
    for (int save = 0; save < kMostSaves && !in.Empty(); ++save) {
        const uint8_t choice = in.Byte();
        if (choice % 8 == 7) {
            fs::remove(target, ignored);
            continue;
        }
        // Up to 48 KiB, in pieces as a writer writes its records.
        const std::size_t length = static_cast<std::size_t>(in.Word()) * 3 / 4;
        const std::size_t piece = 1 + in.Byte() * 64;
        const uint8_t fill = in.Byte();
        const bool givesUp = (choice & 8) != 0;
        std::vector<uint8_t> content(length);
        for (std::size_t i = 0; i < length; ++i) content[i] = static_cast<uint8_t>(fill + i + (i >> 9));

        const Content oldTarget = ContentOf(target);
        const Content oldBackup = ContentOf(backup);
        bool saved = false;
        {
            SizeLimit limit(!place.mounted);
            saved = vivure::SaveFileSafely(target, backup, [&](vivure::Stream& stream) {
                for (std::size_t at = 0; at < length; at += piece)
                    stream.Write(content.data() + at, std::min(piece, length - at));
                return !givesUp;
            });
        }
        if (givesUp) Check(!saved);
        if (saved) {
            Check(ContentOf(target) == content);
            Check(ContentOf(backup) == (oldTarget ? oldTarget : oldBackup));
        } else {
            Check(ContentOf(target) == oldTarget);
            Check(ContentOf(backup) == oldBackup);
        }
        for (const auto& entry : fs::directory_iterator(place.folder))
            Check(entry.path() == target || entry.path() == backup);
    }
    return 0;
}

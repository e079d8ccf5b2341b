#pragma once
// A folder of the fuzz process's own under TMPDIR, on a tmpfs of a given
// size where the system lets the process mount one in a private mount
// namespace (so that nothing outlives the process, and syncs cost nothing);
// removed at exit.
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace vivure::fuzz {

struct PrivateFolder {
    std::string path;
    bool mounted = false;  // else a plain folder: no full disk, syncs reach the disk
};

namespace private_folder_detail {
// Never destroyed: the clean-up at exit runs after the static objects' destructors.
inline std::vector<PrivateFolder>& Made() {
    static auto* made = new std::vector<PrivateFolder>;
    return *made;
}
inline bool OwnMountNamespace() {
    static const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}
}  // namespace private_folder_detail

inline PrivateFolder MakePrivateFolder(std::size_t bytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vivure-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    PrivateFolder folder{pattern, false};
    if (private_folder_detail::OwnMountNamespace()) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        folder.mounted = ::mount("vivure-fuzz", pattern.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    auto& made = private_folder_detail::Made();
    if (made.empty()) {
        std::atexit([] {
            for (const PrivateFolder& f : private_folder_detail::Made()) {
                if (f.mounted) ::umount2(f.path.c_str(), MNT_DETACH);
                std::error_code ignored;
                std::filesystem::remove_all(f.path, ignored);
            }
        });
    }
    made.push_back(folder);
    return folder;
}

}  // namespace vivure::fuzz

#include "foundation/TemporaryPaths.h"

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/syscall.h>
#include <unistd.h>

namespace vivure {
namespace {

// A mass conversion keeps one temporary file per output of a round (see
// SaveBatch), and the XLSX export one more.
constexpr int kSlots = 1024;
// Each slot holds a copy of its name behind one kind byte, or none. Whoever
// takes the copy out of the slot (Forget, or the handler) owns it: the
// handler never reads a name that is being freed.
std::atomic<char*> slots[kSlots];
constexpr char kFileByte = 'f';
constexpr char kFolderByte = 'd';

// getdents64 has no library wrapper that is async-signal-safe (readdir may
// allocate); the system call itself takes no lock.
struct DirectoryEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Removes what the folder holds; entries removed while reading may hide
// others from the same pass, so passes repeat until one removes nothing.
void RemoveFolderContents(int folder, int depth) {
    alignas(8) char buffer[2048];
    for (int pass = 0; pass < 16; ++pass) {
        if (::lseek(folder, 0, SEEK_SET) != 0) return;
        int removed = 0;
        for (;;) {
            const long n = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
                at += entry->length;
                if (IsDotOrDotDot(entry->name)) continue;
                if (entry->type != DT_DIR && ::unlinkat(folder, entry->name, 0) == 0) {
                    ++removed;
                    continue;
                }
                if (entry->type != DT_DIR && entry->type != DT_UNKNOWN) continue;
                if (depth > 0) {
                    const int inner = ::openat(folder, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (inner >= 0) {
                        RemoveFolderContents(inner, depth - 1);
                        ::close(inner);
                    }
                }
                if (::unlinkat(folder, entry->name, AT_REMOVEDIR) == 0) ++removed;
            }
        }
        if (removed == 0) return;
    }
}

void RemoveFolderNow(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        RemoveFolderContents(folder, temporary_paths::kFolderDepth);
        ::close(folder);
    }
    ::rmdir(path);
}

}  // namespace

namespace temporary_paths {

int Remember(const std::string& path, TemporaryKind kind) {
    char* copy = new char[path.size() + 2];
    copy[0] = kind == TemporaryKind::kFolder ? kFolderByte : kFileByte;
    std::memcpy(copy + 1, path.c_str(), path.size() + 1);
    for (int slot = 0; slot < kSlots; ++slot) {
        char* none = nullptr;
        if (slots[slot].compare_exchange_strong(none, copy)) return slot;
    }
    delete[] copy;
    return -1;
}

void Forget(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    delete[] slots[slot].exchange(nullptr);
}

void RemoveAll() noexcept {
    // Every entry is taken out of its slot before it is read. Files go at
    // once, folders after them, so that files remembered inside a remembered
    // folder are gone before it.
    char* folders[kSlots];
    int folderCount = 0;
    for (auto& slot : slots) {
        char* entry = slot.exchange(nullptr);
        if (entry == nullptr) continue;
        if (entry[0] == kFolderByte)
            folders[folderCount++] = entry;
        else
            ::unlink(entry + 1);
    }
    for (int i = 0; i < folderCount; ++i) RemoveFolderNow(folders[i] + 1);
    // Nothing is freed: free is no async-signal-safe call, and the process ends.
}

}  // namespace temporary_paths

TemporaryPath::TemporaryPath(std::string path, TemporaryKind kind)
    : path_(std::move(path)), kind_(kind), slot_(temporary_paths::Remember(path_, kind)) {}

TemporaryPath::~TemporaryPath() { Remove(); }

TemporaryPath::TemporaryPath(TemporaryPath&& other) noexcept
    : path_(std::move(other.path_)), kind_(other.kind_), slot_(other.slot_) {
    other.path_.clear();
    other.slot_ = -1;
}

TemporaryPath& TemporaryPath::operator=(TemporaryPath&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        kind_ = other.kind_;
        slot_ = other.slot_;
        other.path_.clear();
        other.slot_ = -1;
    }
    return *this;
}

void TemporaryPath::Remove() {
    if (path_.empty()) return;
    if (kind_ == TemporaryKind::kFile) {
        ::unlink(path_.c_str());
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Keep();
}

void TemporaryPath::Keep() {
    temporary_paths::Forget(slot_);
    slot_ = -1;
    path_.clear();
}

}  // namespace vivure

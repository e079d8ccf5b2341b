#pragma once
// The temporary files and folders the process has made and not yet removed
// or put in place, so that a signal that ends the process removes them too.
#include <string>

namespace vivure {

enum class TemporaryKind { kFile, kFolder };

// Names are kept as given; a relative name is taken from the working folder,
// which the programs never change.
namespace temporary_paths {
// A slot number for Forget, or -1 when the table is full (the path is then
// removed on the normal way only).
int Remember(const std::string& path, TemporaryKind kind);
void Forget(int slot);
// Async-signal-safe: removes every remembered path, the files first, so
// that files remembered inside a remembered folder go before it. A folder
// loses what unlinkat, openat and getdents64 can remove (no deeper than
// kFolderDepth levels below it, links are never followed); a folder that
// still holds something then stays. Run by an ending signal's handler; it
// forgets what it removes, and frees nothing.
void RemoveAll() noexcept;
constexpr int kFolderDepth = 8;
}  // namespace temporary_paths

// One remembered path: removed when the object goes, unless Keep was called
// (the file then has its place, or it was never made). A folder is removed
// with all it holds.
class TemporaryPath {
public:
    TemporaryPath() = default;
    TemporaryPath(std::string path, TemporaryKind kind);
    ~TemporaryPath();
    TemporaryPath(TemporaryPath&& other) noexcept;
    TemporaryPath& operator=(TemporaryPath&& other) noexcept;
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;

    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    // Removes the path now.
    void Remove();
    // Forgets the path without removing it.
    void Keep();

private:
    std::string path_;
    TemporaryKind kind_ = TemporaryKind::kFile;
    int slot_ = -1;
};

}  // namespace vivure

#pragma once
// Small helpers shared by the tests: temporary folders, files, captured messages.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vivure::test {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh folder below the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Installs a message hook that collects every message; restores the default on destruction.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    const std::vector<std::string>& Messages() const { return messages_; }
    // The detail of each message, in the same order; empty where it had none.
    const std::vector<std::string>& Details() const { return details_; }
    void Clear() {
        messages_.clear();
        details_.clear();
    }

private:
    std::vector<std::string> messages_;
    std::vector<std::string> details_;
};

}  // namespace vivure::test

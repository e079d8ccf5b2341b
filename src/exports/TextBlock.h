#pragma once
// Text gathered into a block that goes to the stream whenever it is full:
// the CSV and JSON exports write tens of thousands of small pieces, each
// copied here without a call when its length is known when compiling.
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vivure {

class Stream;

class TextBlock {
public:
    explicit TextBlock(Stream& stream) : stream_(stream) {}
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    static constexpr std::size_t kBlockSize = 32768;
    // The most that Room gives at once; longer texts go in with Put.
    static constexpr std::size_t kRoom = 64;

    // Room for count characters, count at most kRoom; Commit takes the end
    // of what was written into it.
    char* Room(std::size_t count) {
        if (used_ + count > block_.size()) Flush();
        return block_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - block_.data()); }

    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text) {
        // An empty view may have no data at all, which memcpy must not get.
        if (text.empty()) return;
        if (used_ + text.size() <= block_.size()) {
            std::memcpy(block_.data() + used_, text.data(), text.size());
            used_ += text.size();
        } else {
            PutInParts(text);
        }
    }
    // Writes what the block holds.
    void Flush();

private:
    void PutInParts(std::string_view text);

    Stream& stream_;
    std::array<char, kBlockSize> block_;
    std::size_t used_ = 0;
};

}  // namespace vivure

/*
 * Copies a text too long for the block's free room part by part, writing the block out whenever it
 * is full.
 */
#include "exports/TextBlock.h"

#include <algorithm>

#include "foundation/Stream.h"

namespace vivure {

void TextBlock::PutInParts(std::string_view text) {
    while (!text.empty()) {
        // A block filled by the last part stays unwritten until more text comes or Flush is
        // called.
        if (used_ == block_.size()) Flush();
        const std::size_t part = std::min(text.size(), block_.size() - used_);
        std::memcpy(block_.data() + used_, text.data(), part);
        used_ += part;
        text.remove_prefix(part);
    }
}

void TextBlock::Flush() {
    if (used_ > 0) stream_.Write(block_.data(), used_);
    used_ = 0;
}

}  // namespace vivure

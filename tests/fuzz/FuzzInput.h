#pragma once
// A fuzz input read as a sequence of choices: each call takes the next
// bytes, and an input that has run out gives zeros, so that every input,
// however short, is a complete run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vivure::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    bool Flag() { return (Byte() & 1) != 0; }
    // A text of up to maxLength bytes, its length first.
    std::string Text(std::size_t maxLength) {
        std::string text;
        const std::size_t length = Byte() % (maxLength + 1);
        for (std::size_t i = 0; i < length && !Empty(); ++i) text += static_cast<char>(Byte());
        return text;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace vivure::fuzz

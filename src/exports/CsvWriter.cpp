#include "exports/CsvWriter.h"

#include <charconv>

namespace vivure {
namespace {
// The digits of any 64-bit value and its sign.
constexpr std::size_t kIntegerRoom = 20;

bool NeedsQuotes(std::string_view text) {
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

bool LooksLikeFormula(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@';
}
}  // namespace

void CsvWriter::Separate() {
    if (!first_) out_ += ',';
    first_ = false;
}

void CsvWriter::Field(std::string_view text) {
    Separate();
    if (!NeedsQuotes(text)) {
        out_ += text;
        return;
    }
    out_ += '"';
    for (const char c : text) {
        if (c == '"') out_ += '"';
        out_ += c;
    }
    out_ += '"';
}

void CsvWriter::TextField(std::string_view text) {
    if (LooksLikeFormula(text))
        Field("'" + std::string(text));
    else
        Field(text);
}

void CsvWriter::Integer(int64_t value) {
    Separate();
    // Heats, lanes and most penalties have one digit.
    if (value >= 0 && value <= 9) {
        out_ += static_cast<char>('0' + value);
        return;
    }
    char digits[kIntegerRoom];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<std::size_t>(end - digits));
}

void CsvWriter::Hundredths(int64_t hundredths) {
    Separate();
    // The sign stays when the whole part is 0: -0.05.
    if (hundredths < 0) out_ += '-';
    const uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths)
                                              : static_cast<uint64_t>(hundredths);
    char digits[kIntegerRoom + 3];
    char* end = std::to_chars(digits, digits + kIntegerRoom, magnitude / 100).ptr;
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    *end++ = '.';
    *end++ = static_cast<char>('0' + fraction / 10);
    *end++ = static_cast<char>('0' + fraction % 10);
    out_.append(digits, static_cast<std::size_t>(end - digits));
}

void CsvWriter::EndRecord() {
    out_ += "\r\n";
    first_ = true;
}

}  // namespace vivure

/*
 * Builds CSV records in a text block that passes them on to the stream. Each field first puts the
 * comma that parts it from the one before, then its content, either copied directly into the
 * block's room or sent through the slower path for quoted and long texts. EndRecord starts the
 * next record without a comma, and Finish must follow the last one.
 */
#include "exports/CsvWriter.h"

#include <array>
#include <charconv>
#include <limits>

#include "foundation/TextHelpers.h"

namespace vivure {
namespace {
// The digits of any 64-bit value and its sign.
constexpr std::size_t kIntegerRoom = 20;

constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> table{};
    for (const char c : {',', '"', '\r', '\n'}) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The cast matters where char is signed: a UTF-8 byte from 0x80 up would give a negative index.
bool NeedsQuotes(char c) { return kNeedsQuotes[static_cast<unsigned char>(c)]; }

bool LooksLikeFormula(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@';
}

bool IsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}
}  // namespace

void CsvWriter::Field(std::string_view text) {
    // FieldRoom cannot offer room for such a text, so it goes through Put.
    if (text.size() >= TextBlock::kRoom) {
        Separate();
        return PutQuotedOrLong({}, text);
    }
    // Most fields are short and need no quotes: copied while looked at.
    char* const start = FieldRoom(text.size());
    char* at = start;
    bool plain = true;
    for (const char c : text) {
        plain &= !NeedsQuotes(c);
        *at++ = c;
    }
    if (plain) return block_.Commit(at);
    // Commits the comma alone; the copied text is dropped and written again with quotes.
    block_.Commit(start);
    PutQuotedOrLong({}, text);
}

void CsvWriter::TextField(std::string_view text) {
    if (!LooksLikeFormula(text)) return Field(text);
    Separate();
    PutQuotedOrLong("'", text);
}

// The lead goes inside the quotes, when there are any.
void CsvWriter::PutQuotedOrLong(std::string_view lead, std::string_view text) {
    bool quoted = false;
    for (const char c : text) quoted = quoted || NeedsQuotes(c);
    if (!quoted) {
        block_.Put(lead);
        block_.Put(text);
        return;
    }
    block_.Put('"');
    block_.Put(lead);
    for (const char c : text) {
        // Quotes inside are doubled: a"b becomes "a""b".
        if (c == '"') block_.Put('"');
        block_.Put(c);
    }
    block_.Put('"');
}

void CsvWriter::Integer(int64_t value) {
    char* at = FieldRoom(kIntegerRoom);
    block_.Commit(IsInt32(value) ? PutInteger(at, static_cast<int32_t>(value))
                                 : std::to_chars(at, at + kIntegerRoom, value).ptr);
}

void CsvWriter::Hundredths(int64_t hundredths) {
    char* at = FieldRoom(kIntegerRoom + 3);
    // The sign stays when the whole part is 0: -0.05.
    if (hundredths < 0) *at++ = '-';
    // Negated as unsigned, since the smallest int64_t has no positive counterpart. For -1234 the
    // magnitude is 1234, which gives -12.34.
    const uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths)
                                              : static_cast<uint64_t>(hundredths);
    const uint64_t whole = magnitude / 100;
    at = whole <= std::numeric_limits<uint32_t>::max() ? PutDigits(at, static_cast<uint32_t>(whole))
                                                       : std::to_chars(at, at + kIntegerRoom, whole).ptr;
    *at++ = '.';
    block_.Commit(PutTwoDigits(at, static_cast<uint32_t>(magnitude % 100)));
}

void CsvWriter::EndRecord() {
    block_.Put("\r\n");
    first_ = true;
}

}  // namespace vivure

#pragma once
// RFC 4180 text onto a stream: fields separated by commas, records ended by
// CR LF, a field quoted when it holds a comma, a quote or a line break.
#include <cstdint>
#include <string_view>

#include "exports/TextBlock.h"

namespace vivure {

class Stream;

class CsvWriter {
public:
    explicit CsvWriter(Stream& stream) : block_(stream) {}
    // Copied as it is, before the first field.
    void Raw(std::string_view text) { block_.Put(text); }
    void Field(std::string_view text);
    // A text from a file: one that a spreadsheet would take for a formula
    // (=, +, -, @ first) gets an apostrophe in front, so it stays a text.
    void TextField(std::string_view text);
    // Numbers need no quotes; hundredths get a decimal point and two decimals.
    void Integer(int64_t value);
    void Hundredths(int64_t hundredths);
    void EndRecord();
    // Writes what is left.
    void Finish() { block_.Flush(); }

private:
    void PutQuotedOrLong(std::string_view lead, std::string_view text);
    void Separate() {
        if (!first_) block_.Put(',');
        first_ = false;
    }
    // Room for count characters (below TextBlock::kRoom) behind the comma
    // that parts the field from the one before, written but not committed.
    char* FieldRoom(std::size_t count) {
        char* at = block_.Room(count + 1);
        if (!first_) *at++ = ',';
        first_ = false;
        return at;
    }

    TextBlock block_;
    bool first_ = true;
};

}  // namespace vivure

#pragma once
// RFC 4180 text into a buffer: fields separated by commas, records ended by
// CR LF, a field quoted when it holds a comma, a quote or a line break.
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

class CsvWriter {
public:
    explicit CsvWriter(std::string& out) : out_(out) {}
    void Field(std::string_view text);
    // A text from a file: one that a spreadsheet would take for a formula
    // (=, +, -, @ first) gets an apostrophe in front, so it stays a text.
    void TextField(std::string_view text);
    // Numbers need no quotes; hundredths get a decimal point and two decimals.
    void Integer(int64_t value);
    void Hundredths(int64_t hundredths);
    void EndRecord();

private:
    void Separate();

    std::string& out_;
    bool first_ = true;
};

}  // namespace vivure

#pragma once
// RFC 4180 text into a buffer: fields separated by commas, records ended by
// CR LF, a field quoted when it holds a comma, a quote or a line break.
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
    void EndRecord();

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace vivure

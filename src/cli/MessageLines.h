#pragma once
// The converter's lines on standard error: the program's name, the file the
// line is about, the text. File names are quoted where they would not read
// plainly (QuotedName); every line is UTF-8.
#include <string>

namespace vivure {

// text is UTF-8.
void PrintProgramLine(const std::string& text);
void PrintFileLine(const std::string& file, const std::string& text);
// A model message about file (code page 850, lines ended by CR): its detail,
// the reason behind it, comes first on a line of its own, unless the message
// just before had the same one about the same file; then one line per line.
void PrintModelMessage(const std::string& file, const std::string& text, const std::string& detail);

}  // namespace vivure

#pragma once
// How the converter prints: every line names the program and the file it is
// about. File names are quoted where they would not read plainly
// (QuotedName); every line is UTF-8.
#include <string>

namespace vivure {

inline const std::string kConverterName = "vivure-convert: ";

// One line on standard error.
void PrintErrorLine(const std::string& text);
// "vivure-convert: FILE: text", text in UTF-8.
void PrintFileLine(const std::string& file, const std::string& text);
// A model message (code page 850, lines ended with CR) as UTF-8 lines
// "vivure-convert: FILE: line". Its detail, the reason behind it, comes
// first on a line of its own, unless the message just before had the same
// one about the same file.
void PrintFileMessage(const std::string& file, const std::string& text, const std::string& detail = {});
// A model message on one line (its lines joined by " "), in UTF-8.
std::string OneLineMessage(const std::string& text);

}  // namespace vivure

#pragma once
// How the converter prints: every line names the program and the file it is about.
#include <string>

namespace vivure {

inline const std::string kConverterName = "vivure-convert: ";

// One line on standard error.
void PrintErrorLine(const std::string& text);
// A model message (code page 850, lines ended with CR) as UTF-8 lines
// "vivure-convert: FILE: line".
void PrintFileMessage(const std::string& file, const std::string& text);
// A model message on one line (its lines joined by " "), in UTF-8.
std::string OneLineMessage(const std::string& text);

}  // namespace vivure

#pragma once
// How the converter prints: every line names the program and the file it is
// about. File names are quoted where they would not read plainly
// (QuotedName); every line is UTF-8.
#include <string>

#include "publish/PublishReport.h"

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

// The publish layer's lines as the converter prints them: problems on
// standard error, publications on standard output.
class ConverterReport final : public PublishReport {
public:
    std::string Name(const std::string& path) const override;
    std::string OneLine(const std::string& message) const override { return OneLineMessage(message); }
    void Problem(const std::string& line) override { PrintErrorLine(kConverterName + line); }
    void FileMessage(const std::string& file, const std::string& message, const std::string& detail) override {
        PrintFileMessage(file, message, detail);
    }
    void Published(const std::string& line) override;
};

}  // namespace vivure

#include "cli/MessageLines.h"

#include <cstdio>

#include "cli/QuotedName.h"
#include "foundation/CodePage850.h"

namespace vivure {
namespace {

constexpr const char* kProgram = "vivure-convert: ";

void PutLine(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// A text from a file (an age class's name, a formula) must not steer the
// terminal: its control characters other than the tab show as "?".
std::string Printable(std::string text) {
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
    return text;
}

}  // namespace

void PrintProgramLine(const std::string& text) {
    PutLine(kProgram + text);
    std::fflush(stderr);
}

void PrintFileLine(const std::string& file, const std::string& text) {
    PutLine(kProgram + QuotedName(file) + ": " + text);
    std::fflush(stderr);
}

void PrintModelMessage(const std::string& file, const std::string& text, const std::string& detail) {
    // A failed load reports two messages for one reason; the reason is told once.
    static std::string lastFile;
    static std::string lastDetail;
    const std::string prefix = kProgram + QuotedName(file) + ": ";
    if (!detail.empty() && (detail != lastDetail || file != lastFile)) PutLine(prefix + Printable(Cp850ToUtf8(detail)));
    lastFile = file;
    lastDetail = detail;
    const std::string utf8 = Cp850ToUtf8(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        PutLine(prefix + Printable(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    std::fflush(stderr);
}

}  // namespace vivure

#include "cli/MessageLines.h"

#include <cstdio>

#include "cli/QuotedName.h"
#include "foundation/CodePage850.h"

namespace vivure {
namespace {

template <typename Each>
void ForEachLine(const std::string& utf8, Each each) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        each(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// A text from a file (an age class's name, a formula) must not steer the
// terminal: its control characters other than the tab show as "?".
std::string Printable(std::string text) {
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
    return text;
}

}  // namespace

// One call, so that the lines of the upload thread never land inside another.
void PrintErrorLine(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void PrintFileLine(const std::string& file, const std::string& text) {
    PrintErrorLine(kConverterName + QuotedName(file) + ": " + text);
}

void PrintFileMessage(const std::string& file, const std::string& text, const std::string& detail) {
    // A failed load reports two messages for one reason; the reason is told once.
    static std::string lastFile;
    static std::string lastDetail;
    const std::string prefix = kConverterName + QuotedName(file) + ": ";
    if (!detail.empty() && (detail != lastDetail || file != lastFile))
        PrintErrorLine(prefix + Printable(Cp850ToUtf8(detail)));
    lastFile = file;
    lastDetail = detail;
    ForEachLine(Cp850ToUtf8(text), [&](const std::string& line) { PrintErrorLine(prefix + Printable(line)); });
}

std::string ConverterReport::Name(const std::string& path) const { return QuotedName(path); }

void ConverterReport::Published(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string OneLineMessage(const std::string& text) {
    std::string joined;
    ForEachLine(Cp850ToUtf8(text), [&](const std::string& line) {
        if (line.empty()) return;
        if (!joined.empty()) joined += ' ';
        joined += Printable(line);
    });
    return joined;
}

}  // namespace vivure

#include "cli/MessageLines.h"

#include <cstdio>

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

}  // namespace

// One call, so that the lines of the upload thread never land inside another.
void PrintErrorLine(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void PrintFileMessage(const std::string& file, const std::string& text) {
    const std::string prefix = kConverterName + file + ": ";
    ForEachLine(Cp850ToUtf8(text), [&](const std::string& line) { PrintErrorLine(prefix + line); });
    std::fflush(stderr);
}

std::string OneLineMessage(const std::string& text) {
    std::string joined;
    ForEachLine(Cp850ToUtf8(text), [&](const std::string& line) {
        if (line.empty()) return;
        if (!joined.empty()) joined += ' ';
        joined += line;
    });
    return joined;
}

}  // namespace vivure

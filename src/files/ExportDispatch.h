#pragma once
// The format numbers of the save dialog and the writer each one calls.
#include <cstdint>

namespace vivure {

class Competition;
class Stream;

namespace save_format {
constexpr int kResultFile = 1;
constexpr int kDbf = 6;
constexpr int kHtml = 7;
constexpr int kXls = 9;
constexpr int kPdf = 12;
}  // namespace save_format

using FormatWriter = void (*)(Competition& competition, Stream& stream);

// The writer of a format number, or none when the number is unknown.
FormatWriter WriterOfFormat(int format);

}  // namespace vivure

#pragma once
// All participants of a competition as one BIFF3 worksheet of text cells.
namespace vivure {

class Competition;
class Stream;

// Does not check the stream; the caller looks at its status afterwards.
void ExportXls(const Competition& competition, Stream& stream);

}  // namespace vivure

#pragma once
// All participants of a competition as one dBASE III table.
namespace vivure {

class Competition;
class Stream;

// Does not check the stream; the caller looks at its status afterwards.
void ExportDbf(const Competition& competition, Stream& stream);

}  // namespace vivure

#pragma once
// Writes a competition as a result file of the current generation.
namespace vivure {

class Competition;
class Stream;

// Writes the whole file from the stream's current position (a new file).
// The writer does not check the stream; the caller looks at it afterwards.
void WriteCompetition(const Competition& competition, Stream& stream);

}  // namespace vivure

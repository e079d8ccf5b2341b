#pragma once
// Reads a result file of the current generation into a competition.
namespace vivure {

class Competition;
class Stream;

// Replaces the competition's contents with the file's; false when a read
// failed or the file is damaged beyond what the lists can hold.
bool ReadCompetition(Competition& competition, Stream& stream);

}  // namespace vivure

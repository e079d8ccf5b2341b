#pragma once
// The ids by which the results web site knows its participants from one
// version to the next: made from what names a participant (never from its
// place or results), unique in the competition.
#include <string>
#include <vector>

namespace vivure {

class Competition;

class ParticipantIds {
public:
    explicit ParticipantIds(const Competition& competition);
    // The id of the age class's participant at that index in display order.
    const std::string& Of(int ageClass, int participant) const;

private:
    std::vector<std::vector<std::string>> ids_;
};

}  // namespace vivure

#pragma once
// Column keys and the display texts of participant values; every view and
// export writes a value through these.
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

class AgeClass;
class Participant;

std::string ColumnKeyOfKind(int kind, bool individual);
int ColumnWidthOfKind(int kind, bool individual);

// Row 0: the heading of the key; row k: the k-th participant's text; else empty.
std::string AgeClassCellText(const AgeClass& ageClass, int row, std::string_view key);
std::string ParticipantCellText(const Participant& participant, std::string_view key);
std::string HeadingText(std::string_view key);

std::string PointsText(int32_t value, int decimals);
std::string StatusText(int32_t code);
std::string PenaltyText(int16_t penalty);
std::string HlwText(int32_t value, int decimals);

}  // namespace vivure

#pragma once
// Column keys and the display texts of participant values; every view and
// export writes a value through these.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

class AgeClass;
class Participant;

std::string ColumnKeyOfKind(int kind, bool individual);
int ColumnWidthOfKind(int kind, bool individual);
// The grid of an age class: the fixed columns, five per discipline in use
// (a damaged count held to the five slots), and HLW last where it is shown.
int GridColumnCount(bool individual, int disciplines, bool withHlw);
// The column kind of HLW, after every discipline slot.
int HlwColumnKind(bool individual);

// Row 0: the heading of the key; row k: the k-th participant's text; else empty.
std::string AgeClassCellText(const AgeClass& ageClass, int row, std::string_view key);
std::string ParticipantCellText(const Participant& participant, std::string_view key);
std::string HeadingText(std::string_view key);

// A column key looked at once for the texts of many rows.
struct CellColumn {
    enum class Value : uint8_t {
        kNone,
        kPlace,
        kTotal,
        kBranch,
        kYear,
        kName,
        kFirstName,
        kHlw,
        kTime,
        kPenalty,
        kPoints,
        kHeat,
        kLane
    };
    Value value = Value::kNone;
    int discipline = 0;  // 1 .. 5 for the discipline columns
};
CellColumn CellColumnOfKey(std::string_view key);
// ParticipantCellText, added to a buffer the caller reuses.
void AppendParticipantCellText(std::string& out, const Participant& participant, CellColumn column);
// The longest text of a cell: a team name.
constexpr std::size_t kCellTextRoom = 30;
// The same written into room for kCellTextRoom characters; the end of it.
char* PutParticipantCellText(char* at, const Participant& participant, CellColumn column);

std::string PointsText(int32_t value, int decimals);
std::string StatusText(int32_t code);
std::string PenaltyText(int16_t penalty);
std::string HlwText(int32_t value, int decimals);
// The same texts written straight into room the caller has made, at most
// the given number of characters; each returns the end of what it wrote.
constexpr std::size_t kPointsTextRoom = 12;  // "-21474836,48"
constexpr std::size_t kStatusTextRoom = 5;
constexpr std::size_t kPenaltyTextRoom = 6;
char* PutPointsText(char* at, int32_t value, int decimals);
char* PutStatusText(char* at, int32_t code);
char* PutPenaltyText(char* at, int16_t penalty);
char* PutHlwText(char* at, int32_t value, int decimals);

}  // namespace vivure

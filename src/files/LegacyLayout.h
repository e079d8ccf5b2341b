#pragma once
// Byte layouts of the older result-file generations (1.0, 1.5) and of the
// sibling program's files: offsets within each stored record.
#include <cstddef>
#include <cstdint>

#include "files/ResultFileFormat.h"
#include "model/Competition.h"

namespace vivure::legacy_layout {

// Generation 1.0 puts an int16 header length in front of the header.
namespace header_length_10 {
constexpr std::size_t kField = kSignatureSize;
constexpr std::size_t kHeaderStart = kField + 2;
}  // namespace header_length_10

// Competition header of both 1.x generations: the current competition
// block up to the program settings, field for field (competition_layout).
namespace competition_header {
constexpr std::size_t kSize = competition_layout::kCarriedSetting;
}  // namespace competition_header

// Age-class header of both 1.x generations.
namespace age_class_header {
constexpr std::size_t kSize = 464;
constexpr std::size_t kName = 0;  // text[30]
constexpr std::size_t kNameRoom = 30;
constexpr std::size_t kBirthYearFrom = 31;
constexpr std::size_t kBirthYearTo = 33;
constexpr std::size_t kFlags = 35;
constexpr std::size_t kDisciplineCount = 37;
constexpr std::size_t kDisciplines = 39;  // kDisciplineSlots legacy discipline records
}  // namespace age_class_header

namespace discipline {
constexpr std::size_t kSize = 85;
constexpr std::size_t kName = 0;  // text[80]
constexpr std::size_t kNameRoom = 80;
constexpr std::size_t kFirstValue = 81;   // int16 (1.x)
constexpr std::size_t kSecondValue = 83;  // int16 (1.x)
constexpr std::size_t kPqnValue = 81;     // int32 (PQN)
}  // namespace discipline

// The discipline entries, then the total entry.
constexpr std::size_t kRecordEntryCount = kDisciplineSlots + 1;
constexpr std::size_t kRecordEntrySize = 96;
constexpr std::size_t kValueTextRoom = 6;  // time and number texts of the record entries

// Where the holder details of a legacy record entry are.
struct HolderFields {
    std::size_t text;  // text[21]
    std::size_t rest;  // the bytes that go behind the text
    std::size_t restSize;
};

namespace record_entry_15 {
constexpr std::size_t kRecordValue = 0;  // time text or number text, text[6]
constexpr std::size_t kRecordPenalty = 7;
constexpr std::size_t kBestValue = 9;  // text[6]
constexpr std::size_t kBestPenalty = 16;
constexpr std::size_t kHolderNumber = 18;
constexpr HolderFields kHolder{.text = 20, .rest = 42, .restSize = 54};  // the rest: bytes 42 .. 95
}  // namespace record_entry_15

namespace record_entry_10 {
constexpr std::size_t kRecordValue = 53;       // text[6]
constexpr std::size_t kHolderNumberText = 91;  // text[4]
constexpr std::size_t kHolderNumberRoom = 4;
constexpr HolderFields kHolder{.text = 60, .rest = 0, .restSize = 53};
}  // namespace record_entry_10

// A text field of a participant record: where its length byte is and how
// many characters are taken from behind it.
struct TextField {
    std::size_t offset;
    std::size_t taken;
};

// The participant records of all three layouts, as data.
struct ParticipantFields {
    std::size_t size;
    TextField name;  // individual events
    TextField firstName;
    TextField birthDate;
    TextField teamName;  // team events
    TextField addition;
    TextField branchCode;
    TextField ageClassName;
    std::size_t flags;
    std::size_t times;  // one time text per discipline slot, timeStride bytes apart
    std::size_t timeStride;
    std::size_t penalties;  // one int16 per discipline slot each
    std::size_t heats;
    std::size_t lanes;
    std::size_t points;       // whole points
    std::size_t hlwPoints;    // int16, whole points
    std::size_t totalPoints;  // int16, whole points
    std::size_t place;
};

// 1.5 and 1.0 are identical up to offset 158.
// clang-format off
constexpr ParticipantFields kParticipant15{
    .size = 181, .name = {0, 20}, .firstName = {21, 20}, .birthDate = {42, 10},
    .teamName = {0, 30}, .addition = {31, 21}, .branchCode = {53, 5}, .ageClassName = {59, 30},
    .flags = 90, .times = 92, .timeStride = 7, .penalties = 127, .heats = 137, .lanes = 147,
    .points = 167, .hlwPoints = 157, .totalPoints = 177, .place = 179};
// clang-format on
// clang-format off
constexpr ParticipantFields kParticipant10{
    .size = 173, .name = {0, 20}, .firstName = {21, 20}, .birthDate = {42, 10},
    .teamName = {0, 30}, .addition = {31, 21}, .branchCode = {53, 5}, .ageClassName = {59, 30},
    .flags = 90, .times = 92, .timeStride = 7, .penalties = 127, .heats = 137, .lanes = 147,
    .points = 159, .hlwPoints = 157, .totalPoints = 169, .place = 171};
// clang-format on
// The team name runs on over the first name's length byte (30 taken from a
// 20-character field), the branch code over the age-class name's.
// clang-format off
constexpr ParticipantFields kParticipantPqn{
    .size = 184, .name = {0, 20}, .firstName = {21, 20}, .birthDate = {42, 10},
    .teamName = {0, 30}, .addition = {21, 21}, .branchCode = {61, 5}, .ageClassName = {65, 30},
    .flags = 101, .times = 123, .timeStride = 7, .penalties = 158, .heats = 103, .lanes = 113,
    .points = 168, .hlwPoints = 178, .totalPoints = 180, .place = 182};
// clang-format on

// Files of the sibling program.
namespace pqn {
constexpr std::size_t kHeaderSize = 253;
constexpr std::size_t kEventCode = 0;
constexpr std::size_t kLevelCode = 2;
constexpr std::size_t kLanesCode = 4;
constexpr std::size_t kPoolLength = 6;
constexpr std::size_t kVenue = 8;  // text[80]
constexpr std::size_t kOrganiser = 89;
constexpr std::size_t kDateText = 170;
constexpr std::size_t kTextRoom = 80;

constexpr int kAgeClassPositions = 16;
constexpr std::size_t kAgeClassSize = 464;
constexpr std::size_t kAgeClassName = 0;  // text[30]
constexpr std::size_t kAgeClassNameRoom = 30;
constexpr std::size_t kBirthYearFrom = 31;
constexpr std::size_t kBirthYearTo = 35;
constexpr std::size_t kDisciplines = 39;  // kDisciplineSlots discipline records, the value as int32

constexpr std::size_t kParticipantSize = kParticipantPqn.size;
}  // namespace pqn

}  // namespace vivure::legacy_layout

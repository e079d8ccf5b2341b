#pragma once
// What the importers of the older generations share: checked reads, the
// legacy text fields, and the age-class and branch lists of the 1.x files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/CheckedReader.h"
#include "files/LegacyLayout.h"
#include "model/RecordEntry.h"

namespace vivure {

class Competition;
class Participant;
class Stream;

namespace legacy {

// The bytes of one stored legacy record (header, entry or participant).
using StoredBytes = std::span<const uint8_t>;

// Every read is checked: the first one that fails ends the import, and the
// bytes it delivered are not used.

// The characters behind the length byte at offset, at most `taken` of them.
// The old layouts take some texts past their own room (a seventh character
// of a time text, five characters of a three-character branch code); no
// character ever comes from beyond the record.
std::string FieldText(StoredBytes stored, std::size_t offset, std::size_t taken);
// A time text: up to seven characters count (m:ss,hh).
int32_t FieldTime(StoredBytes stored, std::size_t offset);
// A number text is read within its own room; not a number gives 0.
int32_t FieldNumber(StoredBytes stored, std::size_t offset, std::size_t room);
int16_t FieldInt16(StoredBytes stored, std::size_t offset);
int32_t FieldInt32(StoredBytes stored, std::size_t offset);
// Whole points of the old files to the model's hundredths.
int32_t Hundredths(int32_t wholePoints);

// Reads the 1.x competition header from the reader's position: title, kind,
// organiser, host, date text, venue, lanes and pool length; the program
// settings that follow become 0. False when the read failed.
bool ReadCompetitionHeader(Competition& competition, CheckedReader& in);
void ClearProgramSettings(Competition& competition);

// The holder details of a legacy record entry into the holder of a current one.
void FillHolder(uint8_t* holder, int16_t number, StoredBytes entry, const legacy_layout::HolderFields& fields);

struct Format1x {
    void (*fillDisciplineEntry)(RecordEntryRef entry, StoredBytes legacy);
    void (*fillTotalEntry)(TotalEntryRef entry, StoredBytes legacy);
    const legacy_layout::ParticipantFields& participant;
};

// Fills a new participant record from a stored one; which of the first
// fields apply depends on the competition's kind.
void FillParticipant(const Competition& competition, Participant& participant, StoredBytes stored,
                     const legacy_layout::ParticipantFields& fields);

// Runs a reader over the file from position 0. What it read before the end
// of a file that ends early stays, and the user learns that it is not all.
using FileReader = void (*)(Competition& competition, Stream& stream, CheckedReader& in);
void ImportFile(Competition& competition, Stream& stream, FileReader read);

// Reads, from the stream's position, the age-class list, the ignored byte,
// the branch list and the final byte of a 1.x file.
void ImportListsOf1x(Competition& competition, CheckedReader& in, const Format1x& format);

}  // namespace legacy
}  // namespace vivure

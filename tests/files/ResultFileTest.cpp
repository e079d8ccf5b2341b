/*
 * Checks that result files survive loading and saving: files are built in memory from a draft,
 * loaded into a competition, written back and compared byte by byte or through the loaded object.
 * A draft gives control over markers, counts, list limits and stored derived values, so damaged
 * input can be made on purpose. Loading recomputes points, places and bests, and a mask of those
 * offsets keeps them out of the byte comparison. Offsets are written as sums of the parts before
 * them, so a change to the size of a block shifts every later one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "files/LXFile.h"
#include "files/ResultFileFormat.h"
#include "files/ResultFileReader.h"
#include "files/ResultFileWriter.h"
#include "foundation/MemoryStream.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::BuildResultFile;
using test::ResultFileDraft;

// Returns null when the load fails, so callers assert on the pointer before using it.
std::unique_ptr<Competition> Load(const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes);
    return LoadCompetitionFromStream(stream);
}

std::vector<uint8_t> Save(const Competition& competition) {
    MemoryStream stream;
    WriteCompetition(competition, stream);
    return stream.Bytes();
}

// Offsets of the bytes a load may change: derived values and bests.
std::vector<bool> RecomputedMask(const ResultFileDraft& draft, std::size_t size) {
    // The walk must follow the order in which the file is laid out: marker, age-class block, list
    // frame, then a marker and a record per participant, then one flag byte. One wrong step shifts
    // every later mask entry and shows up as false differences.
    std::vector<bool> mask(size, false);
    constexpr std::size_t kMarker = 2;
    constexpr std::size_t kFrame = 6;
    // The position just past the competition block and the frame of the age-class list, which
    // other cases write as 38 + 4 + 700 + 6 = 748. It points at the marker of the first age class.
    std::size_t at = static_cast<std::size_t>(kCompetitionBlockStart) + CompetitionBlock::kSize + kFrame;
    for (const auto& ageClass : draft.ageClasses) {
        at += kMarker;
        const std::size_t block = at;
        for (std::size_t n = 0; n < kDisciplineSlots; ++n) {
            const std::size_t e = block + age_class_layout::kRecordEntries + record_entry_layout::kSize * n;
            // Only the part of a record entry from the best time onward is recomputed; the bytes
            // before it must come back unchanged.
            for (std::size_t i = record_entry_layout::kBestTime; i < record_entry_layout::kSize; ++i)
                mask[e + i] = true;
        }
        const std::size_t total = block + age_class_layout::kTotalEntry;
        for (std::size_t i = total_entry_layout::kBestTotal; i < total_entry_layout::kSize; ++i) mask[total + i] = true;
        at += AgeClassBlock::kSize + kFrame;
        for (std::size_t p = 0; p < ageClass.participants.size(); ++p) {
            at += kMarker;
            // Everything from the points to the end of the participant's record is derived, while
            // names, times and penalties before it stay under comparison.
            for (std::size_t i = participant_layout::kPoints; i < participant_layout::kSize; ++i) mask[at + i] = true;
            at += participant_layout::kSize;
        }
        at += 1;  // the duplicates flag
    }
    return mask;
}

// 763 is 38 bytes of signature, 4 of block length, 700 of block and 21 of lists. The 21 are three
// times a frame of six bytes (count, limit, delta) and one flag byte.
TEST(ResultFile, EmptyCompetitionIsExactly763Bytes) {
    Competition competition;
    competition.FreeAll();
    const std::vector<uint8_t> bytes = Save(competition);
    ASSERT_EQ(bytes.size(), 763u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 38),
              std::string("Ergebnisdatei von LX.EXE Version 2.1 \x1A", 38));
    // The block length is stored low byte first: 0x02BC is 700.
    EXPECT_EQ(bytes[38], 0xBC);  // 700
    EXPECT_EQ(bytes[39], 0x02);
    // Three empty frames: age classes 0/50/10, branches and supplements 0/20/5, flags 0.
    const std::vector<uint8_t> tail = {0, 0, 50, 0, 10, 0, 0, 0, 0, 20, 0, 5, 0, 0, 0, 0, 20, 0, 5, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 21, bytes.end()), tail);
}

// Adds to the 763 bytes of an empty competition one age class, 2 + 2785 + 6 + 1 = 2794, and one
// participant, 2 + 180 = 182, which gives 3739.
TEST(ResultFile, OneAgeClassWithOneParticipantIs3739Bytes) {
    Competition competition;
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->Block().SetTextAt(0, 30, "AK 12w");
    // The raw pointer stays usable after the move because the competition then owns the same
    // object; the participant is added through it.
    AgeClass* held = ageClass.get();
    competition.Insert(std::move(ageClass));
    held->InsertParticipant(std::make_unique<Participant>());
    const std::vector<uint8_t> bytes = Save(competition);
    EXPECT_EQ(bytes.size(), 3739u);
    // The sum skips everything up to the end of the only participant record, so it lands on the
    // flag byte that closes the participant list.
    EXPECT_EQ(bytes[38 + 4 + 700 + 6 + 2 + 2785 + 6 + 2 + 180], 1) << "participant list flag";
}

TEST(ResultFile, RichFileGoesBackByteForByteApartFromRecomputedFields) {
    for (bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "individual");
        const ResultFileDraft draft = test::RichCompetitionDraft(team ? 7 : 3, team);
        const std::vector<uint8_t> original = BuildResultFile(draft);
        test::MessageCapture messages;
        auto competition = Load(original);
        ASSERT_NE(competition, nullptr);
        EXPECT_TRUE(messages.Messages().empty());
        const std::vector<uint8_t> saved = Save(*competition);
        ASSERT_EQ(saved.size(), original.size());
        const std::vector<bool> mask = RecomputedMask(draft, original.size());
        std::size_t differences = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            // Masked offsets are skipped whatever their values. Up to nine differences are
            // reported by offset, while the counter goes on so that the final check shows the full
            // number.
            if (mask[i] || original[i] == saved[i]) continue;
            if (++differences < 10) ADD_FAILURE() << "byte " << i << " changed";
        }
        EXPECT_EQ(differences, 0u);

        // A second round trip changes nothing.
        auto again = Load(saved);
        // No mask is needed here: the first save already holds recomputed values, so computing
        // them again must give the same bytes. This also needs a stable order of participants,
        // which exact ties would not have.
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Save(*again), saved);
    }
}

// The draft stores conspicuous derived values, such as 99999 points. If any participant still
// shows them after the load, the recomputation did not reach that one.
TEST(ResultFile, StoredDerivedValuesAreReplacedAndHolderDetailsEmptied) {
    const ResultFileDraft draft = test::RichCompetitionDraft(11);
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    for (int k = 0; k < competition->Count(); ++k) {
        const AgeClass& ageClass = *competition->AgeClassAt(k);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& p = *ageClass.ParticipantAt(i);
            EXPECT_NE(p.TotalPoints(), 99999);
            EXPECT_NE(p.Place(), 77);
        }
        // The holder's text starts with a length byte and its characters follow. Emptying sets the
        // length to 0 and leaves the characters, so they are still found behind it, except where
        // the record time is 0 and the characters are gone too.
        const uint8_t* holder = ageClass.Entry(1).Data() + record_entry_layout::kHolder;
        EXPECT_EQ(GetInt16(holder + holder_layout::kNumber), 0);
        EXPECT_EQ(holder[holder_layout::kText], 0) << "holder text length";
        EXPECT_EQ(std::memcmp(holder + holder_layout::kText + 1, "Rekordhalter", 12) == 0,
                  ageClass.Entry(1).RecordTime() != 0)
            << "the former characters stay unless the records were cleared";
        for (std::size_t b = 0; b < holder_layout::kRestSize; ++b) EXPECT_EQ(holder[holder_layout::kRest + b], 0);
    }
}

// The stored length decides how much of the file belongs to the block. With 720 the 20 surplus
// bytes are skipped, with 600 or 0 the rest of the block is zero, and a negative length fails the
// load.
TEST(ResultFile, CompetitionBlockLength) {
    struct Case {
        int32_t length;
        bool loads;
    };
    for (const Case c : {Case{720, true}, Case{600, true}, Case{0, true}, Case{-1, false}, Case{-700, false}}) {
        SCOPED_TRACE(c.length);
        ResultFileDraft draft;
        // The pattern runs from 1 to 251 and contains no 0, so a zero in the loaded block can only
        // mean a byte that was not taken from the file.
        for (std::size_t i = 0; i < 700; ++i) draft.competition[i] = static_cast<uint8_t>(i % 251 + 1);
        draft.blockLength = c.length;
        draft.blockExtra.assign(20, 0xEE);
        test::MessageCapture messages;
        auto competition = Load(BuildResultFile(draft));
        ASSERT_EQ(competition != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Fehler beim Laden der Datei."});
            continue;
        }
        const auto& block = competition->Block().bytes;
        // For 720 this is 700, for 600 it is 600: the bytes below it come from the draft and those
        // from it on must be 0.
        const auto kept = static_cast<std::size_t>(std::min(c.length, 700));
        for (std::size_t i = 0; i < 700; ++i)
            ASSERT_EQ(block[i], i < kept ? draft.competition[i] : 0) << "offset " << i;
    }
}

TEST(ResultFile, WrongMarkersEndTheirListAndKeepWhatWasRead) {
    // First age-class marker 1000: no age classes, no branches, no supplements.
    ResultFileDraft draft = test::RichCompetitionDraft(5);
    std::vector<uint8_t> bytes = BuildResultFile(draft);
    // Offset 748 holds the marker of the first age class, and 0x03E8 is 1000 where 1001 is
    // expected.
    bytes[38 + 4 + 700 + 6] = 0xE8;  // 1000 little-endian
    bytes[38 + 4 + 700 + 7] = 0x03;
    auto competition = Load(bytes);
    ASSERT_NE(competition, nullptr);
    EXPECT_EQ(competition->Count(), 0);
    EXPECT_EQ(competition->Branches().Count(), 0);
    EXPECT_EQ(competition->Supplements().Count(), 0);

    // A wrong participant marker ends that age class only; the next one is still read.
    draft = test::RichCompetitionDraft(5);
    // The frame promises three participants but two are stored, so the reader looks for a third
    // marker where the list has already ended.
    draft.ageClasses[0].participants.resize(2);
    draft.ageClasses[0].frame.countOverride = 3;  // the third marker is the next age class's 1001
    bytes = BuildResultFile(draft);
    // Remove the flag byte of age class 0 so that reading goes on at the next marker.
    const std::size_t flagAt = 38 + 4 + 700 + 6 + 2 + 2785 + 6 + 2 * 182;
    // Confirms that the computed offset, 3905, really is the flag byte before it is erased;
    // erasing another byte would test a different kind of damage.
    ASSERT_EQ(bytes[flagAt], 1);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(flagAt));
    competition = Load(bytes);
    ASSERT_NE(competition, nullptr);
    // The next class's 1001 ends the first class without a recomputation; the
    // reader goes on from there and takes the next block's first bytes for
    // an age-class marker, which ends the reading altogether.
    ASSERT_EQ(competition->Count(), 1);
    EXPECT_EQ(competition->Branches().Count(), 0);
    const AgeClass& first = *competition->AgeClassAt(0);
    ASSERT_EQ(first.Count(), 2);
    // Points are recomputed only when a list is read to its end, so the draft's 99999 is still
    // there.
    EXPECT_EQ(first.ParticipantAt(0)->TotalPoints(), 99999) << "kept as read";
}

TEST(ResultFile, TruncationAnywhereFailsToLoadWithoutCrashing) {
    const std::vector<uint8_t> bytes = BuildResultFile(test::RichCompetitionDraft(9));
    test::MessageCapture messages;
    // The first 900 bytes, which cover the header, the competition block and the start of the
    // first age class, are cut at every offset; after that every 37th offset is enough and keeps
    // the run short. The full length is left out because that file loads.
    for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < 900 ? 1 : 37)) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        messages.Clear();
        EXPECT_EQ(Load(part), nullptr) << "cut at " << cut;
        ASSERT_FALSE(messages.Messages().empty());
        EXPECT_EQ(messages.Messages().back(), "Fehler beim Laden der Datei.");
    }
}

// A list whose limit is below its count grows by delta until the count fits. A delta of 0 can
// never get there, so such a frame must fail the load and not loop.
TEST(ResultFile, ListFramesFollowTheGrowthRule) {
    ResultFileDraft draft = test::RichCompetitionDraft(4);
    draft.ageClasses[0].frame = test::FrameDraft{2, 3};  // 9 participants: 2 -> 5 -> 8 -> 11
    draft.branchFrame = test::FrameDraft{3, 0};          // 5 branches cannot fit
    auto failed = Load(BuildResultFile(draft));
    EXPECT_EQ(failed, nullptr) << "delta 0 with a limit below the count is damage";

    // With a delta of 1 the limit goes 3, 4, 5 and then holds the five branches.
    draft.branchFrame = test::FrameDraft{3, 1};
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    EXPECT_EQ(competition->AgeClassAt(0)->Limit(), 11);
    EXPECT_EQ(competition->AgeClassAt(0)->Delta(), 3);
    EXPECT_EQ(competition->Branches().Limit(), 5);
    const std::vector<uint8_t> saved = Save(*competition);
    const std::size_t frame = 38 + 4 + 700 + 6 + 2 + 2785;
    // Within a frame the limit is at offset 2 and the delta at offset 4. Both values fit into the
    // low byte, so one byte of each is compared; the grown limit is saved, not the one that was
    // read.
    EXPECT_EQ(saved[frame + 2], 11);
    EXPECT_EQ(saved[frame + 4], 3);
}

// A count may be neither negative nor above 16380, the largest list; 16381 is the first value
// beyond it and 32767 the largest the field holds. A limit that is too large does no harm by
// itself and is only lowered.
TEST(ResultFile, DamagedCountsFailToLoad) {
    for (int16_t count : {int16_t{-1}, int16_t{16381}, int16_t{32767}}) {
        ResultFileDraft draft = test::RichCompetitionDraft(2);
        draft.ageClasses[1].frame.countOverride = count;
        EXPECT_EQ(Load(BuildResultFile(draft)), nullptr) << count;
    }
    ResultFileDraft draft = test::RichCompetitionDraft(2);
    draft.supplementFrame = test::FrameDraft{20000, 5};  // a limit above the largest list is clamped
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    EXPECT_EQ(competition->Supplements().Limit(), 16380);
}

// Both files are loaded and saved again before they are compared, so the only possible source of a
// difference is the flag that was read.
TEST(ResultFile, DuplicateFlagsOfTheFileAreIgnored) {
    ResultFileDraft draft = test::RichCompetitionDraft(6);
    const std::vector<uint8_t> normal = BuildResultFile(draft);
    for (auto& ageClass : draft.ageClasses) ageClass.duplicatesFlag = 0;
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    auto reference = Load(normal);
    EXPECT_EQ(Save(*competition), Save(*reference));
}

TEST(ResultFile, AgeClassStoredTwiceIsReportedAndDropped) {
    ResultFileDraft draft = test::RichCompetitionDraft(8);
    // The copy is stored fifth, after four age classes, and its name is already taken when it is
    // read. The load goes on without it and keeps four.
    draft.ageClasses.push_back(draft.ageClasses[1]);
    test::MessageCapture messages;
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    EXPECT_EQ(competition->Count(), 4);
    // The text is expected in the DOS code page, where \x81 is the letter ü. The g after it is no
    // hex digit, so the escape ends there.
    EXPECT_EQ(
        messages.Messages(),
        std::vector<std::string>{"Die Altersklasse AK 12m konnte nicht eingef\x81gt werden (sie existiert bereits)."});
}

TEST(ResultFile, ExactTiesSwapOnEveryLoad) {
    ResultFileDraft draft = test::RichCompetitionDraft(12);
    auto& participants = draft.ageClasses[3].participants;
    // Two participants with the same surname and no times, penalties or flags leave nothing to
    // rank them by. Only their first names differ, and these tell them apart without breaking the
    // tie.
    participants.resize(2);
    for (auto& p : participants) {
        test::PutText(p.bytes.data(), "Zwilling");
        for (std::size_t n = 0; n < kDisciplineSlots; ++n) {
            test::PutInt32(p.bytes.data() + participant_layout::kTimes + 4 * n, 0);
            test::PutInt16(p.bytes.data() + participant_layout::kPenalties + 2 * n, 0);
        }
        test::PutInt16(p.bytes.data() + participant_layout::kFlags, 0);
    }
    test::PutText(participants[0].bytes.data() + participant_layout::kFirstName, "Erste");
    test::PutText(participants[1].bytes.data() + participant_layout::kFirstName, "Zweite");
    auto competition = Load(BuildResultFile(draft));
    ASSERT_NE(competition, nullptr);
    const AgeClass& ageClass = *competition->AgeClassAt(3);
    ASSERT_EQ(ageClass.Count(), 2);
    const std::string firstAfterLoad = ageClass.ParticipantAt(0)->FirstName();
    auto again = Load(Save(*competition));
    ASSERT_NE(again, nullptr);
    // Loading the saved order turns the pair round once more, so the other first name leads. Byte
    // comparisons over several loads therefore need data without exact ties.
    EXPECT_NE(again->AgeClassAt(3)->ParticipantAt(0)->FirstName(), firstAfterLoad);
}

}  // namespace
}  // namespace vivure

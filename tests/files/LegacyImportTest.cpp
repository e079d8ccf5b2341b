// The importers of the 1.5 and 1.0 result files.
#include <gtest/gtest.h>

#include <cstring>

#include "files/LXFile.h"
#include "files/LegacyLayout.h"
#include "files/LegacyTestHelpers.h"
#include "files/ResultFileFormat.h"
#include "output/CellTexts.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::Import1x;
using test::LegacyFile1x;
using test::SampleFile1x;

const char* GenerationName(bool version10) { return version10 ? "1.0" : "1.5"; }

// Besides the texts and settings taken from the old header, this looks at the bytes for which the
// old formats have no value: they must be zero and not keep what a new competition has there.
TEST(LegacyImport, HeaderFillsTheSettingsAndZeroesTheProgramSettings) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        draft.kind = 0;
        test::MessageCapture messages;
        auto c = Import1x(draft);
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(c->Title(), "Kreismeisterschaft");
        EXPECT_EQ(c->Kind(), 0);
        // The umlaut is written in octal because the d behind it is a hexadecimal digit: \x81d
        // would be read as one character.
        EXPECT_EQ(c->Organiser(), "Kreisverband S\201dheide");
        EXPECT_EQ(c->Host(), "Ortsgruppe Seeblick");
        EXPECT_EQ(c->DateText(), "14. Mai 1995");
        EXPECT_EQ(c->Venue(), "Hallenbad am M\x81hlenteich");
        EXPECT_EQ(c->LanesIndex(), 3);
        EXPECT_EQ(c->PoolLengthIndex(), 1);
        const auto& block = c->Block().bytes;
        EXPECT_EQ(c->Block().Int16At(competition_layout::kCarriedSetting), 0);
        EXPECT_EQ(block[competition_layout::kCarriedFlag], 0);
        // Runs to the end of the block, so a byte added to the reserved part later is covered
        // without a change here.
        for (std::size_t i = competition_layout::kReserved; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
        // A shorter title leaves the new competition's default behind it in the room.
        const std::string defaultTitle = "Titel des Wettkampfes eingeben";
        // The title has 18 characters and one length byte in front, so the rest starts at 1 + 18.
        // What remains of the default is "fes eingeben".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[1 + 18]), defaultTitle.size() - 18),
                  defaultTitle.substr(18));
    }
}

// The count is copied as it stands, but the number of disciplines filled is held between 0 and the
// five places there are: 7 fills five, and -1 fills none.
TEST(LegacyImport, DisciplinesBecomeLinearScoringTimesHundred) {
    struct Case {
        int16_t count;
        int expectedFilled;
    };
    for (const Case k : {Case{2, 2}, Case{0, 0}, Case{-1, 0}, Case{7, 5}}) {
        SCOPED_TRACE(k.count);
        LegacyFile1x draft = SampleFile1x(false);
        draft.ageClasses.resize(1);
        // Without participants no points are worked out, and the disciplines are looked at alone.
        draft.ageClasses[0].participants.clear();
        // The file holds all five disciplines whatever the count says, so a reader that ignored
        // the count would show names where none are expected.
        draft.ageClasses[0].disciplines = {{"50m Hindernis", 1000, 5},
                                           {"50m Retten", -20, 0},
                                           {"A", 1, 1},
                                           {"B", 2, 2},
                                           {"Kombinierte \232bung", 32767, -32768}};
        // Sets the stated count apart from the length of the list above.
        draft.ageClasses[0].disciplineCount = k.count;
        auto c = Import1x(draft);
        ASSERT_EQ(c->Count(), 1);
        const AgeClass& a = *c->AgeClassAt(0);
        EXPECT_EQ(a.DisciplineCount(), k.count) << "copied unchanged";
        // Both values times 100. The last pair takes the ends of the 16-bit range: 32767 becomes
        // 3276700, which needs a 32-bit result.
        const std::array<std::array<int32_t, 2>, 5> values = {
            {{100000, 500}, {-2000, 0}, {100, 100}, {200, 200}, {3276700, -3276800}}};
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            const DisciplineView d = a.Discipline(n);
            // Places behind the count must look like unused ones, although the file has data for
            // them.
            if (n > k.expectedFilled) {
                EXPECT_EQ(d.Name(), "");
                EXPECT_EQ(d.Kind(), 0);
                EXPECT_EQ(d.Value(1), 0);
                continue;
            }
            EXPECT_EQ(d.Name(), draft.ageClasses[0].disciplines[static_cast<std::size_t>(n - 1)].name);
            EXPECT_EQ(d.Kind(), scoring_kind::kLinear);
            EXPECT_EQ(d.Value(1), values[static_cast<std::size_t>(n - 1)][0]);
            EXPECT_EQ(d.Value(2), values[static_cast<std::size_t>(n - 1)][1]);
            // The old formats give two values for a discipline; the other three stay zero, as do
            // the formula, the code and the rule set.
            for (int v = 3; v <= 5; ++v) EXPECT_EQ(d.Value(v), 0);
            EXPECT_EQ(d.Formula(), "");
            EXPECT_EQ(d.Code(), 0);
            EXPECT_EQ(d.RuleSet(), "");
        }
    }
}

// Points, total and place must come from the times, the disciplines and the additional points,
// whatever numbers the file has for them. The participants are then in the order of their totals
// and no longer in that of the file.
TEST(LegacyImport, ParticipantsShowComputedPointsNeverTheStoredOnes) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        draft.ageClasses[0].participants[0].flags = 0x40;  // a bit without meaning here is kept
        // This is Bauer, second in the file and third after sorting. The 12 points become 1200,
        // because the model counts in hundredths of a point.
        draft.ageClasses[0].participants[1].hlw = 12;
        auto c = Import1x(draft);
        const AgeClass* girls = test::FindAgeClass(*c, "AK 13/14w", true);
        ASSERT_NE(girls, nullptr);
        ASSERT_EQ(girls->Count(), 3);
        // Step 50 and 100 hundredths: 45,10 s and 38,20 s are cut to 45,00 and 38,00.
        const Participant& anna = *girls->ParticipantAt(0);
        EXPECT_EQ(anna.Name(), "M\x81ller");
        EXPECT_EQ(anna.FirstName(), "Anna");
        EXPECT_EQ(anna.BirthDateText(), "12.03.81");
        EXPECT_EQ(anna.BranchCode(), "SEE");
        EXPECT_EQ(anna.AgeClassName(), "AK 13/14w");
        EXPECT_EQ(anna.Flags(), 0x41) << "file flags, female from the class";
        EXPECT_EQ(anna.Time(1), 4510);
        EXPECT_EQ(anna.Time(2), 3820);
        EXPECT_EQ(anna.Heat(2), 2);
        EXPECT_EQ(anna.Lane(1), 3);
        // Time 1 gives 55000 and time 2 gives 82000, together the 137000 of the total.
        EXPECT_EQ(anna.Points(1), 55000);
        EXPECT_EQ(anna.Points(2), 82000);
        EXPECT_EQ(anna.TotalPoints(), 137000);
        EXPECT_EQ(anna.Place(), 1);
        EXPECT_EQ(anna.HlwTime(), 0);
        EXPECT_EQ(anna.HlwLane(), 0);
        EXPECT_EQ(anna.Bytes().Int32At(participant_layout::kSpare), 0);

        EXPECT_EQ(girls->ParticipantAt(1)->Name(), "Schr\224der");
        EXPECT_EQ(girls->ParticipantAt(1)->TotalPoints(), 133000);
        const Participant& bauer = *girls->ParticipantAt(2);
        EXPECT_EQ(bauer.HlwPoints(), 1200);
        // Together 131700, less than Schr\224der's 133000, which makes Bauer third.
        EXPECT_EQ(bauer.TotalPoints(), 51500 + 79000 + 1200);
        EXPECT_EQ(bauer.Place(), 3);
        // The text shown divides by 100 and uses a decimal comma: 51500 becomes 515,00.
        EXPECT_EQ(ParticipantCellText(bauer, "PUNKTE1"), "515,00");
    }
}

TEST(LegacyImport, TimeTextsThroughTheRaceTimeParser) {
    // The seventh character of a time text is the byte behind its room: for
    // time 5 that is the low byte of penalty 1, here the digit 5 (53).
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        draft.ageClasses.resize(1);
        draft.ageClasses[0].disciplines.resize(5, {"50m Retten", 1000, 0});
        test::LegacyParticipant& p = draft.ageClasses[0].participants[0];
        // The last text has seven characters, one more than its room, so its final 5 falls on the
        // penalty behind it.
        p.times = {"1:23,4", "0:05,0", "9:59,9", "1:23,", "1:23,45"};
        // Sets the same byte on purpose, so that the result does not depend on which of the two
        // fields the file builder writes last.
        p.penalties[0] = '5';
        auto c = Import1x(draft);
        const Participant* imported = test::FindParticipant(*c->AgeClassAt(0), "M\x81ller");
        ASSERT_NE(imported, nullptr);
        // Hundredths of a second: 1:23,4 is 6000 + 2300 + 40 = 8340. The text that ends at the
        // comma is no valid time and gives 0, not 8300. With its seventh character the last one
        // gives 8345.
        const std::array<int32_t, 5> expected = {8340, 500, 59990, 0, 8345};
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(imported->Time(n), expected[static_cast<std::size_t>(n - 1)]) << n;
        // The byte is read twice, as the end of the time text and as the penalty, where the
        // character 5 counts as 53.
        EXPECT_EQ(imported->Penalty(1), 53);
    }
}

// With kind 1 the same participant records are read as teams, with a name and an addition in place
// of a person's data.
TEST(LegacyImport, TeamCompetitionReadsTeamNameAndAddition) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        draft.kind = 1;
        draft.ageClasses.resize(1);
        auto& teams = draft.ageClasses[0].participants;
        teams.resize(2);
        teams[0].teamName = "Rettungsstaffel Seeblick Gr\x81n";  // 29 characters
        teams[0].addition = "Mixed, 4 Starter";
        teams[1].teamName = "Nordhafen I";
        auto c = Import1x(draft);
        EXPECT_FALSE(c->IsIndividual());
        // Searched by name, since the place in the list depends on the points.
        const Participant* first = test::FindParticipant(*c->AgeClassAt(0), teams[0].teamName);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Addition(), "Mixed, 4 Starter");
        const Participant* second = test::FindParticipant(*c->AgeClassAt(0), "Nordhafen I");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Addition(), "");
    }
}

// The age class's record entries as the import fills them, read back from the block.
struct EntryBytes {
    // Points into the competition's own block and owns nothing, so the competition must outlive
    // it. The offsets are not checked against the entry's size.
    const uint8_t* data;
    int32_t Int32(std::size_t at) const { return GetInt32(data + at); }
    int16_t Int16(std::size_t at) const { return GetInt16(data + at); }
    std::string Text(std::size_t at) const { return GetText(data + at, holder_layout::kTextRoom); }
};

// The participants are left out on purpose: with them the best values and the holders from the
// file would be replaced, as the next test shows, and the copying itself could not be seen.
TEST(LegacyImport, RecordEntriesAndHolderDetailsAreCarriedIntoAnEmptyClass) {
    struct Expected {
        int32_t recordTime, bestTime;
        int16_t recordPenalty, bestPenalty;
        uint8_t lastByte;
        int32_t bestTotal;
        uint8_t totalLastByte;
    };
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        // Version 1.0 yields the record time alone, and the other values must be zero. Version 1.5
        // has penalties, best values and one more byte of holder details.
        const Expected e = version10 ? Expected{3520, 0, 0, 0, 0, 0, 0}
                                     : Expected{3520, 4010, 1, 2, 0xAB, 150000, 0x22};
        LegacyFile1x draft = SampleFile1x(version10);
        for (auto& a : draft.ageClasses) a.participants.clear();
        auto c = Import1x(draft);
        const AgeClass* girls = test::FindAgeClass(*c, "AK 13/14w", true);
        ASSERT_NE(girls, nullptr);
        namespace entry = record_entry_layout;
        namespace holder = holder_layout;
        const EntryBytes d1{girls->Entry(1).Data()};
        EXPECT_EQ(d1.Int32(entry::kRecordTime), e.recordTime);
        EXPECT_EQ(d1.Int16(entry::kRecordPenalty), e.recordPenalty);
        EXPECT_EQ(d1.Int32(entry::kBestTime), e.bestTime);
        EXPECT_EQ(d1.Int16(entry::kBestPenalty), e.bestPenalty);
        EXPECT_EQ(d1.Int16(entry::kHolderNumber), 17);
        EXPECT_EQ(d1.Text(entry::kHolderText), "J\x94rg Kr\x84mer");
        const std::size_t rest = entry::kHolder + holder::kRest;
        // The details are compared as raw bytes, each with a value of its own from 0x80 upwards,
        // so a shift by one byte would be noticed. The 54th byte comes from 1.5 files and is zero
        // for 1.0.
        for (std::size_t i = 0; i < 53; ++i) ASSERT_EQ(d1.data[rest + i], 0x80 + i) << i;
        EXPECT_EQ(d1.data[rest + 53], e.lastByte);
        // Room behind the holder text stays zero.
        for (std::size_t i = entry::kHolderText + 1 + 11; i < rest; ++i) EXPECT_EQ(d1.data[i], 0) << i;

        const EntryBytes d2{girls->Entry(2).Data()};
        EXPECT_EQ(d2.Int32(entry::kRecordTime), 3100);
        // The second discipline has just a record time in the sample. Everything behind it must be
        // zero, not left over from the entry before.
        for (std::size_t i = entry::kRecordPenalty; i < entry::kSize; ++i) ASSERT_EQ(d2.data[i], 0) << i;

        namespace total_entry = total_entry_layout;
        const EntryBytes total{girls->TotalEntry().Data()};
        EXPECT_EQ(total.Int32(total_entry::kRecordTotal), 190000);
        EXPECT_EQ(total.Int32(total_entry::kBestTotal), e.bestTotal);
        EXPECT_EQ(total.Int16(total_entry::kHolderNumber), 4);
        EXPECT_EQ(total.Text(total_entry::kHolderText), "Gesamtwertung");
        const std::size_t totalRest = total_entry::kHolder + holder::kRest;
        for (std::size_t i = 0; i < 53; ++i) ASSERT_EQ(total.data[totalRest + i], 0x11) << i;
        EXPECT_EQ(total.data[totalRest + 53], e.totalLastByte);
    }
}

// Counterpart of the test above, now with participants. Records come from the file and stay; best
// values are taken from the participants present.
TEST(LegacyImport, ParticipantsReplaceTheBestsAndEmptyTheHolders) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        auto c = Import1x(SampleFile1x(version10));
        const AgeClass* girls = test::FindAgeClass(*c, "AK 13/14w", true);
        ASSERT_NE(girls, nullptr);
        const RecordEntryView d1 = girls->Entry(1);
        EXPECT_EQ(d1.RecordTime(), 3520);
        EXPECT_EQ(d1.RecordPenalty(), version10 ? 0 : 1);
        // The 1.5 file states 4010, which is faster. It is replaced all the same, so the value is
        // set anew and not compared with the old one.
        EXPECT_EQ(d1.BestTime(), 4510) << "Anna's time";
        EXPECT_EQ(d1.BestPenalty(), 0);
        const EntryBytes bytes{girls->Entry(1).Data()};
        EXPECT_EQ(bytes.Int16(record_entry_layout::kHolderNumber), 0);
        // Only the length byte is cleared. The characters behind it are part of the saved bytes,
        // so clearing them too would change the file.
        EXPECT_EQ(bytes.data[record_entry_layout::kHolderText], 0) << "holder text emptied";
        EXPECT_EQ(std::memcmp(bytes.data + record_entry_layout::kHolderText + 1, "J\x94rg", 4), 0)
            << "its characters stay";
        for (std::size_t i = record_entry_layout::kHolder + holder_layout::kRest; i < record_entry_layout::kSize; ++i)
            ASSERT_EQ(bytes.data[i], 0) << i;
        EXPECT_EQ(girls->TotalEntry().RecordTotal(), 190000);
        // Anna's total replaces the 150000 of the 1.5 file, although it is lower.
        EXPECT_EQ(girls->TotalEntry().BestTotal(), 137000);
    }
}

TEST(LegacyImport, BranchesTakeTheFileLimitAndDropDuplicateCodes) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        draft.branchLimit = 7;
        draft.branchDelta = 3;
        // Same code as a branch already in the list, but another name and other numbers, so the
        // checks below can tell which one was kept.
        draft.branches.push_back({"SEE", "Doppelt", 9, 9});
        test::MessageCapture messages;
        auto c = Import1x(draft);
        EXPECT_TRUE(messages.Messages().empty()) << "a duplicate code is dropped silently";
        const BranchCollection& branches = c->Branches();
        EXPECT_EQ(branches.Limit(), 7);
        EXPECT_EQ(branches.Delta(), 3);
        ASSERT_EQ(branches.Count(), 3);
        // The branches are held in the order of their codes: NORD, OST, SEE.
        EXPECT_EQ(branches.BranchAt(0)->Code(), "NORD");
        EXPECT_EQ(branches.BranchAt(1)->Code(), "OST");
        EXPECT_EQ(branches.BranchAt(1)->Name(), "Ortsgruppe \x99stlich");
        EXPECT_EQ(branches.BranchAt(2)->Name(), "Ortsgruppe Seeblick");
        EXPECT_EQ(branches.BranchAt(2)->Starters(), 3);
        EXPECT_EQ(branches.BranchAt(2)->Gold(), 1);
    }
}

// A wrong marker means that the place in the file is lost, so nothing behind it is read. Whatever
// was complete before it stays, and no message is shown.
TEST(LegacyImport, WrongMarkerEndsTheWholeImport) {
    struct Case {
        const char* what;
        void (*damage)(LegacyFile1x&);
        std::vector<std::string> classes;
        int branches;
    };
    const Case cases[] = {
        {"first age-class marker", [](LegacyFile1x& f) { f.ageClasses[0].marker = 1000; }, {}, 0},
        {"second age-class marker", [](LegacyFile1x& f) { f.ageClasses[1].marker = 1002; }, {"AK 13/14w"}, 0},
        // The class being read is not inserted.
        {"participant marker",
         [](LegacyFile1x& f) { f.ageClasses[1].participants[1].marker = 1001; },
         {"AK 13/14w"},
         0},
        {"count above the classes held", [](LegacyFile1x& f) { f.ageClassCount = 3; }, {"AK 13/14w", "AK 13/14m"}, 0},
        {"branch marker", [](LegacyFile1x& f) { f.branches[1].marker = 1001; }, {"AK 13/14w", "AK 13/14m"}, 1},
    };
    for (bool version10 : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(GenerationName(version10)) + ": " + k.what);
            LegacyFile1x draft = SampleFile1x(version10);
            k.damage(draft);
            test::MessageCapture messages;
            auto c = Import1x(draft);
            EXPECT_TRUE(messages.Messages().empty());
            ASSERT_EQ(c->Count(), static_cast<int>(k.classes.size()));
            for (std::size_t i = 0; i < k.classes.size(); ++i) {
                EXPECT_EQ(c->AgeClassAt(static_cast<int>(i))->Name(), k.classes[i]);
                // A kept class must have its participants; an empty one would mean that it was
                // inserted before its list was complete.
                EXPECT_GT(c->AgeClassAt(static_cast<int>(i))->Count(), 0);
            }
            EXPECT_EQ(c->Branches().Count(), k.branches);
            EXPECT_EQ(c->Title(), "Kreismeisterschaft");
        }
    }
}

// A class that exists already is read to its end before it is dropped, so the place in the file
// stays right and the second duplicate and the branches are still found.
TEST(LegacyImport, DuplicateAgeClassIsReportedAndDroppedAndTheImportGoesOn) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(GenerationName(version10));
        LegacyFile1x draft = SampleFile1x(version10);
        // Adding an element of the vector to itself is allowed; push_back has to cope with the
        // storage moving.
        draft.ageClasses.push_back(draft.ageClasses[0]);
        // One participant instead of three makes the copy different, so the count below shows
        // which of the two was kept.
        draft.ageClasses.back().participants.resize(1);
        draft.ageClasses.push_back(draft.ageClasses[1]);
        test::MessageCapture messages;
        auto c = Import1x(draft);
        EXPECT_EQ(messages.Messages(),
                  (std::vector<std::string>{
                      "Die Altersklasse AK 13/14w konnte nicht eingef\x81gt werden (sie existiert bereits).",
                      "Die Altersklasse AK 13/14m konnte nicht eingef\x81gt werden (sie existiert bereits)."}));
        ASSERT_EQ(c->Count(), 2);
        EXPECT_EQ(test::FindAgeClass(*c, "AK 13/14w", true)->Count(), 3) << "the first one is kept";
        EXPECT_EQ(c->Branches().Count(), 3);
    }
}

TEST(LegacyImport, Version10ListsStartBehindTheStatedHeaderLength) {
    // The filler 0x5A5A would be taken for the age-class count and the
    // marker if the longer header were not skipped.
    for (int16_t length : {int16_t{411}, int16_t{420}, int16_t{500}, int16_t{300}}) {
        // The lists start at 40 + n: the length 411 puts the count at byte 451 and 300 puts it at
        // byte 340.
        SCOPED_TRACE(length);
        LegacyFile1x draft = SampleFile1x(true);
        draft.headerLength = length;
        const std::vector<uint8_t> bytes = test::BuildLegacyFile1x(draft);
        // Checks the built file and not the importer. If the count were not there, a failure
        // further down would say nothing about the skipping.
        ASSERT_EQ(GetInt16(bytes.data() + legacy_layout::header_length_10::kHeaderStart + length), 2)
            << "fixture: the count at 40 + n";
        auto c = test::RunImporter(ImportResultFile10, bytes);
        EXPECT_EQ(c->Title(), "Kreismeisterschaft");
        EXPECT_EQ(c->Count(), 2);
        EXPECT_EQ(c->TotalParticipants(), 5);
        EXPECT_EQ(c->Branches().Count(), 3);
    }
    // A length that points before the file's start ends the import behind the header.
    LegacyFile1x draft = SampleFile1x(true);
    // 40 - 100 lies before the first byte. The title has been read by then and stays, and the
    // lists are left empty.
    draft.headerLength = -100;
    auto c = Import1x(draft);
    EXPECT_EQ(c->Title(), "Kreismeisterschaft");
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->Branches().Count(), 0);
}

// The other tests choose the importer themselves; here the loader has to find the right one from
// the bytes.
TEST(LegacyImport, LoaderRecognisesAllThreeGenerations) {
    const std::vector<std::vector<uint8_t>> files = {test::BuildLegacyFile1x(SampleFile1x(false)),
                                                     test::BuildLegacyFile1x(SampleFile1x(true)),
                                                     test::BuildPqnFile(test::SamplePqnFile())};
    for (const auto& bytes : files) {
        test::MessageCapture messages;
        MemoryStream stream(bytes);
        auto c = LoadCompetitionFromStream(stream);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_GT(c->TotalParticipants(), 0);
    }
}

// Files from the examples folder instead of built ones, so the importers do not depend on the test
// builders alone. The folder is found through VIVURE_SOURCE_DIR, which the build must define.
TEST(LegacyImport, ShippedSamplesLoadQuietlyAndRoundTrip) {
    for (const char* name :
         {"Kreismeisterschaft-1995.erg", "Bezirksmeisterschaft-1996.erg", "Stadtwettkampf-PQN.erg"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = test::ReadFileBytes(std::string(VIVURE_SOURCE_DIR) + "/examples/" + name);
        // Makes sure that the 38 signature bytes taken next exist.
        ASSERT_GT(bytes.size(), 38u);
        const std::string signature(bytes.begin(), bytes.begin() + 38);
        bool legacy = false;
        // Starts at 1, so a match with the first known signature does not count as an older
        // generation.
        for (std::size_t i = 1; i < kKnownSignatures.size(); ++i)
            legacy = legacy || signature == kKnownSignatures[i].text;
        EXPECT_TRUE(legacy) << "a signature of an older generation";
        test::MessageCapture messages;
        MemoryStream stream(bytes);
        auto c = LoadCompetitionFromStream(stream);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_GE(c->Count(), 2);
        const std::vector<uint8_t> saved = test::SaveCurrent(*c);
        MemoryStream again(saved);
        auto reread = LoadCompetitionFromStream(again);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->TotalParticipants(), c->TotalParticipants());
        // Compared with the first save and not with the sample's bytes, because saving writes the
        // current format.
        EXPECT_EQ(test::SaveCurrent(*reread), saved);
    }
}

TEST(LegacyImport, SavedAsCurrentFileRoundTripsByteForByte) {
    // Filled step by step in a lambda, since a vector of unique_ptr cannot be made from a braced
    // list, whose elements would have to be copied.
    const std::vector<std::pair<const char*, std::unique_ptr<Competition>>> imported = [] {
        std::vector<std::pair<const char*, std::unique_ptr<Competition>>> list;
        list.emplace_back("1.5", Import1x(SampleFile1x(false)));
        list.emplace_back("1.0", Import1x(SampleFile1x(true)));
        LegacyFile1x team = SampleFile1x(false);
        // The team form fills other fields of the participants, so it takes a round trip of its
        // own.
        team.kind = 1;
        list.emplace_back("1.5 teams", Import1x(team));
        list.emplace_back("PQN", test::ImportPqn(test::SamplePqnFile()));
        return list;
    }();
    for (const auto& [name, competition] : imported) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> first = test::SaveCurrent(*competition);
        Competition reread;
        MemoryStream stream(first);
        test::MessageCapture messages;
        // Reads into a new Competition, whose default contents must be replaced in full; a default
        // that remained would show in the bytes compared below.
        ASSERT_TRUE(ReadCompetition(reread, stream));
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(reread.TotalParticipants(), competition->TotalParticipants());
        EXPECT_EQ(test::SaveCurrent(reread), first);
    }
}

}  // namespace
}  // namespace vivure

// Damaged legacy files: cut short, odd list counts, garbage in the bytes
// no reader looks at, random damage.
#include <gtest/gtest.h>

#include <random>

#include "files/LXFile.h"
#include "files/LegacyLayout.h"
#include "files/LegacyTestHelpers.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::Importer;
using test::LegacyFile1x;
using test::RunImporter;
using test::SampleFile1x;

const std::string kEndsEarly = "Die Datei endet vorzeitig; nur ein Teil des Wettkampfs wurde gelesen.";

// The length must not exceed the number of bytes, as the end iterator is not checked.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, std::size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Ties an importer to bytes of its own format. The importer's address also serves to tell the PQN
// sample from the others.
struct Sample {
    const char* name;
    Importer importer;
    std::vector<uint8_t> bytes;
};

std::vector<Sample> Samples() {
    return {{"1.5", ImportResultFile15, test::BuildLegacyFile1x(SampleFile1x(false))},
            {"1.0", ImportResultFile10, test::BuildLegacyFile1x(SampleFile1x(true))},
            {"PQN", ImportPQNFile, test::BuildPqnFile(test::SamplePqnFile())}};
}

// A file of the sibling program may end after any whole participant record.
bool EndsAtAWholeRecord(const Sample& sample, std::size_t cut) {
    // 38 signature bytes, 253 bytes before the classes and 16 class records of 464 bytes make
    // 7715. A cut at 7715 or 7899 therefore looks like a complete file, while one at 7898 ends
    // inside a record.
    constexpr std::size_t kParticipants = 38 + 253 + 16 * 464;
    return sample.importer == ImportPQNFile && cut >= kParticipants && (cut - kParticipants) % 184 == 0;
}

// Tries every length from zero to the whole file, cuts inside the signature included. The
// importers are called directly, so the loader's recognition of the signature plays no part.
TEST(LegacyDamage, FileCutAnywhereKeepsWhatWasReadBeforeTheCut) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        // The largest counts so far, started anew for each sample. A longer piece of the same file
        // may never give less than a shorter one.
        int classes = 0;
        int32_t participants = 0;
        int branches = 0;
        for (std::size_t cut = 0; cut <= sample.bytes.size(); ++cut) {
            test::MessageCapture messages;
            auto c = RunImporter(sample.importer, Prefix(sample.bytes, cut));
            // One message says that the file ended early, and only then.
            const bool complete = cut == sample.bytes.size() || EndsAtAWholeRecord(sample, cut);
            ASSERT_EQ(messages.Messages(), complete ? std::vector<std::string>{} : std::vector<std::string>{kEndsEarly})
                << cut;
            // Each cut keeps at least what the shorter one kept.
            ASSERT_GE(c->Count(), classes) << cut;
            ASSERT_GE(c->TotalParticipants(), participants) << cut;
            ASSERT_GE(c->Branches().Count(), branches) << cut;
            classes = c->Count();
            participants = c->TotalParticipants();
            branches = c->Branches().Count();
        }
        // Without this the comparisons above would also hold for an importer that reads nothing at
        // all.
        EXPECT_GT(participants, 0);
    }
    // Without its final byte a 1.x file has given everything, branches included.
    for (bool version10 : {false, true}) {
        const std::vector<uint8_t> bytes = test::BuildLegacyFile1x(SampleFile1x(version10));
        // The message about the early end still appears for this length, as the loop above has
        // checked; what counts here is that nothing is lost.
        auto c = RunImporter(version10 ? ImportResultFile10 : ImportResultFile15, Prefix(bytes, bytes.size() - 1));
        EXPECT_EQ(c->Count(), 2);
        EXPECT_EQ(c->TotalParticipants(), 5);
        EXPECT_EQ(c->Branches().Count(), 3);
    }
}

// Goes through the loader instead of the importer. An early end is a warning and not a failure:
// the competition is returned, and the one message is that of the importer.
TEST(LegacyDamage, AFileThatEndsEarlyStillLoads) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        MemoryStream stream(Prefix(sample.bytes, sample.bytes.size() - 100));
        test::MessageCapture messages;
        auto competition = LoadCompetitionFromStream(stream);
        ASSERT_NE(competition, nullptr) << "what was read is shown";
        EXPECT_GT(competition->TotalParticipants(), 0);
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{kEndsEarly});
    }
}

TEST(LegacyDamage, CutInsideAnAgeClassKeepsItWithTheParticipantsRead) {
    for (bool version10 : {false, true}) {
        SCOPED_TRACE(version10 ? "1.0" : "1.5");
        namespace layout = legacy_layout;
        // The offsets are added up from the layout: each class or participant starts with a marker
        // of 2 bytes, and each list with a frame of 6 bytes in front of its items.
        constexpr std::size_t kMarker = 2;
        constexpr std::size_t kFrame = 6;
        constexpr std::size_t kEntries = layout::kRecordEntryCount * layout::kRecordEntrySize;
        const std::size_t record = (version10 ? layout::kParticipant10 : layout::kParticipant15).size;
        // Where the first age class begins. Version 1.0 has 2 more bytes behind the signature,
        // which state the header's length.
        const std::size_t lists = kSignatureSize + (version10 ? 2 : 0) + layout::competition_header::kSize + kFrame;
        // Skips the first class with its header, record entries, list frame and three
        // participants. The single byte added at the end closes the class, and without it each of
        // the cuts below would fall one byte short.
        const std::size_t secondClass = lists + kMarker + layout::age_class_header::kSize + kEntries + kFrame +
                                        3 * (kMarker + record) + 1;
        const std::size_t secondHeaderEnd = secondClass + kMarker + layout::age_class_header::kSize;
        const std::vector<uint8_t> bytes = test::BuildLegacyFile1x(SampleFile1x(version10));
        const Importer importer = version10 ? ImportResultFile10 : ImportResultFile15;

        // One byte decides: the class is inserted as soon as its header is complete and not at all
        // before that.
        EXPECT_EQ(RunImporter(importer, Prefix(bytes, secondHeaderEnd - 1))->Count(), 1) << "header incomplete";
        auto headerOnly = RunImporter(importer, Prefix(bytes, secondHeaderEnd));
        ASSERT_EQ(headerOnly->Count(), 2);
        const AgeClass* boys = test::FindAgeClass(*headerOnly, "AK 13/14m", false);
        ASSERT_NE(boys, nullptr);
        EXPECT_EQ(boys->Count(), 0);
        EXPECT_EQ(boys->Entry(1).RecordTime(), 0) << "its record entries were not read";
        EXPECT_EQ(test::FindAgeClass(*headerOnly, "AK 13/14w", true)->Count(), 3);

        // The end of the first boy's record. With him the record entries have been read too, so
        // the record time is now 3520 instead of 0.
        const std::size_t firstParticipantEnd = secondHeaderEnd + kEntries + kFrame + kMarker + record;
        auto one = RunImporter(importer, Prefix(bytes, firstParticipantEnd));
        boys = test::FindAgeClass(*one, "AK 13/14m", false);
        ASSERT_NE(boys, nullptr);
        EXPECT_EQ(boys->Count(), 1);
        EXPECT_EQ(boys->Entry(1).RecordTime(), 3520);
        // Half a participant is dropped; the three girls of the first class remain.
        EXPECT_EQ(RunImporter(importer, Prefix(bytes, firstParticipantEnd - 1))->TotalParticipants(), 3);
    }
}

TEST(LegacyDamage, PqnCutKeepsTheClassesAndWholeRecordsRead) {
    const std::vector<uint8_t> bytes = test::BuildPqnFile(test::SamplePqnFile());
    constexpr std::size_t kParticipants = 38 + 253 + 16 * 464;
    // 755 bytes hold one class record. The next check has 15 whole records and one that lacks its
    // last byte, and still finds the sample's three classes.
    EXPECT_EQ(RunImporter(ImportPQNFile, Prefix(bytes, 38 + 253 + 464))->Count(), 1);
    EXPECT_EQ(RunImporter(ImportPQNFile, Prefix(bytes, kParticipants - 1))->Count(), 3);
    EXPECT_EQ(RunImporter(ImportPQNFile, Prefix(bytes, kParticipants + 183))->TotalParticipants(), 0);
    EXPECT_EQ(RunImporter(ImportPQNFile, Prefix(bytes, kParticipants + 184))->TotalParticipants(), 1);
}

TEST(LegacyDamage, OddListCountsNeitherLoopOnNorOverflow) {
    struct Case {
        const char* what;
        void (*damage)(LegacyFile1x&);
        int classes;
        int32_t participants;
        int branches;
        // The other cases end at a wrong marker or a refused entry inside the file and so give no
        // message.
        bool endsEarly = false;  // the count reaches past the end of the file
    };
    const Case cases[] = {
        {"negative age-class count",
         [](LegacyFile1x& f) {
             // The classes are removed as well, so that the branch list follows the count
             // directly. A negative count means no items, and all three branches are still read.
             f.ageClasses.clear();
             f.ageClassCount = -3;
         },
         0, 0, 3},
        {"age-class count 32767", [](LegacyFile1x& f) { f.ageClassCount = 32767; }, 2, 5, 0},
        {"negative participant count",
         [](LegacyFile1x& f) {
             // Only the girls' list is emptied; the two boys and the branches behind it must still
             // be found at their places.
             f.ageClasses[0].participants.clear();
             f.ageClasses[0].participantCount = -1;
         },
         2, 2, 3},
        // The bytes behind the last participant are no marker 1000.
        {"participant count 32767", [](LegacyFile1x& f) { f.ageClasses[1].participantCount = 32767; }, 1, 3, 0},
        {"branch list that cannot grow",
         [](LegacyFile1x& f) {
             // The sample has three branches. With room for two and no growth the third is
             // refused, without a message.
             f.branchLimit = 2;
             f.branchDelta = 0;
         },
         2, 5, 2},
        {"negative branch limit", [](LegacyFile1x& f) { f.branchLimit = -5; }, 2, 5, 3},
        {"branch count 32767", [](LegacyFile1x& f) { f.branchCount = 32767; }, 2, 5, 3, true},
        {"negative header length",
         [](LegacyFile1x& f) {
             // The lists are looked for at 40 + n, here at 0, so the signature is taken for them.
             // That gives no class and no branch, but no reading outside the file either.
             f.version10 = true;
             f.headerLength = -40;
         },
         0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LegacyFile1x draft = SampleFile1x(false);
        k.damage(draft);
        test::MessageCapture messages;
        auto c = test::Import1x(draft);
        EXPECT_EQ(c->Count(), k.classes);
        EXPECT_EQ(c->TotalParticipants(), k.participants);
        EXPECT_EQ(c->Branches().Count(), k.branches);
        EXPECT_EQ(messages.Messages(), k.endsEarly ? std::vector<std::string>{kEndsEarly} : std::vector<std::string>{});
    }
}

// Imports each draft twice, once as it is and once with a garbage seed, and compares the two
// results as saved bytes. A single byte taken over from an unread place would make them differ.
TEST(LegacyDamage, GarbageBehindTextsAndInUnreadBytesNeverReachesTheModel) {
    // Branch blocks are carried whole, spare bytes included, so they are left out.
    LegacyFile1x v15 = SampleFile1x(false);
    v15.branches.clear();
    LegacyFile1x v10 = SampleFile1x(true);
    v10.branches.clear();
    // Gives the 1.0 draft a stated header length of its own, so the way to the lists by that
    // length is covered with garbage as well.
    v10.headerLength = 430;
    test::PqnFile pqn = test::SamplePqnFile();
    for (uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        // The drafts are copied in the loop, so the seed set below does not carry over to the next
        // round, where the clean file has to be built first.
        for (LegacyFile1x draft : {v15, v10}) {
            const std::vector<uint8_t> clean = test::SaveCurrent(*test::Import1x(draft));
            draft.garbageSeed = seed;
            EXPECT_EQ(test::SaveCurrent(*test::Import1x(draft)), clean) << (draft.version10 ? "1.0" : "1.5");
        }
        test::PqnFile draft = pqn;
        const std::vector<uint8_t> clean = test::SaveCurrent(*test::ImportPqn(draft));
        draft.garbageSeed = seed;
        EXPECT_EQ(test::SaveCurrent(*test::ImportPqn(draft)), clean) << "PQN";
    }
}

TEST(LegacyDamage, RandomDamageNeverCrashes) {
    // The fixed seed gives the same damage in each run, so the round number in a failure leads
    // back to the same bytes. The numbers are drawn in one sequence for all samples; another order
    // of samples changes the damage.
    std::mt19937 random(20240601);
    // Damage may or may not lead to messages, so they are caught but not compared.
    test::MessageCapture messages;
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = sample.bytes;
            const int flips = 1 + static_cast<int>(random() % 40);
            for (int i = 0; i < flips; ++i) {
                // Keep the signature; damage counts, lengths and markers alike.
                const std::size_t at = 38 + random() % (bytes.size() - 38);
                bytes[at] = static_cast<uint8_t>(random());
            }
            // Every third round also shortens the file, to a length between the 38 signature bytes
            // and one byte less than the whole.
            if (round % 3 == 0) bytes.resize(38 + random() % (bytes.size() - 38));
            auto c = RunImporter(sample.importer, bytes);
            ASSERT_LE(c->Count(), 16) << round;
            // Saving walks through the imported model, so damage that only shows when the model is
            // used is found too.
            test::SaveCurrent(*c);
        }
    }
}

}  // namespace
}  // namespace vivure

/*
 * Writes a draft out as the bytes of a result file, and generates a large sample draft from a
 * seed. The draft holds its records as raw byte arrays, so the writer only adds the framing:
 * signature, block length, list frames, a marker before each list record and a closing byte after
 * each list. The generator sets fields at fixed offsets over random bytes, then uses the model's
 * point calculation and comparison to put the participants in order. A single random generator
 * runs through the whole draft, so an added or removed draw changes the garbage after it.
 */
#include "support/ResultFileBuilder.h"

#include <algorithm>
#include <memory>

#include "foundation/Bytes.h"
#include "model/AgeClass.h"
#include "model/Participant.h"

namespace vivure::test {
namespace {

class Out {
public:
    void Bytes(const uint8_t* data, std::size_t n) { bytes.insert(bytes.end(), data, data + n); }
    void I16(int16_t v) {
        uint8_t b[2];
        SetInt16(b, v);
        Bytes(b, 2);
    }
    void I32(int32_t v) {
        uint8_t b[4];
        SetInt32(b, v);
        Bytes(b, 4);
    }
    void Byte(uint8_t v) { bytes.push_back(v); }
    std::vector<uint8_t> bytes;
};

// Writes count, limit and delta. An override changes only the stated count: the caller still
// writes every record, and a limit of 0 is still worked out from the real count. That limit lies 5
// to 9 above the count: 0 gives 5, 5 gives 10, and 7 gives (11 / 5) * 5 + 5 = 15.
void Frame(Out& out, const FrameDraft& frame, std::size_t count) {
    out.I16(frame.countOverride ? *frame.countOverride : static_cast<int16_t>(count));
    int16_t limit = frame.limit;
    if (limit == 0) limit = static_cast<int16_t>(((count + 4) / 5) * 5 + 5);
    out.I16(limit);
    out.I16(frame.delta);
}

}  // namespace

// Checks no room: the caller must provide text.size() + 1 bytes, and the length byte can state at
// most 255.
void PutText(uint8_t* at, const std::string& text) {
    at[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), at + 1);
}
void PutInt16(uint8_t* at, int16_t value) { SetInt16(at, value); }
void PutInt32(uint8_t* at, int32_t value) { SetInt32(at, value); }
void FillRandom(uint8_t* at, std::size_t count, std::mt19937& random) {
    for (std::size_t i = 0; i < count; ++i) at[i] = static_cast<uint8_t>(random() & 0xFF);
}

std::vector<uint8_t> BuildResultFile(const ResultFileDraft& draft) {
    Out out;
    const std::string signature("Ergebnisdatei von LX.EXE Version 2.1 \x1A", 38);
    out.Bytes(reinterpret_cast<const uint8_t*>(signature.data()), signature.size());
    // The length goes out as the draft states it, even when the bytes that follow do not match it.
    out.I32(draft.blockLength);
    // A negative length writes no block bytes, 300 writes the first 300, and 900 writes all 700
    // followed by the whole of blockExtra, whether or not that holds 200 bytes.
    const std::size_t blockBytes = draft.blockLength < 700 ? static_cast<std::size_t>(std::max(draft.blockLength, 0))
                                                           : 700;
    out.Bytes(draft.competition.data(), blockBytes);
    if (draft.blockLength > 700) out.Bytes(draft.blockExtra.data(), draft.blockExtra.size());

    Frame(out, draft.ageClassFrame, draft.ageClasses.size());
    for (const AgeClassDraft& ageClass : draft.ageClasses) {
        out.I16(1001);
        out.Bytes(ageClass.block.data(), ageClass.block.size());
        Frame(out, ageClass.frame, ageClass.participants.size());
        for (const ParticipantDraft& p : ageClass.participants) {
            out.I16(1000);
            out.Bytes(p.bytes.data(), p.bytes.size());
        }
        // The participant list ends with the draft's flag, where the other lists end with a fixed
        // 0.
        out.Byte(ageClass.duplicatesFlag);
    }
    out.Byte(0);
    Frame(out, draft.branchFrame, draft.branches.size());
    for (const auto& b : draft.branches) {
        out.I16(1002);
        out.Bytes(b.data(), b.size());
    }
    out.Byte(0);
    Frame(out, draft.supplementFrame, draft.supplements.size());
    for (const auto& s : draft.supplements) {
        out.I16(1005);
        out.Bytes(s.data(), s.size());
    }
    out.Byte(0);
    return out.bytes;
}

namespace {

// A text into a room of the given capacity, garbage behind it.
void Text(uint8_t* at, std::size_t capacity, const std::string& text, std::mt19937& random) {
    // The garbage has to come first, or it would wipe out the text. It takes one draw per byte of
    // capacity whatever the text's length, so rewording a text leaves all later garbage as it was.
    // Cutting the text to the capacity keeps it out of the next field.
    FillRandom(at + 1, capacity, random);
    PutText(at, text.substr(0, capacity));
}

struct DisciplineDraft {
    const char* name;
    int16_t kind;
    std::array<int32_t, 5> values;
    const char* formula;
};

// The fields fill the 442 bytes of a discipline without a gap, the last text ending at 361 + 80 =
// 441. The caller steps from one discipline to the next by the same 442.
void PutDiscipline(uint8_t* at, const DisciplineDraft& d, std::mt19937& random) {
    Text(at + 0, 80, d.name, random);
    PutInt16(at + 81, d.kind);
    for (int i = 0; i < 5; ++i) PutInt32(at + 83 + 4 * i, d.values[static_cast<std::size_t>(i)]);
    Text(at + 103, 255, d.formula, random);
    PutInt16(at + 359, 14);
    Text(at + 361, 80, "Regelwerk 99", random);
}

// The years have two digits, and from must not be above to, because the birth years are spread
// with a modulo over that span.
struct ClassDraft {
    const char* name;
    int16_t from;
    int16_t to;
    int16_t flags;
    std::vector<DisciplineDraft> disciplines;
    bool records;
    int participants;
};

// Umlauts are code page 850 bytes. Where the next letter is also a hex digit, the escape is octal:
// "\x84fer" would take the f and e into the number, while "\204" stops after three digits.
const char* const kNames[] = {"M\x81ller", "Schr\224der", "Gro\xE1",  "J\x84ger",   "Wei\xE1",   "Becker", "Koch",
                              "Fischer",   "Wagner",      "Hoffmann", "Sch\204fer", "K\x94hler", "Braun",  "Zimmermann",
                              "Kr\x81ger", "Hartmann",    "Lange",    "Werner",     "Krause",    "Meier"};
const char* const kFirstNames[] = {"Anna", "J\x81rgen", "Lena", "Tobias", "Sophie", "Max", "Lea", "Bj\x94rn"};
// Runs parallel to kBranchNames: the branch records pair the two by index, and participants take
// their codes from here, so each code has its branch record.
const char* const kBranches[] = {"BAD", "HAM", "K\x99L", "MUC", "STR"};
const char* const kBranchNames[] = {"Baden", "Hamburg", "K\x94ln", "M\x81nchen", "Stralsund"};

}  // namespace

// The same seed and team value give the same draft. Team and individual drafts differ in their
// garbage too, since a team's name draws 30 random bytes and a person's fields draw 50.
ResultFileDraft RichCompetitionDraft(uint32_t seed, bool team) {
    std::mt19937 random(seed);
    ResultFileDraft draft;
    uint8_t* c = draft.competition.data();
    FillRandom(c, 700, random);
    Text(c + 0, 80, team ? "Mannschaftsmeisterschaften der Uferwacht" : "Bezirksmeisterschaften im Rettungsschwimmen",
         random);
    PutInt16(c + 81, team ? 1 : 0);
    Text(c + 83, 80, "Uferwacht Bezirk S\201d", random);
    Text(c + 164, 80, "Ortsgruppe M\x81hlheim", random);
    Text(c + 245, 80, "Samstag, den 14. Juni 1997", random);
    Text(c + 326, 80, "Hallenbad am Stadtpark", random);
    PutInt16(c + 407, 3);
    PutInt16(c + 409, 1);

    // clang-format off
    const std::vector<ClassDraft> classes = {
        {"AK 12w", 85, 88, 1,
         {{"50m Hindernisschwimmen", 1, {3600, 0, 0, 0, 0}, ""},
          {"50m Retten", 2, {60000, 100, 0, 0, 0}, ""},
          {"25m Flossen", 1, {2100, 0, 0, 0, 0}, ""}},
         true, 9},
        {"AK 12m", 85, 88, 2,
         {{"50m Hindernisschwimmen", 1, {3300, 0, 0, 0, 0}, ""},
          {"50m Retten", 1, {5200, 0, 0, 0, 0}, ""}},
         true, 7},
        {"AK 13/14w", 83, 84, 1 | 4,
         {{"100m Hindernisschwimmen", 1, {8000, 0, 0, 0, 0}, ""},
          {"50m Retten mit Flossen", 2, {50000, 55, 0, 0, 0}, ""},
          {"Kombinierte \232bung", 1, {9000, 0, 0, 0, 0}, ""},
          {"Puppe tauchen", 2, {40000, 0, 0, 0, 0}, ""},
          {"200m Super Lifesaver", 1, {20000, 0, 0, 0, 0}, ""}},
         true, 8},
        {"Offene Altersklasse (m)", 60, 82, 8,
         {{"200m Hindernisschwimmen", 1, {15000, 0, 0, 0, 0}, ""}},
         false, 6},
    };
    // clang-format on

    for (std::size_t k = 0; k < classes.size(); ++k) {
        const ClassDraft& cs = classes[k];
        AgeClassDraft ageClass;
        uint8_t* b = ageClass.block.data();
        FillRandom(b, 2249, random);
        Text(b, 30, cs.name, random);
        PutInt16(b + 31, cs.from);
        PutInt16(b + 33, cs.to);
        PutInt16(b + 35, cs.flags);
        PutInt16(b + 37, static_cast<int16_t>(cs.disciplines.size()));
        for (std::size_t n = 0; n < 5; ++n) {
            uint8_t* d = b + 39 + 442 * n;
            if (n < cs.disciplines.size())
                PutDiscipline(d, cs.disciplines[n], random);
            else
                std::fill(d, d + 442, 0);
        }
        // The count at 37 stays 2 for this class, although the fifth position is filled.
        // Participant 2 gets a time in that same position further down.
        if (k == 1) {
            // A scoring discipline record beyond the disciplines in use.
            PutDiscipline(b + 39 + 442 * 4, {"Zusatzwertung", 1, {3000, 0, 0, 0, 0}, ""}, random);
        }
        // Record entries: records for disciplines in use, stale bests and holder details.
        FillRandom(b + 2249, 2785 - 2249, random);
        for (std::size_t n = 0; n < 5; ++n) {
            uint8_t* e = b + 2249 + 90 * n;
            const bool used = cs.records && n < cs.disciplines.size();
            // For the first discipline this is 3600 * 9 / 10 + 37 = 3277. Positions without a
            // record get 0 but keep the holder text.
            PutInt32(e, used ? static_cast<int32_t>(cs.disciplines[n].values[0] * 9 / 10 + 37) : 0);
            PutInt16(e + 4, 0);
            PutText(e + 14, "Rekordhalter");
        }
        PutInt32(b + 2699, cs.records ? 250000 : 0);
        PutText(b + 2699 + 10, "Gesamtrekord");

        // Participants: model objects first, to store them in display order.
        AgeClassBlock modelBlock;
        // The model works on a copy, so the block must be complete here; a later change would be
        // stored in the file without counting in the points and the order.
        std::copy(ageClass.block.begin(), ageClass.block.end(), modelBlock.bytes.begin());
        AgeClass model;
        model.Block() = modelBlock;
        std::vector<std::unique_ptr<Participant>> people;
        for (int i = 0; i < cs.participants; ++i) {
            auto p = std::make_unique<Participant>();
            uint8_t* r = p->Bytes().Data();
            FillRandom(r, 180, random);
            // Each class starts seven names further on, and names repeat only after 20:
            // participant 6 of the second class gets index 13, "Zimmermann".
            const std::string name = std::string(kNames[(k * 7 + static_cast<std::size_t>(i)) % std::size(kNames)]) +
                                     (i >= 12 ? std::to_string(i) : "");
            if (team) {
                Text(r, 30, "Ortsgruppe " + name, random);
                // The addition shares its room with the team name's tail.
                PutText(r + 31, "Team " + std::to_string(i + 1));
            } else {
                Text(r, 20, name, random);
                Text(r + 21, 20, kFirstNames[static_cast<std::size_t>(i) % 8], random);
                // Day and month are the same digit from 1 to 9, which is why a fixed "0" can
                // precede them. Participant 4 of the first class gets "05.05.85".
                Text(r + 42, 10,
                     "0" + std::to_string(1 + i % 9) + ".0" + std::to_string(1 + i % 9) + "." +
                         std::to_string(cs.from + i % (cs.to - cs.from + 1)),
                     random);
            }
            Text(r + 53, 5, kBranches[(static_cast<std::size_t>(i) + k) % 5], random);
            Text(r + 59, 30, cs.name, random);
            int16_t flags = static_cast<int16_t>(cs.flags & 1);
            if (i == 3) flags = static_cast<int16_t>(flags | 2);                    // out of competition
            if (i == 5 && (cs.flags & 4)) flags = static_cast<int16_t>(flags | 4);  // front group
            if (i % 2 == 0) flags = static_cast<int16_t>(flags | 8);
            PutInt16(r + 90, flags);
            for (std::size_t n = 0; n < 5; ++n) {
                const bool used = n < cs.disciplines.size();
                int32_t time = used ? static_cast<int32_t>(cs.disciplines[n].values[0] + 173 * i + 31 * n) : 0;
                // The first value of a kind 2 discipline, such as 60000, is no basis for a time,
                // so these start at 2000: participant 2 in the second discipline gets 2000 + 194 +
                // 13 = 2207.
                if (cs.disciplines.size() > n && cs.disciplines[n].kind == 2)
                    time = 2000 + 97 * i + 13 * static_cast<int32_t>(n);
                if (!used && k == 1 && i == 2 && n == 4) time = 4000;  // a time beyond the disciplines in use
                PutInt32(r + 92 + 4 * n, time);
                // Penalties cycle through 0, 1 and 2 before the negative codes replace some. Only
                // the first class, with nine participants, reaches -4, so making it smaller loses
                // that code.
                int16_t penalty = static_cast<int16_t>((i + static_cast<int>(n)) % 3);
                if (i == 4 && n == 0) penalty = -1;
                if (i == 6 && n == 1) penalty = -2;
                if (i == 7 && n == 0) penalty = -3;
                if (i == 8 && n == 0) penalty = -4;
                PutInt16(r + 112 + 2 * n, penalty);
                // Both numbers count in fours from 1: participant 5 gets 2 here and 2 in the next
                // field.
                PutInt16(r + 122 + 2 * n, static_cast<int16_t>(1 + i / 4));
                PutInt16(r + 132 + 2 * n, static_cast<int16_t>(1 + i % 4));
            }
            // Only classes with flag 2 get a value, 1575 for participant 3; participants 1 and 5
            // get negative codes instead.
            int32_t hlw = (cs.flags & 2) ? 1500 + 25 * i : 0;
            if ((cs.flags & 2) && i == 1) hlw = -100;
            if ((cs.flags & 2) && i == 5) hlw = -200;
            PutInt32(r + 142, hlw);
            PutInt16(r + 146, static_cast<int16_t>(900 + i));
            PutInt16(r + 148, static_cast<int16_t>(i % 5));
            people.push_back(std::move(p));
        }
        for (auto& p : people) ComputeParticipantPoints(model, *p);
        std::stable_sort(people.begin(), people.end(),
                         [&](const auto& a, const auto& b) { return CompareParticipants(model, *a, *b) < 0; });
        // The false values go into the copies, after sorting, so they cannot affect the stored
        // order.
        for (auto& p : people) {
            ParticipantDraft ps;
            std::copy(p->Bytes().bytes.begin(), p->Bytes().bytes.end(), ps.bytes.begin());
            // Stale derived values, which the load must replace.
            PutInt32(ps.bytes.data() + 154, 12345);
            PutInt32(ps.bytes.data() + 174, 99999);
            PutInt16(ps.bytes.data() + 178, 77);
            ageClass.participants.push_back(ps);
        }
        // Nine participants give 15 + 5 * (13 / 5) = 25. As this is not 0, Frame writes it
        // unchanged.
        ageClass.frame = FrameDraft{static_cast<int16_t>(15 + 5 * ((cs.participants + 4) / 5)), 5};
        draft.ageClasses.push_back(ageClass);
    }

    for (std::size_t i = 0; i < 5; ++i) {
        std::array<uint8_t, 99> branch{};
        FillRandom(branch.data(), 99, random);
        PutText(branch.data(), kBranches[i]);
        PutText(branch.data() + 6, kBranchNames[i]);
        // Each number is branch index plus offset, so neighbouring fields differ: branch 2 holds
        // 41 at offset 39. The bytes from 47 on stay random.
        for (std::size_t f = 37; f < 47; f += 2) PutInt16(branch.data() + f, static_cast<int16_t>(i + f));
        draft.branches.push_back(branch);
    }
    for (int i = 0; i < 3; ++i) {
        std::array<uint8_t, 361> record{};
        FillRandom(record.data(), 361, random);
        draft.supplements.push_back(record);
    }
    return draft;
}

}  // namespace vivure::test

#pragma once
// Builds result files of the older generations (1.0, 1.5) and of the sibling
// program byte by byte from invented data, with room for damage and odd
// values. Header-only: the example generator uses it as well.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vivure::test {

struct LegacyDiscipline {
    std::string name;
    int16_t first = 0;   // 1.x: base points, whole
    int16_t second = 0;  // 1.x: time step
    int32_t value = 0;   // sibling program: base points, whole
};

// One record entry of a 1.x age class; the fields a generation lacks are ignored.
struct LegacyRecordEntry {
    std::string recordValue;       // time text, or number text of whole points in the total entry
    int16_t recordPenalty = 0;     // 1.5
    std::string bestValue;         // 1.5
    int16_t bestPenalty = 0;       // 1.5
    int16_t holderNumber = 0;      // 1.5
    std::string holderNumberText;  // 1.0
    std::string holderText;
    std::array<uint8_t, 53> holderBytes{};
    uint8_t holderLastByte = 0;  // 1.5
};

struct LegacyParticipant {
    std::string name;  // individual events
    std::string firstName;
    std::string birthDate;
    std::string teamName;  // team events: written instead of the person when not empty
    std::string addition;
    std::string branchCode;
    std::string ageClassName;
    int16_t flags = 0;
    std::array<std::string, 5> times;  // time texts such as 1:23,4
    std::array<int16_t, 5> penalties{};
    std::array<int16_t, 5> heats{};
    std::array<int16_t, 5> lanes{};
    std::array<int16_t, 5> points{};  // whole points, as the old program stored them
    int16_t hlw = 0;
    int16_t total = 0;
    int16_t place = 0;
    int16_t marker = 1000;  // 1.x only
    // Raw bytes put over the finished record (offset within the record).
    std::vector<std::pair<std::size_t, std::vector<uint8_t>>> patches;
};

struct LegacyAgeClass {
    std::string name;
    int16_t birthYearFrom = 0;
    int16_t birthYearTo = 0;
    int16_t flags = 0;
    std::optional<int16_t> disciplineCount;     // default: the number of disciplines given
    std::vector<LegacyDiscipline> disciplines;  // at most 5
    std::array<LegacyRecordEntry, 6> entries;   // disciplines 1 .. 5, then the total
    int16_t marker = 1001;
    std::optional<int16_t> participantCount;  // written instead of the real count
    std::vector<LegacyParticipant> participants;
};

struct LegacyBranch {
    std::string code;
    std::string name;
    int16_t starters = 0;
    int16_t gold = 0;
    int16_t marker = 1002;
};

struct LegacyFile1x {
    bool version10 = false;
    int16_t headerLength = 411;  // 1.0 only; the lists start at 40 + this
    uint8_t headerFill = 0x5A;   // the bytes between a longer header and the lists
    std::string title;
    int16_t kind = 0;
    std::string organiser;
    std::string host;
    std::string dateText;
    std::string venue;
    int16_t lanes = 0;
    int16_t poolLength = 0;
    std::optional<int16_t> ageClassCount;
    int16_t ageClassLimit = 50;
    int16_t ageClassDelta = 10;
    std::vector<LegacyAgeClass> ageClasses;
    std::optional<int16_t> branchCount;
    int16_t branchLimit = 20;
    int16_t branchDelta = 5;
    std::vector<LegacyBranch> branches;
    // Non-zero: every record starts as pseudo-random bytes, so the rooms
    // behind texts and the bytes no reader looks at hold garbage.
    uint32_t garbageSeed = 0;
};

struct PqnAgeClass {
    std::string name;  // empty: no age class at this position
    int16_t birthYearFrom = 0;
    int16_t birthYearTo = 0;
    std::array<LegacyDiscipline, 5> disciplines;  // an empty name leaves the position unused
};

struct PqnFile {
    int16_t eventCode = 0;
    int16_t levelCode = 0;
    int16_t lanesCode = 4;
    int16_t poolLength = 0;
    std::string venue;
    std::string organiser;
    std::string dateText;
    std::array<PqnAgeClass, 16> positions;
    std::vector<LegacyParticipant> participants;
    std::vector<uint8_t> tail;  // bytes behind the last record (an incomplete one)
    uint32_t garbageSeed = 0;
};

namespace legacy_builder {

inline constexpr std::string_view kSignature15("Ergebnisdatei von LX.EXE Version 1.5 \x1A", 38);
inline constexpr std::string_view kSignature10("Ergebnisdatei von LX.EXE Version 1.0 \x1A", 38);
inline constexpr std::string_view kSignaturePqn("Ergebnisdatei von PQN.EXE Version 3.0\x1A", 38);

// One stored record under construction.
class Record {
public:
    Record(std::size_t size, std::mt19937* garbage) : bytes_(size, 0) {
        if (garbage)
            for (auto& b : bytes_) b = static_cast<uint8_t>((*garbage)() & 0xFF);
    }
    // The length byte and every character, also past the room: a time text of
    // seven characters puts its last one on the next field's first byte, as
    // the old programs did. Fields are written in ascending order, so a later
    // field wins where they overlap.
    void Text(std::size_t at, std::string_view text) {
        bytes_.at(at) = static_cast<uint8_t>(text.size());
        for (std::size_t i = 0; i < text.size() && at + 1 + i < bytes_.size(); ++i)
            bytes_[at + 1 + i] = static_cast<uint8_t>(text[i]);
    }
    void Int16(std::size_t at, int16_t value) {
        const auto u = static_cast<uint16_t>(value);
        bytes_.at(at) = static_cast<uint8_t>(u & 0xFF);
        bytes_.at(at + 1) = static_cast<uint8_t>(u >> 8);
    }
    void Int32(std::size_t at, int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
    }
    void Raw(std::size_t at, const uint8_t* data, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) bytes_.at(at + i) = data[i];
    }
    void AppendTo(std::vector<uint8_t>& out) const { out.insert(out.end(), bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
};

inline void AppendInt16(std::vector<uint8_t>& out, int16_t value) {
    const auto u = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

inline void AppendFrame(std::vector<uint8_t>& out, int16_t count, int16_t limit, int16_t delta) {
    AppendInt16(out, count);
    AppendInt16(out, limit);
    AppendInt16(out, delta);
}

inline std::mt19937* Garbage(uint32_t seed, std::mt19937& random) {
    if (seed == 0) return nullptr;
    random.seed(seed);
    return &random;
}

struct ParticipantOffsets {
    std::size_t size, teamAddition, branchCode, ageClassName, flags, times, penalties, heats, lanes;
    std::size_t points, hlw, total, place;
};
inline constexpr ParticipantOffsets kOffsets15{181, 31, 53, 59, 90, 92, 127, 137, 147, 167, 157, 177, 179};
inline constexpr ParticipantOffsets kOffsets10{173, 31, 53, 59, 90, 92, 127, 137, 147, 159, 157, 169, 171};
inline constexpr ParticipantOffsets kOffsetsPqn{184, 21, 61, 65, 101, 123, 158, 103, 113, 168, 178, 180, 182};

// Fields in ascending offset order (heats and lanes come before the times
// in the sibling program's record).
inline void AppendParticipant(std::vector<uint8_t>& out, const LegacyParticipant& p, const ParticipantOffsets& o,
                              std::mt19937* garbage) {
    Record r(o.size, garbage);
    if (!p.teamName.empty()) {
        r.Text(0, p.teamName);
        r.Text(o.teamAddition, p.addition);
    } else {
        r.Text(0, p.name);
        r.Text(21, p.firstName);
        r.Text(42, p.birthDate);
    }
    r.Text(o.branchCode, p.branchCode);
    r.Text(o.ageClassName, p.ageClassName);
    r.Int16(o.flags, p.flags);
    auto numbers = [&](std::size_t at, const std::array<int16_t, 5>& values) {
        for (std::size_t n = 0; n < 5; ++n) r.Int16(at + 2 * n, values[n]);
    };
    auto times = [&] {
        for (std::size_t n = 0; n < 5; ++n) r.Text(o.times + 7 * n, p.times[n]);
    };
    if (o.heats < o.times) {
        numbers(o.heats, p.heats);
        numbers(o.lanes, p.lanes);
        times();
        numbers(o.penalties, p.penalties);
        numbers(o.points, p.points);
        r.Int16(o.hlw, p.hlw);
    } else {
        times();
        numbers(o.penalties, p.penalties);
        numbers(o.heats, p.heats);
        numbers(o.lanes, p.lanes);
        r.Int16(o.hlw, p.hlw);
        numbers(o.points, p.points);
    }
    r.Int16(o.total, p.total);
    r.Int16(o.place, p.place);
    for (const auto& [at, bytes] : p.patches) r.Raw(at, bytes.data(), bytes.size());
    r.AppendTo(out);
}

inline void AppendRecordEntry(std::vector<uint8_t>& out, const LegacyRecordEntry& e, bool version10,
                              std::mt19937* garbage) {
    Record r(96, garbage);
    if (version10) {
        r.Raw(0, e.holderBytes.data(), 53);
        r.Text(53, e.recordValue);
        r.Text(60, e.holderText);
        r.Text(91, e.holderNumberText);
    } else {
        r.Text(0, e.recordValue);
        r.Int16(7, e.recordPenalty);
        r.Text(9, e.bestValue);
        r.Int16(16, e.bestPenalty);
        r.Int16(18, e.holderNumber);
        r.Text(20, e.holderText);
        r.Raw(42, e.holderBytes.data(), 53);
        r.Raw(95, &e.holderLastByte, 1);
    }
    r.AppendTo(out);
}

inline void AppendAgeClass(std::vector<uint8_t>& out, const LegacyAgeClass& a, bool version10, std::mt19937* garbage) {
    AppendInt16(out, a.marker);
    Record header(464, garbage);
    header.Text(0, a.name);
    header.Int16(31, a.birthYearFrom);
    header.Int16(33, a.birthYearTo);
    header.Int16(35, a.flags);
    header.Int16(37, a.disciplineCount.value_or(static_cast<int16_t>(a.disciplines.size())));
    for (std::size_t n = 0; n < a.disciplines.size() && n < 5; ++n) {
        header.Text(39 + 85 * n, a.disciplines[n].name);
        header.Int16(39 + 85 * n + 81, a.disciplines[n].first);
        header.Int16(39 + 85 * n + 83, a.disciplines[n].second);
    }
    header.AppendTo(out);
    for (const LegacyRecordEntry& entry : a.entries) AppendRecordEntry(out, entry, version10, garbage);
    AppendFrame(out, a.participantCount.value_or(static_cast<int16_t>(a.participants.size())), 15, 5);
    for (const LegacyParticipant& p : a.participants) {
        AppendInt16(out, p.marker);
        AppendParticipant(out, p, version10 ? kOffsets10 : kOffsets15, garbage);
    }
    out.push_back(1);
}

}  // namespace legacy_builder

inline std::vector<uint8_t> BuildLegacyFile1x(const LegacyFile1x& draft) {
    using namespace legacy_builder;
    std::mt19937 random;
    std::mt19937* garbage = Garbage(draft.garbageSeed, random);
    const std::string_view signature = draft.version10 ? kSignature10 : kSignature15;
    std::vector<uint8_t> out(signature.begin(), signature.end());
    if (draft.version10) AppendInt16(out, draft.headerLength);
    const std::size_t headerStart = out.size();
    Record header(411, garbage);
    header.Text(0, draft.title);
    header.Int16(81, draft.kind);
    header.Text(83, draft.organiser);
    header.Text(164, draft.host);
    header.Text(245, draft.dateText);
    header.Text(326, draft.venue);
    header.Int16(407, draft.lanes);
    header.Int16(409, draft.poolLength);
    header.AppendTo(out);
    // 1.0 goes on at 40 + the stated length: a longer header is padded, a
    // shorter one is overwritten by the lists.
    if (draft.version10 && draft.headerLength >= 0)
        out.resize(headerStart + static_cast<std::size_t>(draft.headerLength), draft.headerFill);
    AppendFrame(out, draft.ageClassCount.value_or(static_cast<int16_t>(draft.ageClasses.size())), draft.ageClassLimit,
                draft.ageClassDelta);
    for (const LegacyAgeClass& a : draft.ageClasses) AppendAgeClass(out, a, draft.version10, garbage);
    out.push_back(0);
    AppendFrame(out, draft.branchCount.value_or(static_cast<int16_t>(draft.branches.size())), draft.branchLimit,
                draft.branchDelta);
    for (const LegacyBranch& b : draft.branches) {
        AppendInt16(out, b.marker);
        Record r(99, garbage);
        r.Text(0, b.code);
        r.Text(6, b.name);
        r.Int16(37, b.starters);
        r.Int16(39, b.gold);
        r.AppendTo(out);
    }
    out.push_back(0);
    return out;
}

inline std::vector<uint8_t> BuildPqnFile(const PqnFile& draft) {
    using namespace legacy_builder;
    std::mt19937 random;
    std::mt19937* garbage = Garbage(draft.garbageSeed, random);
    std::vector<uint8_t> out(kSignaturePqn.begin(), kSignaturePqn.end());
    Record header(253, garbage);
    header.Int16(0, draft.eventCode);
    header.Int16(2, draft.levelCode);
    header.Int16(4, draft.lanesCode);
    header.Int16(6, draft.poolLength);
    header.Text(8, draft.venue);
    header.Text(89, draft.organiser);
    header.Text(170, draft.dateText);
    header.AppendTo(out);
    for (const PqnAgeClass& a : draft.positions) {
        Record r(464, garbage);
        r.Text(0, a.name);
        r.Int16(31, a.birthYearFrom);
        r.Int16(35, a.birthYearTo);
        for (std::size_t k = 0; k < 5; ++k) {
            r.Text(39 + 85 * k, a.disciplines[k].name);
            r.Int32(39 + 85 * k + 81, a.disciplines[k].value);
        }
        r.AppendTo(out);
    }
    for (const LegacyParticipant& p : draft.participants) AppendParticipant(out, p, kOffsetsPqn, garbage);
    out.insert(out.end(), draft.tail.begin(), draft.tail.end());
    return out;
}

}  // namespace vivure::test

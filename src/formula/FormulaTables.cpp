#include "formula/FormulaTables.h"

#include <array>
#include <cstddef>

namespace vivure {
namespace {

using Row = std::array<FormulaAction, 12>;

consteval FormulaAction S(uint8_t state) { return {FormulaActionKind::Shift, state}; }
consteval FormulaAction R(uint8_t production) { return {FormulaActionKind::Reduce, production}; }
consteval FormulaAction Err(uint8_t code) { return {FormulaActionKind::Error, code}; }
constexpr FormulaAction kAcc{FormulaActionKind::Accept, 0};
constexpr FormulaAction kStp{FormulaActionKind::Stop, 0};

consteval Row ReduceAll(uint8_t production) {
    Row row{};
    for (auto& action : row) action = R(production);
    return row;
}

// Columns in this order; the token kinds are numbered differently.
enum Column : uint8_t { cValue, cFunction, cPlus, cMinus, cTimes, cDivide, cPower, cOpen, cClose, cEnd, cStop, cOther };

constexpr std::array<uint8_t, 12> kColumnOfToken = {
    cPlus, cMinus, cTimes, cDivide, cPower, cOpen, cClose, cValue, cFunction, cEnd, cOther, cStop,
};

// clang-format off
//                                Value   Function Plus    Minus   Times   Divide  Power   Open    Close   End     Stop    other
constexpr Row kOperandRow    = {{S(10),  S(11),   Err(3), S(5),   Err(3), Err(3), Err(3), S(9),   Err(3), Err(3), kStp,   Err(3)}};
constexpr Row kRow1          = {{Err(4), Err(4),  S(12),  S(13),  Err(4), Err(4), Err(4), Err(4), Err(4), kAcc,   Err(4), Err(4)}};
constexpr Row kRow2          = {{R(3),   R(3),    R(3),   R(3),   S(14),  S(15),  R(3),   R(3),   R(3),   R(3),   R(3),   R(3)}};
constexpr Row kRow4          = {{R(8),   R(8),    R(8),   R(8),   R(8),   R(8),   S(16),  R(8),   R(8),   R(8),   R(8),   R(8)}};
constexpr Row kRow5          = {{S(10),  S(11),   Err(3), Err(3), Err(3), Err(3), Err(3), S(9),   Err(3), Err(3), Err(3), Err(3)}};
constexpr Row kRow11         = {{Err(5), Err(5),  Err(5), Err(5), Err(5), Err(5), Err(5), S(20),  Err(5), Err(5), Err(5), Err(5)}};
constexpr Row kRow19         = {{Err(6), Err(6),  S(12),  S(13),  Err(6), Err(6), Err(6), Err(6), S(27),  Err(6), Err(6), Err(6)}};
constexpr Row kRow21         = {{R(1),   R(1),    R(1),   R(1),   S(14),  S(15),  R(1),   R(1),   R(1),   R(1),   R(1),   R(1)}};
constexpr Row kRow22         = {{R(2),   R(2),    R(2),   R(2),   S(14),  S(15),  R(2),   R(2),   R(2),   R(2),   R(2),   R(2)}};
constexpr Row kRow28         = {{Err(6), Err(6),  S(12),  S(13),  Err(6), Err(6), Err(6), Err(6), S(29),  Err(6), Err(6), Err(6)}};
// States 7, 18 and 26 do not occur; should one ever be reached, the parse
// stops with an invalid result.
constexpr Row kNoRow         = {{kStp, kStp, kStp, kStp, kStp, kStp, kStp, kStp, kStp, kStp, kStp, kStp}};
// clang-format on

constexpr std::array<Row, kFormulaStateCount> kActionTable = {
    /*  0 */ kOperandRow,
    /*  1 */ kRow1,
    /*  2 */ kRow2,
    /*  3 */ ReduceAll(6),
    /*  4 */ kRow4,
    /*  5 */ kRow5,
    /*  6 */ ReduceAll(10),
    /*  7 */ kNoRow,
    /*  8 */ ReduceAll(12),
    /*  9 */ kOperandRow,
    /* 10 */ ReduceAll(15),
    /* 11 */ kRow11,
    /* 12 */ kOperandRow,
    /* 13 */ kOperandRow,
    /* 14 */ kOperandRow,
    /* 15 */ kOperandRow,
    /* 16 */ kOperandRow,
    /* 17 */ ReduceAll(9),
    /* 18 */ kNoRow,
    /* 19 */ kRow19,
    /* 20 */ kOperandRow,
    /* 21 */ kRow21,
    /* 22 */ kRow22,
    /* 23 */ ReduceAll(4),
    /* 24 */ ReduceAll(5),
    /* 25 */ ReduceAll(7),
    /* 26 */ kNoRow,
    /* 27 */ ReduceAll(14),
    /* 28 */ kRow28,
    /* 29 */ ReduceAll(16),
};

constexpr std::array<FormulaProduction, kFormulaProductionCount> kProductions = {{
    /*  0 */ {FormulaSymbol::E, 0},  // unused
    /*  1 */ {FormulaSymbol::E, 3},  // E -> E + T
    /*  2 */ {FormulaSymbol::E, 3},  // E -> E - T
    /*  3 */ {FormulaSymbol::E, 1},  // E -> T
    /*  4 */ {FormulaSymbol::T, 3},  // T -> T * F
    /*  5 */ {FormulaSymbol::T, 3},  // T -> T / F
    /*  6 */ {FormulaSymbol::T, 1},  // T -> F
    /*  7 */ {FormulaSymbol::F, 3},  // F -> P ^ F
    /*  8 */ {FormulaSymbol::F, 1},  // F -> P
    /*  9 */ {FormulaSymbol::P, 2},  // P -> - U
    /* 10 */ {FormulaSymbol::P, 1},  // P -> U
    /* 11 */ {FormulaSymbol::E, 0},  // unused
    /* 12 */ {FormulaSymbol::U, 1},  // U -> W
    /* 13 */ {FormulaSymbol::E, 0},  // unused
    /* 14 */ {FormulaSymbol::W, 3},  // W -> ( E )
    /* 15 */ {FormulaSymbol::W, 1},  // W -> Value
    /* 16 */ {FormulaSymbol::W, 4},  // W -> Function ( E )
}};

struct GotoEntry {
    uint8_t from;
    uint8_t to;
};
struct GotoLine {
    std::array<GotoEntry, 9> entries;
    std::size_t count;
};

// One line per left side: state on top after popping -> new state.
constexpr std::array<GotoLine, 6> kGotoTable = {{
    /* E */ {{{{0, 1}, {9, 19}, {20, 28}}}, 3},
    /* T */ {{{{0, 2}, {9, 2}, {20, 2}, {12, 21}, {13, 22}}}, 5},
    /* F */ {{{{0, 3}, {9, 3}, {12, 3}, {13, 3}, {20, 3}, {14, 23}, {15, 24}, {16, 25}}}, 8},
    /* P */ {{{{0, 4}, {9, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 4}, {16, 4}, {20, 4}}}, 8},
    /* U */ {{{{0, 6}, {9, 6}, {12, 6}, {13, 6}, {14, 6}, {15, 6}, {16, 6}, {20, 6}, {5, 17}}}, 9},
    /* W */ {{{{0, 8}, {5, 8}, {9, 8}, {12, 8}, {13, 8}, {14, 8}, {15, 8}, {16, 8}, {20, 8}}}, 9},
}};

constexpr uint8_t kNoGoto = 0xFF;
using GotoRow = std::array<uint8_t, kFormulaStateCount>;

// The goto lines as one lookup per left side and state.
constexpr std::array<GotoRow, 6> kDenseGoto = []() consteval {
    std::array<GotoRow, 6> dense{};
    for (std::size_t left = 0; left < dense.size(); ++left) {
        dense[left].fill(kNoGoto);
        const GotoLine& line = kGotoTable[left];
        for (std::size_t i = 0; i < line.count; ++i) dense[left][line.entries[i].from] = line.entries[i].to;
    }
    return dense;
}
();

}  // namespace

FormulaAction FormulaActionFor(uint8_t state, FormulaToken token) {
    return kActionTable[state][kColumnOfToken[static_cast<uint8_t>(token)]];
}

FormulaProduction FormulaProductionFor(uint8_t production) { return kProductions[production]; }

bool FormulaGoto(FormulaSymbol left, uint8_t state, uint8_t& next) {
    if (state >= kFormulaStateCount) return false;
    const uint8_t to = kDenseGoto[static_cast<uint8_t>(left)][state];
    if (to == kNoGoto) return false;
    next = to;
    return true;
}

}  // namespace vivure

#pragma once
// The LR(1) tables of the formula grammar. The parser is driven by them
// alone; the values of the reductions live in the evaluator's arithmetic.
#include <cstdint>

namespace vivure {

enum class FormulaToken : uint8_t {
    Plus = 0,
    Minus = 1,
    Times = 2,
    Divide = 3,
    Power = 4,
    Open = 5,
    Close = 6,
    Value = 7,
    Function = 8,
    End = 9,
    Bad = 10,
    Stop = 11,
};

enum class FormulaActionKind : uint8_t { Shift, Reduce, Accept, Stop, Error };

// The argument is the target state of a shift, the production of a reduce
// or the error code of an error.
struct FormulaAction {
    FormulaActionKind kind;
    uint8_t argument;
};

// Nonterminals: expression, term, factor, signed operand, operand, primary.
enum class FormulaSymbol : uint8_t { E, T, F, P, U, W };

struct FormulaProduction {
    FormulaSymbol left;
    uint8_t length;  // entries of the right side
};

constexpr int kFormulaStateCount = 30;
constexpr int kFormulaProductionCount = 17;  // numbered 1..16; 11 and 13 do not exist

FormulaAction FormulaActionFor(uint8_t state, FormulaToken token);
FormulaProduction FormulaProductionFor(uint8_t production);
// False when the table has no entry (cannot happen for a well-formed parse).
bool FormulaGoto(FormulaSymbol left, uint8_t state, uint8_t& next);

}  // namespace vivure

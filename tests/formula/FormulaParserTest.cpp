// Scanner, grammar, stack and syntax errors of the formula parser.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaTestHelpers.h"

namespace vivure::test {
namespace {

// Feeds formulas to the parser and checks the error code, the position where it stopped and the
// value. Two kinds of failure are kept apart: syntax errors carry a code, while silent errors only
// set flags, and one formula can have both. Either kind makes the result invalid and 0. Further
// tests fix the limits on number length, stack depth and formula length, and check that a parser
// can be reused, that names go through a virtual lookup and that the process locale has no
// influence.
struct SyntaxCase {
    std::string formula;
    uint8_t code;
    // Counted from 1. An error at the end of the formula gives its length plus 1, so "1+" gives 3.
    int16_t position;
};

// The code depends on what was due: after a complete operand it is an operator, or inside
// parentheses an operator or a closing one. Function names match as prefixes, so "ABSX" is ABS
// followed by the name X, not one unknown name. An exponent takes at most four digits: in
// "1E12345" the number ends after 1E1234, and the 5 at position 7 stands where an operator is due.
// A unary minus cannot directly follow another one.
TEST(FormulaParser, SyntaxErrorsGiveCodeAndPosition) {
    const SyntaxCase cases[] = {
        {"", formula_error::kOperandExpected, 1},
        {"   ", formula_error::kOperandExpected, 4},
        {"1+", formula_error::kOperandExpected, 3},
        {"1 2", formula_error::kOperatorExpected, 3},
        {"ABS 2", formula_error::kOpenExpected, 5},
        {"(1", formula_error::kOperatorOrCloseExpected, 3},
        {"ABS(1", formula_error::kOperatorOrCloseExpected, 6},
        {"ABS(1 2)", formula_error::kOperatorOrCloseExpected, 7},
        {"3+X", formula_error::kOperandExpected, 4},  // an unknown name: the position stays after it
        {"3+SPX", formula_error::kOperandExpected, 6},
        {"T_1", formula_error::kOperandExpected, 4},
        {"V6", formula_error::kOperandExpected, 3},
        {"3+?", formula_error::kOperandExpected, 3},  // a bad character: the position stays on it
        {"1+\x81", formula_error::kOperandExpected, 3},
        {"2!", formula_error::kOperatorExpected, 2},
        {"-!", formula_error::kOperandExpected, 2},  // no stop directly after a unary minus
        {"1.2.3", formula_error::kOperatorExpected, 4},
        {".", formula_error::kOperandExpected, 1},
        {"3+.", formula_error::kOperandExpected, 3},
        {"1E12345", formula_error::kOperatorExpected, 7},
        {"ABSX", formula_error::kOpenExpected, 5},
        {"ABST", formula_error::kOpenExpected, 4},  // T is known: the position moves back over it
        {"--3", formula_error::kOperandExpected, 2},
        {"- -3", formula_error::kOperandExpected, 3},
        {"1)", formula_error::kOperatorExpected, 2},
        {"(1))", formula_error::kOperatorExpected, 4},
        {"()", formula_error::kOperandExpected, 2},
        {"SQRT()", formula_error::kOperandExpected, 6},
        {"2^", formula_error::kOperandExpected, 3},
        {"2*^3", formula_error::kOperandExpected, 3},
        {"T V1", formula_error::kOperatorExpected, 3},
        {"1\t+2", formula_error::kOperatorExpected, 2},  // only byte 32 is skipped
        {"\t1", formula_error::kOperandExpected, 1},
        {"1\n", formula_error::kOperatorExpected, 2},
        {"1,5", formula_error::kOperatorExpected, 2},
        {"abs 2", formula_error::kOpenExpected, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.position, c.position);
        EXPECT_TRUE(outcome.invalid);
        EXPECT_EQ(outcome.result, 0.0L);
    }
}

struct ValueCase {
    std::string formula;
    long double expected;
};

// Success means no code and both flags clear. A value alone would not prove it, because failures
// also return 0 and some rows expect 0.
void ExpectValues(const std::vector<ValueCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_EQ(outcome.code, formula_error::kNone);
        EXPECT_FALSE(outcome.silent);
        EXPECT_FALSE(outcome.invalid);
        EXPECT_EQ(outcome.result, c.expected) << Hex(outcome.result) << " expected " << Hex(c.expected);
    }
}

// Digits may be missing on one side of the point, and the exponent may have a sign and leading
// zeros. 9007199254740993 is 2^53 + 1, which a double cannot hold but the extended format can.
// 18446744073709551617 is 2^64 + 1, one bit too many even there, so it must round as the
// compiler's literal does.
TEST(FormulaParser, NumberForms) {
    // Eighty digits is the longest number still read as one.
    const std::string eighty(80, '1');
    ExpectValues({
        {".5+1", 1.5L},
        {"5.", 5.0L},
        {"007", 7.0L},
        {"2E3", 2000.0L},
        {"1E+0004", 10000.0L},
        {"1E0005", 100000.0L},
        {"25E-1", 2.5L},
        {"5.E1", 50.0L},
        {"1E-9999", 0.0L},  // too small for the format reads as 0
        {"1E4932", 1E4932L},
        // Nearest extended values, not doubles widened.
        {"0.1", 0.1L},
        {"0.1+0.2", 0.1L + 0.2L},
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
        {"9007199254740993", 9007199254740993.0L},
        {"18446744073709551617", 18446744073709551617.0L},
        {eighty, 11111111111111111111111111111111111111111111111111111111111111111111111111111111.0L},
    });
}

// The point, the E and the exponent digits count towards the 80 characters. With 78 ones and "E12"
// the number ends after "E1", and the 2 at position 81 becomes a second number.
TEST(FormulaParser, NumbersEndAfterEightyCharacters) {
    const SyntaxCase cases[] = {
        {std::string(81, '1'), formula_error::kOperatorExpected, 81},
        {"0." + std::string(79, '5'), formula_error::kOperatorExpected, 81},
        {std::string(78, '1') + "E12", formula_error::kOperatorExpected, 81},  // the exponent counts too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula of length " + std::to_string(c.formula.size()));
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.position, c.position);
    }
    // Cut after "E": the first number is unreadable, the 5 a second number.
    const Outcome cut = Evaluate(std::string(79, '1') + "E5");
    EXPECT_TRUE(cut.silent);
    EXPECT_EQ(cut.code, formula_error::kOperatorExpected);
    EXPECT_EQ(cut.position, 81);
}

// These are unreadable numbers, a "!" where an operand is due, and failed arithmetic. "!" ends
// parsing at once, so the stray ")" in "1+!)" is not reported. "-2^2" fails because the minus
// binds tighter than the power, which leaves the negative base -2 for the logarithm.
TEST(FormulaParser, SilentErrorsGiveInvalidResultWithoutCode) {
    const std::string cases[] = {
        "2E", "2E+", "2E-", "1E5000", "1E+", "!", "2*!", "(!", "ABS(!", "1+!)", "T/(V3)", "-2^2",
    };
    for (const auto& formula : cases) {
        SCOPED_TRACE("formula \"" + formula + "\"");
        const Outcome outcome = Evaluate(formula);
        EXPECT_EQ(outcome.code, formula_error::kNone);
        EXPECT_TRUE(outcome.silent);
        EXPECT_TRUE(outcome.invalid);
        EXPECT_EQ(outcome.result, 0.0L);
    }
}

// Unlike "!", a failed calculation or an unreadable number does not stop parsing. "1/0+" has
// already failed at the division, but the missing operand at position 5 is still found.
TEST(FormulaParser, SilentErrorDoesNotHideLaterSyntaxError) {
    const SyntaxCase cases[] = {
        {"1/0+", formula_error::kOperandExpected, 5},
        {"2E+)", formula_error::kOperatorExpected, 4},
        {"LN(0) 1", formula_error::kOperatorExpected, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_TRUE(outcome.silent);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.position, c.position);
    }
}

// Powers group to the right, so 2^3^2 is 2^9 and not 8^2. The other operators group to the left:
// 2-3-4 is -5. A minus after an operator is unary, so 2--3 gives 5.
TEST(FormulaParser, PrecedenceAssociativityAndUnaryMinus) {
    const long double two = Opaque(2.0L);
    ExpectValues({
        {"1+2*3", 7.0L},
        {"(1+2)*3", 9.0L},
        {"2-3-4", -5.0L},
        {"8/4/2", 1.0L},
        {"1/3*3", (1.0L / 3.0L) * 3.0L},
        {"1-1/3", 1.0L - 1.0L / 3.0L},
        {"2*-3", -6.0L},
        {"2--3", 5.0L},
        {"2+-3", -1.0L},
        {"-3*2", -6.0L},
        {"-(-3)", 3.0L},
        {"-(2)", -2.0L},
        {"-T", -5000.0L},
        {" 1 +  2 ", 3.0L},
        {"((((((((((((1))))))))))))", 1.0L},
        // Every power goes through ln and exp, right to left.
        {"2^3^2", std::exp(std::log(two) * std::exp(std::log(Opaque(3.0L)) * 2.0L))},
        {"2^-1", std::exp(std::log(two) * -1.0L)},
        {"2^10", std::exp(std::log(two) * 10.0L)},
        {"2*3^2", 2.0L * std::exp(std::log(Opaque(3.0L)) * 2.0L)},
        {"(V1-T)*V2", 10000.0L},
        {"(V1-T)*V2-SP*100", 9800.0L},
    });
}

TEST(FormulaParser, StackHoldsFifteenEntries) {
    const auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    // The counts fit a stack with one entry taken at the bottom: 12 open parentheses, the 1 and
    // the first ")" make 15. A thirteenth parenthesis leaves no room for that ")".
    EXPECT_EQ(Evaluate(nested(12)).code, formula_error::kNone);
    // The failed shift of the first ")" still reads the next one.
    const Outcome parens = Evaluate(nested(13));
    EXPECT_EQ(parens.code, formula_error::kStackOverflow);
    // The 1 is at 14 and the parentheses after it at 15 and 16; the position is just past the
    // second of them.
    EXPECT_EQ(parens.position, 17);
    EXPECT_TRUE(parens.invalid);

    // An open function costs two entries, its name and its parenthesis, so six levels need as much
    // room as 12 plain parentheses. A seventh fills the stack before the 1.
    std::string functions;
    for (int i = 0; i < 6; ++i) functions += "ABS(";
    EXPECT_EQ(Evaluate(functions + "1" + std::string(6, ')')).code, formula_error::kNone);
    const Outcome deeper = Evaluate("ABS(" + functions + "1" + std::string(7, ')'));
    EXPECT_EQ(deeper.code, formula_error::kStackOverflow);
    EXPECT_EQ(deeper.position, 31);  // the 1 could not be pushed; the ")" after it was read
}

TEST(FormulaParser, FormulaIsStoredUpperCaseAndCut) {
    FormulaEvaluator evaluator = StandardEvaluator();
    ExpectValues({{"sqr(t)", 25000000.0L}, {"v1-t", 1000.0L}, {"sqrt(4)", 2.0L}, {"Sp", 2.0L}});
    // Bytes outside ASCII must pass unchanged, while the letter after them is still upper-cased.
    evaluator.SetFormula("sqr(t)+\x81x");
    EXPECT_EQ(evaluator.Formula(), "SQR(T)+\x81X");
    evaluator.SetFormula(std::string(300, 'a'));
    EXPECT_EQ(evaluator.Formula(), std::string(255, 'A'));
}

// One evaluator is reused on purpose: the code left by "1 2" and the silent flag left by "!" must
// both be gone when "T+1" is evaluated.
TEST(FormulaParser, EveryEvaluationStartsAfresh) {
    FormulaEvaluator evaluator = StandardEvaluator();
    EXPECT_EQ(Evaluate(evaluator, "1 2").code, formula_error::kOperatorExpected);
    EXPECT_TRUE(Evaluate(evaluator, "!").silent);
    const Outcome good = Evaluate(evaluator, "T+1");
    EXPECT_EQ(good.code, formula_error::kNone);
    EXPECT_EQ(good.position, 4);
    EXPECT_FALSE(good.silent);
    EXPECT_FALSE(good.invalid);
    EXPECT_EQ(good.result, 5001.0L);
    // The formula stays stored and variables are read at evaluation time, so changing T and
    // evaluating again gives 7001 without another SetFormula.
    evaluator.T = 7000;
    evaluator.EvaluateFormula();
    EXPECT_EQ(evaluator.Result(), 7001.0L);
}

// Knows the single variable X_2 and records the names it is asked for, so a test can see which
// identifiers reach the lookup and in what form.
class NamedParser : public FormulaParser {
public:
    bool LookupVariable(std::string_view name, long double& value) override {
        // Stores a copy, because a string_view does not own its characters. Recording comes before
        // the check so that refused names are listed too.
        names.emplace_back(name);
        if (name != "X_2") return false;
        value = 0.25L;
        return true;
    }
    std::vector<std::string> names;
};

// The value is 0.25 * 4 + 0.5 = 1.5. The two entries show one lookup per use, with the name
// already upper-cased.
TEST(FormulaParser, IdentifiersGoThroughLookupVariable) {
    NamedParser parser;
    const Outcome outcome = Evaluate(parser, "x_2*4+SQRT(x_2)");
    EXPECT_EQ(outcome.code, formula_error::kNone);
    EXPECT_EQ(outcome.result, 1.5L);
    EXPECT_EQ(parser.names, (std::vector<std::string>{"X_2", "X_2"}));
    // Function names are never looked up, also as the start of a longer name.
    parser.names.clear();
    EXPECT_EQ(Evaluate(parser, "COSX").code, formula_error::kOpenExpected);
    EXPECT_EQ(parser.names, (std::vector<std::string>{"X"}));

    // The base class knows no variables, so even T is an unknown name, and the position stays
    // after it.
    FormulaParser plain;
    const Outcome unknown = Evaluate(plain, "T");
    EXPECT_EQ(unknown.code, formula_error::kOperandExpected);
    EXPECT_EQ(unknown.position, 2);
}

TEST(FormulaParser, NumbersIgnoreTheProcessLocale) {
    // A German locale uses a decimal comma, so number reading that followed the locale would stop
    // at the point in "1.5". Locale names differ between systems, hence the second attempt.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (german == nullptr) german = std::setlocale(LC_ALL, "de_DE");
    if (german == nullptr) GTEST_SKIP() << "no German locale installed";
    const Outcome point = Evaluate("1.5");
    const Outcome comma = Evaluate("1,5");
    // The locale belongs to the whole process. It is reset before the checks so that later tests
    // run under "C" again; if neither name was found, it was never changed.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point.code, formula_error::kNone);
    EXPECT_EQ(point.result, 1.5L);
    EXPECT_EQ(comma.code, formula_error::kOperatorExpected);
    EXPECT_EQ(comma.position, 2);
}

}  // namespace
}  // namespace vivure::test

#include "formula/FormulaScoring.h"

#include <cmath>
#include <memory>
#include <string>

#include "formula/FormulaEvaluator.h"

namespace vivure {
namespace {

int32_t PointsOf(const FormulaEvaluator& evaluator) {
    if (evaluator.ResultInvalid()) return 0;
    const long double whole = std::trunc(evaluator.Result());
    // Points are 32-bit; anything beyond cannot be cut to points.
    if (!(whole >= -2147483648.0L && whole <= 2147483647.0L)) return 0;
    return static_cast<int32_t>(whole);
}

// A recomputation scores the same few formulas for every participant, and
// the bests score many of those times again: each formula is scanned once,
// and the points of a time already scored are taken from a small table.
// Whether a formula has a syntax error depends on its text alone; such a
// formula is evaluated every time, so that its message comes every time.
class ScoredFormula {
public:
    ScoredFormula(std::string_view formula, const std::array<int32_t, 5>& values)
        : text_(formula), values_(values), evaluator_(0, 0, values) {
        evaluator_.SetFormula(formula);
        evaluator_.SetErrorCallback(ReportFormulaError);
        evaluator_.SetRepeatValueSteps(true);
    }

    // The parameters tell the disciplines apart more often than the texts do.
    bool Matches(std::string_view formula, const std::array<int32_t, 5>& values) const {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] != values_[i]) return false;
        return formula == text_;
    }

    int32_t Points(int32_t time, int32_t penalty) {
        Known& known = known_[Slot(time, penalty)];
        if (known.used && known.time == time && known.penalty == penalty) return known.points;
        evaluator_.T = time;
        evaluator_.SP = penalty;
        evaluator_.EvaluateFormula();
        const int32_t points = PointsOf(evaluator_);
        if (evaluator_.ErrorCode() == formula_error::kNone) known = {true, time, penalty, points};
        return points;
    }

private:
    struct Known {
        bool used = false;
        int32_t time = 0;
        int32_t penalty = 0;
        int32_t points = 0;
    };
    static constexpr std::size_t kKnownSlots = 512;

    static std::size_t Slot(int32_t time, int32_t penalty) {
        const uint32_t mixed = static_cast<uint32_t>(time) * 2654435761u ^ static_cast<uint32_t>(penalty) * 40503u;
        return (mixed >> 16) % kKnownSlots;
    }

    std::string text_;
    std::array<int32_t, 5> values_;
    FormulaEvaluator evaluator_;
    std::array<Known, kKnownSlots> known_{};
};

// An age class has at most five formulas; a few more keep neighbouring
// classes from pushing each other out.
constexpr std::size_t kScoredFormulas = 16;

struct ScoredFormulas {
    std::array<std::unique_ptr<ScoredFormula>, kScoredFormulas> formulas;
    std::size_t last = 0;
    std::size_t nextFree = 0;
};
thread_local ScoredFormulas scored;

ScoredFormula& FormulaFor(std::string_view formula, const std::array<int32_t, 5>& values) {
    auto& [formulas, last, nextFree] = scored;
    // The disciplines are scored one after the other, so the formula after
    // the last one used is the likely next.
    for (std::size_t step = 0; step < kScoredFormulas; ++step) {
        const std::size_t i = (last + step) % kScoredFormulas;
        if (formulas[i] && formulas[i]->Matches(formula, values)) {
            last = i;
            return *formulas[i];
        }
    }
    last = nextFree;
    nextFree = (nextFree + 1) % kScoredFormulas;
    formulas[last] = std::make_unique<ScoredFormula>(formula, values);
    return *formulas[last];
}

}  // namespace

int32_t FormulaScoreValue(std::string_view formula, int32_t time, int32_t penalty,
                          const std::array<int32_t, 5>& values) {
    return FormulaFor(formula, values).Points(time, penalty);
}

void ForgetScoredFormulas() { scored = ScoredFormulas{}; }

}  // namespace vivure

/*
 * Sorts and filters the rows of the age class table by looking at the participants themselves, not
 * at the displayed texts. For sorting, lessThan turns each cell into a SortKey and compares rank,
 * number and text in that order. For searching, filterAcceptsRow asks ParticipantMatches, which
 * MatchingParticipants also uses, so a count over the competition follows the same rule as the
 * grid. Source rows from the age class's Count() on have no participant and are kept out of every
 * lookup.
 */
#include "viewer/grid/ResultRowsProxy.h"

#include <QCollator>
#include <QLocale>

#include "exports/CellValue.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Participant.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/grid/AgeClassTableModel.h"

namespace vivure::viewer {
namespace {

// What a cell sorts by: values first, then states, then empty cells.
struct SortKey {
    // The order of the enumerators is the sort order. kEndRow is the default, so an untouched
    // SortKey stands for the row without a participant.
    enum Rank { kValue, kState, kEmpty, kEndRow };
    Rank rank = kEndRow;
    int64_t number = 0;
    QString text;
};

bool IsNumberColumn(CellColumn::Value value) {
    using V = CellColumn::Value;
    switch (value) {
        case V::kPlace:
        case V::kTotal:
        case V::kTime:
        case V::kPenalty:
        case V::kPoints:
        case V::kHeat:
        case V::kLane:
        case V::kHlw: return true;
        case V::kNone:
        case V::kBranch:
        case V::kYear:
        case V::kName:
        case V::kFirstName: return false;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

// Fills either number or text, never both, so the unused one compares equal in lessThan. In a
// number column "disq." becomes kState with its text, while a cell of number 6130 becomes kValue
// with 6130 and an empty text.
SortKey SortKeyOf(const Participant& participant, CellColumn column) {
    CellValue value;
    FillParticipantCellValue(value, participant, column);
    SortKey key;
    // No value: also a time not taken, or swum under a state (CellValue.h).
    if (value.kind == CellKind::kEmpty) {
        key.rank = SortKey::kEmpty;
    } else if (!IsNumberColumn(column.value)) {
        key.rank = SortKey::kValue;
        key.text = OemToWin(value.text.View());
    } else if (value.kind == CellKind::kText) {
        // "disq.", "n.a.", "n.er.", "AK": no number to sort by.
        key.rank = SortKey::kState;
        key.text = OemToWin(value.text.View());
    } else {
        key.rank = SortKey::kValue;
        key.number = value.number;
    }
    return key;
}

// Built once, at first use. Numeric mode reads digits as numbers: "Team 2" comes before "Team 10".
const QCollator& GermanCollator() {
    static const QCollator collator = [] {
        QCollator german{QLocale(QLocale::German, QLocale::Germany)};
        german.setCaseSensitivity(Qt::CaseInsensitive);
        german.setNumericMode(true);
        return german;
    }();
    return collator;
}

}  // namespace

ResultRowsProxy::ResultRowsProxy(AgeClassTableModel& table, QObject* parent)
    : QSortFilterProxyModel(parent), table_(table) {
    setSourceModel(&table);
    setDynamicSortFilter(true);
}

void ResultRowsProxy::SetSearchText(const QString& text) {
    // The same text again would only cost a needless filter run.
    if (text == search_) return;
    search_ = text;
    invalidateFilter();
}

// One row is taken off for the empty one at the end: 7 rows are 6 participants.
int ResultRowsProxy::ShownParticipants() const {
    const int rows = rowCount();
    return rows > 0 ? rows - 1 : 0;
}

// In descending order the base class wants the reverse of what is answered here. Comparing ranks
// the other way round cancels that: a value (0) is then not less than the end row (3), and still
// lands before it. Equal keys are less in neither direction and keep their source order, as the
// base class sorts stably.
bool ResultRowsProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const AgeClass* ageClass = table_.ShownAgeClass();
    const auto keyOf = [&](const QModelIndex& index) {
        if (!ageClass || index.row() >= ageClass->Count()) return SortKey{};
        // Model columns leave out the place column, grid columns count it.
        const std::string key = table_.GridColumnKey(index.column() + 1);
        return SortKeyOf(*ageClass->ParticipantAt(index.row()), CellColumnOfKey(key));
    };
    const SortKey a = keyOf(left);
    const SortKey b = keyOf(right);
    // The base class turns the comparison round for a descending order;
    // states, empty cells and the end row stay last all the same.
    if (a.rank != b.rank) return sortOrder() == Qt::AscendingOrder ? a.rank < b.rank : a.rank > b.rank;
    if (a.number != b.number) return a.number < b.number;
    return GermanCollator().compare(a.text, b.text) < 0;
}

bool ResultRowsProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const AgeClass* ageClass = table_.ShownAgeClass();
    // The row is tested before ParticipantAt is called; the end row passes under any search.
    if (search_.isEmpty() || !ageClass || sourceRow >= ageClass->Count()) return true;
    return ParticipantMatches(*ageClass->ParticipantAt(sourceRow), table_.Individual(), search_);
}

// Each field is searched on its own, so a text running from the name into the first name finds
// nothing.
bool ParticipantMatches(const Participant& participant, bool individual, const QString& text) {
    if (text.isEmpty()) return true;
    const auto holds = [&text](std::string_view field) { return OemToWin(field).contains(text, Qt::CaseInsensitive); };
    return holds(participant.NameView()) || (individual && holds(participant.FirstNameView())) ||
           holds(participant.BranchCodeView());
}

// Goes through the model and not the grid, so age classes that are not on display count too.
int MatchingParticipants(const Competition& competition, const QString& text) {
    if (text.isEmpty()) return competition.TotalParticipants();
    const bool individual = competition.IsIndividual();
    int count = 0;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int p = 0; p < ageClass.Count(); ++p)
            if (ParticipantMatches(*ageClass.ParticipantAt(p), individual, text)) ++count;
    }
    return count;
}

}  // namespace vivure::viewer

#pragma once
// The rows of the grid as the user arranges them: sorted by one column
// (numbers as numbers, times as times, states and empty cells last in either
// direction), or in the age class's display order; and only the
// participants whose name, first name or branch holds the search text. The
// empty row at the end stays last and is always shown. The place column is
// the vertical header, so every place stays with its row.
#include <QSortFilterProxyModel>
#include <QString>

namespace vivure {
class Competition;
class Participant;
}  // namespace vivure

namespace vivure::viewer {

class AgeClassTableModel;

class ResultRowsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ResultRowsProxy(AgeClassTableModel& table, QObject* parent = nullptr);

    // Empty shows every row.
    void SetSearchText(const QString& text);
    const QString& SearchText() const { return search_; }
    // The participants shown, the empty row not counted.
    int ShownParticipants() const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    AgeClassTableModel& table_;
    QString search_;
};

// The search's rule: the text in the name (a team's name), in the first name
// of a person, or in the branch code, in either case. An empty text matches.
bool ParticipantMatches(const Participant& participant, bool individual, const QString& text);
// The participants of every age class that match.
int MatchingParticipants(const Competition& competition, const QString& text);

}  // namespace vivure::viewer

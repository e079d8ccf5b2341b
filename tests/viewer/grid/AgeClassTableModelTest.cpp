// The grid's table model: the age class and its column keys held by the
// model, every text asked of the model layer, the fixed row and column as
// headers, an empty grid without an age class.
#include <QSignalSpy>
#include <QTest>

#include "model/AgeClass.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/grid/AgeClassTableModel.h"

using vivure::test::MakeCompetition;
using vivure::viewer::AgeClassTableModel;

namespace {
// The first two values go in as the competition's kind, kWithHlw as the flags of one age class.
// The data table holds them as int, so the test casts them back to int16_t.
constexpr int16_t kIndividual = 0;
constexpr int16_t kTeams = 1;
constexpr int16_t kWithHlw = 2;
}  // namespace

// Two ways of counting meet here. CellText and the Grid functions count the heading row and the
// place column as row 0 and column 0; index, rowCount and headerData leave them out, so their
// numbers are one lower.
class AgeClassTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void sizeAndLastColumn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("disciplines");
        QTest::addColumn<int>("participants");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("lastHeading");
        QTest::addColumn<int>("lastWidth");
        // The column counts fit 6 leading columns for individuals or 4 for teams, 5 for each
        // discipline and 1 for HLW: 6 + 4 * 5 + 1 = 27 here, 4 + 5 * 5 + 1 = 30 in the last row.
        QTest::newRow("individual, 4 disciplines, HLW")
            << int(kIndividual) << int(kWithHlw) << 4 << 3 << 27 << QStringLiteral("HLW") << 4;
        // No participants at all: the grid still has its heading row and its empty row.
        QTest::newRow("individual, 1 discipline")
            << int(kIndividual) << 0 << 1 << 0 << 11 << QStringLiteral("Bahn1") << 5;
        QTest::newRow("teams, no disciplines") << int(kTeams) << 0 << 0 << 2 << 4 << QStringLiteral("Mannschaft") << 30;
        QTest::newRow("teams, 5 disciplines, HLW")
            << int(kTeams) << int(kWithHlw) << 5 << 1 << 30 << QStringLiteral("HLW") << 4;
    }
    void sizeAndLastColumn() {
        QFETCH(int, kind);
        QFETCH(int, flags);
        QFETCH(int, disciplines);
        QFETCH(int, participants);
        QFETCH(int, columns);
        QFETCH(QString, lastHeading);
        QFETCH(int, lastWidth);
        const auto competition = MakeCompetition(
            static_cast<int16_t>(kind),
            {{"AK", 1985, 1986, static_cast<int16_t>(flags), static_cast<int16_t>(disciplines), participants}});
        AgeClassTableModel model;
        model.ShowAgeClass(competition->AgeClassAt(0), kind == kIndividual);
        // The heading row and the empty row at the end make the two extra rows: 3 participants
        // give 5 grid rows and a rowCount of 4.
        QCOMPARE(model.GridRows(), participants + 2);
        QCOMPARE(model.GridColumns(), columns);
        // The heading row and the place column are headers, not cells.
        QCOMPARE(model.rowCount(), participants + 1);
        QCOMPARE(model.columnCount(), columns - 1);
        // With 27 grid columns the last section is 25 and the last grid column 26; both must give
        // the same heading.
        QCOMPARE(model.headerData(columns - 2, Qt::Horizontal, Qt::DisplayRole).toString(), lastHeading);
        QCOMPARE(model.CellText(0, columns - 1), lastHeading);
        QCOMPARE(model.GridColumnWidth(columns - 1), lastWidth);
        QCOMPARE(model.CornerText(), QStringLiteral("Pl."));
        // The empty row at the end, and nothing outside the grid.
        QCOMPARE(model.CellText(participants + 1, 1), QString());
        QCOMPARE(model.CellText(0, columns), QString());
        QCOMPARE(model.CellText(0, -1), QString());
    }

    void cellsAskTheAgeClassEveryTime() {
        auto competition = MakeCompetition(kIndividual, {{"AK", 1985, 1986, 0, 1, 2}});
        AgeClassTableModel model;
        model.ShowAgeClass(competition->AgeClassAt(0), true);
        // Column 5 is the first name, column 4 the name (kept in code page 850).
        QCOMPARE(model.data(model.index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("Vorname"));
        QCOMPARE(model.data(model.index(0, 4), Qt::AccessibleTextRole).toString(), QStringLiteral("Vorname"));
        QCOMPARE(model.data(model.index(0, 4), Qt::ToolTipRole), QVariant());
        // Changed behind the model's back, with no signal and no reset: the new text can only
        // appear if the model reads the participant again. \x81 is ü in code page 850.
        competition->AgeClassAt(0)->ParticipantAt(0)->SetFirstName("J\x81lia");
        QCOMPARE(model.data(model.index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("Jülia"));
        // Vertical section 0 belongs to grid row 1, the first row under the headings.
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), model.CellText(1, 0));
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }

    void noAgeClassIsAnEmptyGrid() {
        const auto competition = MakeCompetition(kIndividual, {{"AK", 1985, 1986, 0, 2, 3}});
        AgeClassTableModel model;
        model.ShowAgeClass(competition->AgeClassAt(0), true);
        // Set up after the first age class is shown, so that only the reset caused by nullptr is
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.ShowAgeClass(nullptr, true);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.ShownAgeClass(), nullptr);
        QCOMPARE(model.GridRows(), 0);
        QCOMPARE(model.GridColumns(), 0);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QCOMPARE(model.CornerText(), QString());
        QCOMPARE(model.CellText(1, 1), QString());
        // An invalid QVariant is expected from the header, whereas CellText answers with an empty
        // string.
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant());
    }
};

VIVURE_VIEWER_TEST_MAIN(AgeClassTableModelTest)
#include "AgeClassTableModelTest.moc"

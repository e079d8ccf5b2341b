// The result grid as the user arranges it: sorted by a heading click,
// searched, zoomed; column widths that fit the font in use; and how a cell
// is painted, read back from a rendered image.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "model/AgeClass.h"
#include "model/Participant.h"
#include "output/CellTexts.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/grid/AgeClassTableModel.h"
#include "viewer/grid/GridColumnWidths.h"
#include "viewer/grid/GridPainting.h"
#include "viewer/grid/ResultGrid.h"
#include "viewer/grid/ResultRowsProxy.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/window/LXVMain.h"

using vivure::test::DialogScript;
using vivure::test::MakeCompetition;
using vivure::viewer::ResultGrid;
using vivure::viewer::TMainForm;

namespace {

// The window tests rely on this file's content: its first age class has 6 participants, and the
// indicator reads 1/6/19 after loading.
const QString kSample = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));

// Grid columns of the individual layout with one discipline.
constexpr int kName = 4;
// These count the place column as 0. Model columns and heading sections are one lower, so kTime is
// section 5; hence the many "- 1" below.
constexpr int kTime = 6;
constexpr int kPenalty = 7;
constexpr int kHlw = 11;

// Times and HLW points are in hundredths: 8345 is shown as 1:23,45 and 950 as 9,50. Negative
// values stand for states: a penalty of -1 shows "disq.", HLW points of -200 show "n.a.".
struct Swimmer {
    const char* name;  // code page 850
    int32_t time;
    int16_t penalty;
    int32_t hlw;
};

// One age class, individual, one discipline and HLW, in the given order.
std::unique_ptr<vivure::Competition> Swimmers(const std::vector<Swimmer>& swimmers) {
    // The flags value 2 brings the HLW column, and the single discipline puts it at grid column
    // 11. The participants are created here by number and filled in below.
    auto competition = MakeCompetition(0, {{"AK", 1985, 1986, 2, 1, static_cast<int>(swimmers.size())}});
    vivure::AgeClass& ageClass = *competition->AgeClassAt(0);
    for (int i = 0; i < ageClass.Count(); ++i) {
        vivure::Participant& p = *ageClass.ParticipantAt(i);
        const Swimmer& s = swimmers[static_cast<std::size_t>(i)];
        p.SetName(s.name);
        p.SetTime(1, s.time);
        p.SetPenalty(1, s.penalty);
        p.SetHlwPoints(s.hlw);
        // Points and places both rise with the position in the list. The places differ from row to
        // row, so a test can tell by them whether a row was moved as a whole.
        p.SetTotalPoints(100 * (i + 1));
        p.SetPlace(static_cast<int16_t>(i + 1));
    }
    return competition;
}

// Reads rows as they are shown, after sorting and searching. Row 0, the heading, is skipped; the
// last text belongs to the empty row, so five swimmers give six texts.
QStringList Column(const ResultGrid& grid, int column) {
    QStringList texts;
    for (int row = 1; row <= grid.model()->rowCount(); ++row) texts.append(grid.CellText(row, column));
    return texts;
}

// The pixels of a rectangle that differ from their row's background (the
// colour at the row's right inner end; headings have a vertical gradient):
// the bounding box of the text's ink.
QRect InkBox(const QImage& image, const QRect& rect) {
    // QRect::right() and bottom() are the last pixels inside, and both loops stop before them: a
    // rectangle 20 wide from 0 is read from 0 to 18. The text must not reach the pixel taken as
    // background. Without any ink the result stays a null rectangle.
    QRect ink;
    for (int y = rect.top(); y < rect.bottom(); ++y) {
        const QRgb background = image.pixel(rect.right() - 1, y);
        for (int x = rect.left(); x < rect.right(); ++x)
            if (image.pixel(x, y) != background) ink = ink.united(QRect(x, y, 1, 1));
    }
    return ink;
}

// Where the text's ink lies when it is drawn 2 pixels in and vertically
// centred (top = cell top + (cell height - text height) / 2, truncated).
QRect ExpectedInk(const QString& text, const QFont& font, const QSize& cell) {
    QImage image(cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own, so that it has ended before the image is read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        // drawText takes the baseline, so the ascent is added to the top of the text. In a cell 20
        // high, a text 13 high starts at (20 - 13) / 2 = 3.
        painter.drawText(QPoint(2, (cell.height() - metrics.height()) / 2 + metrics.ascent()), text);
    }
    return InkBox(image, QRect(QPoint(0, 0), cell));
}

// A press and a release of the left button on a heading, near its left edge
// (where a heading that can be resized has its grip); as the second
// click of a quick pair, the press comes as a double click.
void ClickHeading(QHeaderView& headings, int section, bool second = false) {
    // Taken from the section's position in the viewport, so the grid must be laid out before a
    // heading is clicked.
    const QPointF at(headings.sectionViewportPosition(section) + 3, 5);
    const QEvent::Type press = second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
    for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
        // The last but one argument is the buttons held after the event: the left one on the
        // press, none on the release.
        QMouseEvent event(type, at, headings.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the caller can look at the new order as soon as this
        // function returns.
        QCoreApplication::sendEvent(headings.viewport(), &event);
    }
}

// Left, top and bottom say where the text starts and how it is centred. The right edge is not
// compared.
bool SameInk(const QRect& shown, const QRect& expected) {
    // Anti-aliasing over another background may add or drop a faint edge.
    return std::abs(shown.left() - expected.left()) <= 1 && std::abs(shown.top() - expected.top()) <= 1 &&
           std::abs(shown.bottom() - expected.bottom()) <= 1;
}

}  // namespace

// Tests of order, widths and fonts mostly build a ResultGrid of their own from a few made-up
// participants; those that need shortcuts, the search bar, the clipboard or the indicator open a
// TMainForm with the example file. Either way CellText is asked by the row as shown, not by the
// participant's number.
class ResultGridTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row. The clipboard outlives the window, so a copied text
    // would otherwise still be there for the next test.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void aHeadingClickSortsUpThenDownThenBackToTheDisplayOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<QStringList>("down");
        // "10:05,0" sorts before "1:23,45" as text; a time swum under a
        // state and a time not taken (0) have no value and come last.
        QTest::newRow("times as times, none last")
            << kTime << QStringList{"0:59,07", "1:23,45", "10:05,0", "0:40,00", "0:00,00", ""}
            << QStringList{"10:05,0", "1:23,45", "0:59,07", "0:40,00", "0:00,00", ""};
        // "12" sorts before "5" as text; states last either way.
        QTest::newRow("numbers as numbers, states last")
            << kPenalty << QStringList{"0", "5", "12", "disq.", "n.er.", ""}
            << QStringList{"12", "5", "0", "n.er.", "disq.", ""};
        // As text "40,00" would come before "9,50". The states stay behind the numbers either way,
        // but turn round among themselves: "n.a." leads going up, "n.er." going down.
        QTest::newRow("HLW points, states last") << kHlw << QStringList{"9,50", "40,00", "n.a.", "n.a.", "n.er.", ""}
                                                 << QStringList{"40,00", "9,50", "n.er.", "n.a.", "n.a.", ""};
        // By character code Ö would follow Z; here it sorts as an O. The two empty texts are the
        // swimmer without a name and the empty row, both last in either direction.
        QTest::newRow("names in German order") << kName << QStringList{"Maier", "Müller", "Öhler", "Zander", "", ""}
                                               << QStringList{"Zander", "Öhler", "Müller", "Maier", "", ""};
    }
    // Three clicks on one heading go through the whole cycle: up, down, and back to the order
    // noted before the first click. The first two are real mouse events, the third calls
    // SortClick.
    void aHeadingClickSortsUpThenDownThenBackToTheDisplayOrder() {
        QFETCH(int, column);
        QFETCH(QStringList, up);
        QFETCH(QStringList, down);
        const auto competition = Swimmers({
            {"Zander", 8345, 12, 4000},
            {"M\x81ller", 60500, 0, 950},
            {"\x99hler", 4000, -1, -200},
            {"Maier", 5907, 5, -400},
            {"", 0, -4, -200},
        });
        ResultGrid grid;
        grid.ShowAgeClass(competition->AgeClassAt(0), true);
        grid.resize(1400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Noted before any click. The last step must bring back exactly these texts, and the
        // places are looked up in them after sorting.
        const QStringList shown = Column(grid, column);
        const QStringList names = Column(grid, kName);
        const QStringList places = Column(grid, 0);
        // Only the distinct values matter for the rows compared here.
        const auto head = [&](const QStringList& texts) { return texts.mid(0, up.size()); };

        QHeaderView* headings = grid.horizontalHeader();
        // Makes sure that the press near the left edge counts as a click on the heading and is not
        // taken for the start of a resize.
        QSignalSpy clicks(headings, &QHeaderView::sectionClicked);
        ClickHeading(*headings, column - 1);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(head(Column(grid, column)), up);
        QCOMPARE(grid.SortColumn(), column);
        QCOMPARE(headings->sortIndicatorSection(), column - 1);
        // Each place stays with its row.
        for (int row = 1; row <= names.size(); ++row) {
            // The name leads back to the row's position before sorting: with times going up, Maier
            // is in row 1, was at index 3, and must still carry places[3]. This needs distinct
            // names, so the empty one, which occurs twice, is left out.
            const QString name = grid.CellText(row, kName);
            if (!name.isEmpty()) QCOMPARE(grid.CellText(row, 0), places[names.indexOf(name)]);
        }
        // The empty row stays last, and the click selected nothing.
        QCOMPARE(grid.CellText(grid.model()->rowCount(), kName), QString());
        // A click on a heading of a QTableView normally selects the whole column; here at most one
        // cell may be selected.
        QVERIFY(grid.selectionModel()->selectedIndexes().size() <= 1);

        // The second click of a quick pair arrives as a double click and has to turn the order
        // round all the same.
        ClickHeading(*headings, column - 1, true);
        QCOMPARE(head(Column(grid, column)), down);
        QCOMPARE(grid.SortOrder(), Qt::DescendingOrder);
        // SortClick takes the grid column, not the section, so nothing is subtracted here.
        grid.SortClick(column);
        QCOMPARE(Column(grid, column), shown);
        QCOMPARE(Column(grid, 0), places);
        // Column 0 means that nothing is sorted; the place column is the vertical header and has
        // no section to click. A section of -1 takes the sort arrow off the headings.
        QCOMPARE(grid.SortColumn(), 0);
        QCOMPARE(headings->sortIndicatorSection(), -1);
    }

    // Both classes get the names c, b, a, so that the display order and the sorted order differ.
    // Only the first class has a discipline, and with it a time column.
    void theSortStaysWithTheColumnKeyAcrossAgeClasses() {
        const auto competition = MakeCompetition(0, {{"A", 1985, 1986, 0, 1, 3}, {"B", 1985, 1986, 0, 0, 3}});
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 3; ++i)
                competition->AgeClassAt(c)->ParticipantAt(i)->SetName(std::string(1, char('c' - i)));
        ResultGrid grid;
        grid.ShowAgeClass(competition->AgeClassAt(0), true);
        grid.SortClick(kName);
        grid.ShowAgeClass(competition->AgeClassAt(1), true);
        // Sorted without another click: the name column exists in both classes, so the sort is
        // carried over.
        QCOMPARE(Column(grid, kName), (QStringList{"a", "b", "c", ""}));
        // The time column is not in the second class: back to the display order.
        grid.ShowAgeClass(competition->AgeClassAt(0), true);
        grid.SortClick(kTime);
        grid.ShowAgeClass(competition->AgeClassAt(1), true);
        // The second class has no column for the sort to hold on to, so the sort is dropped and
        // not moved to some other column.
        QCOMPARE(grid.SortColumn(), 0);
        QCOMPARE(Column(grid, kName), (QStringList{"c", "b", "a", ""}));
    }

    void copyTakesTheRowsAsShown() {
        DialogScript script;
        TMainForm window({kSample});
        ResultGrid& grid = *window.Grid();
        const QStringList display = Column(grid, kName);
        grid.SortClick(kName);
        const QStringList names = Column(grid, kName);
        // If the example's names were already in order, the rest would prove nothing.
        QVERIFY(names != display);
        QAbstractItemModel* model = grid.model();
        // Rows 0 and 1 of the grid's own model are the first two rows as shown, whichever
        // participants they are.
        grid.selectionModel()->select(QItemSelection(model->index(0, kName - 1), model->index(1, kName - 1)),
                                      QItemSelectionModel::ClearAndSelect);
        window.EditCopyItemClick();
        // Each cell is followed by a tab, the last one too, and each row ends with CR LF.
        QCOMPARE(QGuiApplication::clipboard()->text(), names[0] + "\t\r\n" + names[1] + "\t\r\n");
        QCOMPARE(window.GetCellText(1, kName), names[0]);
    }

    void searchShowsTheMatchingRowsAcrossTabsAndEscapeShowsAll() {
        DialogScript script;
        TMainForm window({kSample});
        window.show();
        window.activateWindow();
        // The window must be active, not just visible: the shortcuts and the checks of the focus
        // widget depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        vivure::viewer::SearchBar& search = *window.Search();
        QVERIFY(!search.isVisible());
        const QString before = window.findChild<QLabel*>("InfoIndicator")->text();
        // The middle number is the first age class's 6 participants, the last one the 19 of all
        // age classes. Both shrink to the matches while a search is on.
        QCOMPARE(before, QStringLiteral("1/6/19"));

        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search.isVisible());
        QCOMPARE(QApplication::focusWidget(), search.Field());
        // Its clear button comes with the first opening, not with the start.
        QVERIFY(search.Field()->isClearButtonEnabled());
        // Between the tab row and the grid.
        QVERIFY(search.geometry().top() >= window.AgeTabs()->geometry().bottom());
        // Together with the check above, this holds the bar in the gap; geometry() is relative to
        // the parent, so the three are taken to share one.
        QVERIFY(search.geometry().bottom() <= window.Grid()->geometry().top());

        // Name, first name or branch, in either case.
        const vivure::Competition& competition = *window.Document().GetCompetition();
        // Works out the expected names from the competition itself, without asking the grid, so
        // that the filter is compared with something independent of it.
        const auto matching = [&](int ageClass, const QString& text) {
            QStringList names;
            const vivure::AgeClass& shown = *competition.AgeClassAt(ageClass);
            for (int i = 0; i < shown.Count(); ++i) {
                const vivure::Participant& p = *shown.ParticipantAt(i);
                // The fields are joined with a bar so that a match cannot run from the end of one
                // into the start of the next. They are turned from code page 850 into Unicode
                // before comparing, or "mü" would not be found.
                const QString fields = vivure::viewer::OemToWin(p.Name() + "|" + p.FirstName() + "|" + p.BranchCode());
                if (fields.contains(text, Qt::CaseInsensitive)) names.append(vivure::viewer::OemToWin(p.Name()));
            }
            return names;
        };
        int total = 0;
        // The indicator's last number counts the matches in all age classes, not only in the one
        // shown. The lower case here against the typed "MÜ" checks that case does not matter.
        for (int a = 0; a < competition.Count(); ++a) total += static_cast<int>(matching(a, "mü").size());
        QTest::keyClicks(search.Field(), QStringLiteral("MÜ"));
        QStringList shown = Column(*window.Grid(), kName);
        // The empty row stays in the grid during a search although it matches nothing, so it is
        // taken off before comparing.
        shown.removeLast();
        QCOMPARE(shown, matching(0, "mü"));
        // Two empty lists would be equal as well; the example must have a match in its first age
        // class.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(window.findChild<QLabel*>("InfoIndicator")->text(),
                 QStringLiteral("1/%1/%2").arg(shown.size()).arg(total));
        // The search holds on another tab.
        QTest::keyClick(window.Grid(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(window.AgeTabs()->currentIndex(), 1);
        shown = Column(*window.Grid(), kName);
        shown.removeLast();
        // The search text was not typed again: the second age class is filtered as soon as it is
        // shown.
        QCOMPARE(shown, matching(1, "mü"));
        QVERIFY(window.findChild<QLabel*>("InfoIndicator")->text().endsWith(QStringLiteral("/%1").arg(total)));
        // Back to the first tab, since the row count and the indicator text checked below belong
        // to it.
        QTest::keyClick(window.Grid(), Qt::Key_V, Qt::ControlModifier);

        QTest::keyClick(search.Field(), Qt::Key_Escape);
        QVERIFY(!search.isVisible());
        // The 6 participants and the empty row: closing the bar also ends the filter.
        QCOMPARE(window.Grid()->model()->rowCount(), 7);
        QCOMPARE(window.findChild<QLabel*>("InfoIndicator")->text(), before);
        // The focus goes back to the grid, so that the keys work there again.
        QCOMPARE(QApplication::focusWidget(), window.Grid());
        // Opened again, it starts empty.
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(search.Field()->text(), QString());
    }

    void aSearchThatMatchesNobodyLeavesTheEmptyRow() {
        DialogScript script;
        TMainForm window({kSample});
        // Opened by a direct call, as the window is never shown here and the shortcut would need
        // it active.
        window.Search()->Open();
        QTest::keyClicks(window.Search()->Field(), QStringLiteral("gibt es nicht"));
        // What is left is the empty row, so the grid has no participant but still one row.
        QCOMPARE(window.Grid()->model()->rowCount(), 1);
        QCOMPARE(window.findChild<QLabel*>("InfoIndicator")->text(), QStringLiteral("0/0"));
        window.EditCopyItemClick();
        // Copying the empty row gives one empty cell with its tab and its line end, not an empty
        // clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\t\r\n"));
    }

    void zoomScalesTheFontTheWidthsAndTheRows() {
        DialogScript script;
        TMainForm window({kSample});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ResultGrid& grid = *window.Grid();
        // The place column's width comes from the vertical header and is put first, so an index
        // into the list is the grid column.
        const auto widths = [&grid] {
            QList<int> sizes{grid.verticalHeader()->width()};
            for (int c = 0; c < grid.model()->columnCount(); ++c) sizes.append(grid.horizontalHeader()->sectionSize(c));
            return sizes;
        };
        // The widths at 8 points, taken before any zooming, as the measure for both the larger
        // size and the return.
        const QList<int> design = widths();
        QCOMPARE(grid.font().pointSize(), 8);
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(grid.font().pointSize(), 10);
        QCOMPARE(grid.horizontalHeader()->font().pointSize(), 10);
        QVERIFY(grid.verticalHeader()->sectionSize(0) > 20);
        const QList<int> larger = widths();
        // Each column has to grow, not only the sum; the message names the one that did not.
        for (int c = 0; c < design.size(); ++c) QVERIFY2(larger[c] > design[c], qPrintable(QString::number(c)));
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        // One step is one point: two up and three down lead from 8 over 10 to 7, below the
        // starting size.
        QCOMPARE(grid.font().pointSize(), 7);
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(grid.font().pointSize(), 8);
        // Compared exactly: widths must follow from the font size alone, so that zooming to and
        // fro leaves no rounding behind.
        QCOMPARE(widths(), design);
        QCOMPARE(grid.verticalHeader()->sectionSize(0), 20);
        // The zoom holds on another tab, and ends at its smallest and largest steps.
        for (int i = 0; i < 30; ++i) grid.ZoomIn();
        QTest::keyClick(&grid, Qt::Key_N, Qt::ControlModifier);
        // Thirty steps of one point would lead from 8 to 38; the size stops at 28, and on the way
        // down at 6. The tab is changed in between, and the new age class keeps the size.
        QCOMPARE(grid.font().pointSize(), 28);
        for (int i = 0; i < 30; ++i) grid.ZoomOut();
        QCOMPARE(grid.font().pointSize(), 6);
    }

    // The first part measures the cells of a real grid, the second asks the width function about
    // texts that need not occur in it.
    void everyTextOfAColumnFitsItsWidth() {
        // States and the longest values of each kind, in the font in use
        // (a stand-in for Courier New where that is missing).
        const auto competition = Swimmers({
            {"Wwwwwwwwwwwwwwwwwwww", 59999, -4, 4000},
            {"M\x81ller", 60500, -1, -400},
            {"\x99hler", 0, 999, -100},
        });
        ResultGrid grid;
        grid.ShowAgeClass(competition->AgeClassAt(0), true);
        const QFontMetrics metrics(grid.font());
        // GridColumns counts the place column, whose width is that of the vertical header; the
        // others are sections one lower.
        for (int column = 0; column < grid.Table().GridColumns(); ++column) {
            const int width = column == 0 ? grid.verticalHeader()->width()
                                          : grid.horizontalHeader()->sectionSize(column - 1);
            // Row 0 is the heading, so headings have to fit as well as values.
            for (int row = 0; row <= grid.model()->rowCount(); ++row) {
                const QString text = grid.CellText(row, column);
                if (vivure::viewer::IsDesignGridFont(grid.font())) break;
                // The 2 is the distance at which a text starts from the cell's left edge, so it
                // takes part of the width.
                QVERIFY2(2 + metrics.horizontalAdvance(text) <= width,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(width)));
            }
        }
        for (const char* text : {"40,00", "n.er.", "disq."})
            QVERIFY(2 + metrics.horizontalAdvance(QString::fromLatin1(text)) <=
                    vivure::viewer::GridColumnPixels("HLW", 4, grid.font(), false));
        QVERIFY(2 + metrics.horizontalAdvance(QStringLiteral("n.er.")) <=
                vivure::viewer::GridColumnPixels("STRAFPKT1", 4, grid.font(), false));
        // A place with three digits and its point is one character longer than the column's 3.
        QVERIFY(2 + metrics.horizontalAdvance(QStringLiteral("100.")) <=
                vivure::viewer::GridColumnPixels("PLATZ", 3, grid.font(), false));
    }

    // The width is the number of characters times the point size: 4 * 8 = 32, 3 * 8 = 24, 30 * 8 =
    // 240, and at 10 points 4 * 10 = 40.
    void withTheDesignFontTheWidthsAreCharactersOfThePointSize() {
        QFont font(QStringLiteral("Courier New"), 8);
        QCOMPARE(vivure::viewer::GridColumnPixels("HLW", 4, font, true), 32);
        QCOMPARE(vivure::viewer::GridColumnPixels("PLATZ", 3, font, true), 24);
        QCOMPARE(vivure::viewer::GridColumnPixels("MANNSCHAFT", 30, font, true), 240);
        font.setPointSize(10);
        QCOMPARE(vivure::viewer::GridColumnPixels("HLW", 4, font, true), 40);
        // A stand-in is never narrower than the design.
        QVERIFY(vivure::viewer::GridColumnPixels("NAME", 20, vivure::viewer::GridFont(), false) >= 160);
        // A real grid has these widths only where the design font is found; elsewhere this part is
        // skipped and the figures above are all that is checked.
        if (vivure::viewer::IsDesignGridFont(vivure::viewer::GridFont())) {
            const auto competition = Swimmers({{"A", 1, 0, 0}});
            ResultGrid grid;
            grid.ShowAgeClass(competition->AgeClassAt(0), true);
            QCOMPARE(grid.horizontalHeader()->sectionSize(kHlw - 1), 32);
            QCOMPARE(grid.verticalHeader()->width(), 24);
        }
    }

    // Each of the three is grabbed from the screen widget, its ink is boxed, and the box is
    // compared with the same text drawn by ExpectedInk. Image pixels are taken to be widget
    // pixels, one to one.
    void cellsHeadingsAndTheCornerAreDrawnTwoPixelsInAndCentred() {
        DialogScript script;
        TMainForm window({kSample});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ResultGrid& grid = *window.Grid();
        // Nothing selected or current, so that every cell has the plain background.
        grid.selectionModel()->clear();
        const QFont font = grid.font();

        const QModelIndex cell = grid.model()->index(0, kName - 1);
        // visualRect is in viewport coordinates, so the picture must be of the viewport and not of
        // the whole grid.
        const QRect cellRect = grid.visualRect(cell);
        const QImage cells = grid.viewport()->grab().toImage();
        // Moved to the cell's own corner, because ExpectedInk draws into an image that starts at
        // 0, 0.
        const QRect ink = InkBox(cells, cellRect).translated(-cellRect.topLeft());
        const QRect expected = ExpectedInk(grid.CellText(1, kName), font, cellRect.size());
        // On a mismatch the message gives left, top and bottom of the shown ink, then of the
        // expected ink.
        QVERIFY2(SameInk(ink, expected), qPrintable(QStringLiteral("%1,%2-%3 / %4,%5-%6")
                                                        .arg(ink.left())
                                                        .arg(ink.top())
                                                        .arg(ink.bottom())
                                                        .arg(expected.left())
                                                        .arg(expected.top())
                                                        .arg(expected.bottom())));

        QHeaderView* headings = grid.horizontalHeader();
        const QRect headingRect(headings->sectionViewportPosition(kName - 1), 0, headings->sectionSize(kName - 1),
                                headings->height());
        const QImage headingImage = headings->viewport()->grab().toImage();
        // The outermost pixels are left out so that a border line does not count as ink. The box
        // is still moved by the full heading's corner, as the text's distance is measured from
        // there.
        QVERIFY(SameInk(InkBox(headingImage, headingRect.adjusted(1, 1, -1, -1)).translated(-headingRect.topLeft()),
                        ExpectedInk(QStringLiteral("Name"), font, headingRect.size())));

        // The corner is a button which QTableView creates itself and offers no accessor for, so it
        // is looked up among the children.
        auto* corner = grid.findChild<QAbstractButton*>();
        QVERIFY(corner);
        const QImage cornerImage = corner->grab().toImage();
        const QRect cornerInk = InkBox(cornerImage, QRect(QPoint(0, 0), corner->size()).adjusted(1, 1, -1, -1));
        // A corner without any text gives a null rectangle; this tells that case apart from a text
        // in the wrong place.
        QVERIFY(!cornerInk.isNull());
        QVERIFY(SameInk(cornerInk, ExpectedInk(QStringLiteral("Pl."), font, corner->size())));
    }

    void aTextIsClippedToItsCell() {
        // The image leaves room on all sides of the cell, so that ink drawn outside it would be
        // seen. The cell covers x from 10 to 29 and y from 5 to 24.
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRect cell(10, 5, 20, 20);
        {
            QPainter painter(&image);
            vivure::viewer::DrawGridCellText(painter, cell, QStringLiteral("WWWWWWWWWW"), vivure::viewer::GridFont(),
                                             Qt::black);
        }
        QRect ink;
        // The whole image is searched, not just the cell: InkBox would look only inside the
        // rectangle and take its background from a place the text covers.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) ink = ink.united(QRect(x, y, 1, 1));
        QVERIFY(!ink.isNull());
        QVERIFY(cell.contains(ink));
        // The text runs up to the cell's right edge, and stops there.
        QCOMPARE(ink.right(), cell.right());
        // The ink may not start before x = 12, two pixels in; clipping must not shift the text.
        QVERIFY(ink.left() >= cell.left() + 2);
    }
};

VIVURE_VIEWER_TEST_MAIN(ResultGridTest)
#include "ResultGridTest.moc"

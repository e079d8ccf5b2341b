// The clipboard text of a grid selection, without a window: TAB after every
// cell, CR LF after every row, a cell cut at a NUL, no NUL added.
#include <QTest>

#include "viewer/grid/SelectionCopy.h"

using vivure::viewer::CellRect;
using vivure::viewer::SelectionText;

Q_DECLARE_METATYPE(CellRect)

namespace {
// Every cell names itself, so that a wrong row or column shows.
QString Named(int row, int column) { return QStringLiteral("%1.%2").arg(row).arg(column); }
}  // namespace

class SelectionCopyTest : public QObject {
    Q_OBJECT
private slots:
    void selectionText_data() {
        QTest::addColumn<CellRect>("selection");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one cell") << CellRect{3, 2, 3, 2} << QStringLiteral("3.2\t\r\n");
        QTest::newRow("two rows of two") << CellRect{1, 4, 2, 5} << QStringLiteral("1.4\t1.5\t\r\n2.4\t2.5\t\r\n");
        QTest::newRow("one column") << CellRect{1, 1, 3, 1} << QStringLiteral("1.1\t\r\n2.1\t\r\n3.1\t\r\n");
        QTest::newRow("no selection") << CellRect{} << QString();
    }
    void selectionText() {
        QFETCH(CellRect, selection);
        QFETCH(QString, expected);
        QCOMPARE(SelectionText(selection, Named), expected);
    }

    void cellTexts_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("points") << QStringLiteral("12,50") << QStringLiteral("12,50\t\r\n");
        QTest::newRow("empty cell") << QString() << QStringLiteral("\t\r\n");
        QTest::newRow("cut at a NUL") << QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")
                                      << QStringLiteral("ab\t\r\n");
        QTest::newRow("NUL first") << QString(QChar(u'\0')) + QStringLiteral("x") << QStringLiteral("\t\r\n");
        QTest::newRow("umlauts") << QStringLiteral("Jülia Straß") << QStringLiteral("Jülia Straß\t\r\n");
    }
    void cellTexts() {
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        const QString text = SelectionText({1, 1, 1, 1}, [&](int, int) { return cell; });
        QCOMPARE(text, expected);
        QVERIFY(!text.contains(QChar(u'\0')));
    }
};

QTEST_APPLESS_MAIN(SelectionCopyTest)
#include "SelectionCopyTest.moc"

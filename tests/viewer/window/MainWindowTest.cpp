// The main window: start-up, caption, tabs, counters, the grid's columns,
// keys, copy, drops, the minimum size and exceptions in handlers.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/PermissionsChecked.h"
#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/grid/GridColumnWidths.h"
#include "viewer/grid/ResultGrid.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/LXVMain.h"

using vivure::test::AgeClassSpec;
using vivure::test::DialogScript;
using vivure::test::MakeCompetition;
using vivure::test::TempDir;
using vivure::test::WriteResultFile;
using vivure::viewer::TMainForm;

namespace {

// Drives a real TMainForm from outside, by arguments, keys, mouse, drops and accessibility
// actions, and compares what its widgets then show. Modal dialogs never wait for a user:
// DialogScript or a hook of the test's own answers and records them. It has to be in place before
// the window is built, since loading a file named on the command line can already show boxes in
// the constructor. Result files are written to temporary folders, and several tests damage them on
// purpose. The helpers count grid cells with the headings as row 0 and column 0, unlike the model.
constexpr const char* kUnknownFormat = "Unbekanntes Ergebnisdateiformat.";
constexpr const char* kLoadFailed = "Fehler beim Laden der Datei.";

// A missing label yields a text that names it, so the comparison fails with a readable message
// instead of a null pointer.
QString Text(const TMainForm& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<kein %1>").arg(QString::fromLatin1(name));
}

// These are the raw tab texts, in which an ampersand of the name stands doubled: the class "A & B"
// reads "A && B" here.
QStringList TabTexts(const TMainForm& window) {
    QStringList texts;
    for (int i = 0; i < window.AgeTabs()->count(); ++i) texts.append(window.AgeTabs()->tabText(i));
    return texts;
}

// The model leaves out the heading row and the place column, which are the view's headers, so both
// counts are one more than the model's.
int GridColumns(const TMainForm& window) { return window.Grid()->model()->columnCount() + 1; }
int GridRows(const TMainForm& window) { return window.Grid()->model()->rowCount() + 1; }

// Row 3, column 2 in the grid's counting is index (2, 1) of the model. Row 0 or column 0 would
// give an invalid index, since headings are no cells.
void SetCurrentGridCell(TMainForm& window, int row, int column) {
    window.Grid()->setCurrentIndex(window.Grid()->model()->index(row - 1, column - 1));
}

void SelectGridCells(TMainForm& window, int top, int left, int bottom, int right) {
    QAbstractItemModel* model = window.Grid()->model();
    // The current cell is set first without touching the selection; the call after it replaces
    // whatever was selected. Both corners belong to the rectangle, so top 2 and bottom 3 select
    // two rows.
    window.Grid()->selectionModel()->setCurrentIndex(model->index(top - 1, left - 1), QItemSelectionModel::NoUpdate);
    window.Grid()->selectionModel()->select(
        QItemSelection(model->index(top - 1, left - 1), model->index(bottom - 1, right - 1)),
        QItemSelectionModel::ClearAndSelect);
}

// As the desktop drops: onto the window, over the grid.
bool DropOnto(TMainForm& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // The point lies inside the grid but is given in the window's coordinates, because the events
    // go to the window as a whole.
    const QPoint at = window.Grid()->mapTo(&window, QPoint(20, 40));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the native window handle, so Qt finds the widget under the point itself, as in a
    // real drag. The handle exists only once the window has been shown or created.
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    // A refused drag never becomes a drop, so there is no second event to send.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    return drop.isAccepted();
}

// The caption as the window system gets it.
QString ShownCaption(TMainForm& window) {
    // Asking for the id creates the native window if there is none yet; without it windowHandle()
    // would be null for a window that was never shown.
    window.winId();
    return window.windowHandle()->title();
}

// Key presses, shortcuts and focus need the active window, so this waits until the window system
// has really activated it.
void ShowAndActivate(TMainForm& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The classes of the unnamed competition in tab order. Tests below rely on there being ten, with
// the last at index 9, and compare with this list to see that a failed load fell back to the
// default.
const QStringList kDefaultTabs{
    QStringLiteral("AK 12w"),
    QStringLiteral("AK 12m"),
    QStringLiteral("AK 13/14w"),
    QStringLiteral("AK 13/14m"),
    QStringLiteral("AK 15/16w"),
    QStringLiteral("AK 15/16m"),
    QStringLiteral("AK 17/18w"),
    QStringLiteral("AK 17/18m"),
    QStringLiteral("Offene Altersklasse (w)"),
    QStringLiteral("Offene Altersklasse (m)"),
};

// What the window shows of its document: caption, title lines, tabs, the
// grid's size, headings and first row.
QStringList ShownDocument(const QWidget& window) {
    // The order of the list is fixed, and callers index into it: caption at 0, the two title lines
    // at 1 and 2, then the tabs, the grid's size as "rows x columns", and after that heading and
    // first-row text in turn for each column.
    QStringList shown{window.windowTitle()};
    for (const char* name : {"Label1", "Label2"}) shown.append(window.findChild<QLabel*>(QLatin1String(name))->text());
    const auto* tabs = window.findChild<QTabBar*>(QStringLiteral("AgeTabSet"));
    for (int i = 0; i < tabs->count(); ++i) shown.append(tabs->tabText(i));
    const QAbstractItemModel* grid = window.findChild<QTableView*>(QStringLiteral("DrawGrid"))->model();
    shown.append(QStringLiteral("%1x%2").arg(grid->rowCount()).arg(grid->columnCount()));
    for (int c = 0; c < grid->columnCount(); ++c) {
        shown.append(grid->headerData(c, Qt::Horizontal).toString());
        shown.append(grid->data(grid->index(0, c)).toString());
    }
    return shown;
}

// The main window while it is being built, too.
const QWidget* MainWindow() {
    // Searches by object name because a box can appear while the constructor still runs, when the
    // test holds no usable reference to the window.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("MainForm")) return widget;
    return nullptr;
}

}  // namespace

// Every private slot is a test, and one ending in _data supplies the rows for its namesake.
// cleanup() runs after each row.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The clipboard belongs to the whole process. Left filled, it could let a copy test pass with
    // an earlier test's text, or break the one that expects nothing to be copied.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void startsWithTheUnnamedDefaultCompetition_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList{};
        // A file that does not exist is not reported when it comes from the command line; the
        // program starts as if it had been given no argument.
        QTest::newRow("missing file") << QStringList{QStringLiteral("/gibt/es/nicht.erg")};
    }
    void startsWithTheUnnamedDefaultCompetition() {
        QFETCH(QStringList, arguments);
        DialogScript script;
        TMainForm window(arguments);
        QCOMPARE(window.windowTitle(), QStringLiteral("LX Dateibetrachter - <unbenannt>"));
        QCOMPARE(window.Document().FileName(), std::string("<unbenannt>"));
        QCOMPARE(script.Shown().size(), std::size_t{0});
        QCOMPARE(TabTexts(window), kDefaultTabs);
        QCOMPARE(window.AgeTabs()->currentIndex(), 0);
        QCOMPARE(Text(window, "Label1"), QStringLiteral("Wettkampf - Einzelwettbewerbe"));
        QCOMPARE(Text(window, "Label2"), QStringLiteral("-"));
        QCOMPARE(Text(window, "ModifiedIndicator"), QString());
        // No class has an entry yet, so both counts are 0. The row's number in front is missing,
        // because the current row is the empty one.
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("0/0"));
        QCOMPARE(Text(window, "ActivityIndicator"), QStringLiteral("Bereit"));
        // The status line keeps the program's name until the first hint.
        QCOMPARE(Text(window, "StatusLine"), QStringLiteral("VIVure 1.0 - Copyright © 2000 Konrad Feldmeyer"));
        QCOMPARE(window.size(), QSize(696, 476));
    }

    void startsWithTheFileNamedFirst() {
        DialogScript script;
        const QString file = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));
        // Only the first argument is opened. The second names a file that does not exist, and no
        // box may mention it.
        TMainForm window({file, QStringLiteral("/ignoriert.erg")});
        QCOMPARE(script.Shown().size(), std::size_t{0});
        QCOMPARE(window.windowTitle(), QStringLiteral("LX Dateibetrachter - ") + file.toLower());
        QCOMPARE(Text(window, "Label1"),
                 QStringLiteral("Bezirksmeisterschaften im Rettungsschwimmen 1997 - Einzelwettbewerbe"));
        QCOMPARE(Text(window, "Label2"), QStringLiteral("Uferwacht Bezirk Südheide"));
        QCOMPARE(TabTexts(window).first(), QStringLiteral("AK 12w"));
        // Row 1 of the 6 entries in this age class, and 19 entries in the whole competition.
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("1/6/19"));
        QCOMPARE(window.Grid()->model()->data(window.Grid()->model()->index(0, 3)).toString(),
                 QStringLiteral("Müller"));
    }

    void aFileThatIsNoResultFileGivesBothMessagesThenTheDefault() {
        TempDir folder;
        const std::string path = folder.File("Notizen.ERG");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the window opens the file.
        std::ofstream(path) << "Das ist keine Ergebnisdatei.";
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        // The order counts: first the box about the unknown format, then the general one that
        // loading failed.
        QCOMPARE(script.MessageTexts(),
                 (QStringList{QString::fromUtf8(kUnknownFormat), QString::fromUtf8(kLoadFailed)}));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("LX Dateibetrachter - ") + QString::fromStdString(path).toLower());
        QCOMPARE(Text(window, "Label1"), QStringLiteral("Wettkampf - Einzelwettbewerbe"));
        QCOMPARE(TabTexts(window), kDefaultTabs);
        // The failed file's name stays with the document although its content is the default
        // competition. The document keeps the name's case; only the caption is in lower case.
        QCOMPARE(window.Document().FileName(), path);
    }

    void badInputShowsTheLoadersMessagesAndWritesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        // Builds one valid file and reads it back as bytes, from which the rows are cut or padded.
        // The bytes are copied, so the temporary folder may go when the lambda ends.
        const QByteArray good = [] {
            TempDir folder;
            WriteResultFile(folder.File("a.erg"), *MakeCompetition(0, {{"AK 12w", 1985, 1985, 1, 2, 3}}));
            const auto bytes = vivure::test::ReadFileBytes(folder.File("a.erg"));
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        }();
        // The beginning is intact, so the file is recognised and only the loading fails: one
        // message. The same holds for the next row, which keeps just the first 38 bytes.
        QTest::newRow("truncated") << good.left(good.size() - 100) << QStringList{QString::fromUtf8(kLoadFailed)};
        QTest::newRow("signature only") << good.left(38) << QStringList{QString::fromUtf8(kLoadFailed)};
        // Zero bytes fill the file up to 85001, one over the limit, while its beginning stays
        // valid. So it is the size that is refused, with a message of its own.
        QTest::newRow("over 85000 bytes") << good + QByteArray(85001 - good.size(), '\0')
                                          << QStringList{QStringLiteral("Zu wenig Speicher, um die Datei zu laden.")};
        // Without any content the format is not recognised either, so both messages come.
        QTest::newRow("empty") << QByteArray()
                               << QStringList{QString::fromUtf8(kUnknownFormat), QString::fromUtf8(kLoadFailed)};
    }
    void badInputShowsTheLoadersMessagesAndWritesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        TempDir folder;
        const std::string path = folder.File("kaputt.erg");
        // Binary and with an explicit length, as the content may hold zero bytes and must not be
        // changed on the way.
        std::ofstream(path, std::ios::binary).write(content.constData(), content.size());
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        QCOMPARE(script.MessageTexts(), messages);
        QCOMPARE(Text(window, "Label1"), QStringLiteral("Wettkampf - Einzelwettbewerbe"));
        QCOMPARE(TabTexts(window), kDefaultTabs);
        // The damaged file must remain the only entry in its folder: loading leaves no backup,
        // lock or temporary file beside it.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    }

    void aFolderOrAnUnreadableFileDroppedGivesTheDefault() {
        TempDir folder;
        DialogScript script;
        TMainForm window({});
        window.DropFiles({QUrl::fromLocalFile(QString::fromStdString(folder.Path().string()))});
        QCOMPARE(script.MessageTexts(), QStringList{QString::fromUtf8(kLoadFailed)});
        // The system's reason stands apart, as each box's detailed text.
        for (const auto& shown : script.Shown()) QCOMPARE(shown.detail, QStringLiteral("ist ein Ordner"));
        QCOMPARE(TabTexts(window), kDefaultTabs);
        // Also under root (as in CI): the permissions then hold for this thread too.
        const std::string locked = folder.File("gesperrt.erg");
        WriteResultFile(locked, *MakeCompetition(0, {{"AK 12w"}}));
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        // Forgets the boxes about the folder, so that the comparisons below see only those for the
        // locked file.
        script.Clear();
        {
            const vivure::test::PermissionsChecked checked;
            // Tries the file directly under the same conditions. If it still opens, the
            // permissions are not being enforced, and the test is skipped instead of failing.
            if (std::ifstream(locked).is_open())
                QSKIP("the capabilities that pass file permissions cannot be dropped here");
            // The drop has to happen inside this block, while the checker lives.
            window.DropFiles({QUrl::fromLocalFile(QString::fromStdString(locked))});
        }
        QCOMPARE(script.MessageTexts(),
                 (QStringList{QString::fromUtf8(kUnknownFormat), QString::fromUtf8(kLoadFailed)}));
        for (const auto& shown : script.Shown()) QCOMPARE(shown.detail, QStringLiteral("Keine Berechtigung"));
    }

    // Each box of a load names the file and the reason in its visible text;
    // what is no file at all is told in one box before the new competition.
    void loadBoxesNameTheFileAndTheReason_data() {
        // "way" chooses how the input reaches the window, and "input" is a name in the test's
        // folder, or an absolute path. "informative" is expected in each of the boxes listed in
        // "texts".
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QString>("document");  // after the boxes; empty: the input
        const QString unknown = QString::fromUtf8(kUnknownFormat);
        const QString failed = QString::fromUtf8(kLoadFailed);
        const QString unnamed = QStringLiteral("<unbenannt>");
        // A missing file that the user asked for is reported twice, as unknown and as failed, and
        // its name stays with the document.
        QTest::newRow("missing, opened") << "open"
                                         << "fehlt.erg" << QStringList{unknown, failed}
                                         << "fehlt.erg: Datei nicht gefunden" << QString();
        QTest::newRow("missing, dropped")
            << "drop"
            << "fehlt.erg" << QStringList{unknown, failed} << "fehlt.erg: Datei nicht gefunden" << QString();
        // The same missing name on the command line is silent and leads to the unnamed
        // competition, which is the counterpart to the rows before it.
        QTest::newRow("missing, command line") << "command line"
                                               << "fehlt.erg" << QStringList{} << QString() << unnamed;
        // A file that exists but cannot be read is reported even on the command line, unlike a
        // missing one.
        QTest::newRow("unreadable, command line")
            << "command line"
            << "gesperrt.erg" << QStringList{unknown, failed} << "gesperrt.erg: Keine Berechtigung" << QString();
        QTest::newRow("damaged, dropped") << "drop"
                                          << "kaputt.erg" << QStringList{failed} << "kaputt.erg" << QString();
        // A folder is no file at all, so there is one box instead of two, and the document is
        // unnamed afterwards instead of taking the folder's name.
        QTest::newRow("folder, command line") << "command line"
                                              << "Ordner" << QStringList{failed} << "Ordner: ist ein Ordner" << unnamed;
        // The slash at the end must not leave the box with an empty name; it still says "Ordner".
        QTest::newRow("folder with slash, dropped")
            << "drop"
            << "Ordner/" << QStringList{failed} << "Ordner: ist ein Ordner" << unnamed;
        // Opening a FIFO for reading normally blocks until someone writes to it. It has to be
        // recognised by its type before it is opened, or the viewer and this test would hang.
        QTest::newRow("FIFO, command line") << "command line"
                                            << "rohr" << QStringList{failed} << "rohr: keine reguläre Datei" << unnamed;
        // An absolute path, which is used as it stands and not looked up in the test's folder.
        QTest::newRow("device, dropped") << "drop"
                                         << "/dev/null" << QStringList{failed} << "null: keine reguläre Datei"
                                         << unnamed;
    }
    void loadBoxesNameTheFileAndTheReason() {
        QFETCH(QString, way);
        QFETCH(QString, input);
        QFETCH(QStringList, texts);
        QFETCH(QString, informative);
        QFETCH(QString, document);
        TempDir folder;
        std::filesystem::create_directory(folder.File("Ordner"));
        QVERIFY(::mkfifo(folder.File("rohr").c_str(), 0600) == 0);
        WriteResultFile(folder.File("gesperrt.erg"), *MakeCompetition(0, {{"AK 12w"}}));
        std::filesystem::permissions(folder.File("gesperrt.erg"), std::filesystem::perms::none);
        WriteResultFile(folder.File("kaputt.erg"), *MakeCompetition(0, {{"AK 12w", 1985, 1985, 1, 2, 3}}));
        // Cut to 200 bytes, the file still begins as a result file, so only the failed loading is
        // reported and there is no reason from the system to add.
        std::filesystem::resize_file(folder.File("kaputt.erg"), 200);
        const QString path = input.startsWith(QLatin1Char('/'))
                                 ? input
                                 : QString::fromStdString(folder.File(input.toStdString()));
        // Created after the files are prepared and kept until the test ends, so every way of
        // loading below meets real permission checks. Only the row with the locked file depends on
        // them and may be skipped.
        const vivure::test::PermissionsChecked checked;
        if (input == QLatin1String("gesperrt.erg") && std::ifstream(folder.File("gesperrt.erg")).is_open())
            QSKIP("the capabilities that pass file permissions cannot be dropped here");

        // Optional, because on the command line the window may only be built once the hook is set:
        // its boxes appear inside the constructor. For the other ways an unnamed window must exist
        // beforehand.
        std::optional<TMainForm> window;
        if (way != QLatin1String("command line")) {
            // Lives just for this block, so it is gone before the test sets a hook of its own.
            DialogScript quiet;
            window.emplace(QStringList{});
        }
        // Each box's visible texts, and the caption of the window behind it.
        QStringList shownTexts;
        QStringList informatives;
        QStringList captions;
        // Called for each modal dialog in place of a user, and its return value is the dialog's
        // result. It notes the caption at that moment, which tells whether the window behind has
        // already changed.
        vivure::viewer::SetModalHook([&](QDialog& dialog) {
            const QWidget* shown = MainWindow();
            captions.append(shown ? shown->windowTitle() : QString());
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                shownTexts.append(box->text());
                informatives.append(box->informativeText());
            }
            return int(QMessageBox::Ok);
        });
        if (way == QLatin1String("command line"))
            window.emplace(QStringList{path});
        else if (way == QLatin1String("drop"))
            window->DropFiles({QUrl::fromLocalFile(path)});
        else
            window->OpenDocument(path);
        // The hook refers to local lists of this test, so it must be removed before they go out of
        // scope.
        vivure::viewer::SetModalHook({});
        QCOMPARE(shownTexts, texts);
        // Both boxes of a load carry the same reason, hence one copy for each expected text; a row
        // without boxes expects an empty list.
        QCOMPARE(informatives, QStringList(texts.size(), informative));
        // The boxes come first, over the document shown before.
        const QString before = way == QLatin1String("command line")
                                   ? QStringLiteral("LX Dateibetrachter")
                                   : QStringLiteral("LX Dateibetrachter - <unbenannt>");
        // On the command line the window has no document yet and shows the bare program name;
        // otherwise it still shows the unnamed competition. A box shown after the switch would
        // carry the new caption.
        QCOMPARE(captions, QStringList(texts.size(), before));
        const QString expected = document.isEmpty() ? path : document;
        QCOMPARE(window->Document().FileName(), QFile::encodeName(expected).toStdString());
        QCOMPARE(window->windowTitle(), QStringLiteral("LX Dateibetrachter - ") + expected.toLower());
        QCOMPARE(TabTexts(*window), kDefaultTabs);
    }

    void hundredsOfMessagesShowTenBoxesAndOneThatCountsTheRest() {
        TempDir folder;
        const std::string path = folder.File("pqn.erg");
        QByteArray bytes("Ergebnisdatei von PQN.EXE Version 3.0\x1A");
        // A valid beginning followed by zero bytes up to 40000, under the limit of 85000. The file
        // is therefore read and produces its messages, instead of being refused for its size.
        bytes.append(QByteArray(40000 - bytes.size(), '\0'));
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        const QStringList texts = script.MessageTexts();
        // Ten single messages and the summary. The summary begins with the number of those left
        // out, which is read from its first word below.
        QCOMPARE(texts.size(), 11);
        QVERIFY(texts.last().endsWith(QStringLiteral(" weitere Meldungen wurden nicht angezeigt.")));
        QVERIFY(texts.last().split(QLatin1Char(' ')).first().toInt() > 100);
    }

    void captionIsTheNameInLowerCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The names in these rows need not exist. What matters is that the caption takes the name
        // as given, backslashes and all, in lower case.
        QTest::newRow("drive path") << QStringLiteral("C:\\DATEN\\TEST.ERG")
                                    << QStringLiteral("LX Dateibetrachter - c:\\daten\\test.erg");
        // Lower case must work beyond ASCII as well: "Ä", "Ö" and "Ü" change too.
        QTest::newRow("umlauts") << QStringLiteral("/home/MÜLLER/ÄÖÜ.ERG")
                                 << QStringLiteral("LX Dateibetrachter - /home/müller/äöü.erg");
        QTest::newRow("unnamed") << QStringLiteral("<unbenannt>") << QStringLiteral("LX Dateibetrachter - <unbenannt>");
        // In a window title Qt takes "[*]" for the place of its modified mark and removes it. As
        // part of a file name it has to reach the window system unchanged.
        QTest::newRow("modified mark") << QStringLiteral("/tmp/A[*].erg")
                                       << QStringLiteral("LX Dateibetrachter - /tmp/a[*].erg");
    }
    void captionIsTheNameInLowerCase() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        DialogScript script;
        TMainForm window({});
        window.OpenDocument(name);
        // Compared with the native title, since windowTitle() would still return the text before
        // Qt has dealt with the placeholder.
        QCOMPARE(ShownCaption(window), caption);
    }

    void countersFollowTheCurrentRow() {
        TempDir folder;
        const std::string path = folder.File("zaehler.erg");
        // The last number of each class is its count of entries: 15, 85 and 0 make the 100 of the
        // counter. The first class has its birth years the wrong way round on purpose.
        WriteResultFile(path, *MakeCompetition(0, {{"AK 12w", 1986, 1985, 1, 1, 15},
                                                   {"AK 12m", 1985, 1985, 0, 1, 85},
                                                   {"Leer", 1960, 1970, 0, 1, 0}}));
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        // The heading, 15 entries and one empty row at the end.
        QCOMPARE(GridRows(window), 17);
        SetCurrentGridCell(window, 3, 2);
        // Row 3 of 15 entries in the class and 100 in all. Row 16 below is the empty last one, and
        // there the first number falls away.
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("3/15/100"));
        SetCurrentGridCell(window, 16, 2);
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("15/100"));
        // The birth years in their stored order, even the wrong way round.
        QCOMPARE(vivure::viewer::HintOf(window.Grid()),
                 QStringLiteral("Anzeige der Altersklasse AK 12w (1986 - 1985)"));

        window.AgeTabs()->setCurrentIndex(2);
        QCOMPARE(window.AgeTabs()->tabText(2), QStringLiteral("Leer"));
        // A class without entries still has the heading and the empty row, so the current cell has
        // somewhere to go.
        QCOMPARE(GridRows(window), 2);
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("0/100"));
        QCOMPARE(vivure::viewer::HintOf(window.Grid()), QStringLiteral("Anzeige der Altersklasse Leer (1960 - 1970)"));
        // Row 16 of the first class became the last row here.
        QCOMPARE(window.Grid()->currentIndex().row(), 0);
    }

    void columnsOfTheExamples_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("disciplines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("lastHeading");
        QTest::addColumn<int>("lastWidth");
        // An individual grid has 6 columns, then 5 for each discipline, and one more for "HLW": 6
        // + 4 * 5 + 1 = 27. The rows with flags 2 and 3 have that last column, those with 0 do
        // not.
        QTest::newRow("individual, 4 disciplines, HLW") << 0 << 2 << 4 << 27 << QStringLiteral("HLW") << 32;
        // A team grid starts with 4 columns instead of 6, so two disciplines and "HLW" make 4 + 2
        // * 5 + 1 = 15 further down.
        QTest::newRow("team, no disciplines") << 1 << 0 << 0 << 4 << QStringLiteral("Mannschaft") << 240;
        QTest::newRow("individual, 5 disciplines, HLW") << 0 << 3 << 5 << 32 << QStringLiteral("HLW") << 32;
        QTest::newRow("team, 2 disciplines, HLW") << 1 << 2 << 2 << 15 << QStringLiteral("HLW") << 32;
        QTest::newRow("individual, 1 discipline") << 0 << 0 << 1 << 11 << QStringLiteral("Bahn1") << 40;
        // A count out of range is held at five disciplines: 6 + 5 * 5 = 31 columns, ending with
        // "Bahn5".
        QTest::newRow("damaged discipline count") << 0 << 0 << 300 << 31 << QStringLiteral("Bahn5") << 40;
        // A negative count is treated as none, which leaves the 6 columns that come before the
        // disciplines.
        QTest::newRow("negative discipline count") << 0 << 0 << -3 << 6 << QStringLiteral("Vorname") << 160;
    }
    void columnsOfTheExamples() {
        QFETCH(int, kind);
        QFETCH(int, flags);
        QFETCH(int, disciplines);
        QFETCH(int, columns);
        QFETCH(QString, lastHeading);
        QFETCH(int, lastWidth);
        TempDir folder;
        const std::string path = folder.File("spalten.erg");
        AgeClassSpec spec{"AK 1", 1985, 1986, static_cast<int16_t>(flags), static_cast<int16_t>(disciplines), 2};
        WriteResultFile(path, *MakeCompetition(static_cast<int16_t>(kind), {spec}));
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        QCOMPARE(GridColumns(window), columns);
        // The heading, the two entries of the class and the empty row at the end.
        QCOMPARE(GridRows(window), 4);
        const QAbstractItemModel* model = window.Grid()->model();
        // The count includes the place column, which the model lacks, so the last model column is
        // columns - 2.
        QCOMPARE(model->headerData(columns - 2, Qt::Horizontal).toString(), lastHeading);
        QCOMPARE(window.GetCellText(0, 0), QStringLiteral("Pl."));
        QCOMPARE(window.GetCellText(0, 1), QStringLiteral("GesPkt"));
        // With Courier New the widths are characters of 8 points: the place
        // column 3, the total points 8. A font standing in may be wider, never
        // narrower (the fit itself: ResultGridTest).
        const QHeaderView* headings = window.Grid()->horizontalHeader();
        const bool design = vivure::viewer::IsDesignGridFont(window.Grid()->font());
        // Widths must be exact in the design font and may only be larger in a substitute, so the
        // test also works on machines without that font.
        const auto widthIs = [design](int width, int designWidth) {
            return design ? width == designWidth : width >= designWidth;
        };
        QVERIFY2(widthIs(headings->sectionSize(columns - 2), lastWidth),
                 qPrintable(QString::number(headings->sectionSize(columns - 2))));
        // The place column is 3 characters of 8 points, 24 in all, and the total points below take
        // 8 characters, 64.
        QVERIFY(widthIs(window.Grid()->verticalHeader()->width(), 24));
        QVERIFY(widthIs(headings->sectionSize(0), 64));
        // Row 3 is the empty last row, whose cells give an empty text.
        QCOMPARE(window.GetCellText(3, 4), QString());
    }

    void gridLayout() {
        DialogScript script;
        TMainForm window({QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"))});
        ShowAndActivate(window);
        QTableView* grid = window.Grid();
        // From here on the sizes are plain design values of the example's layout. They are read
        // after the window is active, so the layout has been carried out.
        QCOMPARE(grid->verticalHeader()->sectionSize(0), 20);
        QCOMPARE(grid->horizontalHeader()->height(), 20);
        QCOMPARE(grid->font().pointSize(), 8);
        QVERIFY(QFontInfo(grid->font()).fixedPitch());
        QCOMPARE(grid->frameShape(), QFrame::NoFrame);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->height(), 16);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->height(), 16);
        QCOMPARE(window.AgeTabs()->height(), 26);
        QCOMPARE(window.statusBar()->height(), 22);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("InfoIndicator"))->width(), 85);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ModifiedIndicator"))->width(), 77);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->width(), 49);
        // Shift and the cursor keys select a rectangle from the current cell.
        SetCurrentGridCell(window, 1, 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
        // One step down and one to the right from the first cell span two rows and two columns.
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 4);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C copies the same rectangle. Each cell is followed by a tab, the last one of a row
        // too, and each row by CR and LF.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2740,24\tMUE\t\r\n2709,29\tBAE\t\r\n"));
    }

    void tabKeysWrapAround() {
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        QTableView* grid = window.Grid();
        // The keys reach the grid at once, without a click into it first.
        QCOMPARE(QApplication::focusWidget(), grid);
        // Ctrl+V goes back one class and Ctrl+N goes forward. From the first tab, 0, back leads to
        // the last, 9, and forward from there leads to 0 again.
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.AgeTabs()->currentIndex(), 9);
        QVERIFY(vivure::viewer::HintOf(grid).startsWith(
            QStringLiteral("Anzeige der Altersklasse Offene Altersklasse (m) (")));
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(window.AgeTabs()->currentIndex(), 0);
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(window.AgeTabs()->currentIndex(), 1);
        // With Shift or Alt added the keys must do nothing, so the tab stays at 1 through all
        // three presses.
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window.AgeTabs()->currentIndex(), 1);
    }

    void selectedTabSurvivesOpeningWhenTheNewCompetitionHasIt() {
        TempDir folder;
        const std::string two = folder.File("zwei.erg");
        WriteResultFile(two, *MakeCompetition(0, {{"A", 1990, 1990}, {"B", 1980, 1980}}));
        DialogScript script;
        TMainForm window({});
        window.AgeTabs()->setCurrentIndex(1);
        // The competition opened has the same ten tabs, so tab 1 stays chosen.
        window.OpenDocument(QStringLiteral("<unbenannt>"));
        QCOMPARE(window.AgeTabs()->currentIndex(), 1);
        // Tab 7 does not exist in the file with two classes, so the choice falls on its last tab,
        // 1, and the grid's hint must name that class.
        window.AgeTabs()->setCurrentIndex(7);
        window.OpenDocument(QString::fromStdString(two));
        QCOMPARE(TabTexts(window), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(window.AgeTabs()->currentIndex(), 1);
        QCOMPARE(vivure::viewer::HintOf(window.Grid()), QStringLiteral("Anzeige der Altersklasse B (1980 - 1980)"));
    }

    void aCompetitionWithoutAgeClassesLeavesTheGridEmpty() {
        TempDir folder;
        const std::string path = folder.File("leer.erg");
        // Kind 1 is a team competition, so the title line ends in "Mannschaftswettbewerbe". The
        // list of classes is empty, yet the file is valid and raises no message.
        WriteResultFile(path, *MakeCompetition(1, {}));
        DialogScript script;
        TMainForm window({QString::fromStdString(path)});
        ShowAndActivate(window);
        QCOMPARE(script.Shown().size(), std::size_t{0});
        QCOMPARE(window.AgeTabs()->count(), 0);
        QCOMPARE(window.Grid()->model()->columnCount(), 0);
        QCOMPARE(window.Grid()->model()->rowCount(), 0);
        QCOMPARE(Text(window, "Label1"), QStringLiteral("Testwettkampf - Mannschaftswettbewerbe"));
        // Without an age class the counters keep their design texts.
        QCOMPARE(Text(window, "InfoIndicator"), QStringLiteral("1/15/100"));
        QCOMPARE(Text(window, "ModifiedIndicator"), QStringLiteral("Unverändert"));
        // Changing the class, copying and asking for a cell must all be harmless without any
        // class: nothing is copied and the cell's text is empty.
        QTest::keyClick(window.Grid(), Qt::Key_N, Qt::ControlModifier);
        window.EditCopyItemClick();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QCOMPARE(window.GetCellText(1, 1), QString());
    }

    void copyPutsCellsWithTabsAndRowsWithCrLf() {
        DialogScript script;
        TMainForm window({QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"))});
        ShowAndActivate(window);
        // Even a single cell is copied with its closing tab and line end.
        SelectGridCells(window, 1, 1, 1, 1);
        window.findChild<QToolButton*>(QStringLiteral("CopyButton"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2740,24\t\r\n"));

        SelectGridCells(window, 2, 4, 3, 5);
        // Emptied between the copies, so the text compared next can only come from the key press.
        // Three ways of copying are tried in turn: button, key and menu entry.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Straß\tLena\t\r\nSchröder\tJülia\t\r\n"));

        // The last row is empty, cells and all.
        SelectGridCells(window, 6, 1, 7, 2);
        window.findChild<QAction*>(QStringLiteral("EditCopyItem"))->trigger();
        // The class has 6 entries, so row 7 is the empty last one. It still gives a tab for each
        // of its two cells and a line end.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0,00\tMUE\t\r\n\t\t\r\n"));
    }

    void keysOfTheMenus() {
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        QTest::keyClick(&window, Qt::Key_F4);
        // The dialog opened by F4 is the first and only one up to here, so starting the window has
        // shown none.
        QCOMPARE(script.Shown().size(), std::size_t{1});
        QCOMPARE(script.Shown().back().className, QStringLiteral("vivure::viewer::TErgebnisDruckDlg"));
        QCOMPARE(script.Shown().back().title, QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"));
        // "Datei" shows the entry F4 runs.
        QVERIFY(window.findChild<QAction*>(QStringLiteral("FilePrintItem"))->isVisible());

        QTest::keyClick(&window, Qt::Key_F3);
        QCOMPARE(script.Shown().back().className, QStringLiteral("QFileDialog"));
        QCOMPARE(script.Shown().back().title, QStringLiteral("Wettkampf öffnen"));
        QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
        // Alt+X closes the window; the test looks at its visibility, as the object itself lives on
        // until the end of the test.
        QVERIFY(!window.isVisible());
    }

    void menusCarryTheirTextsShortcutsAndHints() {
        TMainForm window({});
        // One line for each entry, found by its object name. An empty shortcut means that the
        // entry has none, not that it goes unchecked.
        struct Entry {
            const char* name;
            const char* text;
            const char* shortcut;
            const char* hint;
        };
        const Entry entries[] = {
            {"FileOpenItem", "Ö&ffnen...", "F3", "Existierende Wettkampfdatei öffnen"},
            {"FileSaveAsItem", "&Speichern unter...", "", "Wettkampf in einer anderen Datei speichern"},
            {"FileOptionsItem", "&Wettkampfdaten....", "", "Informationen über die Wettkampfdatei"},
            {"FilePrintItem", "&Drucken...", "F4", "Drucken"},
            {"FileExitItem", "&Beenden", "Alt+X", "Programm beenden"},
            {"EditCopyItem", "&Kopieren", "Ctrl+Ins", "In die Zwischenablage kopieren"},
            {"EditSearchItem", "&Suchen...", "Ctrl+F", "Teilnehmer nach Name, Vorname oder Gliederung suchen"},
            {"ViewZoomInItem", "Ver&größern", "Ctrl++", "Tabelle größer zeigen"},
            {"ViewZoomOutItem", "Ver&kleinern", "Ctrl+-", "Tabelle kleiner zeigen"},
            {"ViewZoomResetItem", "&Originalgröße", "Ctrl+0", "Tabelle in der Originalgröße zeigen"},
            {"HelpAboutItem", "Inf&o...", "", "Info über das Programm"},
        };
        for (const Entry& entry : entries) {
            const auto* action = window.findChild<QAction*>(QString::fromLatin1(entry.name));
            QVERIFY2(action, entry.name);
            QCOMPARE(action->text(), QString::fromUtf8(entry.text));
            // The portable form is compared because the native one depends on the platform and its
            // language.
            QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), QString::fromUtf8(entry.shortcut));
            QCOMPARE(action->statusTip(), QString::fromUtf8(entry.hint));
        }
        QStringList menus;
        QStringList hints;
        for (QAction* action : window.menuBar()->actions()) {
            menus.append(action->text());
            hints.append(action->statusTip());
        }
        QCOMPARE(menus, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                     QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")}));
        QCOMPARE(hints, (QStringList{QStringLiteral("Dateibefehle"), QStringLiteral("Befehle zum Bearbeiten"),
                                     QStringLiteral("Befehle zur Ansicht der Tabelle"),
                                     QStringLiteral("Hilfe zum Programm")}));
        QStringList buttons;
        for (QToolButton* button : window.findChild<QToolBar*>()->findChildren<QToolButton*>()) {
            // The tool bar can also hold buttons that Qt creates for itself, such as the one for
            // overflowing entries. The ending of the object name, with its capital B, picks out
            // the program's own.
            if (button->objectName().endsWith(QStringLiteral("Button")))
                buttons.append(button->text() + QLatin1Char('|') + button->toolTip());
        }
        QCOMPARE(buttons, (QStringList{QStringLiteral("Über|Über"), QStringLiteral("Öffnen|Datei öffnen"),
                                       QStringLiteral("Speichern|Datei speichern"),
                                       QStringLiteral("Einstellungen|Einstellungen"),
                                       QStringLiteral("Kopieren|Kopieren"), QStringLiteral("Beenden|Beenden")}));
    }

    // What a screen reader reads of the menus, in their order, with the
    // keys (the access key where there is none); an entry pressed through the interface runs its command, and
    // each key runs it too (a second binding of the same key would leave
    // both silent).
    void theMenusNameSearchAndZoomWithTheirKeys() {
        DialogScript script;
        TMainForm window({QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"))});
        ShowAndActivate(window);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.menuBar());
        QStringList menus;
        for (int i = 0; i < bar->childCount(); ++i) menus.append(bar->child(i)->text(QAccessible::Name));
        QCOMPARE(menus, (QStringList{QStringLiteral("Datei"), QStringLiteral("Bearbeiten"), QStringLiteral("Ansicht"),
                                     QStringLiteral("Hilfe")}));
        // Reads the entries of one menu as "name|key". The accessible children are matched with
        // the menu's actions by index, which lets separators and recent files be left out.
        const auto entries = [&](int menu) {
            QStringList read;
            auto* popup = window.menuBar()->actions().at(menu)->menu();
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup);
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* entry = list->child(i);
                // The last files opened (by the tests before) are no entries of the table.
                const QAction* action = popup->actions().at(i);
                if (action->isSeparator() || action->objectName().startsWith(QStringLiteral("RecentFile"))) continue;
                read.append(entry->text(QAccessible::Name) + QLatin1Char('|') + entry->text(QAccessible::Accelerator));
            }
            return read;
        };
        QCOMPARE(entries(0), (QStringList{QStringLiteral("Öffnen...|F3"), QStringLiteral("Speichern unter...|Alt+S"),
                                          QStringLiteral("Wettkampfdaten....|Alt+W"), QStringLiteral("Neu laden|F5"),
                                          QStringLiteral("Automatisch aktualisieren|Alt+A"),
                                          QStringLiteral("Drucken...|F4"), QStringLiteral("Urkunden drucken...|Alt+U"),
                                          QStringLiteral("Adresse der Ergebnis-Webseite...|Alt+E"),
                                          QStringLiteral("Beenden|Alt+X")}));
        QCOMPARE(entries(1), (QStringList{QStringLiteral("Kopieren|Ctrl+Ins"), QStringLiteral("Suchen...|Ctrl+F")}));
        QCOMPARE(entries(2), (QStringList{QStringLiteral("Vergrößern|Ctrl++"), QStringLiteral("Verkleinern|Ctrl+-"),
                                          QStringLiteral("Originalgröße|Ctrl+0")}));

        // Here the entry is counted among all children of the menu, separators included, not by
        // the filtered list above. The press goes through the accessibility interface without
        // opening the menu.
        const auto press = [&](int menu, int entry) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
                window.menuBar()->actions().at(menu)->menu());
            list->child(entry)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        // The starting size is read from the grid, so the steps below are compared relative to it.
        const int design = window.Grid()->PointSize();
        press(2, 0);
        QCOMPARE(window.Grid()->PointSize(), design + 1);
        press(2, 2);
        QCOMPARE(window.Grid()->PointSize(), design);
        press(2, 1);
        QCOMPARE(window.Grid()->PointSize(), design - 1);
        press(1, 1);
        QVERIFY(window.Search()->isVisible());
        // Sent to whatever has the focus, since opening the search moves it away from the grid;
        // Escape must then close the search again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window.Search()->isVisible());

        struct Key {
            Qt::Key key;
            int pointSize;
        };
        // The presses above left the size one below the design, so Ctrl+0 has something to reset
        // first. The steps then run design, + 1, + 2, + 1 and design again; Ctrl+= enlarges just
        // like Ctrl++.
        const Key keys[] = {{Qt::Key_0, design},
                            {Qt::Key_Plus, design + 1},
                            {Qt::Key_Equal, design + 2},
                            {Qt::Key_Minus, design + 1},
                            {Qt::Key_0, design}};
        for (const Key& key : keys) {
            QTest::keyClick(&window, key.key, Qt::ControlModifier);
            QCOMPARE(window.Grid()->PointSize(), key.pointSize);
        }
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window.Search()->isVisible());
        QCOMPARE(script.Shown().size(), std::size_t{0});
    }

    void commandsShowTheThemesIconsBesideTheirCaptions() {
        // A theme of our own with two of the icons.
        TempDir themes;
        // The layout a theme needs: a folder for size and context, and an index file that lists
        // it. Both must be there before the theme is chosen.
        const std::string folder = themes.File("probe/16x16/actions");
        std::filesystem::create_directories(folder);
        std::ofstream(themes.File("probe/index.theme"))
            << "[Icon Theme]\nName=probe\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n";
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        for (const char* name : {"document-open", "edit-copy"})
            QVERIFY(picture.save(QString::fromStdString(folder + "/" + name + ".png")));
        // Theme and search paths hold for the whole process, so they are kept here and put back at
        // the end, for the tests that follow.
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString(themes.Path().string())});
        QIcon::setThemeName(QStringLiteral("probe"));

        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        auto* open = window.findChild<QAction*>(QStringLiteral("OpenButtonAction"));
        // Waits for the icon, as it may be set only some time after the window has appeared. The
        // menu entries are then expected to have theirs as well.
        QTRY_VERIFY(!open->icon().isNull());
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("FileOpenItem"))->icon().isNull());
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("EditCopyItem"))->icon().isNull());
        // Where the theme has none, the caption alone.
        QVERIFY(window.findChild<QAction*>(QStringLiteral("ExitButtonAction"))->icon().isNull());
        QVERIFY(window.findChild<QAction*>(QStringLiteral("FileExitItem"))->icon().isNull());
        auto* button = window.findChild<QToolButton*>(QStringLiteral("OpenButton"));
        // The icon is an addition: the button goes on showing its caption beside it, and the menu
        // text is unchanged.
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(button->text(), QStringLiteral("Öffnen"));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("FileOpenItem"))->text(), QStringLiteral("Ö&ffnen..."));
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    }

    void statusLineShowsTheCurrentHint() {
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        // Imitates the mouse entering a widget. The coordinates play no part; it is the widget
        // receiving the event that decides the hint.
        auto enter = [](QWidget* widget) {
            QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(widget, &event);
        };
        // The mouse enters the viewport, the inner widget that shows the cells, while the hint
        // belongs to the grid around it.
        enter(window.Grid()->viewport());
        QCOMPARE(Text(window, "StatusLine"), vivure::viewer::HintOf(window.Grid()));
        QVERIFY(Text(window, "StatusLine").startsWith(QStringLiteral("Anzeige der Altersklasse AK 12w (")));
        // Over a tool-bar button the long part of its hint, which is empty.
        enter(window.findChild<QToolButton*>(QStringLiteral("OpenButton")));
        QCOMPARE(Text(window, "StatusLine"), QString());
        enter(window.findChild<QLabel*>(QStringLiteral("Label1")));
        // The title line has no hint of its own, so the program's name returns.
        QCOMPARE(Text(window, "StatusLine"), QStringLiteral("VIVure 1.0 - Copyright © 2000 Konrad Feldmeyer"));
        enter(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator")));
        QCOMPARE(Text(window, "StatusLine"), QStringLiteral("Anzeige über den Programmstatus"));
        enter(window.AgeTabs());
        QCOMPARE(Text(window, "StatusLine"), QStringLiteral("Altersklasse auswählen"));
        // A highlighted menu entry reports its hint as a status tip.
        QStatusTipEvent tip(QStringLiteral("Programm beenden"));
        QCoreApplication::sendEvent(window.menuBar(), &tip);
        QCOMPARE(Text(window, "StatusLine"), QStringLiteral("Programm beenden"));
        // The grid's hint follows the age class while the mouse stays on it.
        enter(window.Grid()->viewport());
        // No new enter event follows the change of class, so the line has to be renewed because
        // the hint itself changed.
        QTest::keyClick(window.Grid(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Text(window, "StatusLine").startsWith(QStringLiteral("Anzeige der Altersklasse AK 12m (")));
    }

    void screenReadersGetTheTabRowWithItsName() {
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(window.AgeTabs());
        QCOMPARE(tabs->role(), QAccessible::PageTabList);
        // The row's own description carries its object name, while its name is that of the chosen
        // tab.
        QCOMPARE(tabs->text(QAccessible::Description), QStringLiteral("AgeTabSet"));
        QCOMPARE(tabs->text(QAccessible::Name), QStringLiteral("AK 12w"));
        QCOMPARE(tabs->childCount(), 10);
        // This interface is kept on purpose: it must stay usable while its tab exists and turn
        // invalid, not point at another tab, once the tab is gone.
        QAccessibleInterface* last = tabs->child(9);
        QCOMPARE(last->role(), QAccessible::PageTab);
        QCOMPARE(last->text(QAccessible::Name), QStringLiteral("Offene Altersklasse (m)"));
        QCOMPARE(last->parent(), tabs);
        QCOMPARE(tabs->indexOfChild(last), 9);
        // Choosing a tab through the interface is a user's choice.
        last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press must do what a click does: change the tab, report it as selected and let the
        // grid follow.
        QCOMPARE(window.AgeTabs()->currentIndex(), 9);
        QVERIFY(last->state().selected);
        QVERIFY(vivure::viewer::HintOf(window.Grid()).contains(QStringLiteral("Offene Altersklasse (m)")));
        // Fewer tabs after opening another file: the surplus tabs are gone.
        TempDir folder;
        WriteResultFile(folder.File("a.erg"), *MakeCompetition(0, {{"A & B"}}));
        window.OpenDocument(QString::fromStdString(folder.File("a.erg")));
        QCOMPARE(tabs->childCount(), 1);
        QVERIFY(!last->isValid());
        QCOMPARE(tabs->child(0)->text(QAccessible::Name), QStringLiteral("A & B"));
        // Two forms of one name: the tab text needs the ampersand doubled to show it, while a
        // screen reader must get it single.
        QCOMPARE(window.AgeTabs()->tabText(0), QStringLiteral("A && B"));
    }

    void onlyTheLastOfTheDroppedFilesIsOpened() {
        TempDir folder;
        QList<QUrl> urls;
        // Each file's single class bears the file's name, so the tabs tell which file was opened.
        for (const char* name : {"eins.erg", "zwei.erg", "DREI.erg"}) {
            WriteResultFile(folder.File(name), *MakeCompetition(0, {{name}}));
            urls.append(QUrl::fromLocalFile(QString::fromStdString(folder.File(name))));
        }
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        QVERIFY(DropOnto(window, urls));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("LX Dateibetrachter - ") + QString::fromStdString(folder.File("drei.erg")));
        QCOMPARE(TabTexts(window), QStringList{QStringLiteral("DREI.erg")});
        // Nothing that is no local file is taken.
        QVERIFY(!DropOnto(window, {QUrl(QStringLiteral("https://example.org/x.erg"))}));
        // A minimised window comes back for the file.
        window.showMinimized();
        // Called directly, since a minimised window cannot be a target for the mouse events of
        // DropOnto().
        window.DropFiles({urls[1]});
        QVERIFY(!window.isMinimized());
        QCOMPARE(TabTexts(window), QStringList{QStringLiteral("zwei.erg")});

        // Links that are no local files are passed over.
        window.DropFiles({urls[0], QUrl(QStringLiteral("https://example.org/x.erg"))});
        // The last local file is opened even though a web link comes after it. With no local file
        // at all, below, the document stays as it was.
        QCOMPARE(TabTexts(window), QStringList{QStringLiteral("eins.erg")});
        window.DropFiles({QUrl(QStringLiteral("https://example.org/x.erg"))});
        QCOMPARE(TabTexts(window), QStringList{QStringLiteral("eins.erg")});
        QCOMPARE(script.Shown().size(), std::size_t{0});
    }

    void windowIsNeverSmallerThan200By150() {
        DialogScript script;
        TMainForm window({});
        ShowAndActivate(window);
        QCOMPARE(window.minimumSize(), QSize(200, 150));
        // Asks for less than the minimum in both directions; Qt holds the size at the minimum.
        window.resize(50, 40);
        QVERIFY(window.width() >= 200);
        QVERIFY(window.height() >= 150);
    }

    void loadingNeverShowsAMixOfTwoDocuments_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("command line") << QStringLiteral("command line");
        QTest::newRow("F3") << QStringLiteral("F3");
        QTest::newRow("drop") << QStringLiteral("drop");
    }
    void loadingNeverShowsAMixOfTwoDocuments() {
        QFETCH(QString, path);
        // A damaged file: ten boxes while it loads, one that counts the rest
        // after it, then the importer's competition.
        TempDir folder;
        const QString damaged = QString::fromStdString(folder.File("pqn.erg"));
        // The same kind of damaged file as in the test of the many messages: it loads, but brings
        // up ten boxes and the summary, which gives many moments to look at the window behind.
        QByteArray bytes("Ergebnisdatei von PQN.EXE Version 3.0\x1A");
        bytes.append(QByteArray(40000 - bytes.size(), '\0'));
        std::ofstream(damaged.toStdString(), std::ios::binary).write(bytes.constData(), bytes.size());

        QStringList before;
        std::optional<TMainForm> window;
        if (path == QLatin1String("command line")) {
            // Before its first document the window shows its design texts.
            TMainForm unnamed({});
            // Starts from a finished unnamed window and replaces what differs before the first
            // document: caption and title lines. Behind the ten tabs, from index 13 on, everything
            // is cut off, and an empty grid, "0x0", takes its place.
            before = ShownDocument(unnamed);
            before[0] = QStringLiteral("LX Dateibetrachter");
            before[1] = QStringLiteral("Titel des Wettkampfes - Einzelmeisterschaften");
            before[2] = QStringLiteral("Veranstalter des Wettkampfes");
            before.erase(before.begin() + 3 + kDefaultTabs.size(), before.end());
            before.append(QStringLiteral("0x0"));
        } else {
            DialogScript script;
            window.emplace(
                QStringList{QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"))});
            before = ShownDocument(*window);
            // A key press and a drop need a window that is shown and active; on the command line
            // path there is no window yet.
            ShowAndActivate(*window);
        }
        int boxes = 0;
        int boxesOverAMix = 0;
        vivure::viewer::SetModalHook([&](QDialog& dialog) {
            // On the F3 path the first dialog is the file dialog. It chooses the damaged file and
            // returns before the count, so only message boxes are counted.
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(damaged);
                return int(QDialog::Accepted);
            }
            ++boxes;
            const QWidget* shown = MainWindow();
            const QStringList now = shown ? ShownDocument(*shown) : QStringList();
            // Any difference from the state before loading, be it the caption, a tab or a cell,
            // means that parts of the new document are already visible.
            if (now != before) {
                ++boxesOverAMix;
                qWarning() << "shown under box" << boxes << ":" << now;
            }
            return int(QMessageBox::Ok);
        });
        if (path == QLatin1String("command line"))
            window.emplace(QStringList{damaged});
        else if (path == QLatin1String("F3"))
            QTest::keyClick(&*window, Qt::Key_F3);
        else
            QVERIFY(DropOnto(*window, {QUrl::fromLocalFile(damaged)}));
        // Removed before the counters it refers to go out of scope, and before the results are
        // compared.
        vivure::viewer::SetModalHook({});

        QCOMPARE(boxes, 11);
        QCOMPARE(boxesOverAMix, 0);
        const QStringList after = ShownDocument(*window);
        QCOMPARE(after[0], QStringLiteral("LX Dateibetrachter - ") + damaged.toLower());
        // The importer's own competition, all of it at once.
        QCOMPARE(after[1], QStringLiteral("Einzelmeisterschaften auf Ortsgruppenebene  - Einzelwettbewerbe"));
        // From the second title line on: that line is empty, no tab follows and the grid has no
        // cells. Nothing of the document before may be left.
        QCOMPARE(after.mid(2), (QStringList{QString(), QStringLiteral("0x0")}));
    }

    void anExceptionInAHandlerShowsTheErrorBoxAndTheProgramGoesOn() {
        DialogScript script;
        // The answer to the first dialog throws, as a failing command would. The dialogs after it
        // are answered normally.
        script.Then([](QDialog&) -> int { throw std::runtime_error("Speicher voll"); });
        TMainForm window({});
        ShowAndActivate(window);
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("AboutButton")), Qt::LeftButton);
        // The "Über" dialog counts as shown although its answer threw; the second is the error box
        // with the exception's text.
        QCOMPARE(script.Shown().size(), std::size_t{2});
        QCOMPARE(script.Shown()[1].title, QStringLiteral("Fehler"));
        QCOMPARE(script.Shown()[1].text, QStringLiteral("Interner Programmfehler aufgetreten: \nSpeicher voll"));
        // The window must still react afterwards, so another command is run by key and its dialog
        // is expected as the last one.
        QTest::keyClick(&window, Qt::Key_F4);
        QCOMPARE(script.Shown().back().className, QStringLiteral("vivure::viewer::TErgebnisDruckDlg"));
    }

    void anExceptionThatReachesTheEventLoopIsShownToo() {
        class Throwing : public QObject {
        public:
            // Throws for one event type only and leaves the others to QObject, so the object's
            // creation and destruction are not disturbed.
            bool event(QEvent* event) override {
                if (event->type() == QEvent::User) throw std::logic_error("kaputt");
                return QObject::event(event);
            }
        };
        DialogScript script;
        Throwing receiver;
        QEvent event(QEvent::User);
        // sendEvent() has to return normally with false: the exception is caught on its way
        // through the application and must not reach this caller.
        QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
        QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Interner Programmfehler aufgetreten: \nkaputt")});
    }
};

VIVURE_VIEWER_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

// What the viewer remembers between runs: the window's place (the first
// start within the screen), the recent files under "Datei", the folders of
// the last open and save; a damaged or unreadable settings file counts as
// none. Every test here runs on a configuration folder of its own (see
// VIVURE_VIEWER_TEST_MAIN).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <utility>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/settings/RecentFiles.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/LXVMain.h"

using vivure::test::DialogScript;
using vivure::test::MakeCompetition;
using vivure::test::TempDir;
using vivure::test::WriteResultFile;
using vivure::viewer::TMainForm;

namespace {

// Runs the viewer's settings through a round trip: a TMainForm, or SetLastFolder directly, writes
// the settings file, and a later TMainForm or a read function must give the same values back. The
// file on disk is the state the tests share, so init() removes it before each test function and
// each data row. DialogScript answers the modal dialogs and records them, which lets a test demand
// that nothing was reported. Where a first run is meant to have ended, its window is closed inside
// an inner block before the next one is built.
void ForgetSettings() {
    const QString path = vivure::viewer::SettingsFilePath();
    // One data row below puts a folder where the file belongs. QFile::remove() does not delete
    // folders, so without this branch that folder would stay and spoil the tests that follow.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Looks the eight entries up by object name and keeps those that are visible, in the order of
// their numbers. A hidden or absent entry is passed over, so an empty list means that no recent
// file is offered.
QStringList RecentEntries(const TMainForm& window) {
    QStringList texts;
    for (int i = 1; i <= 8; ++i) {
        const auto* entry = window.findChild<QAction*>(QStringLiteral("RecentFileItem%1").arg(i));
        if (entry && entry->isVisible()) texts.append(entry->text());
    }
    return texts;
}

// Writes a competition of kind 0 whose single age class carries the file's name, and returns the
// full path. The name may hold a subfolder, as in "sub/wk.erg"; the test that does so creates the
// folder first.
QString MakeFile(const TempDir& folder, const std::string& name) {
    WriteResultFile(folder.File(name), *MakeCompetition(0, {{name}}));
    return QString::fromStdString(folder.File(name));
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every data row too, so a row that left a folder in the file's
    // place does not reach the next one.
    void init() { ForgetSettings(); }

    void theSettingsLieInTheUsersConfigurationFolder() {
        // The test's own folder, never the real user's.
        QVERIFY(vivure::viewer::SettingsFilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/vivure/"));
    }

    // The expected places follow from the first-start rectangle, 696 x 476 at (278, 234). In the
    // 960 x 600 row its right edge, 278 + 696 = 974, and its lower edge, 234 + 476 = 710, both lie
    // outside, so it moves to 960 - 696 = 264 and 600 - 476 = 124.
    void aPlaceIsMovedAndShrunkIntoTheArea_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("place");
        const QRect design = vivure::viewer::kFirstStartGeometry;
        QTest::newRow("room enough") << QRect(0, 0, 1920, 1200) << design;
        // 1920 x 1200 at a scale factor of 2.
        QTest::newRow("too low and wide") << QRect(0, 0, 960, 600) << QRect(264, 124, 696, 476);
        // Here the area begins at y = 300, below the design's top of 234, so the top moves down to
        // 300. The left edge stays at 278, as 974 is still less than 1280.
        QTest::newRow("panel at the top") << QRect(0, 300, 1280, 500) << QRect(278, 300, 696, 476);
        // Smaller than the design in both directions: moving is not enough, so the size shrinks to
        // the area's own.
        QTest::newRow("too small") << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400);
        // An area need not begin at 0: x = 278 lies left of this screen and becomes 1920, while y
        // = 234 fits, since 710 is less than 1024.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(1920, 234, 696, 476);
    }
    void aPlaceIsMovedAndShrunkIntoTheArea() {
        QFETCH(QRect, area);
        QFETCH(QRect, place);
        QCOMPARE(vivure::viewer::WithinArea(vivure::viewer::kFirstStartGeometry, area), place);
    }

    // Compares the unshown window with WithinArea() for the real screen. The exact size can only
    // hold on a screen with at least 696 x 476 free, whatever its scale.
    void theFirstStartHasTheDesignSizeWithinTheScreen() {
        DialogScript script;
        TMainForm window({});
        QCOMPARE(window.size(), QSize(696, 476));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(window.geometry()));
        QCOMPARE(window.geometry(), vivure::viewer::WithinArea(vivure::viewer::kFirstStartGeometry, area));
        // Shown, the window's frame too lies within the area.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The frame is the window system's and can arrive or change after the window is exposed,
        // so this polls for a while instead of looking once. On failure the message gives the
        // frame's place and size.
        QTRY_VERIFY2(area.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(window.frameGeometry().x())
                                                                           .arg(window.frameGeometry().y())
                                                                           .arg(window.frameGeometry().width())
                                                                           .arg(window.frameGeometry().height())));
    }

    // The first window lives in a block of its own, so it is closed and destroyed before the
    // second one reads the settings.
    void theWindowsPlaceIsRememberedAcrossRuns() {
        DialogScript script;
        {
            TMainForm window({});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Larger than the minimum of 200 x 150, so the size is stored as set and can be
            // compared exactly. The position gets some leeway below: the distances in x and y
            // together may reach 8 pixels.
            window.resize(520, 330);
            window.move(40, 50);
            window.close();
        }
        TMainForm again({});
        QCOMPARE(again.size(), QSize(520, 330));
        // Within the window frame that the platform may add.
        QVERIFY2((again.pos() - QPoint(40, 50)).manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(again.pos().x()).arg(again.pos().y())));
    }

    void damagedOrUnreadableSettingsCountAsNone_data() {
        QTest::addColumn<QByteArray>("content");  // empty: a folder in the file's place
        static constexpr char kGarbage[] = "\x00\xff\xfe[[[=\n\x01garbage\n";
        // The length is given explicitly because the content starts with a zero byte. Measured as
        // a C string it would be empty, and an empty content stands for the folder row.
        QTest::newRow("not a settings file") << QByteArray(kGarbage, sizeof kGarbage - 1);
        QTest::newRow("a folder in its place") << QByteArray();
        // This one parses as a settings file, but its values do not fit their keys, and the folder
        // named for saving does not exist. Each value has to be checked on its own.
        QTest::newRow("nonsense values") << QByteArray(
            "[General]\nRecentFiles=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3)\n"
            "[Window]\nGeometry=@ByteArray(kaputt)\n[Folders]\nOpen=@Rect(1 2 3 4)\nSave=/gibt/es/nicht\n");
        // The key is there and yields a list, but the names in it are empty. They must not turn
        // into numbered menu entries without a file name.
        QTest::newRow("a list of empty names") << QByteArray("[General]\nRecentFiles=, , ,\n");
    }
    void damagedOrUnreadableSettingsCountAsNone() {
        QFETCH(QByteArray, content);
        const QString path = vivure::viewer::SettingsFilePath();
        // ForgetSettings() removes just the settings file, and on a first run the folder around it
        // may not exist yet; QFile::open() would not create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // The file object ends with this block, which flushes and closes it before the window
            // below reads the settings.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        DialogScript script;
        TMainForm window({});
        QCOMPARE(window.size(), QSize(696, 476));
        QCOMPARE(script.Shown().size(), std::size_t{0});
        // "&1 " alone is three characters long, so an entry of more than three has a name behind
        // its number. The list may also be empty.
        for (const QString& entry : RecentEntries(window)) QVERIFY2(entry.size() > 3, qPrintable(entry));
        QCOMPARE(vivure::viewer::LastFolder(vivure::viewer::FolderKind::kOpen), QString());
        QCOMPARE(vivure::viewer::LastFolder(vivure::viewer::FolderKind::kSave), QString());
        // Writing over it, or failing to, is no harm either; a file is
        // mended by the next write.
        window.show();
        window.resize(333, 222);
        window.close();
        // The first window is closed but not yet destroyed here, so its place must already be on
        // disk once close() returns.
        TMainForm again({});
        QCOMPARE(script.Shown().size(), std::size_t{0});
        // With a folder in the file's place nothing can be stored, so that row asks only that the
        // second start is silent too.
        if (!content.isEmpty()) QCOMPARE(again.size(), QSize(333, 222));
    }

    void recentFilesAreListedNewestFirstUpToEight() {
        TempDir folder;
        DialogScript script;
        TMainForm window({});
        QCOMPARE(RecentEntries(window), QStringList{});
        const auto* separator = window.findChild<QAction*>(QStringLiteral("RecentFilesSeparator"));
        QVERIFY(!separator->isVisible());
        QStringList files;
        // Nine files, one more than the list holds, so that the oldest has to fall out.
        for (int i = 1; i <= 9; ++i) {
            files.append(MakeFile(folder, "wk" + std::to_string(i) + ".erg"));
            window.OpenDocument(files.last());
        }
        QStringList expected;
        // Entry numbers run against the file numbers: i = 9 gives "&1 wk9.erg" and i = 2 gives "&8
        // wk2.erg"; wk1.erg is no longer there. The ampersand makes the digit the access key.
        for (int i = 9; i >= 2; --i) expected.append(QStringLiteral("&%1 wk%2.erg").arg(10 - i).arg(i));
        QCOMPARE(RecentEntries(window), expected);
        QVERIFY(separator->isVisible());
        // Opened again, a file moves to the front, once.
        window.OpenDocument(files[4]);
        // files[4] is wk5.erg, as the list counts from 0. It leaves the fifth place for the first,
        // pushing wk9.erg to the second, and the number of entries stays at eight.
        QCOMPARE(RecentEntries(window).mid(0, 2), (QStringList{"&1 wk5.erg", "&2 wk9.erg"}));
        QCOMPARE(RecentEntries(window).size(), 8);
        // Under "Datei", just above "Beenden".
        QMenu* menu = qobject_cast<QMenu*>(window.findChild<QAction*>(QStringLiteral("FileExitItem"))->parent());
        const QList<QAction*> entries = menu->actions();
        QCOMPARE(entries.indexOf(window.findChild<QAction*>(QStringLiteral("FileExitItem"))),
                 entries.indexOf(const_cast<QAction*>(separator)) + 1);

        // The next run has the same list, and a choice opens the file.
        TMainForm again({});
        // The first window is still open, so the list must be stored when a file is opened, not
        // when the window closes.
        QCOMPARE(RecentEntries(again).mid(0, 2), (QStringList{"&1 wk5.erg", "&2 wk9.erg"}));
        again.findChild<QAction*>(QStringLiteral("RecentFileItem2"))->trigger();
        // Entry 2 was wk9.erg, that is files[8]. Opening it from the menu counts as any other
        // opening, so it moves to the front below.
        QCOMPARE(again.windowTitle(), QStringLiteral("LX Dateibetrachter - ") + files[8].toLower());
        QCOMPARE(RecentEntries(again).first(), QStringLiteral("&1 wk9.erg"));
        QCOMPARE(script.Shown().size(), std::size_t{0});
    }

    // Every write replaces the whole file, with its lock: a start that opens
    // the file of the last run, and an end with the window where it was,
    // leave it alone.
    void anUnchangedSettingLeavesTheFileAlone() {
        TempDir folder;
        const QString first = MakeFile(folder, "erster.erg");
        const QString second = MakeFile(folder, "zweiter.erg");
        DialogScript script;
        // Identifies one state of the file by inode and time of change in nanoseconds. A replacing
        // write gives a new inode, a write in place a new time, so either one makes the pairs
        // differ.
        const auto written = [] {
            struct stat status {};
            ::stat(QFile::encodeName(vivure::viewer::SettingsFilePath()).constData(), &status);
            return std::pair(status.st_ino, status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL);
        };
        {
            TMainForm window({first});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        const auto before = written();
        {
            // Opens the file that already heads the list and closes at the unchanged place, so
            // there is nothing new to store.
            TMainForm window({first});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
            QVERIFY(written() == before);
            vivure::viewer::SetLastFolder(vivure::viewer::FolderKind::kOpen, folder.Path().c_str());
            // Taken directly after the call, so SetLastFolder() has to reach the disk before it
            // returns. Setting the same folder a second time must leave this state as it is.
            const auto withFolder = written();
            QVERIFY(withFolder != before);
            vivure::viewer::SetLastFolder(vivure::viewer::FolderKind::kOpen, folder.Path().c_str());
            QVERIFY(written() == withFolder);
            // The counter-check for the recent files: a name that is not yet at the front does
            // cause a write.
            window.OpenDocument(second);
            QVERIFY(written() != withFolder);
        }
        QCOMPARE(vivure::viewer::RecentFiles(), (QStringList{second, first}));
        QCOMPARE(script.Shown().size(), std::size_t{0});
    }

    void aRecentFileThatIsGoneIsReportedAndLeavesTheList() {
        TempDir folder;
        const QString kept = MakeFile(folder, "bleibt.erg");
        // The ampersand in the name must appear doubled in the menu text, or Qt would take it for
        // an access key.
        const QString gone = MakeFile(folder, "A & B.erg");
        DialogScript script;
        TMainForm window({kept});
        window.OpenDocument(gone);
        QCOMPARE(RecentEntries(window), (QStringList{"&1 A && B.erg", "&2 bleibt.erg"}));
        QVERIFY(QFile::remove(gone));
        window.findChild<QAction*>(QStringLiteral("RecentFileItem1"))->trigger();
        // As any load of a file that is not there.
        QVERIFY(!script.MessageTexts().isEmpty());
        QCOMPARE(script.MessageTexts().last(), QStringLiteral("Fehler beim Laden der Datei."));
        // The entry behind the missing one moves up and is numbered anew, and the stored list
        // below must agree with the menu.
        QCOMPARE(RecentEntries(window), QStringList{"&1 bleibt.erg"});
        QCOMPARE(vivure::viewer::RecentFiles(), QStringList{kept});
    }

    void theOpenDialogStartsInTheFolderOfTheLastOpen() {
        TempDir folder;
        std::filesystem::create_directory(folder.File("sub"));
        const QString file = MakeFile(folder, "sub/wk.erg");
        DialogScript script;
        QStringList folders;
        // Queues the answer for one dialog. The answer runs later, after look() has returned, so
        // the choice is captured by value, while the list of folders belongs to the test and
        // outlives it.
        const auto look = [&](const QString& choose) {
            script.Then([&folders, choose](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                // Noted before selectFile(), which can itself change the dialog's folder. An empty
                // choice cancels the dialog, so the second run only looks.
                folders.append(files.directory().absolutePath());
                if (choose.isEmpty()) return int(QDialog::Rejected);
                files.selectFile(choose);
                return int(QDialog::Accepted);
            });
        };
        {
            TMainForm window({});
            look(file);
            window.FileOpenItemClick();
            QCOMPARE(window.Document().FileName(), file.toStdString());
        }
        TMainForm again({});
        look({});
        again.FileOpenItemClick();
        QCOMPARE(folders.last(), QFileInfo(file).absolutePath());
    }

    void theSaveDialogOfAnUnnamedCompetitionStartsInTheFolderOfTheLastSave() {
        TempDir folder;
        DialogScript script;
        QStringList folders;
        // Works like look() in the test above, but takes a name within the test's folder. The file
        // need not exist yet, since it is the save that creates it.
        const auto look = [&](const std::string& save) {
            script.Then([&folders, &folder, save](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                folders.append(files.directory().absolutePath());
                if (save.empty()) return int(QDialog::Rejected);
                files.selectFile(QString::fromStdString(folder.File(save)));
                return int(QDialog::Accepted);
            });
        };
        {
            TMainForm window({});
            look("neu.erg");
            window.SaveDocumentAs();
            QVERIFY(std::filesystem::exists(folder.File("neu.erg")));
        }
        TMainForm again({});
        look({});
        again.SaveDocumentAs();
        // The last entry is from the second run's dialog; the first dialog had no remembered
        // folder to start in.
        QCOMPARE(folders.last(), QString::fromStdString(folder.Path().string()));
    }
};

VIVURE_VIEWER_TEST_MAIN(SettingsTest)
#include "SettingsTest.moc"

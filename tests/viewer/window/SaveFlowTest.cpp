// "Speichern unter" per filter: the file written is what the converter
// writes for the same format; the HTML options come first; failures are
// reported and change nothing.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/ExportDispatch.h"
#include "foundation/CodePage850.h"
#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/OptHTML.h"
#include "viewer/printing/PrintChoices.h"
#include "viewer/window/LXVMain.h"
#include "viewer/window/PassingNotice.h"
#include "viewer/window/SaveTargets.h"

using vivure::test::DialogScript;
using vivure::test::ReadFileBytes;
using vivure::test::TempDir;
using vivure::viewer::TMainForm;

namespace {

// Both sides of the comparisons start from this one file: the converter gets it as its input and
// the window opens it, so any difference in the output comes from the way it was saved.
const std::string kSample = vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg");

// Positions count from 1, as the dialog's list is numbered here. SaveFilterAt answers null outside
// 1 to 11 and the result is dereferenced unchecked, so pass nothing else.
QString FilterAt(int position) { return vivure::viewer::NameFilter(vivure::viewer::SaveFilterAt(position)->filter); }

// Looks the label up by its object name. Renaming the widget makes findChild return null, and the
// tests that use this crash instead of failing.
QString StatusLine(const TMainForm& window) { return window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text(); }

// Every file of the folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderContent(const std::filesystem::path& folder) {
    // Keyed by name, so two snapshots compare equal whatever order the directory is read in, and a
    // file added or removed shows up as well as a changed one.
    std::map<std::string, std::vector<uint8_t>> content;
    // The iterator does not descend. A subfolder enters with its name and no bytes, so a new one
    // is noticed but a change inside it is not.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        content[entry.path().filename().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path())
                                                                            : std::vector<uint8_t>{};
    return content;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The tests queue answers in a DialogScript before the call that opens the
// dialogs, because those calls do not return until the dialogs are closed; afterwards they ask the
// script what was shown. Each test that writes files has its own TempDir, so none depends on
// another's output.
class SaveFlowTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a filter position with the converter's format word and a file name to type.
    // Position 10 is absent because it writes a folder, not a file; the web site test below covers
    // it.
    void eachFilterWritesWhatTheConverterWrites_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("1 result file") << 1 << QStringLiteral("erg") << QStringLiteral("kopie.erg");
        QTest::newRow("2 dBase") << 2 << QStringLiteral("dbf") << QStringLiteral("tabelle.DBF");
        QTest::newRow("3 Excel") << 3 << QStringLiteral("xls") << QStringLiteral("blatt.xls");
        QTest::newRow("4 HTML") << 4 << QStringLiteral("html") << QStringLiteral("seite.htm");
        QTest::newRow("5 PDF") << 5 << QStringLiteral("pdf") << QStringLiteral("bericht.pdf");
        QTest::newRow("6 Excel workbook") << 6 << QStringLiteral("xlsx") << QStringLiteral("mappe.xlsx");
        QTest::newRow("7 CSV") << 7 << QStringLiteral("csv") << QStringLiteral("liste.csv");
        QTest::newRow("8 JSON") << 8 << QStringLiteral("json") << QStringLiteral("daten.json");
        // The print dialog's choices, here its defaults: the converter's.
        QTest::newRow("9 print layout") << 9 << QStringLiteral("print") << QStringLiteral("aushang.pdf");
        // The extension .txt matches no format on purpose: under "Alle Dateien" the filter
        // decides, so a result file is written and the name stays as typed.
        QTest::newRow("11 all files") << 11 << QStringLiteral("erg") << QStringLiteral("ohne-endung.txt");
    }
    // The converter writes the reference first, then the window saves the same competition through
    // the real dialog path, and the two files must agree byte for byte. Both runs have to happen
    // while SOURCE_DATE_EPOCH is set, or the print row would compare two different times.
    void eachFilterWritesWhatTheConverterWrites() {
        QFETCH(int, position);
        QFETCH(QString, word);
        QFETCH(QString, fileName);
        // The print layout's footer tells the time.
        if (word == QLatin1String("print")) qputenv("SOURCE_DATE_EPOCH", "1766671380");
        TempDir folder;
        const QString target = QString::fromStdString(folder.File(fileName.toStdString()));
        const QString reference = QString::fromStdString(folder.File("referenz"));
        QCOMPARE(
            vivure::test::RunConverter({QStringLiteral("--format"), word, QString::fromStdString(kSample), reference}),
            0);

        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        QString preselected;
        // Runs while FileSaveAsItemClick is waiting in the dialog. The preselected filter has to
        // be read before selectNameFilter replaces it, as it is checked further down.
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            preselected = files.selectedNameFilter();
            files.selectNameFilter(FilterAt(position));
            files.selectFile(target);
            return int(QDialog::Accepted);
        });
        // The HTML filter opens its options as a second dialog after the file dialog. They are
        // accepted unchanged, since the reference was made without any HTML option. For any other
        // row this extra answer would stay pending and fail the check below.
        if (position == 4) script.ThenAccept();
        window.FileSaveAsItemClick();
        qunsetenv("SOURCE_DATE_EPOCH");
        QCOMPARE(preselected, FilterAt(1));
        // No answer left over means that every scripted dialog really appeared; without this a
        // dialog that was skipped could go unnoticed.
        QCOMPARE(script.PendingAnswers(), std::size_t{0});
        QCOMPARE(script.MessageTexts(), QStringList{});
        // Two empty files would also compare equal, so the target must hold something before the
        // comparison means anything.
        QVERIFY(!ReadFileBytes(target.toStdString()).empty());
        QVERIFY(ReadFileBytes(target.toStdString()) == ReadFileBytes(reference.toStdString()));
        // The window must be back at rest after a save: the indicator reads "Bereit" and no
        // application cursor is left in force.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->text(), QStringLiteral("Bereit"));
        QCOMPARE(vivure::viewer::ApplicationCursor(), std::nullopt);
    }

    // The tenth filter writes the converter's site into the chosen folder;
    // choosing the start page of a site there replaces that site whole. A
    // folder of one's own is refused through a message and left as it is.
    void theWebSiteFilterWritesTheConvertersSite_data() {
        // earlierSite counts only together with pickStartPage, which is why three rows are enough:
        // with a new folder there is nothing in place that could be a site.
        QTest::addColumn<bool>("pickStartPage");
        QTest::addColumn<bool>("earlierSite");
        QTest::newRow("a new folder") << false << false;
        QTest::newRow("the start page of the old site") << true << true;
        QTest::newRow("a folder of one's own") << true << false;
    }
    void theWebSiteFilterWritesTheConvertersSite() {
        QFETCH(bool, pickStartPage);
        QFETCH(bool, earlierSite);
        // Holds the clock still for both the converter and the window, so a time written into a
        // page cannot make the two sites differ. It is unset only after the window has saved.
        qputenv("SOURCE_DATE_EPOCH", "1766671380");
        TempDir folder;
        const std::string site = folder.File("seite");
        const std::string reference = folder.File("referenz");
        QCOMPARE(vivure::test::RunConverter({QStringLiteral("--format"), QStringLiteral("web"),
                                             QString::fromStdString(kSample), QString::fromStdString(reference)}),
                 0);
        if (pickStartPage) {
            if (earlierSite) {
                // Copying the converter's output gives a folder that is recognised as a site.
                // Without the recursive option, copy takes the files directly in the folder and no
                // subfolders.
                std::filesystem::copy(reference, site);
            } else {
                std::filesystem::create_directory(site);
                // Here index.html has the right name but holds just "alt". The row shows that the
                // name of the start page alone does not allow the folder to be replaced.
                std::ofstream(site + "/index.html") << "alt";
            }
            // A stray file in both cases, with opposite expectations: it must vanish when an old
            // site is replaced whole and must survive when the folder is refused.
            std::ofstream(site + "/alt.html") << "alt";
        }
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(FilterAt(10));
            // selectNameFilter does not send the signal that a user's choice sends, so it is
            // emitted by hand. It comes before selectFile because the reaction to a change of type
            // can rewrite the proposed name and would otherwise undo the path chosen here.
            emit files.filterSelected(FilterAt(10));
            files.selectFile(QString::fromStdString(pickStartPage ? site + "/index.html" : site));
            return int(QDialog::Accepted);
        });
        window.FileSaveAsItemClick();
        qunsetenv("SOURCE_DATE_EPOCH");
        // The refused folder ends the test here: one message, and both files still there. The
        // checks below expect a written site and do not apply.
        if (pickStartPage && !earlierSite) {
            QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Fehler beim Speichern der Datei.")});
            QVERIFY(ReadFileBytes(site + "/index.html") == std::vector<uint8_t>({'a', 'l', 't'}));
            QVERIFY(std::filesystem::exists(site + "/alt.html"));
            return;
        }
        QCOMPARE(script.MessageTexts(), QStringList{});
        std::vector<std::string> names;
        // Walks the reference, so a page missing from the saved site or differing in its bytes
        // fails under its own name. Extra files in the site are not found this way; the check for
        // alt.html stands in for them.
        for (const auto& entry : std::filesystem::directory_iterator(reference)) {
            const std::string name = entry.path().filename().string();
            names.push_back(name);
            QVERIFY2(ReadFileBytes(site + "/" + name) == ReadFileBytes(entry.path().string()), name.c_str());
        }
        // Guards the loop above: had the converter left an almost empty folder, the comparison
        // would have passed without proving much.
        QVERIFY(names.size() > 4);
        QVERIFY(!std::filesystem::exists(site + "/alt.html"));
    }

    // Opens the dialog twice from one window. The first time PDF is chosen, the second time the
    // dialog must start with the result files again instead of remembering that choice.
    void theSaveDialogHasItsFiltersAndStartsWithTheFirstEveryTime() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        QStringList filters;
        QStringList preselected;
        QString suffix;
        QStringList captions;
        // Starts true and is combined with each dialog's state, so one dialog that fails to ask
        // before overwriting is enough to turn it false. The filters and the suffix, by contrast,
        // keep the values of the last dialog.
        bool confirmsOverwrite = true;
        auto look = [&](int choose, const std::string& name) {
            // choose and name are copied because the answer runs after look has returned, when its
            // parameters are gone. The rest is captured by reference and lives until the end of
            // the test.
            script.Then([&, choose, name](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                filters = files.nameFilters();
                preselected.append(files.selectedNameFilter());
                // Read before a type is chosen, so it belongs to the filter the dialog starts
                // with. That is why ERG is expected below although the first round goes on to
                // choose PDF.
                suffix = files.defaultSuffix();
                captions.append(files.windowTitle());
                confirmsOverwrite = confirmsOverwrite && files.acceptMode() == QFileDialog::AcceptSave &&
                                    !files.testOption(QFileDialog::DontConfirmOverwrite);
                // As the user's choice in the list of types does.
                files.selectNameFilter(FilterAt(choose));
                emit files.filterSelected(FilterAt(choose));
                files.selectFile(QString::fromStdString(folder.File(name)));
                return int(QDialog::Accepted);
            });
        };
        look(5, "bericht");
        window.SaveDocumentAs();
        look(1, "kopie");
        window.SaveDocumentAs();
        // The wording and the order are spelled out here instead of being taken from the filter
        // table, so a changed label or a moved entry fails. The positions used all over these
        // tests depend on this order.
        QCOMPARE(filters, (QStringList{
                              QStringLiteral("Ergebnisdateien (*.ERG *.erg)"),
                              QStringLiteral("dBase (*.DBF *.dbf)"),
                              QStringLiteral("Excel (*.XLS *.xls)"),
                              QStringLiteral("HTML Datei (*.HTM *.htm)"),
                              QStringLiteral("Portable Document Format (*.PDF *.pdf)"),
                              QStringLiteral("Excel-Arbeitsmappe (*.XLSX *.xlsx)"),
                              QStringLiteral("CSV UTF-8 (*.CSV *.csv)"),
                              QStringLiteral("JSON (*.JSON *.json)"),
                              QStringLiteral("Drucklayout (PDF) (*.PDF *.pdf)"),
                              QStringLiteral("Ergebnis-Webseite (Ordner) (index.html)"),
                              QStringLiteral("Alle Dateien (*)"),
                          }));
        QCOMPARE(preselected, (QStringList{FilterAt(1), FilterAt(1)}));
        QCOMPARE(captions, QStringList(2, QStringLiteral("Wettkampf speichern unter")));
        QVERIFY(confirmsOverwrite);
        QCOMPARE(suffix, QStringLiteral("ERG"));
        // A name typed without extension gets the chosen filter's.
        QVERIFY(std::filesystem::exists(folder.File("bericht.PDF")));
        QVERIFY(std::filesystem::exists(folder.File("kopie.ERG")));
    }

    // Eleven is the ten rows of the converter comparison plus the web site test. The number is
    // pinned so that adding a filter fails here until it has a comparison of its own.
    void everyFilterHasARowAbove() {
        // A filter added to the dialog is compared with the converter too.
        QCOMPARE(vivure::viewer::kSaveFilters.size(), std::size_t{11});
    }

    void theOwnFormatsFollowTheFiveWithTheirNumbers() {
        // Ties positions to formats by name. The two need not agree as numbers, and the ends of
        // the range are checked as well: 0 and 12 must give null.
        QCOMPARE(vivure::viewer::SaveFilterAt(6)->format, vivure::save_format::kXlsx);
        QCOMPARE(vivure::viewer::SaveFilterAt(7)->format, vivure::save_format::kCsv);
        QCOMPARE(vivure::viewer::SaveFilterAt(8)->format, vivure::save_format::kJson);
        QCOMPARE(vivure::viewer::SaveFilterAt(9)->format, vivure::save_format::kPrint);
        QVERIFY(vivure::viewer::SaveFilterAt(0) == nullptr);
        QCOMPARE(vivure::viewer::SaveFilterAt(10)->format, vivure::save_format::kWeb);
        QCOMPARE(vivure::viewer::SaveFilterAt(11)->format, vivure::save_format::kResultFile);
        QVERIFY(vivure::viewer::SaveFilterAt(12) == nullptr);
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        // Saves directly by position, without the file dialog. The names carry no extension and
        // the files are looked for under exactly these names, so SaveDocument must not add one;
        // the suffix is the dialog's work.
        for (int position = 6; position <= 9; ++position) {
            script.Clear();
            const std::string target = folder.File("eigen" + std::to_string(position));
            window.SaveDocument(QString::fromStdString(target), position);
            // A format that dropped out of the dispatcher fails here.
            QVERIFY(vivure::IsKnownFormat(vivure::viewer::SaveFilterAt(position)->format));
            QCOMPARE(script.MessageTexts(), QStringList{});
            QVERIFY(!ReadFileBytes(target).empty());
        }
        // Any other position does nothing.
        script.Clear();
        // 12 is the first position past the table. It must be ignored silently: no dialog, no
        // message and no file.
        window.SaveDocument(QString::fromStdString(folder.File("nichts")), 12);
        QCOMPARE(script.Shown().size(), std::size_t{0});
        QVERIFY(!std::filesystem::exists(folder.File("nichts")));
    }

    void theDialogProposesTheOpenFilesFolderAndNameWithTheTypesExtension_data() {
        QTest::addColumn<QString>("fileName");
        // first, after PDF, after Excel workbook, after the web site's folder, after "Alle Dateien"
        QTest::addColumn<QStringList>("proposed");
        // Only the last extension is exchanged: in "wk.2024.erg" the part ".2024" belongs to the
        // name, also after the site's step has taken the extension off and left "wk.2024".
        QTest::newRow("lower case") << QStringLiteral("wk.2024.erg")
                                    << QStringList{"wk.2024.erg", "wk.2024.pdf", "wk.2024.xlsx", "wk.2024",
                                                   "wk.2024.erg"};
        // The extension follows the case of the open file's own, so BEZIRK.ERG proposes BEZIRK.PDF
        // where a lower-case name proposes lower case.
        QTest::newRow("upper case") << QStringLiteral("BEZIRK.ERG")
                                    << QStringList{"BEZIRK.ERG", "BEZIRK.PDF", "BEZIRK.XLSX", "BEZIRK", "BEZIRK.ERG"};
        QTest::newRow("another extension")
            << QStringLiteral("liste.txt") << QStringList{"liste.erg", "liste.pdf", "liste.xlsx", "liste", "liste.erg"};
        // Without an extension to follow, the proposal uses upper case, as the dialog's default
        // suffix does.
        QTest::newRow("no extension") << QStringLiteral("wettkampf")
                                      << QStringList{"wettkampf.ERG", "wettkampf.PDF", "wettkampf.XLSX", "wettkampf",
                                                     "wettkampf.ERG"};
    }
    // Opens a copy of the sample under the row's name and switches types inside a single dialog,
    // noting the proposed name after each switch. The dialog is then cancelled, so nothing is
    // saved.
    void theDialogProposesTheOpenFilesFolderAndNameWithTheTypesExtension() {
        QFETCH(QString, fileName);
        QFETCH(QStringList, proposed);
        TempDir folder;
        std::filesystem::copy_file(kSample, folder.File(fileName.toStdString()));
        DialogScript script;
        TMainForm window({QString::fromStdString(folder.File(fileName.toStdString()))});
        QString directory;
        QStringList names;
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            directory = files.directory().absolutePath();
            names.append(vivure::viewer::FileNameWithoutFolder(vivure::viewer::FirstSelectedFile(files)));
            // The order matters, as each proposal is built while the previous one is in place.
            // Going from the site (10) to "Alle Dateien" (11) shows that an extension comes back
            // after it was dropped.
            for (const int position : {5, 6, 10, 11}) {
                files.selectNameFilter(FilterAt(position));
                emit files.filterSelected(FilterAt(position));
                names.append(vivure::viewer::FileNameWithoutFolder(vivure::viewer::FirstSelectedFile(files)));
            }
            return int(QDialog::Rejected);
        });
        window.SaveDocumentAs();
        QCOMPARE(directory, QString::fromStdString(folder.Path().string()));
        QCOMPARE(names, proposed);
    }

    // Without a name to propose (a new competition, a file that did not
    // load) the name stays empty whatever type is chosen.
    void withoutAProposedNameTheTypeAddsNone_data() {
        // The first row is the title of a new competition, not a path; the second names a file
        // whose single byte cannot be read as a competition.
        QTest::addColumn<QString>("document");
        QTest::newRow("unnamed") << QStringLiteral("<unbenannt>");
        QTest::newRow("failed to load") << QStringLiteral("kaputt.erg");
    }
    void withoutAProposedNameTheTypeAddsNone() {
        QFETCH(QString, document);
        TempDir folder;
        vivure::test::WriteFileBytes(folder.File("kaputt.erg"), {'x'});
        DialogScript script;
        // A leading '<' marks a document without a file and is handed over as it is. Joining it to
        // the folder would turn it into the path of a file that does not exist.
        const QString path = document.startsWith(QLatin1Char('<'))
                                 ? document
                                 : QString::fromStdString(folder.File(document.toStdString()));
        TMainForm window({path});
        // Drops whatever was shown while the window loaded the document, so the answer queued next
        // meets the save dialog.
        script.Clear();
        QStringList chosen;
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            // Sets a known folder, because an unnamed document has none of its own to start from
            // and the expected value below is this folder.
            files.setDirectory(QString::fromStdString(folder.Path().string()));
            for (const int position : {5, 10, 1}) {
                files.selectNameFilter(FilterAt(position));
                emit files.filterSelected(FilterAt(position));
                chosen.append(vivure::viewer::FirstSelectedFile(files));
            }
            return int(QDialog::Rejected);
        });
        window.SaveDocumentAs();
        // The dialog's folder stands for "no name".
        QCOMPARE(chosen, QStringList(3, QString::fromStdString(folder.Path().string())));
    }

    // No answer is queued for the options dialog; the test relies on the script closing an
    // unexpected dialog as cancelled. The save must then stop before it touches the disk.
    void cancellingTheHtmlOptionsWritesNothing() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        const std::string target = folder.File("seite.htm");
        window.SaveDocument(QString::fromStdString(target), 4);
        QCOMPARE(script.Shown().size(), std::size_t{1});
        QCOMPARE(script.Shown()[0].title, QStringLiteral("HTML Optionen"));
        QVERIFY(!std::filesystem::exists(target));
        // Looks at the whole folder and not just the target, so a temporary file left behind would
        // also fail.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->text(), QStringLiteral("Bereit"));
    }

    // Sets each option in the dialog and passes the same values to the converter by name. Equal
    // files show that they arrive in the export; leaving one out would give the defaults.
    void htmlChoicesReachTheExport() {
        TempDir folder;
        const QString target = QString::fromStdString(folder.File("seite.htm"));
        const QString reference = QString::fromStdString(folder.File("referenz.htm"));
        QCOMPARE(vivure::test::RunConverter({QStringLiteral("--html-text"), QStringLiteral("--background-colour"),
                                             QStringLiteral("weiß"), QStringLiteral("--background-image"),
                                             QStringLiteral("wasser.gif"), QString::fromStdString(kSample), reference}),
                 0);
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        script.Then([](QDialog& dialog) {
            auto& options = dynamic_cast<vivure::viewer::TOptHTMLDlg&>(dialog);
            options.TextForm()->setChecked(true);
            // Entry 2 of the list has to be the colour the converter calls "weiß". Reordering the
            // list breaks this test.
            options.Colour()->setCurrentIndex(2);
            options.Picture()->setText(QStringLiteral("wasser.gif"));
            return int(QDialog::Accepted);
        });
        window.SaveDocument(target, 4);
        QVERIFY(ReadFileBytes(target.toStdString()) == ReadFileBytes(reference.toStdString()));
    }

    void aFailedSaveIsReportedAndLeavesTheWindowAsItWas() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        // Moves away from the first tab so that a reload or reset caused by the failed save would
        // show.
        window.AgeTabs()->setCurrentIndex(2);
        const QString caption = window.windowTitle();
        const QString info = window.findChild<QLabel*>(QStringLiteral("InfoIndicator"))->text();
        // Two ways to fail: the first target lies in a folder that does not exist, the second is
        // itself an existing folder and cannot be replaced by a PDF.
        window.SaveDocument(QString::fromStdString(folder.File("fehlt/kopie.erg")), 1);
        window.SaveDocument(QString::fromStdString(folder.Path().string()), 5);
        QCOMPARE(script.MessageTexts(), (QStringList{QStringLiteral("Fehler beim Speichern der Datei."),
                                                     QStringLiteral("Fehler beim Speichern der Datei.")}));
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(window.AgeTabs()->currentIndex(), 2);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("InfoIndicator"))->text(), info);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->text(), QStringLiteral("Bereit"));
        QVERIFY(std::filesystem::is_directory(folder.Path()));
    }

    // "Speichern" twice over a file that could not be loaded: neither it nor
    // its backup change. A save elsewhere works, and makes the document
    // that file.
    void aDocumentWhoseLoadFailedIsNeverSavedOverItsFile() {
        TempDir folder;
        const std::string damaged = folder.File("half.erg");
        std::filesystem::copy_file(kSample, damaged);
        // Half a result file is still there and still readable as bytes but does not load, which
        // is the state the whole test is about.
        std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
        // The backup gets contents of its own, so overwriting it with the damaged file, or with an
        // empty document, would be seen.
        vivure::test::WriteFileBytes(folder.File("half.BAK"), {'v', 'o', 'r', 'h', 'e', 'r'});
        const auto before = FolderContent(folder.Path());
        DialogScript script;
        TMainForm window({QString::fromStdString(damaged)});
        QVERIFY(window.Document().LoadFailed());
        const QString caption = window.windowTitle();
        QCOMPARE(caption, QStringLiteral("LX Dateibetrachter - ") + QString::fromStdString(damaged));
        script.Clear();

        // As a user who goes to the file and confirms replacing it.
        QStringList proposed;
        // Queues one answer for the save dialog. It notes the proposed folder and name, joined by
        // '|', before choosing anything, and then picks the protected file.
        auto chooseTheDamagedFile = [&](const std::string& name, int position) {
            script.Then([&, name, position](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                proposed.append(files.directory().absolutePath() + QLatin1Char('|') +
                                vivure::viewer::FileNameWithoutFolder(vivure::viewer::FirstSelectedFile(files)));
                files.selectNameFilter(FilterAt(position));
                files.selectFile(QString::fromStdString(folder.File(name)));
                return int(QDialog::Accepted);
            });
        };
        auto* save = window.findChild<QToolButton*>(QStringLiteral("SaveButton"));
        // The same choice is made twice because a first save that slipped through would move the
        // damaged file to the backup, and a second would lose the former backup for good. The
        // third attempt aims at the backup itself.
        chooseTheDamagedFile("half.erg", 1);
        QTest::mouseClick(save, Qt::LeftButton);
        chooseTheDamagedFile("half.erg", 1);
        QTest::mouseClick(save, Qt::LeftButton);
        chooseTheDamagedFile("half.BAK", 11);
        QTest::mouseClick(save, Qt::LeftButton);
        // The site would replace the folder that holds them.
        window.SaveDocument(QString::fromStdString(folder.Path().string()), 10);
        QCOMPARE(script.PendingAnswers(), std::size_t{0});
        // The dialog proposes the folder, not the file.
        const QString here = QString::fromStdString(folder.Path().string());
        // With no name proposed, the selected file is the folder itself, so the part after '|' is
        // the folder's own last component.
        QCOMPARE(proposed, QStringList(3, here + QLatin1Char('|') + QFileInfo(here).fileName()));
        const QString refused = QStringLiteral(
            "Die Datei, die nicht geladen werden konnte, und ihre Sicherungskopie bleiben unverändert.");
        // Four refusals: the three clicks on the button and the site saved straight into the
        // folder.
        QCOMPARE(script.MessageTexts(), QStringList(4, refused));
        // The list of shown dialogs also holds the file dialogs, which have no informative text,
        // so only the message boxes are checked.
        for (const auto& shown : script.Shown())
            if (shown.className == QLatin1String("QMessageBox"))
                QCOMPARE(shown.informative, QStringLiteral("half.erg: bitte einen anderen Namen wählen"));
        QVERIFY(FolderContent(folder.Path()) == before);
        QCOMPARE(window.windowTitle(), caption);
        QVERIFY(window.Document().LoadFailed());

        // An export beside it is written; the document stays what it was.
        script.Clear();
        // A PDF is an export and not the competition's own file. Writing it must not clear the
        // failed state, or the next "Speichern" could overwrite the damaged original.
        window.SaveDocument(QString::fromStdString(folder.File("half.pdf")), 5);
        QCOMPARE(script.MessageTexts(), QStringList{});
        QVERIFY(std::filesystem::exists(folder.File("half.pdf")));
        QVERIFY(window.Document().LoadFailed());

        // Saved as a result file under a new name: an ordinary document of that file.
        const std::string fresh = folder.File("neu.erg");
        script.ThenChooseFile(QString::fromStdString(fresh));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(script.MessageTexts(), QStringList{});
        QCOMPARE(window.Document().FileName(), fresh);
        QVERIFY(!window.Document().LoadFailed());
        QCOMPARE(window.windowTitle(), QStringLiteral("LX Dateibetrachter - ") + QString::fromStdString(fresh));
        QStringList names;
        // Accepts the proposal unchanged. The document now belongs to neu.erg, so this save goes
        // over an existing file and has to leave neu.BAK, while the damaged pair keeps its first
        // bytes.
        script.Then([&](QDialog& dialog) {
            names.append(vivure::viewer::FileNameWithoutFolder(
                vivure::viewer::FirstSelectedFile(dynamic_cast<QFileDialog&>(dialog))));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(names, QStringList{QStringLiteral("neu.erg")});
        QVERIFY(std::filesystem::exists(folder.File("neu.BAK")));
        QVERIFY(ReadFileBytes(damaged) == before.at("half.erg"));
        QVERIFY(ReadFileBytes(folder.File("half.BAK")) == before.at("half.BAK"));
    }

    // What a save would replace of a file and its backup, by whatever path.
    void whatASaveReplaces_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("replaces");
        // The rows ask what a save would touch on disk, not whether the paths look alike: a
        // detour, a symbolic link and a hard link all reach wk.erg.
        const int erg = vivure::save_format::kResultFile;
        QTest::newRow("the file") << "wk.erg" << erg << true;
        QTest::newRow("the file by a detour") << "sub/../wk.erg" << erg << true;
        QTest::newRow("a symbolic link to it") << "link.erg" << erg << true;
        QTest::newRow("a hard link of it") << "hart.erg" << erg << true;
        QTest::newRow("its backup") << "wk.BAK" << erg << true;
        QTest::newRow("the file as PDF") << "wk.erg" << vivure::save_format::kPdf << true;
        // wk.ERG is a different file, but a save over it would keep its old contents as wk.BAK,
        // which is the backup of wk.erg. wk.Erg in the next row does not exist, so nothing would
        // be backed up and the answer is false.
        QTest::newRow("another file with its backup name") << "wk.ERG" << erg << true;
        QTest::newRow("that name while it is not there") << "wk.Erg" << erg << false;
        QTest::newRow("an export beside it") << "wk.pdf" << vivure::save_format::kPdf << false;
        QTest::newRow("another file") << "anders.erg" << erg << false;
        // A site replaces its whole folder, so the folder that holds the file counts as replacing
        // it, while a folder "seite" inside it does not.
        QTest::newRow("a site in its folder") << "." << vivure::save_format::kWeb << true;
        QTest::newRow("a site beside it") << "seite" << vivure::save_format::kWeb << false;
    }
    void whatASaveReplaces() {
        QFETCH(QString, target);
        QFETCH(int, format);
        QFETCH(bool, replaces);
        TempDir folder;
        // wk.erg and wk.ERG have to exist side by side, which needs a file system that tells upper
        // from lower case.
        for (const char* name : {"wk.erg", "wk.BAK", "wk.ERG", "wk.pdf", "anders.erg"})
            vivure::test::WriteFileBytes(folder.File(name), {'x'});
        // The detour "sub/../wk.erg" can be followed on disk only if sub exists.
        std::filesystem::create_directory(folder.File("sub"));
        std::filesystem::create_symlink(folder.File("wk.erg"), folder.File("link.erg"));
        std::filesystem::create_hard_link(folder.File("wk.erg"), folder.File("hart.erg"));
        const QString base = QString::fromStdString(folder.Path().string()) + QLatin1Char('/');
        QCOMPARE(vivure::viewer::SaveReplaces(base + target, format, base + QStringLiteral("wk.erg")), replaces);
    }

    // The print dialog's choices and the selected tab shape the layout, as the converter's options do.
    void thePrintLayoutTakesThePrintDialogsChoices() {
        qputenv("SOURCE_DATE_EPOCH", "1700000000");
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        // The tab and AllAgeClasses = false belong together: the layout then covers the age class
        // of the selected tab. The same index 2 gives the name passed to the converter below.
        window.AgeTabs()->setCurrentIndex(2);
        vivure::viewer::PrintChoices choices;
        choices.layout.AllAgeClasses = false;
        choices.layout.WithBranches = true;
        choices.layout.WithCompetitionData = true;
        // The layout keeps its margins in another order than the converter's option, which gets
        // the same values as 20,10,18,25,8,6. All six differ, so two margins swapped on the way
        // would change the PDF.
        choices.layout.Margins = {20, 8, 25, 10, 6, 18};
        choices.headerText = QStringLiteral("Halle 2 Bühne");
        // Stores the choices as an accepted print dialog would leave them. It has to happen before
        // SaveDocument, which takes them over without asking.
        window.Printing().KeepChoices(choices);
        const std::string target = folder.File("aushang.pdf");
        window.SaveDocument(QString::fromStdString(target), 9);
        const std::string reference = folder.File("referenz.pdf");
        // The competition holds its names in code page 850, while the converter's argument is a
        // Unicode string, so a name with an umlaut would not match without the conversion.
        const QString ageClass = QString::fromStdString(
            vivure::Cp850ToUtf8(window.Document().GetCompetition()->AgeClassAt(2)->Name()));
        QCOMPARE(
            vivure::test::RunConverter(
                {QStringLiteral("--format"), QStringLiteral("print"), QStringLiteral("--age-class"), ageClass,
                 QStringLiteral("--with-branches"), QStringLiteral("--with-competition-data"),
                 QStringLiteral("--margins"), QStringLiteral("20,10,18,25,8,6"), QStringLiteral("--header-text"),
                 QStringLiteral("Halle 2 Bühne"), QString::fromStdString(kSample), QString::fromStdString(reference)}),
            0);
        qunsetenv("SOURCE_DATE_EPOCH");
        QCOMPARE(script.MessageTexts(), QStringList{});
        QVERIFY(!ReadFileBytes(target).empty());
        QVERIFY(ReadFileBytes(target) == ReadFileBytes(reference));
    }

    void aSavedSiteIsToldInTheStatusLineForAWhile() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        // Taken before the save, as the notice has to give way to exactly this text again.
        const QString before = StatusLine(window);
        const QString site = QString::fromStdString(folder.File("seite"));
        window.SaveDocument(site, 10);
        QCOMPARE(script.MessageTexts(), QStringList{});
        QCOMPARE(StatusLine(window), QStringLiteral("Webseite gespeichert: ") + site);
        // Polls while events are processed, so the notice's timer can run. The limit is the
        // notice's own duration plus five seconds of slack for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(StatusLine(window), before, vivure::viewer::kNoticeMilliseconds + 5000);
        // Nothing of the kind for a site that could not be saved, nor for a file.
        window.SaveDocument(QString::fromStdString(folder.File("fehlt/seite")), 10);
        window.SaveDocument(QString::fromStdString(folder.File("kopie.erg")), 1);
        // One message for two saves: the site fails because its parent folder is missing, and the
        // result file after it succeeds. Neither may leave a notice in the status line.
        QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Fehler beim Speichern der Datei.")});
        QCOMPARE(StatusLine(window), before);
    }

    // The old contents must move to wk.BAK, with the extension replaced and not appended. The new
    // file equals the sample byte for byte, so loading and saving an unchanged competition loses
    // nothing.
    void savingKeepsTheFormerFileAsBackup() {
        TempDir folder;
        const std::string target = folder.File("wk.erg");
        vivure::test::WriteFileBytes(target, {'a', 'l', 't'});
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        window.SaveDocument(QString::fromStdString(target), 1);
        QVERIFY(ReadFileBytes(folder.File("wk.BAK")) == (std::vector<uint8_t>{'a', 'l', 't'}));
        QVERIFY(ReadFileBytes(target) == ReadFileBytes(kSample));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; without it the meta-object that lists the test slots would be missing at
// link time.
VIVURE_VIEWER_TEST_MAIN(SaveFlowTest)
#include "SaveFlowTest.moc"

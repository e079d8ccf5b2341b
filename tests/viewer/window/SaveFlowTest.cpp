// "Speichern unter" per filter: the file written is what the converter
// writes for the same format; the HTML options come first; failures are
// reported and change nothing.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/ExportDispatch.h"
#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/OptHTML.h"
#include "viewer/window/LXVMain.h"

using vivure::test::DialogScript;
using vivure::test::ReadFileBytes;
using vivure::test::TempDir;
using vivure::viewer::TMainForm;

namespace {

const std::string kSample = vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg");

QString FilterAt(int position) { return vivure::viewer::NameFilter(vivure::viewer::SaveFilterAt(position)->filter); }

}  // namespace

class SaveFlowTest : public QObject {
    Q_OBJECT

private slots:
    void eachFilterWritesWhatTheConverterWrites_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("1 result file") << 1 << QStringLiteral("erg") << QStringLiteral("kopie.erg");
        QTest::newRow("2 dBase") << 2 << QStringLiteral("dbf") << QStringLiteral("tabelle.DBF");
        QTest::newRow("3 Excel") << 3 << QStringLiteral("xls") << QStringLiteral("blatt.xls");
        QTest::newRow("4 HTML") << 4 << QStringLiteral("html") << QStringLiteral("seite.htm");
        QTest::newRow("5 PDF") << 5 << QStringLiteral("pdf") << QStringLiteral("bericht.pdf");
        QTest::newRow("6 all files") << 6 << QStringLiteral("erg") << QStringLiteral("ohne-endung.txt");
        QTest::newRow("7 Excel workbook") << 7 << QStringLiteral("xlsx") << QStringLiteral("mappe.xlsx");
        QTest::newRow("8 CSV") << 8 << QStringLiteral("csv") << QStringLiteral("liste.csv");
        QTest::newRow("9 JSON") << 9 << QStringLiteral("json") << QStringLiteral("daten.json");
    }
    void eachFilterWritesWhatTheConverterWrites() {
        QFETCH(int, position);
        QFETCH(QString, word);
        QFETCH(QString, fileName);
        TempDir folder;
        const QString target = QString::fromStdString(folder.File(fileName.toStdString()));
        const QString reference = QString::fromStdString(folder.File("referenz"));
        QCOMPARE(
            vivure::test::RunConverter({QStringLiteral("--format"), word, QString::fromStdString(kSample), reference}),
            0);

        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        QString preselected;
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            preselected = files.selectedNameFilter();
            files.selectNameFilter(FilterAt(position));
            files.selectFile(target);
            return int(QDialog::Accepted);
        });
        if (position == 4) script.ThenAccept();
        window.FileSaveAsItemClick();
        QCOMPARE(preselected, FilterAt(1));
        QCOMPARE(script.PendingAnswers(), std::size_t{0});
        QCOMPARE(script.MessageTexts(), QStringList{});
        QVERIFY(!ReadFileBytes(target.toStdString()).empty());
        QVERIFY(ReadFileBytes(target.toStdString()) == ReadFileBytes(reference.toStdString()));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->text(), QStringLiteral("Bereit"));
        QCOMPARE(vivure::viewer::ApplicationCursor(), std::nullopt);
    }

    // The tenth filter writes the converter's site into the chosen folder;
    // choosing the start page of a site there replaces that site whole.
    void theWebSiteFilterWritesTheConvertersSite_data() {
        QTest::addColumn<bool>("pickStartPage");
        QTest::newRow("a new folder") << false;
        QTest::newRow("the start page of the old site") << true;
    }
    void theWebSiteFilterWritesTheConvertersSite() {
        QFETCH(bool, pickStartPage);
        qputenv("SOURCE_DATE_EPOCH", "1766671380");
        TempDir folder;
        const std::string site = folder.File("seite");
        const std::string reference = folder.File("referenz");
        QCOMPARE(vivure::test::RunConverter({QStringLiteral("--format"), QStringLiteral("web"),
                                             QString::fromStdString(kSample), QString::fromStdString(reference)}),
                 0);
        if (pickStartPage) {
            std::filesystem::create_directory(site);
            std::ofstream(site + "/index.html") << "alt";
            std::ofstream(site + "/alt.html") << "alt";
        }
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        script.Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(FilterAt(10));
            emit files.filterSelected(FilterAt(10));
            files.selectFile(QString::fromStdString(pickStartPage ? site + "/index.html" : site));
            return int(QDialog::Accepted);
        });
        window.FileSaveAsItemClick();
        qunsetenv("SOURCE_DATE_EPOCH");
        QCOMPARE(script.MessageTexts(), QStringList{});
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(reference)) {
            const std::string name = entry.path().filename().string();
            names.push_back(name);
            QVERIFY2(ReadFileBytes(site + "/" + name) == ReadFileBytes(entry.path().string()), name.c_str());
        }
        QVERIFY(names.size() > 4);
        QVERIFY(!std::filesystem::exists(site + "/alt.html"));
    }

    void theSaveDialogHasItsFiltersAndStartsWithTheFirstEveryTime() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        QStringList filters;
        QStringList preselected;
        QString suffix;
        QStringList captions;
        bool confirmsOverwrite = true;
        auto look = [&](int choose, const std::string& name) {
            script.Then([&, choose, name](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                filters = files.nameFilters();
                preselected.append(files.selectedNameFilter());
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
        QCOMPARE(filters, (QStringList{
                              QStringLiteral("Ergebnisdateien (*.ERG *.erg)"),
                              QStringLiteral("dBase (*.DBF *.dbf)"),
                              QStringLiteral("Excel (*.XLS *.xls)"),
                              QStringLiteral("HTML Datei (*.HTM *.htm)"),
                              QStringLiteral("Portable Document Format (*.PDF *.pdf)"),
                              QStringLiteral("Alle Dateien (*)"),
                              QStringLiteral("Excel-Arbeitsmappe (*.XLSX *.xlsx)"),
                              QStringLiteral("CSV UTF-8 (*.CSV *.csv)"),
                              QStringLiteral("JSON (*.JSON *.json)"),
                              QStringLiteral("Ergebnis-Webseite (Ordner) (index.html)"),
                          }));
        QCOMPARE(preselected, (QStringList{FilterAt(1), FilterAt(1)}));
        QCOMPARE(captions, QStringList(2, QStringLiteral("Wettkampf speichern unter")));
        QVERIFY(confirmsOverwrite);
        QCOMPARE(suffix, QStringLiteral("ERG"));
        // A name typed without extension gets the chosen filter's.
        QVERIFY(std::filesystem::exists(folder.File("bericht.PDF")));
        QVERIFY(std::filesystem::exists(folder.File("kopie.ERG")));
    }

    void everyFilterHasARowAbove() {
        // A filter added to the dialog is compared with the converter too.
        QCOMPARE(vivure::viewer::kSaveFilters.size(), std::size_t{10});
    }

    void theOwnFormatsFollowTheSixWithTheirNumbers() {
        QCOMPARE(vivure::viewer::SaveFilterAt(7)->format, vivure::save_format::kXlsx);
        QCOMPARE(vivure::viewer::SaveFilterAt(8)->format, vivure::save_format::kCsv);
        QCOMPARE(vivure::viewer::SaveFilterAt(9)->format, vivure::save_format::kJson);
        QVERIFY(vivure::viewer::SaveFilterAt(0) == nullptr);
        QCOMPARE(vivure::viewer::SaveFilterAt(10)->format, vivure::save_format::kWeb);
        QVERIFY(vivure::viewer::SaveFilterAt(11) == nullptr);
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        for (int position = 7; position <= 9; ++position) {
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
        window.SaveDocument(QString::fromStdString(folder.File("nichts")), 11);
        QCOMPARE(script.Shown().size(), std::size_t{0});
        QVERIFY(!std::filesystem::exists(folder.File("nichts")));
    }

    void theDialogProposesTheOpenFilesFolderAndNameWithTheTypesExtension_data() {
        QTest::addColumn<QString>("fileName");
        // first, after PDF, after Excel workbook, after the web site's folder, after "Alle Dateien"
        QTest::addColumn<QStringList>("proposed");
        QTest::newRow("lower case") << QStringLiteral("wk.2024.erg")
                                    << QStringList{"wk.2024.erg", "wk.2024.pdf", "wk.2024.xlsx", "wk.2024",
                                                   "wk.2024.erg"};
        QTest::newRow("upper case") << QStringLiteral("BEZIRK.ERG")
                                    << QStringList{"BEZIRK.ERG", "BEZIRK.PDF", "BEZIRK.XLSX", "BEZIRK", "BEZIRK.ERG"};
        QTest::newRow("another extension")
            << QStringLiteral("liste.txt") << QStringList{"liste.erg", "liste.pdf", "liste.xlsx", "liste", "liste.erg"};
        QTest::newRow("no extension") << QStringLiteral("wettkampf")
                                      << QStringList{"wettkampf.ERG", "wettkampf.PDF", "wettkampf.XLSX", "wettkampf",
                                                     "wettkampf.ERG"};
    }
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
            for (const int position : {5, 7, 10, 6}) {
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

    void cancellingTheHtmlOptionsWritesNothing() {
        TempDir folder;
        DialogScript script;
        TMainForm window({QString::fromStdString(kSample)});
        const std::string target = folder.File("seite.htm");
        window.SaveDocument(QString::fromStdString(target), 4);
        QCOMPARE(script.Shown().size(), std::size_t{1});
        QCOMPARE(script.Shown()[0].title, QStringLiteral("HTML Optionen"));
        QVERIFY(!std::filesystem::exists(target));
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ActivityIndicator"))->text(), QStringLiteral("Bereit"));
    }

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
        window.AgeTabs()->setCurrentIndex(2);
        const QString caption = window.windowTitle();
        const QString info = window.findChild<QLabel*>(QStringLiteral("InfoIndicator"))->text();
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

VIVURE_VIEWER_TEST_MAIN(SaveFlowTest)
#include "SaveFlowTest.moc"

// Printing: "OK" hands the PDF result report to the print service (a
// stand-in lp on PATH records what it gets), "&Vorschau" to the desktop.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "viewer/DErgeb.h"
#include "viewer/LXVMain.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/WindowHooks.h"

using vivure::test::DialogScript;
using vivure::test::TempDir;
using vivure::viewer::TMainForm;

namespace {

// Shared by the tests that open a window, and also the input of the converter run that yields the
// reference report.
const QString kSample = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));

// Puts a stand-in lp first on PATH for its lifetime.
class StandInPrintService {
public:
    // The old PATH is saved in the initialiser, before the body replaces it. With installed false
    // the folder stays empty, so a search for lp along PATH finds nothing.
    explicit StandInPrintService(int exitCode, bool installed = true) : oldPath_(qgetenv("PATH")) {
        if (installed) {
            const std::string script = folder_.File("lp");
            // The script writes its arguments one per line, then runs an empty loop that leaves
            // the last argument in "last", and copies that file. cp needs its full path because
            // PATH holds nothing but this folder. The error line goes out whatever the exit code
            // is, so a test can tell whether the code or the text decides. The unnamed stream
            // closes at the end of the statement, before the script can be run.
            std::ofstream(script) << "#!/bin/sh\n"
                                     "printf '%s\\n' \"$@\" > '"
                                  << folder_.File("arguments")
                                  << "'\n"
                                     "for last; do :; done\n"
                                     "/bin/cp \"$last\" '"
                                  << folder_.File("printed.pdf")
                                  << "'\n"
                                     "echo 'lp: Error - No default destination.' >&2\n"
                                     "exit "
                                  << exitCode << "\n";
            // A file made by ofstream has no execute permission, and without it the script could
            // not be started as a program.
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        // Without the system's folders no real lp can be found.
        qputenv("PATH", QByteArray::fromStdString(folder_.Path().string()));
    }
    // The body runs before the members go, so PATH is back before the folder is removed.
    ~StandInPrintService() { qputenv("PATH", oldPath_); }
    StandInPrintService(const StandInPrintService&) = delete;
    StandInPrintService& operator=(const StandInPrintService&) = delete;

    // Gives an empty list when lp was not run, which is how tests show that nothing was printed.
    // Skipping empty parts drops the piece after the last line break, but would also drop an empty
    // argument.
    QStringList Arguments() const {
        QFile file(QString::fromStdString(folder_.File("arguments")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Reads the copy the script made, not the file handed to lp, so it does not matter whether the
    // viewer has removed its own file by then.
    QByteArray Printed() const {
        QFile file(QString::fromStdString(folder_.File("printed.pdf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Holds the script and what it records, so Arguments() and Printed() have to be read while
    // this object lives.
    TempDir folder_;
    QByteArray oldPath_;
};

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void okSendsTheReportToThePrintService() {
        StandInPrintService lp(0);
        DialogScript script;
        TMainForm window({kSample});
        script.ThenAccept();
        window.ShowPrintDialog();
        QCOMPARE(script.MessageTexts(), QStringList{});
        const QStringList arguments = lp.Arguments();
        // Without a chosen printer there is no -d, which leaves the title option, its value and
        // the file.
        QCOMPARE(arguments.size(), 3);
        QCOMPARE(arguments[0], QStringLiteral("-t"));
        QCOMPARE(arguments[1], QStringLiteral("Ergebnisbericht"));
        QVERIFY(arguments[2].endsWith(QStringLiteral(".pdf")));
        QVERIFY(lp.Printed().startsWith("%PDF-1.2"));
        // The same report the PDF filter writes.
        TempDir folder;
        const QString reference = QString::fromStdString(folder.File("referenz.pdf"));
        QCOMPARE(vivure::test::RunConverter({kSample, reference}), 0);
        QFile file(reference);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(lp.Printed(), file.readAll());
    }

    void theChosenPrinterIsNamed() {
        StandInPrintService lp(0);
        // No answer is prepared; the script merely keeps a message box from waiting for a click.
        DialogScript script;
        auto competition = vivure::test::MakeCompetition(0, {{"AK 12w"}});
        vivure::viewer::ReportPrinting printing;
        printing.Print(*competition, {QStringLiteral("-Etage 2; rm -rf /"), QString()});
        const QStringList arguments = lp.Arguments();
        // Two more than the three without a printer: -d and the name.
        QCOMPARE(arguments.size(), 5);
        QCOMPARE(arguments[0], QStringLiteral("-d"));
        // One argument, whatever it holds: no shell sees it.
        QCOMPARE(arguments[1], QStringLiteral("-Etage 2; rm -rf /"));
    }

    // A target in the second field takes the place of the print service: the file is written and
    // lp records no call.
    void printingToAFileWritesTheReportThere() {
        StandInPrintService lp(0);
        DialogScript script;
        TempDir folder;
        auto competition = vivure::test::MakeCompetition(0, {{"AK 12w"}});
        vivure::viewer::ReportPrinting printing;
        const QString target = QString::fromStdString(folder.File("druck.pdf"));
        printing.Print(*competition, {QString(), target});
        // A size above 100 bytes shows that there is content; the content itself is checked in the
        // first test.
        QVERIFY(vivure::test::ReadFileBytes(target.toStdString()).size() > 100);
        QCOMPARE(lp.Arguments(), QStringList{});
    }

    void cancelPrintsNothing() {
        StandInPrintService lp(0);
        DialogScript script;
        TMainForm window({kSample});
        // With no answer queued the script rejects the dialog. One entry in Shown() means that no
        // message box followed.
        window.ShowPrintDialog();
        QCOMPARE(script.Shown().size(), std::size_t{1});
        QCOMPARE(lp.Arguments(), QStringList{});
    }

    void aFailingPrintServiceIsReported() {
        StandInPrintService lp(1);
        DialogScript script;
        TMainForm window({kSample});
        script.ThenAccept();
        window.ShowPrintDialog();
        const QStringList messages = script.MessageTexts();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(QStringLiteral("Der Ergebnisbericht konnte nicht gedruckt werden.")));
        // The end of the message is what lp wrote to its error output, without the closing line
        // break that echo adds.
        QVERIFY(messages[0].endsWith(QStringLiteral("lp: Error - No default destination.")));
    }

    void withoutAPrintServiceAnInformationBoxSaysSo() {
        StandInPrintService lp(0, false);
        DialogScript script;
        TMainForm window({kSample});
        script.ThenAccept();
        window.ShowPrintDialog();
        QCOMPARE(script.MessageTexts(),
                 QStringList{QStringLiteral("Es ist kein Druckdienst eingerichtet (das Programm lp fehlt). "
                                            "Der Ergebnisbericht kann nicht gedruckt werden.")});
    }

    void previewHandsTheReportToTheDesktopAndTheDialogStays() {
        DialogScript script;
        QStringList opened;
        bool opens = true;
        // The hook reads "opens" by reference, so the answer below can let the first preview
        // succeed and the second fail within one dialog.
        vivure::viewer::SetOpenFileHook([&](const QString& path) {
            opened.append(path);
            return opens;
        });
        TMainForm window({kSample});
        bool stayedOpen = false;
        script.Then([&](QDialog& dialog) {
            auto& print = dynamic_cast<vivure::viewer::TErgebnisDruckDlg&>(dialog);
            // Shown by hand, so that isVisible() after the click tells whether the preview closed
            // the dialog.
            print.show();
            print.PreviewButton()->click();
            stayedOpen = print.isVisible();
            opens = false;
            // This click brings up a message box while the answer is still running;
            // DialogScript::Run is entered a second time for it.
            print.PreviewButton()->click();
            return int(QDialog::Rejected);
        });
        window.ShowPrintDialog();
        // Taken out before the first check, since a failing QVERIFY leaves the function and the
        // hook would keep references to locals that are gone.
        vivure::viewer::SetOpenFileHook({});
        QVERIFY(stayedOpen);
        QCOMPARE(opened.size(), 2);
        // Two previews use two files, and the first can still be read after the second and after
        // the dialog has ended.
        QVERIFY(opened[0] != opened[1]);
        QFile report(opened[0]);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().startsWith("%PDF-1.2"));
        QCOMPARE(script.MessageTexts().size(), 1);
        QVERIFY(
            script.MessageTexts()[0].startsWith(QStringLiteral("Es ist kein Programm zum Anzeigen von PDF-Dateien")));
    }
};

VIVURE_VIEWER_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"

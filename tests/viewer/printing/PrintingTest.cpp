// Printing from the print dialog: "OK" sends the print layout of the dialog's
// choices to the print service on a worker thread (a recording stand-in for
// libcups, and once a real cupsd of the test's own), or writes it to the file
// the printer setup chose; failures are told in an information box; the
// choices are kept for the next print.
#include <QCheckBox>
#include <QFile>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <mutex>
#include <optional>
#include <stdexcept>

#include "exports/PrintLayout.h"
#include "files/ExportDispatch.h"
#include "foundation/CodePage850.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/CupsLibrary.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/PrivateCups.h"
#include "viewer/printing/RecordedJobs.h"
#include "viewer/window/LXVMain.h"

using vivure::CupsDuplex;
using vivure::CupsPrintResult;
using vivure::CupsPrintSettings;
using vivure::CupsPrintStatus;
using vivure::test::DialogScript;
using vivure::test::RecordedJobs;
using vivure::test::TempDir;
using vivure::viewer::PrintChoices;
using vivure::viewer::PrinterChoice;
using vivure::viewer::TErgebnisDruckDlg;
using vivure::viewer::TMainForm;

namespace {

const QString kSample = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));
constexpr int kJobTimeoutMs = 30000;

// The choices the tests print with, and the converter's options for the same.
PrintChoices ChosenLayout() {
    PrintChoices choices;
    choices.layout.AllAgeClasses = false;
    choices.layout.AgeClassNewPage = true;
    choices.layout.WithBranches = true;
    choices.layout.WithCompetitionData = true;
    choices.layout.WithFooter = true;
    choices.layout.Margins = {20, 8, 25, 10, 6, 18};
    choices.headerText = QStringLiteral("Halle 2 Bühne");
    choices.footerText = QStringLiteral("Aushang");
    return choices;
}

QStringList ConverterOptionsFor(const QString& ageClass) {
    return {QStringLiteral("--format"),
            QStringLiteral("print"),
            QStringLiteral("--age-class"),
            ageClass,
            QStringLiteral("--page-per-class"),
            QStringLiteral("--with-branches"),
            QStringLiteral("--with-competition-data"),
            QStringLiteral("--margins"),
            QStringLiteral("20,10,18,25,8,6"),
            QStringLiteral("--header-text"),
            QStringLiteral("Halle 2 Bühne"),
            QStringLiteral("--footer-text"),
            QStringLiteral("Aushang")};
}

QString AgeClassName(const TMainForm& window, int position) {
    return QString::fromStdString(
        vivure::Cp850ToUtf8(window.Document().GetCompetition()->AgeClassAt(position)->Name()));
}

QByteArray ConverterLayout(const QString& ageClass) {
    TempDir folder;
    const QString output = QString::fromStdString(folder.File("layout.pdf"));
    if (vivure::test::RunConverter(ConverterOptionsFor(ageClass) << kSample << output) != 0) return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses "OK" in the print dialog F4 opens, after `change`.
template <class Change>
void PrintWithOk(DialogScript& script, TMainForm& window, Change change) {
    script.Then([change](QDialog& dialog) {
        change(dynamic_cast<TErgebnisDruckDlg&>(dialog));
        return int(QDialog::Accepted);
    });
    window.ShowPrintDialog();
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The footer's date and time, the same for the viewer and the converter.
        qputenv("SOURCE_DATE_EPOCH", "1700000000");
    }

    // The layout is the converter's for the same choices; printer, copies,
    // pages and sides are the printer setup's; the window does not wait.
    void okSendsTheChosenLayoutToTheChosenPrinter() {
        RecordedJobs service({CupsPrintStatus::kPrinted, 7, ""}, true);
        DialogScript script;
        TMainForm window({kSample});
        window.AgeTabs()->setCurrentIndex(1);
        PrintChoices choices = ChosenLayout();
        choices.printer = {QStringLiteral("Halle; rm -rf /"), QString(), 3, QStringLiteral("1-2,4"),
                           CupsDuplex::kShortEdge};
        window.Printing().KeepChoices(choices);
        QSignalSpy finished(&window.Printing(), &vivure::viewer::LayoutPrinting::jobFinished);
        PrintWithOk(script, window, [](TErgebnisDruckDlg&) {});
        // Back in the window while the print service has not answered.
        QCOMPARE(window.Printing().JobsInFlight(), 1);
        window.AgeTabs()->setCurrentIndex(2);
        QCOMPARE(window.AgeTabs()->currentIndex(), 2);
        service.Release();
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][1].toInt(), 7);
        QCOMPARE(script.MessageTexts(), QStringList{});

        const auto jobs = service.Jobs();
        QCOMPARE(jobs.size(), std::size_t{1});
        const CupsPrintSettings& settings = jobs[0].settings;
        // A name is a queue's name, whatever it holds: no shell sees it.
        QCOMPARE(settings.Printer, std::string("Halle; rm -rf /"));
        QCOMPARE(settings.Copies, 3);
        QCOMPARE(settings.PageRanges, std::string("1-2,4"));
        QVERIFY(settings.Duplex == CupsDuplex::kShortEdge);
        QCOMPARE(settings.Title, std::string("Bezirksmeisterschaften im Rettungsschwimmen 1997"));
        QVERIFY(settings.Server.empty());
        QCOMPARE(jobs[0].pdf, ConverterLayout(AgeClassName(window, 1)));
    }

    // What the printer setup dialog (the print module's) leaves in the printer
    // becomes the choice, and the next setup starts from it; "Abbrechen" leaves it.
    void thePrinterSetupChoicesRoundTrip() {
        QString why;
        const vivure::viewer::PrintModule* module = vivure::viewer::LoadPrintModule(why);
        QVERIFY2(module != nullptr, qPrintable(why));
        TempDir folder;
        const QString file = QString::fromStdString(folder.File("aushang.pdf"));
        PrinterChoice choice;
        DialogScript script;
        script.Then([&](QDialog& dialog) {
            QPrinter& printer = *dynamic_cast<QPrintDialog&>(dialog).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setCopyCount(2);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
            return int(QDialog::Accepted);
        });
        QVERIFY(module->setUpPrinter(nullptr, choice, &vivure::viewer::RunModal));
        QCOMPARE(choice.outputFile, file);
        QCOMPARE(choice.copies, 2);
        QCOMPARE(choice.pageRanges, QStringLiteral("2-3"));

        // The second setup starts from what the first left.
        QStringList seen;
        script.Then([&](QDialog& dialog) {
            QPrinter& printer = *dynamic_cast<QPrintDialog&>(dialog).printer();
            seen << printer.outputFileName() << QString::number(printer.copyCount()) << printer.pageRanges().toString();
            printer.setCopyCount(5);
            return int(QDialog::Rejected);
        });
        QVERIFY(!module->setUpPrinter(nullptr, choice, &vivure::viewer::RunModal));
        QCOMPARE(seen, (QStringList{file, QStringLiteral("2"), QStringLiteral("2-3")}));
        QCOMPARE(choice.copies, 2);
        QCOMPARE(script.Shown().size(), std::size_t{2});
        QCOMPARE(script.Shown()[0].objectName, QStringLiteral("PrinterSetupDialog"));

        const CupsPrintSettings settings = vivure::viewer::CupsSettingsFor(
            {QStringLiteral("Halle"), QString(), 0, QString(), CupsDuplex::kLongEdge}, "Titel");
        QCOMPARE(settings.Copies, 1);
        QVERIFY(settings.PageRanges.empty());
        QVERIFY(settings.Duplex == CupsDuplex::kLongEdge);
    }

    // Without "alle Altersklassen einbeziehen" the layout holds the tab's age
    // class alone, also where another one has the same name (the PQN sample
    // has two of each).
    void withoutAllAgeClassesOnlyTheTabsAgeClassIsPrinted() {
        TMainForm window({QString::fromStdString(vivure::test::ExampleFile("Stadtwettkampf-PQN.erg"))});
        const vivure::Competition& competition = *window.Document().GetCompetition();
        QCOMPARE(AgeClassName(window, 1), AgeClassName(window, 0));
        PrintChoices choices;
        choices.layout.AllAgeClasses = false;
        for (const int tab : {0, 1, 3})
            QCOMPARE(
                vivure::PrintedAgeClasses(competition, vivure::viewer::LayoutOptionsFor(choices, competition, tab)),
                std::vector<int>{tab});
        choices.layout.AllAgeClasses = true;
        QCOMPARE(vivure::PrintedAgeClasses(competition, vivure::viewer::LayoutOptionsFor(choices, competition, 1)),
                 (std::vector<int>{0, 1, 2, 3}));
    }

    void okKeepsTheChoicesForTheNextPrintAndCancelForgetsThem() {
        RecordedJobs service;
        DialogScript script;
        TMainForm window({kSample});
        PrintWithOk(script, window, [](TErgebnisDruckDlg& print) {
            print.Options()[1]->setChecked(true);   // incl. Altersklassendaten
            print.Options()[5]->setChecked(false);  // incl. Fußzeile
        });
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        QStringList seen;
        auto look = [&](int answer) {
            return [&seen, answer](QDialog& dialog) {
                auto& print = dynamic_cast<TErgebnisDruckDlg&>(dialog);
                QString states;
                for (const QCheckBox* box : print.Options()) states += box->isChecked() ? u'x' : u'-';
                seen << states;
                print.Options()[7]->setChecked(true);
                return answer;
            };
        };
        script.Then(look(QDialog::Rejected));
        window.ShowPrintDialog();
        script.Then(look(QDialog::Rejected));
        window.ShowPrintDialog();
        // The defaults are x--x-x--; "Abbrechen" left the last box as it was.
        QCOMPARE(seen, (QStringList{QStringLiteral("xx-x----"), QStringLiteral("xx-x----")}));
        QCOMPARE(service.Jobs().size(), std::size_t{1});
    }

    // "Print to file": the safe save writes the layout there, nothing goes to the print service.
    void printingToAFileWritesTheLayoutThere() {
        RecordedJobs service;
        DialogScript script;
        TempDir folder;
        TMainForm window({kSample});
        PrintChoices choices = ChosenLayout();
        const QString target = QString::fromStdString(folder.File("aushang.pdf"));
        choices.printer.outputFile = target;
        window.Printing().KeepChoices(choices);
        PrintWithOk(script, window, [](TErgebnisDruckDlg&) {});
        QCOMPARE(window.Printing().JobsInFlight(), 0);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ConverterLayout(AgeClassName(window, 0)));
        QCOMPARE(service.Jobs().size(), std::size_t{0});
        QCOMPARE(script.MessageTexts(), QStringList{});
    }

    // A reload of the followed file while the dialog is open would free the
    // competition it shows and prints: it waits for the dialog.
    void aReloadWaitsUntilThePrintDialogIsDone() {
        RecordedJobs service;
        DialogScript script;
        TMainForm window({kSample});
        const vivure::Competition* shown = window.Document().GetCompetition();
        bool keptDuringTheDialog = false;
        PrintWithOk(script, window, [&](TErgebnisDruckDlg& print) {
            window.ReloadDocument();
            keptDuringTheDialog = window.Document().GetCompetition() == shown;
            print.PreviewButtonClick();
            print.Options()[2]->setChecked(true);
        });
        QVERIFY(keptDuringTheDialog);
        QTRY_VERIFY_WITH_TIMEOUT(window.Document().GetCompetition() != shown, kJobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        QCOMPARE(service.Jobs().size(), std::size_t{1});
    }

    void cancelPrintsNothing() {
        RecordedJobs service;
        DialogScript script;
        TMainForm window({kSample});
        window.ShowPrintDialog();
        QCOMPARE(script.Shown().size(), std::size_t{1});
        QCOMPARE(window.Printing().JobsInFlight(), 0);
        QCOMPARE(service.Jobs().size(), std::size_t{0});
    }

    // A print service that refuses, none at all (libcups on a socket nobody
    // listens on), and no libcups to load: the same box as without a service.
    void aFailedJobIsToldInAnInformationBox_data() {
        QTest::addColumn<bool>("real");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << false << QString() << QStringLiteral("Es ist kein Drucker eingerichtet.");
        QTest::newRow("no CUPS") << true << QString() << QStringLiteral("Es ist kein CUPS-Druckdienst erreichbar.");
        QTest::newRow("no libcups") << true << QStringLiteral("libcups-fehlt.so.2")
                                    << QStringLiteral("Es ist kein CUPS-Druckdienst erreichbar.");
    }
    void aFailedJobIsToldInAnInformationBox() {
        QFETCH(bool, real);
        QFETCH(QString, library);
        QFETCH(QString, message);
        TempDir folder;
        std::optional<RecordedJobs> service;
        if (!real) service.emplace(CupsPrintResult{CupsPrintStatus::kNoPrinter, 0, message.toStdString()});
        const QByteArray oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QByteArray::fromStdString(folder.File("niemand.sock")));
        vivure::SetCupsLibraryName(library.toStdString());
        DialogScript script;
        TMainForm window({kSample});
        PrintWithOk(script, window, [](TErgebnisDruckDlg&) {});
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        vivure::SetCupsLibraryName("");
        qputenv("CUPS_SERVER", oldServer);
        QCOMPARE(script.MessageTexts(),
                 QStringList{QStringLiteral("Das Ergebnis konnte nicht gedruckt werden.\n") + message});
    }

    // An exception on the worker thread ends in the error box on the window's thread.
    void anExceptionInThePrintJobShowsTheErrorBox() {
        vivure::viewer::SetPrintJobHook([](const std::vector<uint8_t>&, const CupsPrintSettings&) -> CupsPrintResult {
            throw std::runtime_error("Warteschlange kaputt");
        });
        DialogScript script;
        TMainForm window({kSample});
        PrintWithOk(script, window, [](TErgebnisDruckDlg&) {});
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        vivure::viewer::SetPrintJobHook({});
        QCOMPARE(script.MessageTexts(),
                 QStringList{QStringLiteral("Interner Programmfehler aufgetreten: \nWarteschlange kaputt")});
    }

    // The whole way: F4, "OK", libcups, a cupsd of the test's own with a cups-pdf queue.
    void aRealCupsQueueReceivesTheChosenContentAndCopies() {
        vivure::test::PrivateCups cups;
        if (const std::string why = cups.Start(); !why.empty()) QSKIP(why.c_str());
        if (!vivure::test::HasProgram("pdftotext") || !vivure::test::HasProgram("pdfinfo"))
            QSKIP("poppler-utils missing");
        const std::string queue = "VivureViewer" + std::to_string(getpid());
        if (const std::string why = cups.AddPdfQueue(queue); !why.empty()) QSKIP(why.c_str());
        const QByteArray oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QByteArray::fromStdString(cups.Socket()));

        DialogScript script;
        TMainForm window({kSample});
        window.AgeTabs()->setCurrentIndex(1);
        PrintChoices choices = ChosenLayout();
        choices.printer.printerName = QString::fromStdString(queue);
        choices.printer.copies = 2;
        window.Printing().KeepChoices(choices);
        QSignalSpy finished(&window.Printing(), &vivure::viewer::LayoutPrinting::jobFinished);
        PrintWithOk(script, window, [](TErgebnisDruckDlg&) {});
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        qputenv("CUPS_SERVER", oldServer);
        QCOMPARE(script.MessageTexts(), QStringList{});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(CupsPrintStatus::kPrinted));
        QVERIFY2(cups.WaitForJob(queue, finished[0][1].toInt()), cups.ErrorLog().c_str());

        TempDir folder;
        const std::string layout = folder.File("layout.pdf");
        QFile out(QString::fromStdString(layout));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ConverterLayout(AgeClassName(window, 1)));
        out.close();
        const int pages = vivure::test::PageCount(layout);
        QVERIFY(pages >= 1);
        const auto printed = cups.Printed();
        QCOMPARE(printed.size(), std::size_t{1});
        QCOMPARE(vivure::test::PageCount(printed[0].string()), 2 * pages);
        const std::string text =
            vivure::test::RunCommand("pdftotext -enc UTF-8 '" + printed[0].string() + "' -").output;
        const std::string chosen = "Altersklasse " + AgeClassName(window, 1).toStdString() + "\n";
        const std::string other = "Altersklasse " + AgeClassName(window, 0).toStdString() + "\n";
        QCOMPARE(vivure::test::Occurrences(text, chosen), 2);
        QCOMPARE(vivure::test::Occurrences(text, other), 0);
        QCOMPARE(vivure::test::Occurrences(text, "Halle 2 Bühne"), 2 * pages);
    }
};

VIVURE_VIEWER_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"

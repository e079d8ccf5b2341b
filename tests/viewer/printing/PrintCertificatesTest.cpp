// "Urkunden drucken...": the dialog's preview, print and save make the
// converter's certificates for the same choices; the print goes to the print
// service (a recording stand-in) with the print dialog's printer choices; a
// bad template is told in a box and nothing is written; the template is
// remembered.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <mutex>

#include "foundation/CodePage850.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/TUrkundenDlg.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/PrintPreview.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/LXVMain.h"

using vivure::CupsPrintResult;
using vivure::CupsPrintSettings;
using vivure::CupsPrintStatus;
using vivure::test::DialogScript;
using vivure::test::TempDir;
using vivure::viewer::TMainForm;
using vivure::viewer::TUrkundenDlg;

namespace {

const QString kSample = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));

// The reference for the byte comparisons. The options go before the input and output paths, and a
// non-zero exit code or an output that cannot be opened gives an empty array, so a caller has to
// rule that out before comparing with it.
QByteArray ConverterCertificates(const QStringList& options) {
    TempDir folder;
    const QString output = QString::fromStdString(folder.File("urkunden.pdf"));
    if (vivure::test::RunConverter(QStringList{QStringLiteral("--format"), QStringLiteral("urkunden")}
                                   << options << kSample << output) != 0)
        return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file reads as an empty array, so comparing with a non-empty expectation also fails
// when nothing was saved.
QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test queues its answers in a DialogScript first and then opens the dialog from the main
// window. The queued handler works the dialog's buttons while it is open and copies what it sees
// into locals, which are checked after the dialog has closed. The print job hook and the print
// module file are set outside the window object, so a test that changes them puts them back for
// the next one.
class PrintCertificatesTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the first test. With the time fixed, PDFs made at different
    // moments by the converter and by the dialog can be equal byte for byte; a process started
    // later inherits the variable.
    void initTestCase() { qputenv("SOURCE_DATE_EPOCH", "1700000000"); }

    // Preview, print and save of the tab's age class, places 1-2 with AK.
    void theDialogMakesTheConvertersCertificates() {
        // Jobs are sent off the window's thread, so the recording hook and the checks below share
        // the list under this lock.
        std::mutex mutex;
        std::vector<std::pair<QByteArray, CupsPrintSettings>> jobs;
        vivure::viewer::SetPrintJobHook([&](const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings) {
            const std::lock_guard<std::mutex> lock(mutex);
            // The bytes are copied, as the vector is only lent for the length of the call.
            jobs.emplace_back(QByteArray(reinterpret_cast<const char*>(pdf.data()), qsizetype(pdf.size())), settings);
            return CupsPrintResult{CupsPrintStatus::kPrinted, 3, ""};
        });
        TempDir folder;
        DialogScript script;
        TMainForm window({kSample});
        window.AgeTabs()->setCurrentIndex(0);
        // The model keeps names in code page 850; the converter's option needs the name as Unicode
        // text.
        const QString ageClass = QString::fromStdString(
            vivure::Cp850ToUtf8(window.Document().GetCompetition()->AgeClassAt(0)->Name()));
        const QByteArray expected = ConverterCertificates({QStringLiteral("--age-class"), ageClass,
                                                           QStringLiteral("--places"), QStringLiteral("1-2"),
                                                           QStringLiteral("--with-ak")});
        // Without this check a failed converter run and a failed save, both empty, would compare
        // as equal.
        QVERIFY(!expected.isEmpty());
        int previewPages = 0;
        // Queued before the menu item is clicked, because the dialog is answered from the script
        // while that click is still being handled.
        script.Then([&](QDialog& dialog) {
            auto& certificates = dynamic_cast<TUrkundenDlg&>(dialog);
            certificates.ShownAgeClass()->setChecked(true);
            certificates.PlaceFrom()->setValue(1);
            certificates.PlaceTo()->setValue(2);
            certificates.WithOutOfCompetition()->setChecked(true);
            certificates.PreviewButtonClick();
            previewPages = certificates.Preview()->PageCount();
            // The print dialog's choice: two copies to the default printer.
            script.Then([](QDialog& print) {
                // The copies must arrive as a job setting: further down Copies is 2 while the PDF
                // is still the converter's single set.
                dynamic_cast<QPrintDialog&>(print).printer()->setCopyCount(2);
                return int(QDialog::Accepted);
            });
            certificates.PrintButtonClick();
            // The file dialog's answer has to be queued before the click that opens it.
            script.ThenChooseFile(QString::fromStdString(folder.File("urkunden.pdf")));
            certificates.SaveButtonClick();
            return int(QDialog::Rejected);
        });
        window.FileCertificatesItemClick();
        QCOMPARE(script.MessageTexts(), QStringList{});
        // In AK 12w the one out of competition would be fourth: not among places 1-2.
        QTRY_VERIFY_WITH_TIMEOUT(window.Printing().JobsInFlight() == 0, 30000);
        QCOMPARE(previewPages, 2);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            QCOMPARE(jobs.size(), std::size_t{1});
            QCOMPARE(jobs[0].first, expected);
            QCOMPARE(jobs[0].second.Copies, 2);
        }
        QCOMPARE(FileBytes(folder.File("urkunden.pdf")), expected);
        // The hook refers to the mutex and the list on this stack, so it is emptied once no job is
        // in flight.
        vivure::viewer::SetPrintJobHook({});
    }

    // Without the print module the preview and the printer setup say so in
    // their boxes, nothing goes to the print service, the dialog goes on.
    void withoutThePrintModuleTheBoxesSayWhy() {
        int sent = 0;
        vivure::viewer::SetPrintJobHook([&](const std::vector<uint8_t>&, const CupsPrintSettings&) {
            ++sent;
            return CupsPrintResult{CupsPrintStatus::kPrinted, 3, ""};
        });
        TempDir folder;
        DialogScript script;
        TMainForm window({kSample});
        bool noPreview = false;
        script.Then([&](QDialog& dialog) {
            auto& certificates = dynamic_cast<TUrkundenDlg&>(dialog);
            // The folder is empty, so no module can be loaded from this path. It is set only after
            // the certificates dialog has opened.
            vivure::viewer::SetPrintModuleFile(QString::fromStdString(folder.File("vivure-print.so")));
            certificates.PreviewButtonClick();
            // Kept for a check outside, as QVERIFY may leave with a bare return, which a handler
            // returning int does not allow.
            noPreview = certificates.Preview() == nullptr;
            certificates.PrintButtonClick();
            vivure::test::UseBuiltPrintModule();
            return int(QDialog::Rejected);
        });
        window.FileCertificatesItemClick();
        // Repeated outside the handler, so that the next test finds the built module even if the
        // handler did not run.
        vivure::test::UseBuiltPrintModule();
        QVERIFY(noPreview);
        const QString missing = QStringLiteral(
            "\nDer Programmteil für Vorschau und Druckereinrichtung (vivure-print.so) lässt sich nicht laden.");
        // The whole list is compared: the order of the two clicks counts, and a third box would
        // fail the test.
        QCOMPARE(script.MessageTexts(),
                 (QStringList{QStringLiteral("Die Vorschau kann nicht gezeigt werden.") + missing,
                              QStringLiteral("Die Druckereinrichtung kann nicht geöffnet werden.") + missing}));
        QCOMPARE(window.Printing().JobsInFlight(), 0);
        QCOMPARE(sent, 0);
        vivure::viewer::SetPrintJobHook({});
    }

    // A bad template: one box naming the file and the placeholder, nothing
    // saved; a good one is remembered for the next dialog.
    void aBadTemplateIsToldAndAGoodOneRemembered() {
        TempDir folder;
        const std::string bad = folder.File("falsch.svg");
        vivure::test::WriteFileBytes(bad, [] {
            const std::string text =
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10cm\" height=\"5cm\">"
                "<text>{Nmae}</text></svg>";
            return std::vector<uint8_t>(text.begin(), text.end());
        }());
        const std::string good = folder.File("gut.svg");
        vivure::test::WriteFileBytes(good, [] {
            const std::string text =
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10cm\" height=\"5cm\">"
                "<text x=\"10\" y=\"20\">{Name}</text></svg>";
            return std::vector<uint8_t>(text.begin(), text.end());
        }());
        DialogScript script;
        TMainForm window({kSample});
        script.Then([&](QDialog& dialog) {
            auto& certificates = dynamic_cast<TUrkundenDlg&>(dialog);
            certificates.TemplateFile()->setText(QString::fromStdString(bad));
            certificates.SaveButtonClick();  // the box comes before any file dialog
            certificates.TemplateFile()->setText(QString::fromStdString(good));
            certificates.PreviewButtonClick();
            return int(QDialog::Rejected);
        });
        window.FileCertificatesItemClick();
        QCOMPARE(script.MessageTexts(),
                 QStringList{QStringLiteral("falsch.svg: unbekannter Platzhalter {Nmae} (Zeile 1)")});
        // An answer left over would mean that an expected dialog never opened.
        QCOMPARE(script.PendingAnswers(), std::size_t{0});
        // The dialog was left with Rejected, so remembering the template does not depend on
        // accepting it.
        QCOMPARE(vivure::viewer::CertificateTemplate(), QString::fromStdString(good));
        QString shown;
        // A second dialog from the same window must start with the remembered path, not just have
        // it in the settings.
        script.Then([&](QDialog& dialog) {
            shown = dynamic_cast<TUrkundenDlg&>(dialog).TemplateFile()->text();
            return int(QDialog::Rejected);
        });
        window.FileCertificatesItemClick();
        QCOMPARE(shown, QString::fromStdString(good));
    }
};

VIVURE_VIEWER_TEST_MAIN(PrintCertificatesTest)
#include "PrintCertificatesTest.moc"

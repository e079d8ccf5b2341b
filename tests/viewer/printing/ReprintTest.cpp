// Reprinting only what changed: the viewer keeps in its settings file what
// each age class of a file looked like when it was printed; the print
// dialog then offers "nur seit dem letzten Druck geänderte Altersklassen (N)"
// and prints exactly those. A damaged settings file counts as no print. The
// site address ("Adresse der Ergebnis-Webseite...") puts the QR codes in.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/SiteAddressDlg.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/RecordedJobs.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/LXVMain.h"

using vivure::test::AgeClassSpec;
using vivure::test::DialogScript;
using vivure::test::RecordedJobs;
using vivure::test::TempDir;
using vivure::viewer::TErgebnisDruckDlg;
using vivure::viewer::TMainForm;

namespace {

constexpr int kJobTimeoutMs = 30000;

// The PDF of the last job the print service took.
QByteArray LastPdf(RecordedJobs& jobs) {
    const std::vector<RecordedJobs::Job> all = jobs.Jobs();
    return all.empty() ? QByteArray() : all.back().pdf;
}

// The age classes a layout prints, by their headings (the PDF's text is plain).
QStringList PrintedAgeClasses(const QByteArray& pdf) {
    QStringList names;
    for (const char* name : {"AK Eins", "AK Zwei", "AK Drei"})
        if (pdf.contains(QByteArray("(Altersklasse ") + name + ")")) names << QString::fromLatin1(name);
    return names;
}

// Three age classes of two; with more, the last one has more participants
// (the names are numbered across the competition: only the last one changes).
void WriteVersion(const std::string& path, int lastParticipants) {
    vivure::test::WriteResultFile(
        path, *vivure::test::MakeCompetition(
                  vivure::competition_kind::kIndividual,
                  {AgeClassSpec{"AK Eins", 1985, 1986, 0, 1, 2}, AgeClassSpec{"AK Zwei", 1987, 1988, 0, 1, 2},
                   AgeClassSpec{"AK Drei", 1989, 1990, 0, 1, lastParticipants}}));
}

struct Offer {
    bool shown = false;
    QString text;
    bool enabled = false;
};

// Opens the file, looks at the print dialog's offer; with print, checks
// the offer (where it is enabled) and prints.
Offer PrintDialog(DialogScript& script, const std::string& file, bool print, bool onlyChanged, RecordedJobs& jobs) {
    TMainForm window({QString::fromStdString(file)});
    Offer offer;
    script.Then([&](QDialog& dialog) {
        QCheckBox* box = dynamic_cast<TErgebnisDruckDlg&>(dialog).OnlyChangedBox();
        offer.shown = box != nullptr;
        if (box) {
            offer.text = box->text();
            offer.enabled = box->isEnabled();
            if (box->isEnabled()) box->setChecked(onlyChanged);
        }
        return int(print ? QDialog::Accepted : QDialog::Rejected);
    });
    const std::size_t before = jobs.Jobs().size();
    window.ShowPrintDialog();
    // A job that does not come fails the test, which goes on to tell what else it sees.
    if (print)
        QTest::qVerify(
            QTest::qWaitFor([&] { return jobs.Jobs().size() == before + 1 && window.Printing().JobsInFlight() == 0; },
                            kJobTimeoutMs),
            "job", "printed", __FILE__, __LINE__);
    return offer;
}

void ForgetSettings() { QFile::remove(vivure::viewer::SettingsFilePath()); }

}  // namespace

class ReprintTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ForgetSettings(); }

    void theDialogOffersAndPrintsOnlyTheChangedAgeClasses() {
        RecordedJobs jobs;
        DialogScript script;
        TempDir folder;
        const std::string file = folder.File("wk.erg");
        WriteVersion(file, 2);

        // Never printed: no offer; printing remembers every age class.
        QCOMPARE(PrintDialog(script, file, true, false, jobs).shown, false);
        QCOMPARE(PrintedAgeClasses(LastPdf(jobs)), (QStringList{"AK Eins", "AK Zwei", "AK Drei"}));
        const Offer none = PrintDialog(script, file, false, false, jobs);
        QVERIFY(none.shown);
        QCOMPARE(none.text, QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (0)"));
        QVERIFY(!none.enabled);

        // The last age class changed: it alone is offered and printed.
        WriteVersion(file, 3);
        const Offer one = PrintDialog(script, file, true, true, jobs);
        QCOMPARE(one.text, QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (1)"));
        QVERIFY(one.enabled);
        QCOMPARE(PrintedAgeClasses(LastPdf(jobs)), QStringList{"AK Drei"});
        // Printed, it is the state now.
        QCOMPARE(PrintDialog(script, file, false, false, jobs).text,
                 QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (0)"));

        // Changed again but printed without the choice: printing all of it is remembered too.
        WriteVersion(file, 4);
        PrintDialog(script, file, true, false, jobs);
        QCOMPARE(PrintedAgeClasses(LastPdf(jobs)), (QStringList{"AK Eins", "AK Zwei", "AK Drei"}));
        QCOMPARE(PrintDialog(script, file, false, false, jobs).text,
                 QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (0)"));

        // A file of the same name is another one, unprinted.
        TempDir other;
        const std::string elsewhere = other.File("wk.erg");
        WriteVersion(elsewhere, 4);
        QCOMPARE(PrintDialog(script, elsewhere, false, false, jobs).shown, false);
        QCOMPARE(script.MessageTexts(), QStringList{});
    }

    // Only the tab's age class printed: the others still count as changed.
    void aPrintOfOneTabLeavesTheOthersToBePrinted() {
        RecordedJobs jobs;
        DialogScript script;
        TempDir folder;
        const std::string file = folder.File("wk.erg");
        WriteVersion(file, 2);
        TMainForm window({QString::fromStdString(file)});
        script.Then([](QDialog& dialog) {
            dynamic_cast<TErgebnisDruckDlg&>(dialog).Options()[0]->setChecked(false);  // alle Altersklassen
            return int(QDialog::Accepted);
        });
        window.ShowPrintDialog();
        QTRY_COMPARE_WITH_TIMEOUT(window.Printing().JobsInFlight(), 0, kJobTimeoutMs);
        QCOMPARE(jobs.Jobs().size(), std::size_t{1});
        QStringList all = PrintedAgeClasses(LastPdf(jobs));
        QCOMPARE(all.size(), 1);
        const QString first = all.front();
        const Offer rest = PrintDialog(script, file, true, true, jobs);
        QCOMPARE(rest.text, QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (2)"));
        all = QStringList{"AK Eins", "AK Zwei", "AK Drei"};
        all.removeAll(first);
        QCOMPARE(PrintedAgeClasses(LastPdf(jobs)), all);
    }

    // What is kept cannot be read: no print is remembered, and the next
    // print is kept again.
    void aDamagedSettingsFileCountsAsNoPrint_data() {
        QTest::addColumn<bool>("wholeFile");
        QTest::newRow("the kept digests") << false;
        QTest::newRow("the whole file") << true;
    }
    void aDamagedSettingsFileCountsAsNoPrint() {
        QFETCH(bool, wholeFile);
        RecordedJobs jobs;
        DialogScript script;
        TempDir folder;
        const std::string file = folder.File("wk.erg");
        WriteVersion(file, 2);
        PrintDialog(script, file, true, false, jobs);
        QFile settings(vivure::viewer::SettingsFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QByteArray text = settings.readAll();
        settings.close();
        if (wholeFile) {
            text = QByteArray("\xff\xfe[[[\x01\x02 nonsense = \"", 20);
        } else {
            // A digit of a kept digest that no digest holds.
            const qsizetype at = text.indexOf(":", text.indexOf("LastPrint"));
            QVERIFY(at > 0);
            text[at + 1] = 'z';
        }
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(text);
        settings.close();
        QCOMPARE(PrintDialog(script, file, true, false, jobs).shown, false);
        QCOMPARE(PrintDialog(script, file, false, false, jobs).shown, true);
        QCOMPARE(script.MessageTexts(), QStringList{});
    }

    // "Datei" > "Adresse der Ergebnis-Webseite...": a wrong address is told
    // and not kept; a right one is, and the print layout gets its QR codes.
    void theSiteAddressIsKeptAndPutsTheQrCodesIntoThePrint() {
        RecordedJobs jobs;
        DialogScript script;
        TempDir folder;
        const std::string file = folder.File("wk.erg");
        WriteVersion(file, 2);
        TMainForm window({QString::fromStdString(file)});
        auto* item = window.findChild<QAction*>(QStringLiteral("FileSiteAddressItem"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Adresse der &Ergebnis-Webseite..."));
        bool stayedOpen = false;
        script.Then([&](QDialog& dialog) {
            auto& address = dynamic_cast<vivure::viewer::TSiteAddressDlg&>(dialog);
            address.AddressEdit()->setText(QStringLiteral("ftp://127.0.0.1/"));
            address.accept();
            stayedOpen = address.result() != QDialog::Accepted;
            address.AddressEdit()->setText(QStringLiteral("  https://ergebnisse.example.org/wk/ "));
            address.accept();
            return address.result();
        });
        // The box about the wrong address needs no answer: the script gives boxes "OK".
        QMetaObject::invokeMethod(
            &window, [item] { item->trigger(); }, Qt::DirectConnection);
        // The box came first, then the dialog was left with the right address.
        QVERIFY(stayedOpen);
        QCOMPARE(script.MessageTexts().size(), 1);
        QVERIFY(script.MessageTexts().front().contains(QStringLiteral("ftp://127.0.0.1/")));
        QCOMPARE(vivure::viewer::SiteAddress(), QStringLiteral("https://ergebnisse.example.org/wk/"));

        QCOMPARE(script.PendingAnswers(), std::size_t{0});

        // The footer's code: filled squares, which the layout has nowhere else.
        PrintDialog(script, file, true, false, jobs);
        QVERIFY(LastPdf(jobs).contains(" re\n"));
        vivure::viewer::SetSiteAddress({});
        PrintDialog(script, file, true, false, jobs);
        QVERIFY(!LastPdf(jobs).contains(" re\n"));
    }
};

VIVURE_VIEWER_TEST_MAIN(ReprintTest)
#include "ReprintTest.moc"

// "&Vorschau": the print layout in a window of the program, with page
// navigation and zoom, following every change of the dialog's choices. Runs
// on the offscreen platform and once in a real X server (Xvfb).
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <dlfcn.h>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/Raender.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/printing/PdfPages.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/PrintPreview.h"
#include "viewer/printing/PrivateCups.h"
#include "viewer/window/LXVMain.h"

using vivure::test::DialogScript;
using vivure::test::TempDir;
using vivure::viewer::PrintChoices;
using vivure::viewer::TErgebnisDruckDlg;
using vivure::viewer::TMainForm;
using vivure::viewer::TPrintPreview;

namespace {

const QString kSample = QString::fromStdString(vivure::test::ExampleFile("Bezirksmeisterschaft-1997.erg"));

// The pages of the layout for these choices, as poppler counts them.
int LayoutPages(const TMainForm& window, const PrintChoices& choices) {
    TempDir folder;
    const QByteArray pdf = vivure::viewer::LayoutPrinting::LayoutPdf(*window.Document().GetCompetition(), choices, 0);
    vivure::test::WriteFileBytes(folder.File("layout.pdf"), std::vector<uint8_t>(pdf.begin(), pdf.end()));
    return vivure::test::PageCount(folder.File("layout.pdf"));
}

using Fit = vivure::viewer::PdfPages::Fit;

// The text of a page as the module's Qt PDF view holds it.
QString PageText(const TPrintPreview& preview, int page) {
    const auto* view = qobject_cast<QPdfView*>(preview.Pages().Widget());
    return view != nullptr ? view->document()->getAllText(page).text() : QString();
}

}  // namespace

class PrintPreviewTest : public QObject {
    Q_OBJECT

    // Inside the print dialog F4 opened.
    void LookAtThePreview(TErgebnisDruckDlg& print, int pages, int classPages, QPointer<TPrintPreview>& preview) {
        print.show();
        QTest::mouseClick(print.PreviewButton(), Qt::LeftButton);
        preview = print.Preview();
        QVERIFY(print.isVisible());
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->PageCount(), pages);
        QCOMPARE(preview->PageText(), QStringLiteral("Seite 1 von %1").arg(pages));
        QVERIFY(!preview->findChild<QAction*>(QStringLiteral("PreviousPageAction"))->isEnabled());

        preview->findChild<QAction*>(QStringLiteral("NextPageAction"))->trigger();
        QCOMPARE(preview->CurrentPage(), 1);
        QCOMPARE(preview->PageText(), QStringLiteral("Seite 2 von %1").arg(pages));

        // A check box renders the layout again at once, on the page shown before.
        print.Options()[4]->setChecked(true);  // Altersklasse auf einer neuen Seite beginnen
        QCOMPARE(preview->PageCount(), classPages);
        QCOMPARE(preview->PageText(), QStringLiteral("Seite 2 von %1").arg(classPages));

        // The margins dialog's "OK" too: its header text is on the page.
        QVERIFY(!PageText(*preview, 0).contains(QStringLiteral("Aushang Halle")));
        QTest::mouseClick(print.MarginsButton(), Qt::LeftButton);
        QVERIFY(PageText(*preview, 0).contains(QStringLiteral("Aushang Halle")));

        QVERIFY(preview->Pages().Fitting() == Fit::kWholePage);
        const double zoom = preview->Pages().Zoom();
        preview->findChild<QAction*>(QStringLiteral("ZoomInAction"))->trigger();
        QVERIFY(preview->Pages().Fitting() == Fit::kNone);
        QVERIFY(preview->Pages().Zoom() > zoom);
        preview->findChild<QAction*>(QStringLiteral("FitWidthAction"))->trigger();
        QVERIFY(preview->Pages().Fitting() == Fit::kPageWidth);
        // "&Vorschau" again brings the same window back.
        QTest::mouseClick(print.PreviewButton(), Qt::LeftButton);
        QCOMPARE(print.Preview(), preview.data());
    }

    // The rows' modules, kept until the test class ends.
    TempDir modules_;

private slots:
    void previewShowsTheLayoutAndFollowsTheChoices() {
        if (!vivure::test::HasProgram("pdfinfo")) QSKIP("poppler-utils missing");
        DialogScript script;
        TMainForm window({kSample});
        window.show();
        PrintChoices onePage;
        PrintChoices pagePerClass;
        pagePerClass.layout.AgeClassNewPage = true;
        const int pages = LayoutPages(window, onePage);
        const int classPages = LayoutPages(window, pagePerClass);
        QVERIFY(pages >= 2);
        QVERIFY(classPages > pages);

        QPointer<TPrintPreview> preview;
        script.Then([&](QDialog& dialog) {
            LookAtThePreview(dynamic_cast<TErgebnisDruckDlg&>(dialog), pages, classPages, preview);
            return int(QDialog::Rejected);
        });
        script.Then([](QDialog& shown) {
            dynamic_cast<vivure::viewer::TRaenderDlg&>(shown).HeaderText()->setText(QStringLiteral("Aushang Halle"));
            return int(QDialog::Accepted);
        });
        window.ShowPrintDialog();
        if (QTest::currentTestFailed()) return;
        QVERIFY(script.Shown().size() == 2);
        // Closed with its dialog.
        QVERIFY(preview.isNull());
        QCOMPARE(script.MessageTexts(), QStringList{});
        // The view's render thread goes through the event loop, as in the program.
        QTest::qWait(200);
    }

    // A page is reported once its rendering is on the screen (what the start-up benchmark times).
    void theFirstPageIsReportedWhenPainted() {
        DialogScript script;
        TMainForm window({kSample});
        window.show();
        int painted = -1;
        script.Then([&](QDialog& dialog) {
            auto& print = dynamic_cast<TErgebnisDruckDlg&>(dialog);
            print.show();
            print.PreviewButtonClick();
            QSignalSpy spy(print.Preview(), &TPrintPreview::pagePainted);
            if (QTest::qWaitFor([&] { return spy.size() >= 1; }, 10000)) painted = print.Preview()->CurrentPage();
            return int(QDialog::Rejected);
        });
        window.ShowPrintDialog();
        QCOMPARE(painted, 0);
        QTest::qWait(200);
    }

    // Without its module the preview and the printer setup tell so in a box
    // and the print dialog goes on; the module found again, both work.
    void aPrintModuleThatDoesNotLoadIsToldInABox_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QString missing = QString::fromStdString(modules_.File("fehlt/vivure-print.so"));
        QTest::newRow("missing") << missing << missing + QStringLiteral(": cannot open shared object file");
        // A library, but not the module: the one that holds qVersion.
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void*>(&qVersion), &info) != 0);
        const QString other = QString::fromLocal8Bit(info.dli_fname);
        QTest::newRow("another library") << other << other + QStringLiteral(": kein Programmteil von VIVure");
        // The module itself, where others could have changed it.
        const QString open = QString::fromStdString(modules_.File("offen/vivure-print.so"));
        QDir().mkpath(QFileInfo(open).path());
        QVERIFY(QFile::copy(QStringLiteral(VIVURE_PRINT_MODULE_FILE), open));
        QVERIFY(QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteOther));
        QTest::newRow("writable by others")
            << open
            << open + QStringLiteral(": nicht geladen, andere als der Eigentümer des Programms dürfen sie ändern");
    }
    void aPrintModuleThatDoesNotLoadIsToldInABox() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        DialogScript script;
        TMainForm window({kSample});
        bool previewKeptAway = false;
        bool dialogWentOn = false;
        int pagesAfterwards = 0;
        script.Then([&](QDialog& dialog) {
            auto& print = dynamic_cast<TErgebnisDruckDlg&>(dialog);
            print.show();
            vivure::viewer::SetPrintModuleFile(file);
            QTest::mouseClick(print.PreviewButton(), Qt::LeftButton);
            previewKeptAway = print.Preview() == nullptr;
            QTest::mouseClick(print.PrinterButton(), Qt::LeftButton);
            dialogWentOn = print.isVisible();
            vivure::test::UseBuiltPrintModule();
            QTest::mouseClick(print.PreviewButton(), Qt::LeftButton);
            if (print.Preview()) pagesAfterwards = print.Preview()->PageCount();
            return int(QDialog::Rejected);
        });
        window.ShowPrintDialog();
        vivure::test::UseBuiltPrintModule();
        QVERIFY(previewKeptAway);
        QVERIFY(dialogWentOn);
        QVERIFY(pagesAfterwards >= 1);
        const QString missing = QStringLiteral(
            "\nDer Programmteil für Vorschau und Druckereinrichtung (vivure-print.so) lässt sich nicht laden.");
        QCOMPARE(script.MessageTexts(),
                 (QStringList{QStringLiteral("Die Vorschau kann nicht gezeigt werden.") + missing,
                              QStringLiteral("Die Druckereinrichtung kann nicht geöffnet werden.") + missing}));
        const auto& shown = script.Shown();
        QVERIFY2(shown[1].detail.startsWith(reason), qPrintable(shown[1].detail));
        QTest::qWait(200);
    }
};

VIVURE_VIEWER_TEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"

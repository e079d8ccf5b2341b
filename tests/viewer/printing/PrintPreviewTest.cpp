// "&Vorschau": the print layout in a window of the program, with page
// navigation and zoom, following every change of the dialog's choices. Runs
// on the offscreen platform and once in a real X server (Xvfb).
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/TestSupport.h"
#include "viewer/ViewerTestSupport.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/Raender.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/LayoutPrinting.h"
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

QString PageText(QPdfDocument& document, int page) { return document.getAllText(page).text(); }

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
        QVERIFY(!PageText(*preview->View()->document(), 0).contains(QStringLiteral("Aushang Halle")));
        QTest::mouseClick(print.MarginsButton(), Qt::LeftButton);
        QVERIFY(PageText(*preview->View()->document(), 0).contains(QStringLiteral("Aushang Halle")));

        const double zoom = preview->View()->zoomFactor();
        preview->findChild<QAction*>(QStringLiteral("ZoomInAction"))->trigger();
        QVERIFY(preview->View()->zoomMode() == QPdfView::ZoomMode::Custom);
        QVERIFY(preview->View()->zoomFactor() > zoom);
        preview->findChild<QAction*>(QStringLiteral("FitWidthAction"))->trigger();
        QVERIFY(preview->View()->zoomMode() == QPdfView::ZoomMode::FitToWidth);
        // "&Vorschau" again brings the same window back.
        QTest::mouseClick(print.PreviewButton(), Qt::LeftButton);
        QCOMPARE(print.Preview(), preview.data());
    }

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
};

VIVURE_VIEWER_TEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"

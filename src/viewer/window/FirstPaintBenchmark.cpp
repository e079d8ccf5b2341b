/*
 * Reads two environment variables after the window's first paint and either times the first
 * preview or prints the time and quits. The preview run works through the modal hook:
 * ShowPrintDialog leads to AnswerForBenchmark, which queues ClickPreview and then runs the dialog,
 * so that the click happens inside the dialog's own event loop.
 */
#include "viewer/window/FirstPaintBenchmark.h"

#include <cstdio>
#include <ctime>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/PrintPreview.h"
#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/LXVMain.h"

namespace vivure::viewer {
namespace {

// The clock starts before the click, so building the preview counts. The lambda holds a copy of
// it, since this function has returned by the time a later pagePainted arrives.
void ClickPreview(TErgebnisDruckDlg& print) {
    QElapsedTimer clock;
    clock.start();
    print.PreviewButton()->click();
    // None: the box has been told and the program is ending.
    TPrintPreview* preview = print.Preview();
    if (preview == nullptr) return;
    QObject::connect(preview, &TPrintPreview::pagePainted, qApp, Guarded([clock] {
                         std::printf("Vorschau: %.1f ms\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
                         std::fflush(stdout);
                         QCoreApplication::exit(0);
                     }));
}

int AnswerForBenchmark(QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // The box is never shown: its text is printed and Ok is returned as if it had been
        // pressed, so the run cannot hang waiting for a user.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(box->text()), qPrintable(box->detailedText()));
        QCoreApplication::exit(1);
        return QMessageBox::Ok;
    }
    if (auto* print = qobject_cast<TErgebnisDruckDlg*>(&dialog))
        QTimer::singleShot(0, print, Guarded([print] { ClickPreview(*print); }));
    return dialog.exec();
}

}  // namespace

// If both variables are 1, the preview run wins. An unset variable reads as 0.
bool BenchmarkAfterFirstPaint(TMainForm& window) {
    if (qEnvironmentVariableIntValue("VIVURE_BENCH_FIRST_PREVIEW") == 1) {
        SetModalHook(&AnswerForBenchmark);
        QTimer::singleShot(0, &window, Guarded([&window] { window.ShowPrintDialog(); }));
        return true;
    }
    if (qEnvironmentVariableIntValue("VIVURE_EXIT_AFTER_FIRST_PAINT") != 1) return false;
    // The moment on the wall clock, for the script that started the program.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    std::printf("first paint: %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    // Queued: the paint that is under way finishes first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
}

}  // namespace vivure::viewer

/*
 * Turns a competition into its print layout and either saves it as a PDF file or sends it to the
 * printer. The file is written before Print returns. A printer job is rendered on the calling
 * thread, then sent by a worker, and its outcome comes back through a future watcher on this
 * object's thread. There the job count goes down, a failure is shown or the caller's callback
 * runs, and jobFinished is emitted.
 */
#include "viewer/printing/LayoutPrinting.h"

#include <exception>

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "exports/PrintLayout.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

// What the worker thread hands back: the print service's answer, or what
// was thrown, to be handled on the window's thread like any other exception.
struct JobOutcome {
    CupsPrintResult result;
    std::exception_ptr error;
};

}  // namespace

std::string LayoutPrinting::JobTitle(const Competition& competition) {
    // Trimmed before the test, so a title of blanks also gets the fallback name.
    const QString title = OemToWin(competition.Title()).trimmed();
    return title.isEmpty() ? std::string("LX Dateibetrachter") : title.toStdString();
}

LayoutPrinting::LayoutPrinting(QObject* parent) : QObject(parent) {}

// A job still running finishes on its own: it holds copies of what it sends.
LayoutPrinting::~LayoutPrinting() = default;

QByteArray LayoutPrinting::LayoutPdf(const Competition& competition, const PrintChoices& choices, int ageTab) {
    const std::vector<uint8_t> pdf = PrintLayoutPdf(competition, LayoutOptionsFor(choices, competition, ageTab),
                                                    StandardPdfDocumentInfo(competition));
    // Copies the bytes, since the vector ends with this call.
    return QByteArray(reinterpret_cast<const char*>(pdf.data()), static_cast<qsizetype>(pdf.size()));
}

void LayoutPrinting::Print(Competition& competition, const PrintChoices& choices, int ageTab,
                           std::function<void()> printed) {
    if (!choices.printer.outputFile.isEmpty()) {
        const ExportOptions options = LayoutExportOptions(choices, competition, ageTab);
        MessageBatch batch;
        bool saved = false;
        {
            // The inner block ends the busy phase before the batch is finished.
            BusyPhase busy;
            saved = SaveCompetition(QFile::encodeName(choices.printer.outputFile).toStdString(), competition,
                                    save_format::kPrint, options);
        }
        batch.Finish();
        // A failed save leaves the callback out, so the caller does not take the layout for
        // printed.
        if (saved && printed) printed();
        return;
    }
    // Rendered here, so the worker gets finished bytes and never reads the competition, which may
    // change meanwhile.
    const std::vector<uint8_t> pdf = PrintLayoutPdf(competition, LayoutOptionsFor(choices, competition, ageTab),
                                                    StandardPdfDocumentInfo(competition));
    SendToPrinter(pdf, CupsSettingsFor(choices.printer, JobTitle(competition)), std::move(printed));
}

void LayoutPrinting::SendToPrinter(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings,
                                   std::function<void()> printed) {
    // Fetched on the calling thread and copied into the job, so a hook changed later does not
    // affect a job already started.
    const PrintJobHook job = CurrentPrintJob();
    auto* watcher = new QFutureWatcher<JobOutcome>(this);
    ++jobsInFlight_;
    // Connected before the future is set, so even a job that ends at once is noticed. If this
    // object is destroyed first, the watcher goes with it and printed is never called.
    connect(watcher, &QFutureWatcher<JobOutcome>::finished, this, Guarded([this, watcher, printed] {
                // Deleted later because the watcher is still emitting the signal that runs this
                // code.
                watcher->deleteLater();
                // Lowered before anything below can throw or open a box, so the count stays right
                // on each path.
                --jobsInFlight_;
                const JobOutcome outcome = watcher->result();
                // Leaves the handler for Guarded to deal with: neither printed nor jobFinished
                // follows.
                if (outcome.error) std::rethrow_exception(outcome.error);
                const CupsPrintResult& result = outcome.result;
                if (result.Status != CupsPrintStatus::kPrinted)
                    ShowInformation(QStringLiteral("Das Ergebnis konnte nicht gedruckt werden.\n") +
                                    QString::fromStdString(result.Message));
                else if (printed)
                    printed();
                emit jobFinished(static_cast<int>(result.Status), result.JobId, QString::fromStdString(result.Message));
            }));
    // Captures copies and not this, so the job can outlive the object that started it.
    watcher->setFuture(QtConcurrent::run([job, pdf, settings] {
        JobOutcome outcome;
        try {
            outcome.result = job(pdf, settings);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
}

}  // namespace vivure::viewer

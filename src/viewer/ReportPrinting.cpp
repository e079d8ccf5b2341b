/*
 * Writes a competition as a PDF and either opens that file with the desktop or hands it to lp.
 * Preview and Print both get their file from WriteReport, which keeps one temporary folder and a
 * running number between calls. When an output file is set, Print saves straight to it and needs
 * neither lp nor the folder. An empty path from WriteReport ends the job early.
 */
#include "viewer/ReportPrinting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "viewer/ModelBridge.h"
#include "viewer/WindowHooks.h"

namespace vivure::viewer {
namespace {

constexpr int kPrintServiceTimeout = 60000;

bool SaveReport(Competition& competition, const QString& path) {
    ExportOptions options;
    options.Pdf = StandardPdfDocumentInfo(competition);
    MessageBatch batch;
    bool saved = false;
    {
        // The busy phase ends with this block, so batch.Finish() runs outside it.
        BusyPhase busy;
        saved = SaveCompetition(QFile::encodeName(path).toStdString(), competition, save_format::kPdf, options);
    }
    batch.Finish();
    return saved;
}

}  // namespace

ReportPrinting::ReportPrinting() = default;
ReportPrinting::~ReportPrinting() = default;

QString ReportPrinting::WriteReport(Competition& competition) {
    if (!folder_) {
        folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vivure-XXXXXX"));
        // An invalid folder is dropped again, so the next report makes a new attempt instead of
        // building paths in a folder that does not exist.
        if (!folder_->isValid()) {
            folder_.reset();
            ShowInformation(QStringLiteral("Für den Ergebnisbericht konnte keine temporäre Datei angelegt werden."));
            return {};
        }
    }
    // The number rises before use and even when saving fails: the first report is
    // Ergebnisbericht-1.pdf, the next Ergebnisbericht-2.pdf. A report still open in a viewer is
    // therefore not overwritten by a later one.
    const QString path = folder_->filePath(QStringLiteral("Ergebnisbericht-%1.pdf").arg(++reports_));
    return SaveReport(competition, path) ? path : QString();
}

void ReportPrinting::Preview(Competition& competition) {
    const QString path = WriteReport(competition);
    if (path.isEmpty()) return;
    if (!OpenWithDesktop(path))
        ShowInformation(QStringLiteral("Es ist kein Programm zum Anzeigen von PDF-Dateien eingerichtet. "
                                       "Der Ergebnisbericht liegt unter %1.")
                            .arg(path));
}

void ReportPrinting::Print(Competition& competition, const PrintTarget& target) {
    if (!target.outputFile.isEmpty()) {
        SaveReport(competition, target.outputFile);
        return;
    }
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        ShowInformation(
            QStringLiteral("Es ist kein Druckdienst eingerichtet (das Programm lp fehlt). "
                           "Der Ergebnisbericht kann nicht gedruckt werden."));
        return;
    }
    const QString path = WriteReport(competition);
    if (path.isEmpty()) return;
    QStringList arguments;
    // Without -d, lp picks its default destination. The arguments travel as a list, so blanks in a
    // printer name or path need no quoting.
    if (!target.printerName.isEmpty()) arguments << QStringLiteral("-d") << target.printerName;
    arguments << QStringLiteral("-t") << QStringLiteral("Ergebnisbericht") << path;
    QProcess process;
    process.setProgram(lp);
    process.setArguments(arguments);
    QString failure;
    {
        BusyPhase busy;
        process.start();
        if (!process.waitForStarted() || !process.waitForFinished(kPrintServiceTimeout)) {
            // The error text is taken before kill(), which can replace it. The second wait lets
            // the killed process end before the QProcess is destroyed.
            failure = process.errorString();
            process.kill();
            process.waitForFinished();
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            failure = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    }
    if (!failure.isEmpty())
        ShowInformation(QStringLiteral("Der Ergebnisbericht konnte nicht gedruckt werden. "
                                       "Ist ein Drucker eingerichtet?\n%1")
                            .arg(failure));
}

}  // namespace vivure::viewer

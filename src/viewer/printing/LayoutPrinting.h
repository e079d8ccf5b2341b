#pragma once
// The room printing/: the print layout on paper — the choices kept while the
// program runs, the print job through libcups, the preview window, and what
// the print dialog's "OK" and "Vorschau" start.
//
// The print dialog's "OK" and "&Vorschau": the print layout of the
// competition, sent to the printer through CUPS on a worker thread (the
// window never waits for the print service) or written as a PDF file. Holds
// the choices of the printing dialogs while the program runs.
#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/printing/PrintChoices.h"

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class LayoutPrinting : public QObject {
    Q_OBJECT
public:
    explicit LayoutPrinting(QObject* parent = nullptr);
    ~LayoutPrinting() override;

    // What the dialogs start from; the defaults until a print dialog's "OK".
    const PrintChoices& Choices() const { return choices_; }
    void KeepChoices(const PrintChoices& choices) { choices_ = choices; }

    // ageTab: the selected tab, for "alle Altersklassen einbeziehen" off.
    static QByteArray LayoutPdf(const Competition& competition, const PrintChoices& choices, int ageTab);
    // To a file the safe save writes (it waits for the file only), or to the
    // printer: returns at once, a failure is told in an information box
    // when the print service has answered. printed runs once the file is
    // written or the print service has taken the job.
    void Print(Competition& competition, const PrintChoices& choices, int ageTab, std::function<void()> printed = {});
    // Any PDF to the printer the same way (the certificates).
    void SendToPrinter(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings,
                       std::function<void()> printed = {});
    // The queue's name of a job about the competition.
    static std::string JobTitle(const Competition& competition);
    int JobsInFlight() const { return jobsInFlight_; }

signals:
    // A print job has ended; status is a CupsPrintStatus, jobId the queue's
    // number of the job when it was taken.
    void jobFinished(int status, int jobId, const QString& message);

private:
    PrintChoices choices_;
    int jobsInFlight_ = 0;
};

}  // namespace vivure::viewer

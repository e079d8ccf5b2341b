#pragma once
// The print dialog's "Vorschau" and "OK": the PDF result report of the
// competition, shown in the desktop's PDF viewer or handed to the system
// print service (lp, started without a shell).
#include <memory>

#include <QString>

class QTemporaryDir;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

// Where "&Drucker..." pointed: a printer of the print service, the system's
// default printer (no name), or a PDF file.
struct PrintTarget {
    QString printerName;
    QString outputFile;
};

class ReportPrinting {
public:
    ReportPrinting();
    ~ReportPrinting();
    ReportPrinting(const ReportPrinting&) = delete;
    ReportPrinting& operator=(const ReportPrinting&) = delete;

    // Writes the report into a temporary file that lives as long as this
    // object (the PDF viewer reads it later); empty after a failure.
    QString WriteReport(Competition& competition);
    void Preview(Competition& competition);
    void Print(Competition& competition, const PrintTarget& target);

private:
    std::unique_ptr<QTemporaryDir> folder_;
    int reports_ = 0;
};

}  // namespace vivure::viewer

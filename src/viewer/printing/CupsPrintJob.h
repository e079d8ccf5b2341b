#pragma once
// Sends a PDF to a CUPS queue through libcups, in this process: no lp, no
// other program. Qt-free and blocking, so that the window calls it from a
// worker thread; every call opens its own connection.
#include <cstdint>
#include <string>
#include <vector>

namespace vivure {

enum class CupsDuplex { kOneSided, kLongEdge, kShortEdge };

struct CupsPrintSettings {
    std::string Printer;  // the queue; empty: the server's default queue
    int Copies = 1;
    std::string PageRanges;  // as "1-3,5"; empty: every page
    CupsDuplex Duplex = CupsDuplex::kOneSided;
    std::string Title;  // the job's name in the queue
    // "host", "host:port" or the path of a local socket; empty: what the
    // user's CUPS settings name (CUPS_SERVER, client.conf).
    std::string Server;
};

enum class CupsPrintStatus {
    kPrinted,    // the server took the job
    kNoCups,     // no server to reach
    kNoPrinter,  // the server has no such queue, or no default one
    kRefused,    // the server did not take the job or its document
    kNoFile,     // the PDF file could not be read
};

struct CupsPrintResult {
    CupsPrintStatus Status = CupsPrintStatus::kRefused;
    int JobId = 0;        // set when printed
    std::string Message;  // a German sentence for the user (UTF-8); empty when printed
};

CupsPrintResult PrintPdfWithCups(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings);
CupsPrintResult PrintPdfFileWithCups(const std::string& path, const CupsPrintSettings& settings);

}  // namespace vivure

/*
 * Sends a PDF held in memory, or read from a file, to a CUPS queue and reports the outcome as a
 * status with a message. A job runs in a fixed order: load the library, connect, look up the
 * queue, create the job, open its document, write the bytes in pieces, finish. A failing step ends
 * the job with its own status, and once the job exists on the server a failure also cancels it.
 * Connection, queue and options are held by owners that free them on every return.
 */
#include "viewer/printing/CupsPrintJob.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "viewer/printing/CupsLibrary.h"

namespace vivure {
namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr std::size_t kWritePiece = 65536;
constexpr const char* kNoCupsMessage = "Es ist kein CUPS-Druckdienst erreichbar.";

// Every call of libcups goes through the table loaded for the job.
struct HttpClose {
    const CupsLibrary* cups;
    void operator()(http_t* http) const { cups->httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestFree {
    const CupsLibrary* cups;
    // The lookup by name returns a single destination, hence the count of 1.
    void operator()(cups_dest_t* dest) const { cups->cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFree>;

// An options list that frees itself.
class JobOptions {
public:
    explicit JobOptions(const CupsLibrary& cups) : cups_(cups) {}
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() { cups_.cupsFreeOptions(count_, options_); }
    void Add(const char* name, const std::string& value) {
        // The call may move the array and returns the new count, so both members are updated
        // together; the destructor needs the pair to match.
        count_ = cups_.cupsAddOption(name, value.c_str(), count_, &options_);
    }
    int Count() const { return count_; }
    cups_option_t* Options() const { return options_; }

private:
    const CupsLibrary& cups_;
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

CupsPrintResult Failure(CupsPrintStatus status, std::string message) {
    CupsPrintResult result;
    result.Status = status;
    result.Message = std::move(message);
    return result;
}

std::string LastError(const CupsLibrary& cups) {
    const char* text = cups.cupsLastErrorString();
    return text != nullptr ? text : "";
}

// The server named in the settings, or the user's default one.
http_t* Connect(const CupsLibrary& cups, const std::string& server) {
    // libcups keeps its server per thread; a worker thread may have asked
    // before, so the user's settings are read again for every job.
    if (server.empty()) cups.cupsSetServer(nullptr);
    // From here the server is one string, whichever source it came from, and the port is libcups'
    // own unless the string names one.
    std::string host = server.empty() ? cups.cupsServer() : server;
    int port = cups.ippPort();
    // A local socket is a path; anything else may end in ":port".
    if (!host.empty() && host.front() != '/') {
        // For "host:8631" the first and the last colon are both at 4, so the port is 8631 and the
        // host "host". A bare IPv6 address has several colons, the two searches differ, and it
        // stays whole with the default port.
        const std::size_t colon = host.rfind(':');
        const bool bracketed = host.front() == '[';
        const std::size_t closing = host.find(']');
        // "::1" alone is an address, not a port; "[::1]:631" has one.
        const bool hasPort = colon != std::string::npos && colon + 1 < host.size() &&
                             (bracketed ? closing != std::string::npos && colon == closing + 1
                                        : host.find(':') == colon);
        if (hasPort) {
            try {
                // Throws when no number follows the colon or it does not fit an int; the null
                // connection is then reported as kNoCups.
                port = std::stoi(host.substr(colon + 1));
            } catch (const std::exception&) {
                return nullptr;
            }
            host.erase(colon);
        }
        // The brackets only separate address and port; the connect call takes the bare address.
        if (bracketed && host.size() >= 2 && host.back() == ']') host = host.substr(1, host.size() - 2);
    }
    // The 1 asks for a blocking connection; the attempt is given up after kConnectTimeoutMs, so an
    // unreachable host holds the worker for about ten seconds.
    return cups.httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, kConnectTimeoutMs,
                             nullptr);
}

const char* SidesValue(CupsDuplex duplex) {
    switch (duplex) {
        case CupsDuplex::kLongEdge: return CUPS_SIDES_TWO_SIDED_PORTRAIT;
        case CupsDuplex::kShortEdge: return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
        case CupsDuplex::kOneSided: break;
    }
    // Reached for kOneSided and for a value outside the enum, so an unexpected one prints on one
    // side.
    return CUPS_SIDES_ONE_SIDED;
}

}  // namespace

CupsPrintResult PrintPdfWithCups(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings) {
    // Without libcups there is no print service to reach either.
    const CupsLibrary* library = Cups();
    if (library == nullptr) return Failure(CupsPrintStatus::kNoCups, kNoCupsMessage);
    const CupsLibrary& cups = *library;
    // Declared before the destination and the options, so it is destroyed after them, and the
    // connection stays open through every early return.
    const Connection http(Connect(cups, settings.Server), HttpClose{&cups});
    if (!http) return Failure(CupsPrintStatus::kNoCups, kNoCupsMessage);
    const Destination dest(
        cups.cupsGetNamedDest(http.get(), settings.Printer.empty() ? nullptr : settings.Printer.c_str(), nullptr),
        DestFree{&cups});
    // Status codes from IPP_STATUS_ERROR_INTERNAL upwards are the server's own errors and give
    // kNoCups. A queue not found has a lower code and gives kNoPrinter.
    if (!dest) {
        // A fault of the server is no missing printer.
        if (cups.cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
            return Failure(CupsPrintStatus::kNoCups, "Der CUPS-Druckdienst antwortet nicht: " + LastError(cups));
        return Failure(CupsPrintStatus::kNoPrinter,
                       settings.Printer.empty()
                           ? "Es ist kein Drucker eingerichtet."
                           : "Den Drucker \"" + settings.Printer + "\" gibt es im CUPS-Druckdienst nicht.");
    }

    JobOptions options(cups);
    // Zero or negative copies become 1.
    options.Add(CUPS_COPIES, std::to_string(settings.Copies < 1 ? 1 : settings.Copies));
    if (!settings.PageRanges.empty()) options.Add("page-ranges", settings.PageRanges);
    options.Add(CUPS_SIDES, SidesValue(settings.Duplex));

    const char* title = settings.Title.empty() ? "Ergebnis" : settings.Title.c_str();
    // Job numbers start at 1, so 0 means that none was created and there is nothing to cancel.
    const int job = cups.cupsCreateJob(http.get(), dest->name, title, options.Count(), options.Options());
    if (job == 0)
        return Failure(CupsPrintStatus::kRefused, "Der Druckauftrag wurde nicht angenommen: " + LastError(cups));
    // The final 1 marks this as the job's last document. Only HTTP_STATUS_CONTINUE means the
    // server is waiting for the data.
    if (cups.cupsStartDocument(http.get(), dest->name, job, title, CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        // The job already exists in the queue; without the cancel it would stay there with no
        // document.
        cups.cupsCancelJob2(http.get(), dest->name, job, 0);
        return Failure(CupsPrintStatus::kRefused, "Das Dokument wurde nicht angenommen: " + LastError(cups));
    }
    bool written = true;
    // 150000 bytes go out as 65536, 65536 and 18928. The first piece not accepted ends the loop.
    for (std::size_t at = 0; at < pdf.size() && written; at += kWritePiece) {
        const std::size_t length = std::min(kWritePiece, pdf.size() - at);
        written = cups.cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(pdf.data() + at), length) ==
                  HTTP_STATUS_CONTINUE;
    }
    // The finish call stands first in the condition so that it runs after a failed write too,
    // closing the request before the cancel uses the same connection.
    // IPP_STATUS_OK_EVENTS_COMPLETE is the highest of the success codes, so a job accepted with
    // remarks, such as an ignored option, still counts as printed.
    if (cups.cupsFinishDocument(http.get(), dest->name) > IPP_STATUS_OK_EVENTS_COMPLETE || !written) {
        cups.cupsCancelJob2(http.get(), dest->name, job, 0);
        return Failure(CupsPrintStatus::kRefused, "Das Dokument wurde nicht angenommen: " + LastError(cups));
    }
    CupsPrintResult result;
    result.Status = CupsPrintStatus::kPrinted;
    result.JobId = job;
    return result;
}

CupsPrintResult PrintPdfFileWithCups(const std::string& path, const CupsPrintSettings& settings) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> pdf;
    // Read whole before any connection is opened, so an unreadable or empty file ends as kNoFile
    // without touching the print service.
    if (file.is_open()) pdf.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad() || pdf.empty())
        return Failure(CupsPrintStatus::kNoFile, "Die Datei " + path + " ist nicht lesbar.");
    return PrintPdfWithCups(pdf, settings);
}

}  // namespace vivure

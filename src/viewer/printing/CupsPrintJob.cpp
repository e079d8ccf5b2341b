#include "viewer/printing/CupsPrintJob.h"

#include <cups/cups.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace vivure {
namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr std::size_t kWritePiece = 65536;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFree>;

// An options list that frees itself.
class JobOptions {
public:
    JobOptions() = default;
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() { cupsFreeOptions(count_, options_); }
    void Add(const char* name, const std::string& value) {
        count_ = cupsAddOption(name, value.c_str(), count_, &options_);
    }
    int Count() const { return count_; }
    cups_option_t* Options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

CupsPrintResult Failure(CupsPrintStatus status, std::string message) {
    CupsPrintResult result;
    result.Status = status;
    result.Message = std::move(message);
    return result;
}

std::string LastError() {
    const char* text = cupsLastErrorString();
    return text != nullptr ? text : "";
}

// The server named in the settings, or the user's default one.
Connection Connect(const std::string& server) {
    // libcups keeps its server per thread; a worker thread may have asked
    // before, so the user's settings are read again for every job.
    if (server.empty()) cupsSetServer(nullptr);
    std::string host = server.empty() ? cupsServer() : server;
    int port = ippPort();
    // A local socket is a path; anything else may end in ":port".
    if (!host.empty() && host.front() != '/') {
        const std::size_t colon = host.rfind(':');
        const bool bracketed = host.front() == '[';
        const std::size_t closing = host.find(']');
        // "::1" alone is an address, not a port; "[::1]:631" has one.
        const bool hasPort = colon != std::string::npos && colon + 1 < host.size() &&
                             (bracketed ? closing != std::string::npos && colon == closing + 1
                                        : host.find(':') == colon);
        if (hasPort) {
            try {
                port = std::stoi(host.substr(colon + 1));
            } catch (const std::exception&) {
                return nullptr;
            }
            host.erase(colon);
        }
        if (bracketed && host.size() >= 2 && host.back() == ']') host = host.substr(1, host.size() - 2);
    }
    return Connection(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                   kConnectTimeoutMs, nullptr));
}

const char* SidesValue(CupsDuplex duplex) {
    switch (duplex) {
        case CupsDuplex::kLongEdge: return CUPS_SIDES_TWO_SIDED_PORTRAIT;
        case CupsDuplex::kShortEdge: return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
        case CupsDuplex::kOneSided: break;
    }
    return CUPS_SIDES_ONE_SIDED;
}

}  // namespace

CupsPrintResult PrintPdfWithCups(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings) {
    const Connection http = Connect(settings.Server);
    if (!http) return Failure(CupsPrintStatus::kNoCups, "Es ist kein CUPS-Druckdienst erreichbar.");
    const Destination dest(
        cupsGetNamedDest(http.get(), settings.Printer.empty() ? nullptr : settings.Printer.c_str(), nullptr));
    if (!dest) {
        // A fault of the server is no missing printer.
        if (cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
            return Failure(CupsPrintStatus::kNoCups, "Der CUPS-Druckdienst antwortet nicht: " + LastError());
        return Failure(CupsPrintStatus::kNoPrinter,
                       settings.Printer.empty()
                           ? "Es ist kein Drucker eingerichtet."
                           : "Den Drucker \"" + settings.Printer + "\" gibt es im CUPS-Druckdienst nicht.");
    }

    JobOptions options;
    options.Add(CUPS_COPIES, std::to_string(settings.Copies < 1 ? 1 : settings.Copies));
    if (!settings.PageRanges.empty()) options.Add("page-ranges", settings.PageRanges);
    options.Add(CUPS_SIDES, SidesValue(settings.Duplex));

    const char* title = settings.Title.empty() ? "Ergebnis" : settings.Title.c_str();
    const int job = cupsCreateJob(http.get(), dest->name, title, options.Count(), options.Options());
    if (job == 0) return Failure(CupsPrintStatus::kRefused, "Der Druckauftrag wurde nicht angenommen: " + LastError());
    if (cupsStartDocument(http.get(), dest->name, job, title, CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), dest->name, job, 0);
        return Failure(CupsPrintStatus::kRefused, "Das Dokument wurde nicht angenommen: " + LastError());
    }
    bool written = true;
    for (std::size_t at = 0; at < pdf.size() && written; at += kWritePiece) {
        const std::size_t length = std::min(kWritePiece, pdf.size() - at);
        written = cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(pdf.data() + at), length) ==
                  HTTP_STATUS_CONTINUE;
    }
    if (cupsFinishDocument(http.get(), dest->name) > IPP_STATUS_OK_EVENTS_COMPLETE || !written) {
        cupsCancelJob2(http.get(), dest->name, job, 0);
        return Failure(CupsPrintStatus::kRefused, "Das Dokument wurde nicht angenommen: " + LastError());
    }
    CupsPrintResult result;
    result.Status = CupsPrintStatus::kPrinted;
    result.JobId = job;
    return result;
}

CupsPrintResult PrintPdfFileWithCups(const std::string& path, const CupsPrintSettings& settings) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> pdf;
    if (file.is_open()) pdf.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad() || pdf.empty())
        return Failure(CupsPrintStatus::kNoFile, "Die Datei " + path + " ist nicht lesbar.");
    return PrintPdfWithCups(pdf, settings);
}

}  // namespace vivure

// The memory of the certificates: CertificateMemoryBench N OUT.pdf draws the
// certificates of a competition of N participants (all with a place) into
// OUT.pdf through the safe save, and prints the process's peak resident
// memory. scripts/bench-certificates.sh sets 10 against 1000.
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include "BigCompetition.h"
#include "exports/CertificateSelection.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "output/PdfReport.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: CertificateMemoryBench N OUT.pdf\n");
        return 2;
    }
    using namespace vivure;
    const long participants = std::strtol(argv[1], nullptr, 10);
    // BigCompetition adds participants 182 bytes at a time after the four age classes.
    const std::size_t bytes = 763 + 4 * (2 + 2785 + 7) + 182 * static_cast<std::size_t>(participants);
    const std::unique_ptr<Competition> competition = bench::BigCompetition(false, bytes);
    ExportOptions options;
    options.Pdf = StandardPdfDocumentInfo(*competition);
    const std::size_t certificates = SelectCertificates(*competition, options.Certificates).size();
    if (!SaveCompetition(argv[2], *competition, save_format::kCertificates, options)) return 1;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%zu certificates, peak resident memory %ld KiB\n", certificates, usage.ru_maxrss);
    return 0;
}

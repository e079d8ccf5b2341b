// Printing through a real CUPS daemon: the test starts its own cupsd on a
// private socket, with its own configuration and a cups-pdf queue whose
// output lands in the test's folder, and reads back what the queue made.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "exports/PrintLayout.h"
#include "files/LXFile.h"
#include "foundation/CodePage850.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"
#include "viewer/printing/CupsLibrary.h"
#include "viewer/printing/CupsPrintJob.h"
#include "viewer/printing/PrivateCups.h"

// LeakSanitizer: what glibc's argz lists keep for libcups until the process
// ends (the stack ends in an unknown module). Built into the program, as the
// test list is read from it before any environment is set.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace vivure {
namespace {

using test::Occurrences;
using test::PageCount;
using test::PrivateCups;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSample = std::string(VIVURE_SOURCE_DIR) + "/examples/Bezirksmeisterschaft-1997.erg";
TEST(CupsPrintJob, NoServerIsToldApart) {
    test::TempDir dir;
    CupsPrintSettings settings;
    settings.Server = dir.File("no-cups.sock");
    settings.Printer = "Irgendwo";
    const CupsPrintResult result = PrintPdfWithCups({'%', 'P', 'D', 'F'}, settings);
    EXPECT_EQ(result.Status, CupsPrintStatus::kNoCups);
    EXPECT_NE(result.Message, "");

    const CupsPrintResult noFile = PrintPdfFileWithCups(dir.File("fehlt.pdf"), settings);
    EXPECT_EQ(noFile.Status, CupsPrintStatus::kNoFile);
}

// libcups is loaded at the first job: one that is missing, or a library that
// is not libcups, is told like a print service that cannot be reached.
TEST(CupsPrintJob, ALibcupsThatDoesNotLoadIsNoPrintService) {
    test::TempDir dir;
    CupsPrintSettings settings;
    settings.Server = dir.File("no-cups.sock");
    for (const char* name : {"libcups-fehlt.so.2", "libm.so.6"}) {
        SetCupsLibraryName(name);
        EXPECT_EQ(Cups(), nullptr) << name;
        const CupsPrintResult result = PrintPdfWithCups({'%', 'P', 'D', 'F'}, settings);
        EXPECT_EQ(result.Status, CupsPrintStatus::kNoCups) << name;
        EXPECT_EQ(result.Message, "Es ist kein CUPS-Druckdienst erreichbar.") << name;
    }
    SetCupsLibraryName("");
    ASSERT_NE(Cups(), nullptr);
    // The build's libcups, every function found, and the same table at every job.
    EXPECT_EQ(Cups(), Cups());
    EXPECT_EQ(Cups()->httpClose, &httpClose);
}

TEST(CupsPrintJob, APdfQueueReceivesTheChosenContentAndCopies) {
    PrivateCups cups;
    if (const std::string why = cups.Start(); !why.empty()) GTEST_SKIP() << why;
    if (!test::HasProgram("pdftotext") || !test::HasProgram("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    const std::string queue = "VivureTest" + std::to_string(getpid());
    if (const std::string why = cups.AddPdfQueue(queue); !why.empty()) GTEST_SKIP() << why;

    CupsPrintSettings settings;
    settings.Server = cups.Socket();

    // A queue the server does not have.
    settings.Printer = "Fehlt" + queue;
    EXPECT_EQ(PrintPdfWithCups({'%', 'P', 'D', 'F'}, settings).Status, CupsPrintStatus::kNoPrinter);

    TLXFile document(nullptr, kSample);
    ASSERT_FALSE(document.LoadFailed());
    const Competition& competition = *document.GetCompetition();
    ASSERT_GE(competition.Count(), 2);
    PrintLayoutOptions options;
    options.AllAgeClasses = false;
    options.AgeClassNames = {competition.AgeClassAt(1)->Name()};
    options.FooterText = "Aushang Halle";
    SetPrintTime(options, 0, true);
    const std::vector<uint8_t> pdf = PrintLayoutPdf(competition, options, StandardPdfDocumentInfo(competition));
    test::TempDir work;
    test::WriteFileBytes(work.File("layout.pdf"), pdf);
    const int pages = PageCount(work.File("layout.pdf"));
    ASSERT_GE(pages, 1);

    settings.Printer = queue;
    settings.Copies = 2;
    settings.Title = "Ergebnis Test";
    // Off the calling thread, as the window does it.
    CupsPrintResult result;
    std::thread([&] { result = PrintPdfWithCups(pdf, settings); }).join();
    ASSERT_EQ(result.Status, CupsPrintStatus::kPrinted) << result.Message;
    ASSERT_TRUE(cups.WaitForJob(queue, result.JobId)) << cups.ErrorLog();

    std::vector<fs::path> printed = cups.Printed();
    ASSERT_EQ(printed.size(), 1u) << cups.ErrorLog();
    EXPECT_EQ(PageCount(printed[0].string()), 2 * pages);
    const std::string text = test::RunCommand("pdftotext -enc UTF-8 '" + printed[0].string() + "' -").output;
    const std::string chosen = "Altersklasse " + Cp850ToUtf8(competition.AgeClassAt(1)->Name()) + "\n";
    const std::string other = "Altersklasse " + Cp850ToUtf8(competition.AgeClassAt(0)->Name()) + "\n";
    EXPECT_EQ(Occurrences(text, chosen), 2) << text;
    EXPECT_EQ(Occurrences(text, other), 0) << text;
    EXPECT_EQ(Occurrences(text, "Aushang Halle"), 2 * pages);

    // The chosen page alone, from a file; the queue's order of the sides is its own.
    options.AllAgeClasses = true;
    options.AgeClassNewPage = true;
    test::WriteFileBytes(work.File("all.pdf"),
                         PrintLayoutPdf(competition, options, StandardPdfDocumentInfo(competition)));
    const int allPages = PageCount(work.File("all.pdf"));
    ASSERT_GE(allPages, 2);
    settings.Copies = 1;
    settings.PageRanges = "2";
    settings.Duplex = CupsDuplex::kLongEdge;
    const CupsPrintResult range = PrintPdfFileWithCups(work.File("all.pdf"), settings);
    ASSERT_EQ(range.Status, CupsPrintStatus::kPrinted) << range.Message;
    ASSERT_TRUE(cups.WaitForJob(queue, range.JobId)) << cups.ErrorLog();
    printed = cups.Printed();
    ASSERT_EQ(printed.size(), 2u) << cups.ErrorLog();
    int matched = 0;
    for (const fs::path& file : printed) {
        if (file.filename().string().find("job_" + std::to_string(range.JobId)) == std::string::npos) continue;
        ++matched;
        EXPECT_EQ(PageCount(file.string()), 1);
        const std::string rangeText = test::RunCommand("pdftotext -enc UTF-8 '" + file.string() + "' -").output;
        EXPECT_EQ(Occurrences(rangeText, "Seite 2 von " + std::to_string(allPages)), 1) << rangeText;
    }
    EXPECT_EQ(matched, 1) << printed[0] << " " << printed[1];
}

}  // namespace
}  // namespace vivure

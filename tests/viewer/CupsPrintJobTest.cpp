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
#include "viewer/CupsPrintJob.h"

// LeakSanitizer: what glibc's argz lists keep for libcups until the process
// ends (the stack ends in an unknown module). Built into the program, as the
// test list is read from it before any environment is set.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace vivure {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSample = std::string(VIVURE_SOURCE_DIR) + "/examples/Bezirksmeisterschaft-1997.erg";
constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// cups-pdf reads the settings of a queue from here, by the name in its device URI.
constexpr const char* kCupsPdfConfigDir = "/etc/cups";

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// cupsd, started on a socket in a folder of its own, stopped at the end.
class PrivateCups {
public:
    // Empty when it runs; else why it could not start.
    std::string Start() {
        if (geteuid() != 0) return "cupsd and the cups-pdf backend need root";
        if (!test::HasProgram("cupsd") || !test::HasProgram("lpadmin")) return "cupsd or lpadmin missing";
        if (!fs::exists(kPdfBackend) || !fs::exists(kPdfPpd)) return "printer-driver-cups-pdf missing";
        root_ = dir_.Path();
        for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "run", "log", "out", "pdf-spool"})
            fs::create_directories(root_ / sub);
        // The filters run as lp: they must reach the spool and the temporary folder.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(root_ / "spool/tmp", fs::perms::all | fs::perms::sticky_bit);
        socket_ = (root_ / "cups.sock").string();
        WriteText(root_ / "etc/cups-files.conf",
                  "ServerRoot " + (root_ / "etc").string() + "\nRequestRoot " + (root_ / "spool").string() +
                      "\nTempDir " + (root_ / "spool/tmp").string() + "\nCacheDir " + (root_ / "cache").string() +
                      "\nStateDir " + (root_ / "run").string() + "\nErrorLog " + (root_ / "log/error_log").string() +
                      "\nAccessLog " + (root_ / "log/access_log").string() + "\nPageLog " +
                      (root_ / "log/page_log").string() +
                      "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\nFileDevice No\n"
                      "Sandboxing Relaxed\n");
        WriteText(root_ / "etc/cupsd.conf", "Listen " + socket_ +
                                                "\nLogLevel debug\nBrowsing Off\nWebInterface No\n"
                                                "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n"
                                                "</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n"
                                                "</Limit>\n</Policy>\n");
        pid_ = fork();
        if (pid_ == 0) {
            execlp("cupsd", "cupsd", "-f", "-c", (root_ / "etc/cupsd.conf").c_str(), "-s",
                   (root_ / "etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return "fork failed";
        for (int i = 0; i < 100 && !fs::exists(socket_); ++i) std::this_thread::sleep_for(100ms);
        if (!fs::exists(socket_)) return "cupsd did not open its socket: " + ErrorLog();
        return {};
    }

    // A cups-pdf queue that writes into out/; its settings file goes when the test ends.
    std::string AddPdfQueue(const std::string& name) {
        queueConfig_ = fs::path(kCupsPdfConfigDir) / ("cups-pdf-" + name + ".conf");
        {
            std::ofstream config(queueConfig_);
            if (!config) return "cannot write " + queueConfig_.string();
            config << "Out " << (root_ / "out").string() << "\nAnonDirName " << (root_ / "out").string() << "\nSpool "
                   << (root_ / "pdf-spool").string() << "\nLog " << (root_ / "log").string() << "\nGrp root\n";
        }
        // The queue's own copy of the driver, which leaves the copies to the
        // filters: a PDF printer makes no copies itself, and the test counts them.
        const fs::path ppd = root_ / "cups-pdf-copies.ppd";
        {
            std::ifstream in(kPdfPpd);
            std::ofstream out(ppd);
            std::string line;
            std::getline(in, line);
            out << line << "\n*cupsManualCopies: True\n" << in.rdbuf();
        }
        const auto added = test::RunCommand("lpadmin -h " + socket_ + " -p " + name + " -E -v cups-pdf:/" + name +
                                            " -P " + ppd.string() + " 2>&1");
        if (added.exitCode != 0) return "lpadmin failed: " + added.output;
        return {};
    }

    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!queueConfig_.empty()) {
            std::error_code ignored;
            fs::remove(queueConfig_, ignored);
        }
    }

    const std::string& Socket() const { return socket_; }
    std::vector<fs::path> Printed() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(OutputDir()))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }
    fs::path OutputDir() const { return root_ / "out"; }
    std::string ErrorLog() const {
        std::ifstream log(root_ / "log/error_log");
        return std::string(std::istreambuf_iterator<char>(log), {});
    }

    // True when the job ended completed within the time.
    bool WaitForJob(const std::string& queue, int job) const {
        http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (http == nullptr) return false;
        bool done = false;
        for (int i = 0; i < 600 && !done; ++i) {
            cups_job_t* jobs = nullptr;
            const int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
            for (int j = 0; j < count; ++j)
                if (jobs[j].id == job && jobs[j].state == IPP_JSTATE_COMPLETED) done = true;
            cupsFreeJobs(count, jobs);
            if (!done) std::this_thread::sleep_for(100ms);
        }
        httpClose(http);
        return done;
    }

private:
    test::TempDir dir_;
    fs::path root_;
    std::string socket_;
    fs::path queueConfig_;
    pid_t pid_ = -1;
};

int PageCount(const std::string& pdf) {
    const auto info = test::RunCommand("pdfinfo '" + pdf + "' 2>/dev/null | sed -n 's/^Pages: *//p'");
    return std::atoi(info.output.c_str());
}

int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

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

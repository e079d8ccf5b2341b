#pragma once
// A CUPS daemon of a test's own: started on a private socket, with its own
// configuration and a cups-pdf queue whose output lands in the test's
// folder, stopped when the object goes. Needs root (cupsd, the backend).
#include <csignal>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure::test {

namespace private_cups {
inline constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";
inline constexpr const char* kPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// cups-pdf reads the settings of a queue from here, by the name in its device URI.
inline constexpr const char* kCupsPdfConfigDir = "/etc/cups";

inline void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace private_cups

class PrivateCups {
public:
    // Empty when it runs; else why it could not start.
    std::string Start() {
        if (geteuid() != 0) return "cupsd and the cups-pdf backend need root";
        if (!vivure::test::HasProgram("cupsd") || !vivure::test::HasProgram("lpadmin"))
            return "cupsd or lpadmin missing";
        if (!std::filesystem::exists(private_cups::kPdfBackend) || !std::filesystem::exists(private_cups::kPdfPpd))
            return "printer-driver-cups-pdf missing";
        root_ = dir_.Path();
        for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "run", "log", "out", "pdf-spool"})
            std::filesystem::create_directories(root_ / sub);
        // The filters run as lp: they must reach the spool and the temporary folder.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
        std::filesystem::permissions(root_ / "spool/tmp",
                                     std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        socket_ = (root_ / "cups.sock").string();
        private_cups::WriteText(
            root_ / "etc/cups-files.conf",
            "ServerRoot " + (root_ / "etc").string() + "\nRequestRoot " + (root_ / "spool").string() + "\nTempDir " +
                (root_ / "spool/tmp").string() + "\nCacheDir " + (root_ / "cache").string() + "\nStateDir " +
                (root_ / "run").string() + "\nErrorLog " + (root_ / "log/error_log").string() + "\nAccessLog " +
                (root_ / "log/access_log").string() + "\nPageLog " + (root_ / "log/page_log").string() +
                "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\nFileDevice No\n"
                "Sandboxing Relaxed\n");
        private_cups::WriteText(root_ / "etc/cupsd.conf",
                                "Listen " + socket_ +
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
        for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!std::filesystem::exists(socket_)) return "cupsd did not open its socket: " + ErrorLog();
        return {};
    }

    // A cups-pdf queue that writes into out/; its settings file goes when the test ends.
    std::string AddPdfQueue(const std::string& name) {
        queueConfig_ = std::filesystem::path(private_cups::kCupsPdfConfigDir) / ("cups-pdf-" + name + ".conf");
        {
            std::ofstream config(queueConfig_);
            if (!config) return "cannot write " + queueConfig_.string();
            config << "Out " << (root_ / "out").string() << "\nAnonDirName " << (root_ / "out").string() << "\nSpool "
                   << (root_ / "pdf-spool").string() << "\nLog " << (root_ / "log").string() << "\nGrp root\n";
        }
        // The queue's own copy of the driver, which leaves the copies to the
        // filters: a PDF printer makes no copies itself, and the test counts them.
        const std::filesystem::path ppd = root_ / "cups-pdf-copies.ppd";
        {
            std::ifstream in(private_cups::kPdfPpd);
            std::ofstream out(ppd);
            std::string line;
            std::getline(in, line);
            out << line << "\n*cupsManualCopies: True\n" << in.rdbuf();
        }
        const auto added = vivure::test::RunCommand("lpadmin -h " + socket_ + " -p " + name + " -E -v cups-pdf:/" +
                                                    name + " -P " + ppd.string() + " 2>&1");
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
            std::filesystem::remove(queueConfig_, ignored);
        }
    }

    const std::string& Socket() const { return socket_; }
    std::vector<std::filesystem::path> Printed() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(OutputDir()))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }
    std::filesystem::path OutputDir() const { return root_ / "out"; }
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
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        httpClose(http);
        return done;
    }

private:
    vivure::test::TempDir dir_;
    std::filesystem::path root_;
    std::string socket_;
    std::filesystem::path queueConfig_;
    pid_t pid_ = -1;
};

// The pages of a PDF file, as pdfinfo counts them.
inline int PageCount(const std::string& pdf) {
    const auto info = vivure::test::RunCommand("pdfinfo '" + pdf + "' 2>/dev/null | sed -n 's/^Pages: *//p'");
    return std::atoi(info.output.c_str());
}

inline int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

}  // namespace vivure::test

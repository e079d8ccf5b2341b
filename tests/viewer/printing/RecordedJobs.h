#pragma once
// The print service's stand-in for the viewer's printing tests.
#include <QByteArray>
#include <QSemaphore>

#include <mutex>
#include <vector>

#include "viewer/dialogs/WindowHooks.h"

namespace vivure::test {

// Stands in for libcups while it lives: records every job, answers with
// `answer`; with `hold`, each job waits until Release().
class RecordedJobs {
public:
    explicit RecordedJobs(vivure::CupsPrintResult answer = {vivure::CupsPrintStatus::kPrinted, 7, ""},
                          bool hold = false)
        : answer_(std::move(answer)), hold_(hold) {
        vivure::viewer::SetPrintJobHook([this](const std::vector<uint8_t>& pdf,
                                               const vivure::CupsPrintSettings& settings) {
            if (hold_) gate_.acquire();
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({QByteArray(reinterpret_cast<const char*>(pdf.data()), qsizetype(pdf.size())), settings});
            return answer_;
        });
    }
    ~RecordedJobs() {
        gate_.release(100);
        vivure::viewer::SetPrintJobHook({});
    }
    RecordedJobs(const RecordedJobs&) = delete;
    RecordedJobs& operator=(const RecordedJobs&) = delete;

    void Release() { gate_.release(); }
    struct Job {
        QByteArray pdf;
        vivure::CupsPrintSettings settings;
    };
    std::vector<Job> Jobs() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return jobs_;
    }

private:
    vivure::CupsPrintResult answer_;
    bool hold_;
    QSemaphore gate_;
    std::mutex mutex_;
    std::vector<Job> jobs_;
};

}  // namespace vivure::test

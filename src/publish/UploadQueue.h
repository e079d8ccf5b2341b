#pragma once
// Uploads on a thread of their own, so that a slow or absent server never
// holds up local publishing. The server is brought to the newest version of
// every input's files; a failed upload is tried again after 1 s, then after
// pauses that double up to 60 s; one line says that it failed, one that it
// works again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "publish/Snapshot.h"
#include "publish/Uploader.h"

namespace vivure {

class PublishReport;

class UploadQueue {
public:
    UploadQueue(const std::string& url, const UploadSecurity& security, PublishReport& report);
    // Ends a transfer under way (its temporary file removed) and waits for the thread.
    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    // The input's files of its newest version, in place of those of an older one.
    void Offer(const std::string& input, const Snapshot& snapshot);
    // No more pauses: what is waiting is tried once more at once, until the
    // deadline; true when the server then holds the newest version. settled:
    // nothing more will happen (all done, or the one more try failed).
    // withStale: the files of earlier versions are removed after their moment
    // of grace first; otherwise they stay for the next start, which removes them.
    bool Finish(std::chrono::steady_clock::time_point deadline, bool withStale, bool& settled);
    // Ends a transfer under way now.
    void Abort();
    const std::string& PrintableUrl() const { return printableUrl_; }

private:
    void Run();
    bool SendNewest(std::unique_lock<std::mutex>& lock);
    void RemoveStale(std::unique_lock<std::mutex>& lock);

    std::string printableUrl_;
    PublishReport& report_;
    std::atomic<bool> abort_{false};
    Uploader uploader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<std::string, std::vector<VersionFile>> newest_;  // input -> its files
    uint64_t offered_ = 0;  // generations: the newest offered, and the newest on the server
    uint64_t sent_ = 0;
    bool sending_ = false;
    bool failing_ = false;
    bool finishing_ = false;
    bool triedSinceFinish_ = false;
    bool stop_ = false;
    // When the files of earlier versions go (none: nothing to remove).
    std::optional<std::chrono::steady_clock::time_point> staleDue_;
    std::chrono::seconds pause_{1};
    std::thread thread_;
};

}  // namespace vivure

#pragma once
// Uploads on a thread of their own, so that a slow or absent server never
// holds up local publishing. A failed upload is tried again after 1 s, then
// after pauses that double up to 60 s; one line says that it failed, one
// that it works again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "publish/Uploader.h"

namespace vivure {

class PublishReport;

class UploadQueue {
public:
    UploadQueue(const std::string& url, const std::string& netrcFile, PublishReport& report);
    // Ends a transfer under way and waits for the thread.
    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    // The files to send next; a newer offer of the same remote path replaces an older one.
    void Offer(const std::vector<UploadFile>& files);

private:
    void Run();
    bool SendPending(std::unique_lock<std::mutex>& lock);

    std::string printableUrl_;
    PublishReport& report_;
    std::atomic<bool> stop_{false};
    Uploader uploader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::string> pending_;  // remote path -> local file
    std::vector<std::string> order_;              // remote paths in the order offered
    bool failing_ = false;
    std::chrono::seconds pause_{1};
    std::thread thread_;
};

}  // namespace vivure

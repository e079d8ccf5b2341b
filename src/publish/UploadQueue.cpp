#include "publish/UploadQueue.h"

#include <algorithm>
#include <cstdio>

#include "publish/PublishReport.h"

namespace vivure {
namespace {

constexpr std::chrono::seconds kFirstPause{1};
constexpr std::chrono::seconds kLongestPause{60};

}  // namespace

UploadQueue::UploadQueue(const std::string& url, const std::string& netrcFile, PublishReport& report)
    : printableUrl_(Uploader::PrintableUrl(url)), report_(report), uploader_(url, netrcFile, &stop_) {}

UploadQueue::~UploadQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void UploadQueue::Offer(const std::vector<UploadFile>& files) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const UploadFile& file : files) {
            if (pending_.insert_or_assign(file.remote, file.local).second) order_.push_back(file.remote);
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

// Called with the lock held; sends without it.
bool UploadQueue::SendPending(std::unique_lock<std::mutex>& lock) {
    std::vector<UploadFile> batch;
    for (const std::string& remote : order_) batch.push_back({pending_[remote], remote});
    pending_.clear();
    order_.clear();
    lock.unlock();
    std::string error;
    const bool sent = uploader_.Send(batch, error);
    lock.lock();
    if (sent) {
        if (failing_) report_.Problem("Hochladen nach " + printableUrl_ + " geht wieder");
        failing_ = false;
        pause_ = kFirstPause;
        return true;
    }
    // What failed goes back, unless a newer offer took its place meanwhile.
    for (const UploadFile& file : batch)
        if (pending_.emplace(file.remote, file.local).second) order_.push_back(file.remote);
    if (stop_) return false;
    if (!failing_)
        report_.Problem("Hochladen nach " + printableUrl_ + " misslungen (" + error +
                        "); neue Versuche nach 1 s, dann in wachsenden Abständen bis 60 s");
    failing_ = true;
    return false;
}

void UploadQueue::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (stop_) break;
        if (SendPending(lock)) continue;
        wake_.wait_for(lock, pause_, [this] { return stop_.load(); });
        pause_ = std::min(pause_ * 2, kLongestPause);
    }
}

}  // namespace vivure

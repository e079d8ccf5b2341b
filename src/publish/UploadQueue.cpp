#include "publish/UploadQueue.h"

#include <algorithm>

#include "publish/CompleteVersion.h"
#include "publish/PublishReport.h"

namespace vivure {
namespace {

constexpr std::chrono::seconds kFirstPause{1};
constexpr std::chrono::seconds kLongestPause{60};
// How long the files of an earlier version stay after a newer one is
// complete: a visitor who loaded a page of it a moment ago, on a slow phone,
// still finds what it links to.
constexpr std::chrono::seconds kStaleGrace{10};

}  // namespace

UploadQueue::UploadQueue(const std::string& url, const UploadSecurity& security, PublishReport& report)
    : printableUrl_(Uploader::PrintableUrl(url)), report_(report), uploader_(url, security, &abort_) {}

UploadQueue::~UploadQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        abort_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void UploadQueue::Offer(const std::string& input, const Snapshot& snapshot) {
    std::vector<VersionFile> files;
    for (const SnapshotFile& file : snapshot) files.push_back({file.remote, file.bytes, ContentHash(*file.bytes)});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        newest_[input] = std::move(files);
        ++offered_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

bool UploadQueue::Finish(std::chrono::steady_clock::time_point deadline, bool withStale, bool& settled) {
    std::unique_lock<std::mutex> lock(mutex_);
    finishing_ = true;
    wake_.notify_all();
    // Done when the newest version is there (and the old files are gone), or the one more try failed.
    const auto done = [this, withStale] {
        return !sending_ &&
               ((sent_ == offered_ && (!withStale || !staleDue_)) || (sent_ != offered_ && triedSinceFinish_));
    };
    settled = done_.wait_until(lock, deadline, done);
    return sent_ == offered_;
}

void UploadQueue::Abort() { abort_ = true; }

// Called with the lock held; sends without it.
bool UploadQueue::SendNewest(std::unique_lock<std::mutex>& lock) {
    std::vector<VersionFile> version;
    for (const auto& [input, files] : newest_) version.insert(version.end(), files.begin(), files.end());
    const uint64_t generation = offered_;
    const bool finishing = finishing_;  // a try begun before Finish does not count as the one more
    sending_ = true;
    lock.unlock();
    std::string error;
    const bool sent = uploader_.Bring(version, error);
    lock.lock();
    sending_ = false;
    if (finishing) triedSinceFinish_ = true;
    if (sent) {
        sent_ = generation;
        if (uploader_.HasStale() && !staleDue_) staleDue_ = std::chrono::steady_clock::now() + kStaleGrace;
        if (failing_) report_.Problem("Hochladen nach " + printableUrl_ + " geht wieder");
        failing_ = false;
        pause_ = kFirstPause;
    } else if (!stop_ && (!failing_ || finishing_)) {
        // Another try is promised only where one follows.
        report_.Problem(
            "Hochladen nach " + printableUrl_ + " misslungen (" + error + ")" +
            (finishing_ ? std::string() : "; neue Versuche nach 1 s, dann in wachsenden Abständen bis 60 s"));
        failing_ = true;
    }
    done_.notify_all();
    return sent;
}

void UploadQueue::RemoveStale(std::unique_lock<std::mutex>& lock) {
    staleDue_.reset();
    sending_ = true;
    lock.unlock();
    std::string error;
    const bool removed = uploader_.RemoveStale(error);
    lock.lock();
    sending_ = false;
    // Tried again with the next version.
    if (!removed && !stop_)
        report_.Problem("Hochladen nach " + printableUrl_ + ": alte Dateien nicht entfernt (" + error + ")");
    done_.notify_all();
}

void UploadQueue::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        const auto wanted = [this] {
            return stop_ || (sent_ != offered_ && !(finishing_ && triedSinceFinish_)) ||
                   (staleDue_ && *staleDue_ <= std::chrono::steady_clock::now());
        };
        if (staleDue_)
            wake_.wait_until(lock, *staleDue_, wanted);
        else
            wake_.wait(lock, wanted);
        if (stop_) break;
        if (sent_ != offered_ && !(finishing_ && triedSinceFinish_)) {
            if (SendNewest(lock) || finishing_) continue;
            wake_.wait_for(lock, pause_, [this] { return stop_ || finishing_; });
            pause_ = std::min(pause_ * 2, kLongestPause);
            continue;
        }
        if (staleDue_ && *staleDue_ <= std::chrono::steady_clock::now()) RemoveStale(lock);
    }
}
}  // namespace vivure

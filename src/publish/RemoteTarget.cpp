#include "publish/RemoteTarget.h"

#include <random>

#include "publish/CurlSession.h"

namespace vivure {

// The targets of each protocol, in their own files.
std::unique_ptr<RemoteTarget> MakeFtpTarget(CurlSession& session);
std::unique_ptr<RemoteTarget> MakeSftpTarget(CurlSession& session);
std::unique_ptr<RemoteTarget> MakeWebDavTarget(CurlSession& session);
std::unique_ptr<RemoteTarget> MakeFolderTarget(CurlSession& session);

std::unique_ptr<RemoteTarget> MakeRemoteTarget(CurlSession& session) {
    const std::string& scheme = session.Scheme();
    if (scheme == "file") return MakeFolderTarget(session);
    std::unique_ptr<RemoteTarget> target = scheme == "sftp"                        ? MakeSftpTarget(session)
                                           : scheme == "http" || scheme == "https" ? MakeWebDavTarget(session)
                                                                                   : MakeFtpTarget(session);
    target->UseSession(&session);
    return target;
}

std::string RemoteTemporaryName(const std::string& remote, const char* kind) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = remote + ".vivure-" + kind + "-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

void RemoteTarget::LeftBehind(const std::string& name, const std::string& place) {
    leftovers_.push_back({name, place});
}

void RemoteTarget::RemoveLeftovers() {
    std::vector<Leftover> still;
    std::string ignored;
    for (const Leftover& leftover : leftovers_) {
        std::vector<uint8_t> bytes;
        bool found = true;
        // An old file aside goes back only to an empty place: never over a newer one.
        if (!leftover.place.empty() && (!Fetch(leftover.place, bytes, found, ignored) ||
                                        (!found && !Rename(leftover.name, leftover.place, ignored)))) {
            still.push_back(leftover);
            continue;
        }
        if (!Remove(leftover.name, ignored)) still.push_back(leftover);
    }
    leftovers_ = std::move(still);
}

bool RemoteTarget::UploadAndRename(const std::string& temporary, const std::string& remote,
                                   const std::vector<uint8_t>& bytes, bool& uploaded, std::string& error) {
    uploaded = Upload(temporary, bytes, error);
    return uploaded && Rename(temporary, remote, error);
}

bool RemoteTarget::Put(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    if (!leftovers_.empty()) RemoveLeftovers();
    const std::string temporary = RemoteTemporaryName(remote);
    bool uploaded = false;
    if (UploadAndRename(temporary, remote, bytes, uploaded, error)) return true;
    std::string ignored;
    // What follows runs also after an abort, briefly: nothing of ours stays behind.
    if (session_ != nullptr) session_->SetCleaning(true);
    struct Done {
        CurlSession* session;
        ~Done() {
            if (session != nullptr) session->SetCleaning(false);
        }
    } done{session_};
    if (uploaded) {
        // The server renames onto no existing file: the old one steps aside
        // for the one rename and comes back if the rename fails.
        const std::string aside = RemoteTemporaryName(remote, "alt");
        if (Rename(remote, aside, ignored)) {
            if (Rename(temporary, remote, ignored)) {
                if (!Remove(aside, ignored)) LeftBehind(aside);
                return true;
            }
            if (!Rename(aside, remote, ignored)) LeftBehind(aside, remote);
        }
    }
    // A part or the whole of it may be there.
    if (!Remove(temporary, ignored)) LeftBehind(temporary);
    return false;
}

}  // namespace vivure

/*
 * Checks and takes apart upload addresses, and brings the server to a version by way of the
 * manifest kept there. Bring reads the manifest once, sends what PlanUpload picks and writes the
 * manifest back; from then on the copy in memory stands for the server. After a Bring that
 * succeeded, the sorted names in brought_ are what HasStale and RemoveStale hold the manifest
 * against. The manifest names a file before it is sent and until it is removed, so an upload cut
 * short leaves nothing unlisted.
 */
#include "publish/Uploader.h"

#include <algorithm>
#include <iterator>

#include "publish/RemoteTarget.h"

namespace vivure {
namespace {

// Needs libcurl to be loaded: CheckUrl tests Curl() for null before it makes its first CurlUrl.
const CurlLibrary& Lib() { return *Curl(); }

struct CurlUrl {
    CURLU* handle = Lib().url();
    ~CurlUrl() { Lib().url_cleanup(handle); }
    bool Set(const std::string& url) { return Lib().url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK; }
    // The text belongs to libcurl, so it is copied and then given back with libcurl's own free.
    // When the part is missing, value stays as it was.
    bool Get(CURLUPart part, std::string& value, unsigned flags = 0) const {
        char* text = nullptr;
        if (Lib().url_get(handle, part, &text, flags) != CURLUE_OK) return false;
        value = text;
        Lib().free(text);
        return true;
    }
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool Uploader::CheckUrl(const std::string& url, std::string& reason) {
    if (Curl() == nullptr) {
        reason = "--upload braucht libcurl (Debian: libcurl4)";
        return false;
    }
    const std::string scheme = SchemeOfUrl(url);
    static const char* const kSchemes[] = {"ftp", "ftps", "sftp", "http", "https", "file"};
    if (std::find(std::begin(kSchemes), std::end(kSchemes), scheme) == std::end(kSchemes)) {
        reason = "--upload kennt nur ftp://, ftps://, sftp://, http://, https:// und file://";
        return false;
    }
    CurlUrl parsed;
    parsed.Set(url);
    std::string host;
    if (scheme == "file" && parsed.Get(CURLUPART_HOST, host) && !host.empty() && Lower(host) != "localhost") {
        reason = "--upload mit file:// nur auf diesen Rechner";
        return false;
    }
    // Only whether one of the two parts is there counts; the text read is not looked at.
    std::string query;
    if (parsed.Get(CURLUPART_QUERY, query) || parsed.Get(CURLUPART_FRAGMENT, query)) {
        reason = "--upload braucht eine Adresse ohne ? und #";
        return false;
    }
    return true;
}

// An address that cannot be parsed is not shown at all, since its password could not be cut out.
// Setting a part to null removes it.
std::string Uploader::PrintableUrl(const std::string& url) {
    CurlUrl parsed;
    if (!parsed.Set(url)) return "(Adresse)";
    Lib().url_set(parsed.handle, CURLUPART_USER, nullptr, 0);
    Lib().url_set(parsed.handle, CURLUPART_PASSWORD, nullptr, 0);
    Lib().url_set(parsed.handle, CURLUPART_OPTIONS, nullptr, 0);
    std::string printable;
    return parsed.Get(CURLUPART_URL, printable) ? printable : "(Adresse)";
}

bool Uploader::HasPassword(const std::string& url) {
    CurlUrl parsed;
    std::string password;
    return parsed.Set(url) && parsed.Get(CURLUPART_PASSWORD, password);
}

bool Uploader::HasUser(const std::string& url) {
    CurlUrl parsed;
    std::string user;
    return parsed.Set(url) && parsed.Get(CURLUPART_USER, user) && !user.empty();
}

std::string Uploader::Host(const std::string& url) {
    CurlUrl parsed;
    std::string host;
    return parsed.Set(url) && parsed.Get(CURLUPART_HOST, host) ? host : std::string();
}

// The target is made from session_, which is declared before it and so is built first and
// destroyed last.
Uploader::Uploader(const std::string& url, const UploadSecurity& security, const std::atomic<bool>* abort)
    : abort_(abort), session_(url, security, abort), target_(MakeRemoteTarget(session_)) {}

// Defined here, where RemoteTarget is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
Uploader::~Uploader() = default;

bool Uploader::ReadManifest(std::string& error) {
    std::vector<uint8_t> bytes;
    bool found = false;
    if (!target_->Fetch(kManifestName, bytes, found, error)) {
        error = std::string(kManifestName) + ": " + error;
        return false;
    }
    // No manifest on the server is no error but a first upload: everything is new.
    manifest_ = found ? ParseManifest(bytes) : UploadManifest{};
    manifestRead_ = true;
    return true;
}

bool Uploader::WriteManifest(const UploadManifest& manifest, std::string& error) {
    if (!target_->Put(kManifestName, ManifestBytes(manifest), error)) {
        error = std::string(kManifestName) + ": " + error;
        return false;
    }
    return true;
}

bool Uploader::Bring(const std::vector<VersionFile>& version, std::string& error) {
    if (!manifestRead_ && !ReadManifest(error)) return false;
    const UploadPlan plan = PlanUpload(version, manifest_);
    // Nothing to send, yet the version may have dropped files, so brought_ is still renewed for
    // HasStale.
    if (plan.send.empty()) {
        brought_.clear();
        for (const VersionFile& file : version) brought_.push_back(file.remote);
        std::sort(brought_.begin(), brought_.end());
        return true;
    }
    // A new name is in the manifest before its file is on the server, so
    // that no file of ours is ever left unknown there.
    if (plan.newNames) {
        // emplace keeps the hash of a name already listed and gives a new one 0. If the upload
        // stops here, the 0 differs from the file's real hash and the next plan sends it.
        UploadManifest known = manifest_;
        for (const VersionFile& file : version) known.emplace(file.remote, 0);
        if (!WriteManifest(known, error)) return false;
        manifest_ = known;
    }
    bool all = true;
    for (const VersionFile* file : plan.send) {
        if (abort_ != nullptr && abort_->load()) {
            error = "abgebrochen";
            all = false;
            break;
        }
        if (!target_->Put(file->remote, *file->bytes, error)) {
            error = file->remote + ": " + error;
            all = false;
            break;
        }
        // Noted only after the file has arrived. If the third of five fails, the first two keep
        // their new hashes and the next Bring sends the other three.
        manifest_[file->remote] = file->hash;
    }
    // The manifest is written after a failure or an abort too, so that a new start knows what did
    // arrive. Its own error is kept apart and reported only if nothing failed before it.
    std::string manifestError;
    if (!WriteManifest(manifest_, manifestError) && all) {
        error = manifestError;
        all = false;
    }
    if (!all) return false;
    brought_.clear();
    for (const VersionFile& file : version) brought_.push_back(file.remote);
    std::sort(brought_.begin(), brought_.end());
    return true;
}

bool Uploader::HasStale() const {
    return std::any_of(manifest_.begin(), manifest_.end(), [this](const auto& entry) {
        return !std::binary_search(brought_.begin(), brought_.end(), entry.first);
    });
}

bool Uploader::RemoveStale(std::string& error) {
    // The names are collected first, because erasing from manifest_ while walking through it would
    // invalidate the loop's iterator.
    std::vector<std::string> stale;
    for (const auto& [path, hash] : manifest_)
        if (!std::binary_search(brought_.begin(), brought_.end(), path)) stale.push_back(path);
    if (stale.empty()) return true;
    bool all = true;
    for (const std::string& path : stale) {
        if (!target_->Remove(path, error)) {
            error = path + ": " + error;
            all = false;
            break;
        }
        // A file that could not be removed stays listed and is stale again at the next call.
        manifest_.erase(path);
    }
    std::string manifestError;
    if (!WriteManifest(manifest_, manifestError) && all) {
        error = manifestError;
        all = false;
    }
    return all;
}

}  // namespace vivure

#pragma once
// Brings a web space to a version of the published files through libcurl:
// ftp, ftps, sftp, http(s) with WebDAV, and file. What is on the server is
// told by the manifest kept there (UploadManifest): only files whose content
// differs are sent, in the plan's order (UploadPlan), each in one rename
// (RemoteTarget); files of an earlier version that this one no longer has
// are removed afterwards, and never a file the uploader did not put there.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "publish/CurlSession.h"
#include "publish/UploadManifest.h"
#include "publish/UploadPlan.h"

namespace vivure {

class RemoteTarget;

class Uploader {
public:
    // url: the folder on the server. abort, when set, ends a transfer under
    // way; its temporary file is still removed where the connection works.
    Uploader(const std::string& url, const UploadSecurity& security, const std::atomic<bool>* abort);
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // False with the reason when the scheme is not one of ours or the address is unusable.
    static bool CheckUrl(const std::string& url, std::string& reason);
    // The address without user name and password, for messages.
    static std::string PrintableUrl(const std::string& url);
    static bool HasPassword(const std::string& url);
    static bool HasUser(const std::string& url);
    static std::string Host(const std::string& url);

    // Makes the server hold the version: every file of it. False with the
    // reason at the first step that failed; what was done before it stays done.
    bool Bring(const std::vector<VersionFile>& version, std::string& error);
    // Files of earlier versions that the last one brought does not have.
    bool HasStale() const;
    // Removes them: a visitor who loaded a page of the earlier version a
    // moment ago still finds what it links to until then.
    bool RemoveStale(std::string& error);

private:
    bool ReadManifest(std::string& error);
    bool WriteManifest(const UploadManifest& manifest, std::string& error);

    const std::atomic<bool>* abort_;
    CurlSession session_;
    std::unique_ptr<RemoteTarget> target_;
    bool manifestRead_ = false;
    UploadManifest manifest_;           // what is on the server, as far as we know
    std::vector<std::string> brought_;  // the files of the last version brought, sorted
};

}  // namespace vivure

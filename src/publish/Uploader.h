#pragma once
// Sends files to a web space through libcurl: ftp, ftps, sftp, http(s) with
// WebDAV, and file. Each file goes to a temporary name beside its place and
// is renamed there, so that no visitor sees half a file; pages go last, so
// that no page links to a file that is not there yet. A file whose content
// was sent before is not sent again.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vivure {

struct UploadFile {
    std::string local;   // the file on this machine
    std::string remote;  // its path below the upload address, with "/" between folders
};

class Uploader {
public:
    // url: the folder on the server; netrcFile: empty for ~/.netrc. stop, when
    // set, ends a transfer that is under way.
    Uploader(const std::string& url, const std::string& netrcFile, const std::atomic<bool>* stop);
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // False with the reason when the scheme is not one of ours or the address is unusable.
    static bool CheckUrl(const std::string& url, std::string& reason);
    // The address without user name and password, for messages.
    static std::string PrintableUrl(const std::string& url);
    static bool HasPassword(const std::string& url);

    // Sends what changed; the order of the list is kept except that pages go
    // last. False with the reason at the first file that could not be sent;
    // those sent before it count as sent.
    bool Send(const std::vector<UploadFile>& files, std::string& error);

private:
    struct Transfer;
    bool SendOne(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    bool SendByFtp(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    bool SendBySftp(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    bool SendByWebDav(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    bool SendToFolder(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    bool MakeWebDavFolders(const std::string& remote, std::string& error);
    // A fresh set of our options on the one handle (its connections stay open).
    void Prepare(const std::string& url);
    // Prepare for the remote file's temporary name, reading the transfer's bytes.
    void PrepareUpload(const std::string& remote, Transfer& transfer);
    bool Perform(std::string& error, long* status = nullptr);

    std::string url_;  // ends with "/"
    std::string scheme_;
    std::string netrcFile_;
    std::string knownHosts_;
    std::string privateKey_;
    const std::atomic<bool>* stop_;
    void* curl_ = nullptr;
    std::map<std::string, uint64_t> sentHashes_;  // remote path -> content hash of the last successful send
};

// Every file below a folder, as remote paths relative to it (sorted).
std::vector<UploadFile> FilesBelow(const std::string& folder, const std::string& remotePrefix);

}  // namespace vivure

#pragma once
// One libcurl handle with our options: peers always verified, credentials
// from the netrc file, TLS required for FTP with credentials, a transfer
// that can be ended on request. The protocol targets make their requests on it.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "publish/CurlLibrary.h"

namespace vivure {

struct UploadSecurity {
    std::string netrcFile;     // empty: ~/.netrc
    bool credentials = false;  // a user or password comes with the address or the netrc file
    bool allowCleartext = false;
};

class CurlSession {
public:
    // url: the folder on the server, ending with "/". abort, when set, ends
    // a request under way within a moment.
    CurlSession(const std::string& url, const UploadSecurity& security, const std::atomic<bool>* abort);
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Scheme() const { return scheme_; }
    CURL* Handle() const { return curl_; }
    // A fresh set of our options for a request to url (the connections stay open).
    void Prepare(const std::string& url);
    // Prepare, then read the request's body from bytes.
    void PrepareUpload(const std::string& url, const std::vector<uint8_t>& bytes);
    // The response body goes into bytes.
    void PrepareDownload(const std::string& url, std::vector<uint8_t>& bytes);
    // Commands of the protocol for the request prepared (CURLOPT_QUOTE or CURLOPT_POSTQUOTE).
    void SetCommands(CURLoption when, const std::vector<std::string>& commands);
    // False with the reason; status: the server's answer code.
    bool Perform(std::string& error, long* status = nullptr, CURLcode* code = nullptr);
    // Commands without a transfer, at url.
    bool RunCommands(const std::string& url, CURLoption when, const std::vector<std::string>& commands,
                     std::string& error);
    // A file's content; one that is not there (the server answers so, or
    // refuses to enter a folder not yet made) is no failure: found false.
    bool Download(const std::string& url, std::vector<uint8_t>& bytes, bool& found, std::string& error);
    bool Aborted() const { return abort_ != nullptr && abort_->load(); }
    // While on, requests are not broken off by the abort but end within a
    // few seconds: the removal of a temporary file after a failure.
    void SetCleaning(bool on) { cleaning_ = on; }

    // The address of a path below the folder, each part escaped.
    std::string UrlOf(const std::string& remote) const;
    // The folder's path on the server, unescaped.
    std::string FolderPath() const;

private:
    struct Body;
    std::string url_;
    std::string scheme_;
    UploadSecurity security_;
    std::string knownHosts_;
    std::string privateKey_;
    const std::atomic<bool>* abort_;
    bool cleaning_ = false;
    bool failed_ = false;  // the last request failed: the next one on a new connection
    CURL* curl_ = nullptr;
    Body* body_;
    curl_slist* commands_ = nullptr;
};

// The scheme in lower case, empty for an address libcurl cannot parse.
std::string SchemeOfUrl(const std::string& url);
// The folder part ("a/b/") and the name of a remote path.
std::string RemoteFolder(const std::string& remote);
std::string RemoteName(const std::string& remote);

}  // namespace vivure

// FTP and FTPS: STOR to the temporary name, then RNFR/RNTO in the same
// request (most servers replace the file of the new name), DELE to remove.
#include <memory>

#include "publish/CurlSession.h"
#include "publish/RemoteTarget.h"

namespace vivure {
namespace {

const CurlLibrary& Lib() { return *Curl(); }

class FtpTarget final : public RemoteTarget {
public:
    explicit FtpTarget(CurlSession& session) : session_(session) {}

    bool Fetch(const std::string& remote, std::vector<uint8_t>& bytes, bool& found, std::string& error) override {
        session_.PrepareDownload(session_.UrlOf(remote), bytes);
        CURLcode code = CURLE_OK;
        found = session_.Perform(error, nullptr, &code);
        if (found) return true;
        bytes.clear();
        // A folder not yet made is refused to CWD into.
        return code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED;
    }
    bool Remove(const std::string& remote, std::string& error) override {
        // "*": a file that is not there is no failure.
        return Commands(remote, {"*DELE " + RemoteName(remote)}, error);
    }

protected:
    bool Upload(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) override {
        bool uploaded = false;
        return UploadThen(remote, bytes, {}, uploaded, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return Commands(from, {"RNFR " + RemoteName(from), "RNTO " + RemoteName(to)}, error);
    }
    bool UploadAndRename(const std::string& temporary, const std::string& remote, const std::vector<uint8_t>& bytes,
                         bool& uploaded, std::string& error) override {
        return UploadThen(temporary, bytes, {"RNFR " + RemoteName(temporary), "RNTO " + RemoteName(remote)}, uploaded,
                          error);
    }

private:
    // The commands after the transfer run in the file's folder.
    bool UploadThen(const std::string& remote, const std::vector<uint8_t>& bytes, const std::vector<std::string>& after,
                    bool& uploaded, std::string& error) {
        session_.PrepareUpload(session_.UrlOf(remote), bytes);
        Lib().easy_setopt(session_.Handle(), CURLOPT_FTP_CREATE_MISSING_DIRS,
                          static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
        curl_slist* list = nullptr;
        for (const std::string& command : after) list = Lib().slist_append(list, command.c_str());
        Lib().easy_setopt(session_.Handle(), CURLOPT_POSTQUOTE, list);
        CURLcode code = CURLE_OK;
        const bool done = session_.Perform(error, nullptr, &code);
        Lib().slist_free_all(list);
        // A failed command after the transfer: the file itself arrived.
        uploaded = done || code == CURLE_QUOTE_ERROR;
        return done;
    }
    // Commands in the folder of remote, without a transfer.
    bool Commands(const std::string& remote, const std::vector<std::string>& commands, std::string& error) {
        session_.Prepare(session_.UrlOf(RemoteFolder(remote)));
        Lib().easy_setopt(session_.Handle(), CURLOPT_NOBODY, 1L);
        curl_slist* list = nullptr;
        for (const std::string& command : commands) list = Lib().slist_append(list, command.c_str());
        Lib().easy_setopt(session_.Handle(), CURLOPT_POSTQUOTE, list);
        const bool done = session_.Perform(error);
        Lib().slist_free_all(list);
        return done;
    }

    CurlSession& session_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeFtpTarget(CurlSession& session) { return std::make_unique<FtpTarget>(session); }

}  // namespace vivure

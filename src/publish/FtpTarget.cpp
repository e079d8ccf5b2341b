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
        return session_.Download(session_.UrlOf(remote), bytes, found, error);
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
        session_.SetCommands(CURLOPT_POSTQUOTE, after);
        CURLcode code = CURLE_OK;
        const bool done = session_.Perform(error, nullptr, &code);
        // A failed command after the transfer: the file itself arrived.
        uploaded = done || code == CURLE_QUOTE_ERROR;
        return done;
    }
    // Commands in the folder of remote, without a transfer.
    bool Commands(const std::string& remote, const std::vector<std::string>& commands, std::string& error) {
        return session_.RunCommands(session_.UrlOf(RemoteFolder(remote)), CURLOPT_POSTQUOTE, commands, error);
    }

    CurlSession& session_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeFtpTarget(CurlSession& session) { return std::make_unique<FtpTarget>(session); }

}  // namespace vivure

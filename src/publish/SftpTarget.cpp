// SFTP: the upload to the temporary name, then "rename" (OpenSSH's server
// renames onto no existing file: RemoteTarget::Put then moves the old one
// aside first), "rm" to remove. The commands take server paths.
#include <memory>

#include "publish/CurlSession.h"
#include "publish/RemoteTarget.h"

namespace vivure {
namespace {

const CurlLibrary& Lib() { return *Curl(); }

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

class SftpTarget final : public RemoteTarget {
public:
    explicit SftpTarget(CurlSession& session) : session_(session) {
        // "/~/" at the start is the home folder, the folder the server starts in.
        folder_ = session_.FolderPath();
        if (folder_.rfind("/~/", 0) == 0) folder_ = folder_.substr(3);
    }

    bool Fetch(const std::string& remote, std::vector<uint8_t>& bytes, bool& found, std::string& error) override {
        session_.PrepareDownload(session_.UrlOf(remote), bytes);
        CURLcode code = CURLE_OK;
        found = session_.Perform(error, nullptr, &code);
        if (found) return true;
        bytes.clear();
        return code == CURLE_REMOTE_FILE_NOT_FOUND;
    }
    bool Remove(const std::string& remote, std::string& error) override {
        return Commands({"*rm " + Quoted(folder_ + remote)}, error);
    }

protected:
    bool Upload(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) override {
        session_.PrepareUpload(session_.UrlOf(remote), bytes);
        Lib().easy_setopt(session_.Handle(), CURLOPT_FTP_CREATE_MISSING_DIRS,
                          static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
        return session_.Perform(error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return Commands({"rename " + Quoted(folder_ + from) + " " + Quoted(folder_ + to)}, error);
    }

private:
    bool Commands(const std::vector<std::string>& commands, std::string& error) {
        session_.Prepare(session_.Url());
        Lib().easy_setopt(session_.Handle(), CURLOPT_NOBODY, 1L);
        curl_slist* list = nullptr;
        for (const std::string& command : commands) list = Lib().slist_append(list, command.c_str());
        Lib().easy_setopt(session_.Handle(), CURLOPT_QUOTE, list);
        const bool done = session_.Perform(error);
        Lib().slist_free_all(list);
        return done;
    }

    CurlSession& session_;
    std::string folder_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeSftpTarget(CurlSession& session) { return std::make_unique<SftpTarget>(session); }

}  // namespace vivure

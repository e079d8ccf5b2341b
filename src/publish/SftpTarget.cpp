// SFTP: the upload to the temporary name, then "rename"; OpenSSH's server
// renames onto no existing file, so the old file steps aside in the same
// request and comes back when the rename fails. "rm" to remove. The
// commands take server paths.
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
        return session_.Download(session_.UrlOf(remote), bytes, found, error);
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
    // "*": a step whose failure is no failure (there is no old file to move aside).
    bool UploadAndRename(const std::string& temporary, const std::string& remote, const std::vector<uint8_t>& bytes,
                         bool& uploaded, std::string& error) override {
        uploaded = Upload(temporary, bytes, error);
        if (!uploaded) return false;
        const std::string aside = RemoteTemporaryName(remote, "alt");
        const std::string place = Quoted(folder_ + remote);
        if (Commands({"*rename " + place + " " + Quoted(folder_ + aside),
                      "rename " + Quoted(folder_ + temporary) + " " + place, "*rm " + Quoted(folder_ + aside)},
                     error))
            return true;
        // The old file back where the new one did not arrive ("*": it is there).
        std::string ignored;
        session_.SetCleaning(true);
        if (!Commands({"*rename " + Quoted(folder_ + aside) + " " + place, "*rm " + Quoted(folder_ + aside)}, ignored))
            LeftBehind(aside, remote);
        session_.SetCleaning(false);
        return false;
    }

private:
    bool Commands(const std::vector<std::string>& commands, std::string& error) {
        return session_.RunCommands(session_.Url(), CURLOPT_QUOTE, commands, error);
    }

    CurlSession& session_;
    std::string folder_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeSftpTarget(CurlSession& session) { return std::make_unique<SftpTarget>(session); }

}  // namespace vivure

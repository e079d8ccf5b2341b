// WebDAV over HTTP(S): PUT to the temporary name (MKCOL for missing
// folders), MOVE with "Overwrite: T", DELETE, GET.
#include <memory>

#include "publish/CurlSession.h"
#include "publish/RemoteTarget.h"

namespace vivure {
namespace {

// Curl() must give a library by the time a request is made; the pointer is not checked here.
const CurlLibrary& Lib() { return *Curl(); }

bool Succeeded(long status) { return status >= 200 && status < 300; }

class WebDavTarget final : public RemoteTarget {
public:
    // The session is borrowed and must outlive the target. All requests share its one handle, so
    // they run one after the other, each set up by a Prepare call first.
    explicit WebDavTarget(CurlSession& session) : session_(session) {}

    bool Fetch(const std::string& remote, std::vector<uint8_t>& bytes, bool& found, std::string& error) override {
        session_.PrepareDownload(session_.UrlOf(remote), bytes);
        long status = 0;
        found = false;
        if (!session_.Perform(error, &status)) return false;
        found = Succeeded(status);
        // A missing file is an answer, not a failure: 200 gives true and found, 404 gives true
        // with found unset, and 403 gives false with "GET: HTTP 403".
        if (found || status == 404) {
            // The body of a 404 is the server's error page and must not pass for the file.
            if (!found) bytes.clear();
            return true;
        }
        error = "GET: HTTP " + std::to_string(status);
        return false;
    }
    bool Remove(const std::string& remote, std::string& error) override {
        session_.Prepare(session_.UrlOf(remote));
        Lib().easy_setopt(session_.Handle(), CURLOPT_CUSTOMREQUEST, "DELETE");
        long status = 0;
        if (!session_.Perform(error, &status)) return false;
        // A file that is already gone counts as removed, so a repeated Remove succeeds.
        if (Succeeded(status) || status == 404) return true;
        error = "DELETE: HTTP " + std::to_string(status);
        return false;
    }

protected:
    bool Upload(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) override {
        long status = 0;
        // At most two PUTs: after a first status of 300 or more the folders are made and the
        // upload is tried again, for example 409, then MKCOL, then 201. A second failure is
        // reported with its own status.
        for (int attempt = 0; attempt < 2; ++attempt) {
            session_.PrepareUpload(session_.UrlOf(remote), bytes);
            if (!session_.Perform(error, &status)) return false;
            // A folder on the way may be missing: 409 says so, some servers answer 500.
            if (status < 300 || attempt > 0) break;
            if (!MakeFolders(remote, error)) return false;
        }
        if (Succeeded(status)) return true;
        error = "PUT: HTTP " + std::to_string(status);
        return false;
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        session_.Prepare(session_.UrlOf(from));
        Lib().easy_setopt(session_.Handle(), CURLOPT_CUSTOMREQUEST, "MOVE");
        curl_slist* headers = nullptr;
        headers = Lib().slist_append(headers, ("Destination: " + PathOf(session_.UrlOf(to))).c_str());
        headers = Lib().slist_append(headers, "Overwrite: T");
        Lib().easy_setopt(session_.Handle(), CURLOPT_HTTPHEADER, headers);
        long status = 0;
        const bool moved = session_.Perform(error, &status);
        // libcurl does not copy the header list, so it may be freed only after Perform, but before
        // the returns below.
        Lib().slist_free_all(headers);
        if (!moved) return false;
        if (Succeeded(status)) return true;
        error = "MOVE: HTTP " + std::to_string(status);
        return false;
    }

private:
    // The address without the user's name and password: servers take the path.
    static std::string PathOf(const std::string& url) {
        // For a path of /a/b.txt the result is "/a/b.txt", with its percent escapes left as they
        // are. When the address cannot be parsed, it is returned whole.
        CURLU* parsed = Lib().url();
        char* path = nullptr;
        std::string result = url;
        if (Lib().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            Lib().url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
            result = path;
            // The string was allocated by libcurl and must go back through its own free.
            Lib().free(path);
        }
        Lib().url_cleanup(parsed);
        return result;
    }

    // Every folder from the top down; those that exist answer 405.
    bool MakeFolders(const std::string& remote, std::string& error) {
        const std::string folders = session_.UrlOf(RemoteFolder(remote));
        // Skips "://" and the host, so that the loop starts behind the first slash of the path.
        // For a path of /a/b/ it asks for /a/ and then /a/b/; a last part without a closing slash
        // is not requested.
        const std::size_t pathStart = folders.find('/', folders.find("://") + 3);
        for (std::size_t slash = folders.find('/', pathStart + 1); slash != std::string::npos;
             slash = folders.find('/', slash + 1)) {
            session_.Prepare(folders.substr(0, slash + 1));
            Lib().easy_setopt(session_.Handle(), CURLOPT_CUSTOMREQUEST, "MKCOL");
            long status = 0;
            if (!session_.Perform(error, &status)) return false;
            // Only the last folder's failure counts. A server may refuse MKCOL for upper folders
            // outside the user's area although they exist.
            if (status >= 300 && status != 405 && slash + 1 == folders.size()) {
                error = "MKCOL: HTTP " + std::to_string(status);
                return false;
            }
        }
        return true;
    }

    CurlSession& session_;
};

}  // namespace

std::unique_ptr<RemoteTarget> MakeWebDavTarget(CurlSession& session) { return std::make_unique<WebDavTarget>(session); }

}  // namespace vivure

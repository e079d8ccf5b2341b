/*
 * Runs requests to a server on one libcurl handle that lives as long as the session, so that
 * connections can be reused. A request has two stages: one of the Prepare methods resets the
 * handle and sets the options anew, then Perform carries it out and reports the reason for a
 * failure. Further options belong between the two, since the next Prepare wipes them. The bytes
 * sent or received stay in the caller's buffers, to which Body only points. Curl() must have
 * returned a table before a session is made.
 */
#include "publish/CurlSession.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace vivure {
namespace {

// Dereferences without a check: callers must know that Curl() is not null.
const CurlLibrary& Lib() { return *Curl(); }

constexpr long kConnectSeconds = 10;
// A transfer that moves less than one byte a second for this long has failed.
constexpr long kStalledSeconds = 30;
// A removal after a failure, also when the end was asked for.
constexpr long kCleaningSeconds = 3;

// The cast to unsigned char matters, since tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// HOME wins over the user's entry in the password database; an unset or empty HOME counts as none.
// The result is empty if neither gives a folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

// Only a host key that stands in the known hosts file is accepted.
int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void*) {
    // An unknown host is rejected just like one whose key differs, and nothing is added to the
    // file.
    return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

// libcurl calls this during a transfer, and a result other than 0 ends it. Without a flag the
// transfer runs on.
int StopWhenAsked(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(abort);
    return flag != nullptr && flag->load() ? 1 : 0;
}

// Escapes the parts between the slashes one by one, because escaping the whole would turn the
// slashes into %2F too. For example, "a b/c#d" becomes "a%20b/c%23d", and a slash at the end is
// kept.
std::string Escaped(const std::string& path) {
    std::string escaped;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        char* e = Lib().easy_escape(nullptr, part.c_str(), static_cast<int>(part.size()));
        escaped += e != nullptr ? e : "";
        Lib().free(e);
        if (slash == std::string::npos) break;
        escaped += '/';
        start = slash + 1;
    }
    return escaped;
}

}  // namespace

// What a request sends or receives.
struct CurlSession::Body {
    const std::vector<uint8_t>* out = nullptr;
    std::size_t position = 0;
    std::vector<uint8_t>* in = nullptr;

    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        auto& b = *static_cast<Body*>(self);
        // Once all bytes are handed over this is 0, which tells libcurl that the body has ended.
        const std::size_t n = std::min(size * count, b.out->size() - b.position);
        std::memcpy(buffer, b.out->data() + b.position, n);
        b.position += n;
        return n;
    }
    // Rewound when an authentication round needs the bytes again.
    static int Seek(void* self, curl_off_t offset, int origin) {
        auto& b = *static_cast<Body*>(self);
        // The position may equal the size, which leaves nothing to read; anything beyond it is
        // refused.
        if (origin != SEEK_SET || offset < 0 || static_cast<std::size_t>(offset) > b.out->size())
            return CURL_SEEKFUNC_FAIL;
        b.position = static_cast<std::size_t>(offset);
        return CURL_SEEKFUNC_OK;
    }
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& b = *static_cast<Body*>(self);
        // Without a target the response is dropped but still reported as taken, since a smaller
        // count would make libcurl fail the transfer.
        if (b.in != nullptr) b.in->insert(b.in->end(), data, data + size * count);
        return size * count;
    }
};

std::string SchemeOfUrl(const std::string& url) {
    CURLU* parsed = Lib().url();
    char* scheme = nullptr;
    std::string result;
    // With no flags set, an address without a scheme, or with one this libcurl does not support,
    // is refused and the result stays empty.
    if (Lib().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        Lib().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        result = Lower(scheme);
        Lib().free(scheme);
    }
    Lib().url_cleanup(parsed);
    return result;
}

// "a/b/c.html" gives "a/b/"; a name without a slash gives an empty folder.
std::string RemoteFolder(const std::string& remote) {
    const std::size_t slash = remote.rfind('/');
    return slash == std::string::npos ? std::string() : remote.substr(0, slash + 1);
}

std::string RemoteName(const std::string& remote) {
    const std::size_t slash = remote.rfind('/');
    return slash == std::string::npos ? remote : remote.substr(slash + 1);
}

// The security settings are copied, but abort is kept as a pointer and must outlive the session.
CurlSession::CurlSession(const std::string& url, const UploadSecurity& security, const std::atomic<bool>* abort)
    : url_(url), scheme_(SchemeOfUrl(url)), security_(security), abort_(abort), body_(new Body) {
    // UrlOf simply appends to this address, so the slash has to be there.
    if (url_.empty() || url_.back() != '/') url_ += '/';
    const std::string home = HomeFolder();
    knownHosts_ = home + "/.ssh/known_hosts";
    // The first readable key in this order is used. If there is none, privateKey_ stays empty and
    // Prepare names no key.
    for (const char* key : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const std::string path = home + "/.ssh/" + key;
        if (::access(path.c_str(), R_OK) == 0) {
            privateKey_ = path;
            break;
        }
    }
    curl_ = Lib().easy_init();
}

CurlSession::~CurlSession() {
    // The handle goes first, as its options may still point to the command list and the body.
    Lib().easy_cleanup(curl_);
    Lib().slist_free_all(commands_);
    delete body_;
}

void CurlSession::Prepare(const std::string& url) {
    CURL* curl = curl_;
    // Comes before the list is freed, so that the handle no longer refers to it.
    Lib().easy_reset(curl);
    Lib().slist_free_all(commands_);
    commands_ = nullptr;
    *body_ = Body{};
    Lib().easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Limits the request to the scheme of the session's own address.
    Lib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme_.c_str());
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    Lib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Lib().easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (!security_.netrcFile.empty()) Lib().easy_setopt(curl, CURLOPT_NETRC_FILE, security_.netrcFile.c_str());
    // Peers are always verified; there is no way to turn it off.
    Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate carries the name of the host.
    Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    Lib().easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str());
    Lib().easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &CheckHostKey);
    if (!privateKey_.empty()) Lib().easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey_.c_str());
    // Credentials never go in clear: FTP asks for TLS (AUTH TLS) and fails without it.
    if (scheme_ == "ftps" || (scheme_ == "ftp" && security_.credentials && !security_.allowCleartext))
        Lib().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // libcurl chooses among the methods the server offers. That can take an extra round, for which
    // Seek rewinds an upload.
    Lib().easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    Lib().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Lib().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Lib().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    Lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Body::Write);
    Lib().easy_setopt(curl, CURLOPT_WRITEDATA, body_);
    // Progress is off by default, and StopWhenAsked would then not be called.
    Lib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Lib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenAsked);
    // While cleaning, the flag is withheld, because an abort already requested would end the
    // removal at once.
    Lib().easy_setopt(curl, CURLOPT_XFERINFODATA, cleaning_ ? nullptr : abort_);
    if (cleaning_) Lib().easy_setopt(curl, CURLOPT_TIMEOUT, kCleaningSeconds);
    // A connection on which a request failed may be in any state (seen with FTP over TLS).
    if (failed_) Lib().easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
}

// Only the address of bytes is stored, so they must stay alive and unchanged until Perform
// returns.
void CurlSession::PrepareUpload(const std::string& url, const std::vector<uint8_t>& bytes) {
    Prepare(url);
    body_->out = &bytes;
    Lib().easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    Lib().easy_setopt(curl_, CURLOPT_READFUNCTION, &Body::Read);
    Lib().easy_setopt(curl_, CURLOPT_READDATA, body_);
    Lib().easy_setopt(curl_, CURLOPT_SEEKFUNCTION, &Body::Seek);
    Lib().easy_setopt(curl_, CURLOPT_SEEKDATA, body_);
    Lib().easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
}

// The buffer is emptied now but filled during Perform, so it must live until then.
void CurlSession::PrepareDownload(const std::string& url, std::vector<uint8_t>& bytes) {
    Prepare(url);
    bytes.clear();
    body_->in = &bytes;
}

void CurlSession::SetCommands(CURLoption when, const std::vector<std::string>& commands) {
    curl_slist* list = nullptr;
    for (const std::string& command : commands) list = Lib().slist_append(list, command.c_str());
    Lib().slist_free_all(commands_);
    // libcurl does not copy the list, so it is held here until the next Prepare, the next
    // SetCommands or the destructor frees it.
    commands_ = list;
    Lib().easy_setopt(curl_, when, list);
}

bool CurlSession::RunCommands(const std::string& url, CURLoption when, const std::vector<std::string>& commands,
                              std::string& error) {
    Prepare(url);
    // No body is asked for, which leaves just the commands to be run.
    Lib().easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    SetCommands(when, commands);
    return Perform(error);
}

// The return value and found differ: true with found false means that the file is missing, while
// false means that the request failed.
bool CurlSession::Download(const std::string& url, std::vector<uint8_t>& bytes, bool& found, std::string& error) {
    PrepareDownload(url, bytes);
    CURLcode code = CURLE_OK;
    found = Perform(error, nullptr, &code);
    if (found) return true;
    // A transfer that broke off may have left part of the file.
    bytes.clear();
    // FTP refuses to enter a folder not yet made; SFTP says so of the file.
    return code == CURLE_REMOTE_FILE_NOT_FOUND || (code == CURLE_REMOTE_ACCESS_DENIED && scheme_ != "sftp");
}

bool CurlSession::Perform(std::string& error, long* status, CURLcode* result) {
    char reason[CURL_ERROR_SIZE] = {};
    Lib().easy_setopt(curl_, CURLOPT_ERRORBUFFER, reason);
    const CURLcode code = Lib().easy_perform(curl_);
    // The buffer is local to this call, so the handle must not keep pointing to it.
    Lib().easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    if (result != nullptr) *result = code;
    // Prepare reads this to demand a new connection after a failure.
    failed_ = code != CURLE_OK;
    if (status != nullptr) Lib().easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, status);
    if (code != CURLE_OK) {
        // A requested abort takes precedence, then libcurl's detailed message, then the general
        // text for the code.
        error = Aborted() && !cleaning_ ? "abgebrochen" : reason[0] != '\0' ? reason : Lib().easy_strerror(code);
        return false;
    }
    return true;
}

std::string CurlSession::UrlOf(const std::string& remote) const { return url_ + Escaped(remote); }

// Decodes the path of the address: "/a%20b/" comes back as "/a b/". An address that cannot be
// parsed gives an empty text.
std::string CurlSession::FolderPath() const {
    CURLU* parsed = Lib().url();
    char* path = nullptr;
    std::string result;
    if (Lib().url_set(parsed, CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK &&
        Lib().url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
        result = path;
        Lib().free(path);
    }
    Lib().url_cleanup(parsed);
    return result;
}

}  // namespace vivure

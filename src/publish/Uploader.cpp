#include "publish/Uploader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "publish/CompleteVersion.h"
#include "publish/CurlLibrary.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

// Loaded before any address is looked at (CheckUrl); a converter without it refuses --upload.
const CurlLibrary& Lib() { return *Curl(); }

constexpr long kConnectSeconds = 10;
// A transfer that moves less than one byte a second for this long has failed.
constexpr long kStalledSeconds = 30;
constexpr const char* kTemporarySuffix = ".vivure-tmp";

struct CurlUrl {
    CURLU* handle = Lib().url();
    ~CurlUrl() { Lib().url_cleanup(handle); }
    bool Set(const std::string& url) { return Lib().url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK; }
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

std::string SchemeOf(const std::string& url) {
    CurlUrl parsed;
    std::string scheme;
    if (!parsed.Set(url) || !parsed.Get(CURLUPART_SCHEME, scheme)) return {};
    return Lower(scheme);
}

// The folder part ("a/b/") and the name of a remote path.
std::string FolderPart(const std::string& remote) {
    const std::size_t slash = remote.rfind('/');
    return slash == std::string::npos ? std::string() : remote.substr(0, slash + 1);
}
std::string NamePart(const std::string& remote) {
    const std::size_t slash = remote.rfind('/');
    return slash == std::string::npos ? remote : remote.substr(slash + 1);
}
std::string TemporaryOf(const std::string& remote) {
    return FolderPart(remote) + "." + NamePart(remote) + kTemporarySuffix;
}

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

std::string Unescaped(const std::string& text) {
    int length = 0;
    char* plain = Lib().easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    std::string result = plain != nullptr ? std::string(plain, static_cast<std::size_t>(length)) : std::string();
    Lib().free(plain);
    return result;
}

// Pages link to the other files, and index pages to other pages.
int SendRank(const std::string& remote) {
    const std::string name = Lower(NamePart(remote));
    if (name == "index.html" || name == "index.htm") return 2;
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return extension == ".html" || extension == ".htm" ? 1 : 0;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Only a host key that stands in the known hosts file is accepted.
int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void*) {
    return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

// When the program is asked to end, a transfer under way gets a little time
// to finish, so that no temporary file is left on the server.
constexpr std::chrono::seconds kGraceAtEnd{5};

struct EndRequest {
    const std::atomic<bool>* stop = nullptr;
    std::optional<std::chrono::steady_clock::time_point> seen;
};

int StopWhenAsked(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& request = *static_cast<EndRequest*>(data);
    if (request.stop == nullptr || !request.stop->load()) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (!request.seen) request.seen = now;
    return now - *request.seen > kGraceAtEnd ? 1 : 0;
}

}  // namespace

// The bytes a PUT or an upload reads, rewound when an authentication round needs them again.
struct Uploader::Transfer {
    const std::vector<uint8_t>* bytes = nullptr;
    std::size_t position = 0;

    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = std::min(size * count, t.bytes->size() - t.position);
        std::memcpy(buffer, t.bytes->data() + t.position, n);
        t.position += n;
        return n;
    }
    static int Seek(void* self, curl_off_t offset, int origin) {
        auto& t = *static_cast<Transfer*>(self);
        if (origin != SEEK_SET || offset < 0 || static_cast<std::size_t>(offset) > t.bytes->size())
            return CURL_SEEKFUNC_FAIL;
        t.position = static_cast<std::size_t>(offset);
        return CURL_SEEKFUNC_OK;
    }
};

bool Uploader::CheckUrl(const std::string& url, std::string& reason) {
    if (Curl() == nullptr) {
        reason = "--upload braucht libcurl (Debian: libcurl4)";
        return false;
    }
    const std::string scheme = SchemeOf(url);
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
    std::string query;
    if (parsed.Get(CURLUPART_QUERY, query) || parsed.Get(CURLUPART_FRAGMENT, query)) {
        reason = "--upload braucht eine Adresse ohne ? und #";
        return false;
    }
    return true;
}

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

Uploader::Uploader(const std::string& url, const std::string& netrcFile, const std::atomic<bool>* stop)
    : url_(url), scheme_(SchemeOf(url)), netrcFile_(netrcFile), stop_(stop) {
    if (url_.empty() || url_.back() != '/') url_ += '/';
    const std::string home = HomeFolder();
    knownHosts_ = home + "/.ssh/known_hosts";
    for (const char* key : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const std::string path = home + "/.ssh/" + key;
        if (::access(path.c_str(), R_OK) == 0) {
            privateKey_ = path;
            break;
        }
    }
    curl_ = Lib().easy_init();
}

Uploader::~Uploader() { Lib().easy_cleanup(static_cast<CURL*>(curl_)); }

void Uploader::Prepare(const std::string& url) {
    CURL* curl = static_cast<CURL*>(curl_);
    Lib().easy_reset(curl);
    Lib().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Lib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme_.c_str());
    Lib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Lib().easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (!netrcFile_.empty()) Lib().easy_setopt(curl, CURLOPT_NETRC_FILE, netrcFile_.c_str());
    // Peers are always verified; there is no way to turn it off.
    Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Lib().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    Lib().easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str());
    Lib().easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &CheckHostKey);
    if (!privateKey_.empty()) Lib().easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey_.c_str());
    if (scheme_ == "ftps") Lib().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    Lib().easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    Lib().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Lib().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Lib().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    Lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    Lib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Lib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenAsked);
    static thread_local EndRequest request;
    request = {stop_, std::nullopt};
    Lib().easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
}

bool Uploader::Perform(std::string& error, long* status) {
    CURL* curl = static_cast<CURL*>(curl_);
    char reason[CURL_ERROR_SIZE] = {};
    Lib().easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
    const CURLcode code = Lib().easy_perform(curl);
    Lib().easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        error = reason[0] != '\0' ? reason : Lib().easy_strerror(code);
        return false;
    }
    if (status != nullptr) Lib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
    return true;
}

bool Uploader::Send(const std::vector<UploadFile>& files, std::string& error) {
    std::vector<UploadFile> ordered = files;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const UploadFile& a, const UploadFile& b) { return SendRank(a.remote) < SendRank(b.remote); });
    for (const UploadFile& file : ordered) {
        if (stop_ != nullptr && stop_->load()) {
            error = "beendet";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file.local, bytes)) continue;  // gone since it was written: nothing to send
        const uint64_t hash = ContentHash(bytes);
        const auto sent = sentHashes_.find(file.remote);
        if (sent != sentHashes_.end() && sent->second == hash) continue;
        if (!SendOne(file.remote, bytes, error)) {
            error = file.remote + ": " + error;
            return false;
        }
        sentHashes_[file.remote] = hash;
    }
    return true;
}

bool Uploader::SendOne(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    if (scheme_ == "ftp" || scheme_ == "ftps") return SendByFtp(remote, bytes, error);
    if (scheme_ == "sftp") return SendBySftp(remote, bytes, error);
    if (scheme_ == "http" || scheme_ == "https") return SendByWebDav(remote, bytes, error);
    return SendToFolder(remote, bytes, error);
}

void Uploader::PrepareUpload(const std::string& remote, Transfer& transfer) {
    CURL* curl = static_cast<CURL*>(curl_);
    Prepare(url_ + Escaped(TemporaryOf(remote)));
    Lib().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    Lib().easy_setopt(curl, CURLOPT_READFUNCTION, &Transfer::Read);
    Lib().easy_setopt(curl, CURLOPT_READDATA, &transfer);
    Lib().easy_setopt(curl, CURLOPT_SEEKFUNCTION, &Transfer::Seek);
    Lib().easy_setopt(curl, CURLOPT_SEEKDATA, &transfer);
    Lib().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.bytes->size()));
}

bool Uploader::SendByFtp(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    CURL* curl = static_cast<CURL*>(curl_);
    Transfer transfer{&bytes};
    PrepareUpload(remote, transfer);
    Lib().easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    // The commands after the transfer run in the file's folder.
    curl_slist* rename = nullptr;
    rename = Lib().slist_append(rename, ("RNFR " + NamePart(TemporaryOf(remote))).c_str());
    rename = Lib().slist_append(rename, ("RNTO " + NamePart(remote)).c_str());
    Lib().easy_setopt(curl, CURLOPT_POSTQUOTE, rename);
    const bool sent = Perform(error);
    Lib().slist_free_all(rename);
    return sent;
}

bool Uploader::SendBySftp(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    CURL* curl = static_cast<CURL*>(curl_);
    CurlUrl parsed;
    std::string path;
    if (!parsed.Set(url_) || !parsed.Get(CURLUPART_PATH, path)) {
        error = "Adresse unbrauchbar";
        return false;
    }
    // The commands take server paths: "/~/" at the start is the home folder,
    // the folder the server starts in.
    path = Unescaped(path);
    if (path.rfind("/~/", 0) == 0) path = path.substr(3);
    auto quoted = [](const std::string& text) {
        std::string q = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') q += '\\';
            q += c;
        }
        return q + "\"";
    };
    Transfer transfer{&bytes};
    PrepareUpload(remote, transfer);
    Lib().easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    // The SFTP rename of OpenSSH's server does not replace a file: the old
    // one goes first ("*": its absence is no failure).
    curl_slist* rename = nullptr;
    rename = Lib().slist_append(rename, ("*rm " + quoted(path + remote)).c_str());
    rename = Lib().slist_append(rename,
                                ("rename " + quoted(path + TemporaryOf(remote)) + " " + quoted(path + remote)).c_str());
    Lib().easy_setopt(curl, CURLOPT_POSTQUOTE, rename);
    const bool sent = Perform(error);
    Lib().slist_free_all(rename);
    return sent;
}

bool Uploader::MakeWebDavFolders(const std::string& remote, std::string& error) {
    CURL* curl = static_cast<CURL*>(curl_);
    CurlUrl parsed;
    std::string base;
    parsed.Set(url_);
    parsed.Get(CURLUPART_PATH, base);
    Lib().url_set(parsed.handle, CURLUPART_PATH, "/", 0);
    std::string root;
    parsed.Get(CURLUPART_URL, root);
    root.pop_back();
    // Every folder from the top down; those that exist answer 405.
    const std::string folders = base + Escaped(FolderPart(remote));
    for (std::size_t slash = folders.find('/', 1); slash != std::string::npos; slash = folders.find('/', slash + 1)) {
        Prepare(root + folders.substr(0, slash + 1));
        Lib().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MKCOL");
        long status = 0;
        if (!Perform(error, &status)) return false;
        if (status >= 300 && status != 405 && slash + 1 == folders.size()) {
            error = "MKCOL: HTTP " + std::to_string(status);
            return false;
        }
    }
    return true;
}

bool Uploader::SendByWebDav(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    CURL* curl = static_cast<CURL*>(curl_);
    long status = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Transfer transfer{&bytes};
        PrepareUpload(remote, transfer);
        if (!Perform(error, &status)) return false;
        // A folder on the way may be missing: 409 says so, some servers answer 500.
        if (status < 300 || attempt > 0) break;
        if (!MakeWebDavFolders(remote, error)) return false;
    }
    if (status < 200 || status >= 300) {
        error = "PUT: HTTP " + std::to_string(status);
        return false;
    }
    Prepare(url_ + Escaped(TemporaryOf(remote)));
    Lib().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MOVE");
    curl_slist* headers = nullptr;
    headers = Lib().slist_append(headers, ("Destination: " + PrintableUrl(url_ + Escaped(remote))).c_str());
    headers = Lib().slist_append(headers, "Overwrite: T");
    Lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const bool moved = Perform(error, &status);
    Lib().slist_free_all(headers);
    if (!moved) return false;
    if (status < 200 || status >= 300) {
        error = "MOVE: HTTP " + std::to_string(status);
        return false;
    }
    return true;
}

bool Uploader::SendToFolder(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) {
    CurlUrl parsed;
    std::string path;
    if (!parsed.Set(url_) || !parsed.Get(CURLUPART_PATH, path)) {
        error = "Adresse unbrauchbar";
        return false;
    }
    const fs::path target = fs::path(Unescaped(path)) / remote;
    const fs::path temporary = fs::path(Unescaped(path)) / TemporaryOf(remote);
    std::error_code code;
    fs::create_directories(target.parent_path(), code);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (written && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    error = std::strerror(errno);
    if (fd >= 0) ::unlink(temporary.c_str());
    return false;
}

std::vector<UploadFile> FilesBelow(const std::string& folder, const std::string& remotePrefix) {
    std::vector<UploadFile> files;
    std::error_code code;
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        if (!it->is_regular_file(code)) continue;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') continue;  // temporary files of a save under way
        files.push_back({it->path().string(), remotePrefix + fs::relative(it->path(), folder, code).generic_string()});
    }
    std::sort(files.begin(), files.end(), [](const UploadFile& a, const UploadFile& b) { return a.remote < b.remote; });
    return files;
}

}  // namespace vivure

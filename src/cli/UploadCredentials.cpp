/*
 * Decides whether an upload may use the credentials it would get, and keeps a password out of
 * sight on this machine. The address and the netrc file are examined for a user, an entry and a
 * password; from these follow the refusal of a call, the warning about clear text and the security
 * settings for the upload. Separately, passwords in the argument vector are blanked, which must
 * come after the arguments have been copied.
 */
#include "cli/UploadCredentials.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/stat.h>

#include "cli/MessageLines.h"
#include "cli/QuotedName.h"
#include "publish/Uploader.h"

namespace vivure {
namespace {

// Records only that an entry and a password exist; the password itself is not kept here.
struct NetrcEntry {
    bool found = false;
    bool password = false;
};

// The entry of the host, or the default one, as ftp(1) reads the file.
NetrcEntry EntryFor(const std::string& file, const std::string& host) {
    std::ifstream in(file);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    NetrcEntry entry;
    bool ours = false;
    // The first entry that fits wins, and the next machine or default word after it ends the
    // search. A machine of another name resets ours, so its password is not counted. A file that
    // cannot be opened gives no words and so no entry.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "machine" && i + 1 < words.size()) {
            if (entry.found) break;
            // Steps over the host name too, so that it is not read as a keyword.
            ours = words[++i] == host;
            entry.found = ours;
        } else if (words[i] == "default") {
            if (entry.found) break;
            ours = true;
            entry.found = true;
        } else if (ours && words[i] == "password") {
            entry.password = true;
        }
    }
    return entry;
}

// An empty result, when neither the option nor HOME gives a name, makes the caller skip the file.
std::string NetrcFileOf(const ConvertOptions& options) {
    if (!options.NetrcFile.empty()) return options.NetrcFile;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::string(home) + "/.netrc" : std::string();
}

int WrongCall(const std::string& line) {
    PrintErrorLine(kConverterName + line);
    return 2;
}

}  // namespace

int CheckUploadCredentials(const ConvertOptions& options, UploadSecurity& security) {
    const std::string& url = options.UploadUrl;
    // Only the file named by the option is passed on; the one in the home directory is merely
    // examined here.
    security.netrcFile = options.NetrcFile;
    security.allowCleartext = options.AllowCleartext;
    NetrcEntry netrc;
    const std::string netrcFile = NetrcFileOf(options);
    struct stat entry {};
    // A missing file is no error. The mode is tested even if the file has no entry for the host:
    // 0640 leaves 0040 under the mask and is refused, 0600 leaves 0 and passes.
    if (!netrcFile.empty() && ::stat(netrcFile.c_str(), &entry) == 0) {
        // As ftp(1): a file that others may read holds no secret.
        if ((entry.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return WrongCall(QuotedName(netrcFile) +
                             ": Gruppe oder andere haben Zugriff; Zugangsdaten nur aus einer Datei, die allein "
                             "ihrem Benutzer zugänglich ist (chmod 600)");
        netrc = EntryFor(netrcFile, Uploader::Host(url));
    }
    const bool password = Uploader::HasPassword(url) || netrc.password;
    // Wider than password: a user name alone, or an entry without a password, counts as
    // credentials too.
    security.credentials = password || Uploader::HasUser(url) || netrc.found;
    const std::string scheme = SchemeOfUrl(url);
    if (security.credentials && (scheme == "ftp" || scheme == "http")) {
        if (!options.AllowCleartext && scheme == "http")
            return WrongCall(
                "--upload mit Zugangsdaten nur über https://, nicht über http:// "
                "(unverschlüsselt nur mit --allow-cleartext)");
        if (options.AllowCleartext)
            PrintErrorLine(kConverterName + "Warnung: die Zugangsdaten für " + Uploader::PrintableUrl(url) +
                           " gehen unverschlüsselt über das Netz (--allow-cleartext)");
    }
    // No core dump, no debugger of another user sees the password.
    if (password) ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    return 0;
}

void HidePasswordsInArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* scheme = std::strstr(argv[i], "://");
        if (scheme == nullptr) continue;
        char* user = scheme + 3;
        char* end = user + std::strcspn(user, "/?#");
        char* at = nullptr;
        // The last @ ends the password, and the first colon after the scheme starts it. In
        // u:a@b@h/x the three characters a@b become stars, and the argument keeps its length. A
        // port as in h:80 is left alone, since there is no @.
        for (char* c = user; c < end; ++c)
            if (*c == '@') at = c;
        if (at == nullptr) continue;
        char* colon = static_cast<char*>(std::memchr(user, ':', static_cast<std::size_t>(at - user)));
        if (colon == nullptr) continue;
        for (char* c = colon + 1; c < at; ++c) *c = '*';
    }
}

}  // namespace vivure

#include "foundation/FailureReasons.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

#include "foundation/CodePage850.h"
#include "foundation/FileStream.h"
#include "foundation/SystemError.h"

namespace vivure {
namespace {

struct Reason {
    int error;
    const char* text;  // code page 850
};
constexpr std::array<Reason, 6> kOpenReasons = {{
    {ENOENT, "Datei nicht gefunden"},
    {ENOTDIR, "Datei nicht gefunden"},  // a file where the path has a folder
    {EACCES, "Keine Berechtigung"},
    {EPERM, "Keine Berechtigung"},
    {EISDIR, "ist ein Ordner"},
    {FileStream::kNotRegularFile, "keine regul\x84re Datei"},
}};
// A save names the system's reason, except where the target is no file at all.
constexpr std::array<Reason, 3> kSaveReasons = {{
    {EISDIR, "ist ein Ordner"},
    {FileStream::kNotRegularFile, "keine regul\x84re Datei"},
    {kNotSiteFolder, "ist kein Ordner einer Ergebnis-Webseite"},
}};

template <std::size_t N>
std::string Worded(const std::array<Reason, N>& reasons, int error) {
    if (error == 0) return {};
    for (const Reason& reason : reasons)
        if (reason.error == error) return reason.text;
    return SystemErrorText(error);
}

// The user's language for the system's texts, but only in UTF-8, the one
// encoding we convert from; otherwise the system's plain texts.
locale_t MessageLocale() {
    static const locale_t locale = [] {
        locale_t user = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (user == static_cast<locale_t>(nullptr)) return user;
        if (std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0) return user;
        ::freelocale(user);
        return static_cast<locale_t>(nullptr);
    }();
    return locale;
}

}  // namespace

std::string ReasonOfFailedOpen(int openError) { return Worded(kOpenReasons, openError); }
std::string ReasonOfFailedSave(int error) { return Worded(kSaveReasons, error); }

std::string SystemErrorText(int error) {
    const locale_t locale = MessageLocale();
    const char* text = locale != static_cast<locale_t>(nullptr) ? ::strerror_l(error, locale) : std::strerror(error);
    return Utf8ToCp850(text);
}

}  // namespace vivure

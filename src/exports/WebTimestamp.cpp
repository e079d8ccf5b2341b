/*
 * Picks the site's time from the environment or the clock, and words a time for its pages.
 */
#include "exports/WebTimestamp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vivure {

std::time_t SiteTime() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // strtoull would also take leading blanks or a sign and wrap "-1" to a huge number, so the
    // first character must be a digit.
    if (epoch != nullptr && *epoch >= '0' && *epoch <= '9') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seconds = std::strtoull(epoch, &end, 10);
        // Refuses overflow, trailing characters ("12x") and values time_t cannot hold.
        if (errno == 0 && *end == '\0' &&
            seconds <= static_cast<unsigned long long>(std::numeric_limits<std::time_t>::max()))
            return static_cast<std::time_t>(seconds);
    }
    return std::time(nullptr);
}

std::string StandText(std::time_t time) {
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) return "Stand: unbekannt";
    char text[64];
    std::snprintf(text, sizeof text, "Stand: %02d.%02d.%04d, %02d:%02d Uhr", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

}  // namespace vivure

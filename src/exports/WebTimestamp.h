#pragma once
// When a results web site was made, as its pages say it.
#include <ctime>
#include <string>

namespace vivure {

// SOURCE_DATE_EPOCH when it holds a number of seconds, so that the same
// input gives the same site; otherwise now.
std::time_t SiteTime();
// "Stand: 25.12.2026, 14:03 Uhr", in local time.
std::string StandText(std::time_t time);

}  // namespace vivure

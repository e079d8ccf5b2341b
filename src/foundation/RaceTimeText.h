#pragma once
// Swum times (hundredths of a second) as the texts m:ss,hh every output
// shows and the older result files store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

constexpr std::size_t kRaceTimeTextLength = 7;

// Minutes, ":", two-digit seconds, ",", tenths and hundredths; cut to 7 characters.
std::string RaceTimeText(int32_t time);
// The same written into room for kRaceTimeTextLength characters; the end of it.
char* PutRaceTimeText(char* at, int32_t time);
// The digits at the places of m:ss,hh (the seventh character optional); a
// text shorter than six characters gives 0.
int32_t ParseRaceTime(std::string_view text);

}  // namespace vivure

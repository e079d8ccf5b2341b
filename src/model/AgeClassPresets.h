#pragma once
// The age classes a competition gets when it is not read from a file.
#include <cstdint>

namespace vivure {

class Competition;

constexpr int16_t kDefaultPresetKind = 1;
constexpr int16_t kPresetBaseYear = 1990;

// Adds the age classes of the chosen set; kind 1 is the default set.
void ApplyPreset(Competition& competition, int16_t presetKind);

}  // namespace vivure

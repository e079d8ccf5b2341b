#include "foundation/RaceTimeText.h"

#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"

namespace vivure {

std::string RaceTimeText(int32_t t) {
    const int32_t minutes = t / 6000;
    const int32_t seconds = (t % 6000) / 100;
    const int32_t tenths = (t % 100) / 10;
    const int32_t hundredths = t % 10;
    std::string text = IntegerText(minutes) + ":";
    if (seconds < 10) text += "0";
    text += IntegerText(seconds) + "," + IntegerText(tenths) + IntegerText(hundredths);
    return text.substr(0, kRaceTimeTextLength);
}

int32_t ParseRaceTime(std::string_view text) {
    if (text.size() > kRaceTimeTextLength) text = text.substr(0, kRaceTimeTextLength);
    if (text.size() < kRaceTimeTextLength - 1) return 0;
    auto c = [&](std::size_t i) { return int64_t{static_cast<unsigned char>(text[i - 1])} - '0'; };
    int64_t value = c(1) * 6000 + c(3) * 1000 + c(4) * 100 + c(6) * 10;
    if (text.size() == kRaceTimeTextLength) value += c(7);
    return Wrap32(value);
}

}  // namespace vivure

/*
 * Turns hundredths of a second into m:ss,hh and back. Times from zero to just below ten minutes
 * take a short path with fixed places; the others are put together piece by piece and cut. Parsing
 * goes by place alone and does not check for digits, so a text that was cut need not give its time
 * back.
 */
#include "foundation/RaceTimeText.h"

#include <algorithm>

#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"

namespace vivure {

std::string RaceTimeText(int32_t t) {
    char text[kRaceTimeTextLength];
    return std::string(text, PutRaceTimeText(text, t));
}

char* PutRaceTimeText(char* at, int32_t t) {
    // Below ten minutes every time has the same shape, m:ss,hh.
    if (t >= 0 && t < 10 * 6000) {
        const auto time = static_cast<uint32_t>(t);
        // 6543 gives 1 minute and 543 hundredths, hence 1:05,43.
        const uint32_t minutes = time / 6000;
        const uint32_t hundredths = time - minutes * 6000;
        at[0] = static_cast<char>('0' + minutes);
        at[1] = ':';
        PutTwoDigits(at + 2, hundredths / 100);
        at[4] = ',';
        PutTwoDigits(at + 5, hundredths % 100);
        return at + kRaceTimeTextLength;
    }
    const int32_t seconds = (t % 6000) / 100;
    // Any other time piece by piece, then cut.
    char text[4 * kIntegerTextRoom + 3];
    char* end = PutInteger(text, t / 6000);
    *end++ = ':';
    if (seconds < 10) *end++ = '0';
    end = PutInteger(end, seconds);
    *end++ = ',';
    end = PutInteger(end, (t % 100) / 10);
    end = PutInteger(end, t % 10);
    // 60000 becomes 10:00,00, which is cut to 10:00,0.
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(end - text), kRaceTimeTextLength);
    std::copy_n(text, length, at);
    return at + length;
}

int32_t ParseRaceTime(std::string_view text) {
    if (text.size() > kRaceTimeTextLength) text = text.substr(0, kRaceTimeTextLength);
    if (text.size() < kRaceTimeTextLength - 1) return 0;
    auto c = [&](std::size_t i) { return int64_t{static_cast<unsigned char>(text[i - 1])} - '0'; };
    // Places count from 1, and the separators at 2 and 5 are skipped: 1:05,43 gives 6000 + 0 + 500
    // + 40 + 3 = 6543.
    int64_t value = c(1) * 6000 + c(3) * 1000 + c(4) * 100 + c(6) * 10;
    if (text.size() == kRaceTimeTextLength) value += c(7);
    return Wrap32(value);
}

}  // namespace vivure

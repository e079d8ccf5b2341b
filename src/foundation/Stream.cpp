/*
 * Writes a text and its line ending; afterwards GetStatus covers only the last write.
 */
#include "foundation/Stream.h"

namespace vivure {

void WriteLine(Stream& stream, std::string_view text) {
    stream.Write(text.data(), text.size());
    const char cr = 13;
    const char lf = 10;
    stream.Write(&cr, 1);
    stream.Write(&lf, 1);
}

}  // namespace vivure

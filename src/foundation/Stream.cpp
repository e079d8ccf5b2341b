#include "foundation/Stream.h"

#include "foundation/Text.h"

namespace vivure {

void WriteLine(Stream& stream, std::string_view text) {
    const std::string line = CutText(text);
    stream.Write(line.data(), line.size());
    const char cr = 13;
    const char lf = 10;
    stream.Write(&cr, 1);
    stream.Write(&lf, 1);
}

}  // namespace vivure

/*
 * Builds a quoted JSON string by copying runs of ordinary bytes whole and stopping only at a
 * quote, backslash or control byte.
 */
#include "exports/JsonText.h"

namespace vivure {
namespace {

// What stands for a byte that JSON does not take as it is; none for one it does.
const char* EscapeOf(unsigned char c) {
    static const char* const kShort[] = {"\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
    if (c == '"') return "\\\"";
    if (c == '\\') return "\\\\";
    if (c >= 0x20) return nullptr;
    if (c >= '\b' && c <= '\r' && kShort[c - '\b'] != nullptr) return kShort[c - '\b'];
    return "";
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, or the bytes of UTF-8 letters could be negative and pass for control
        // characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(utf8.data() + plain, i - plain);
        const char* escape = EscapeOf(c);
        if (*escape != '\0') {
            out += escape;
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        plain = i + 1;
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

}  // namespace vivure

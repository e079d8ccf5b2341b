#include "exports/CsvWriter.h"

namespace vivure {

void CsvWriter::Field(std::string_view text) {
    if (!first_) out_ += ',';
    first_ = false;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out_ += text;
        return;
    }
    out_ += '"';
    for (const char c : text) {
        if (c == '"') out_ += '"';
        out_ += c;
    }
    out_ += '"';
}

void CsvWriter::TextField(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        Field("'" + std::string(text));
    else
        Field(text);
}

void CsvWriter::EndRecord() {
    out_ += "\r\n";
    first_ = true;
}

}  // namespace vivure

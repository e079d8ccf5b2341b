#pragma once
// A PDF 1.2 document written byte by byte: fixed objects, pages of three
// objects each, cross-reference table and trailer. The content of the pages
// comes from the caller, line by line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/ExportOptions.h"

namespace vivure {

class Stream;

// A model text (code page 850) as the bytes of a PDF string in
// WinAnsiEncoding: parentheses and backslash escaped, letters WinAnsi has
// mapped to it, others "?"; cut at 255 bytes.
std::string PdfText(std::string_view text);

class PdfWriter {
public:
    // The document information; filled before WriteDocumentObjects.
    PdfDocumentInfo Info;

    PdfWriter() { Create(); }

    void Create();
    // The stream should be new and empty: offsets are counted from here.
    void Attach(Stream& stream);
    void Detach() { stream_ = nullptr; }

    void WriteRaw(std::string_view text);
    void WriteLine(std::string_view text);
    void WriteTextLine(std::string_view text);
    void BeginObject(int64_t number);
    void EndObject();
    void WriteObject(int64_t number, std::string_view text);

    void WriteDocumentObjects();
    void BeginPage();
    void EndPage();
    void WritePagesObject();
    void WriteXref();
    void WriteTrailer();

    int64_t PageCount() const { return pageCount_; }
    int64_t ObjectCounter() const { return objectCounter_; }
    int64_t Position() const { return position_; }

private:
    Stream* stream_ = nullptr;
    int64_t pageCount_ = 0;
    // Indexed by object number and page number; both grow as needed, so a
    // damaged file with an enormous report cannot write past them.
    std::vector<int64_t> objectOffsets_;
    std::vector<int64_t> pageObjects_;
    int64_t objectCounter_ = 1;
    int64_t xrefOffset_ = 0;
    int64_t position_ = 0;
    int64_t streamStart_ = 0;
    int64_t streamLength_ = 0;
    int64_t firstPageObject_ = 0;
};

}  // namespace vivure

#pragma once
// A PDF 1.2 document written byte by byte: fixed objects, pages of three
// objects each, cross-reference table and trailer. The content of the pages
// comes from the caller, line by line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Text.h"
#include "output/ExportOptions.h"

namespace vivure {

class Stream;

// A model text (code page 850) as the bytes of a PDF string in
// WinAnsiEncoding: parentheses and backslash escaped, letters WinAnsi has
// mapped to it, others "?"; cut at 255 bytes.
std::string PdfText(std::string_view text);
// The same written into room for kPdfTextRoom characters (an escape may
// reach one past the cut); the end of it.
constexpr std::size_t kPdfTextRoom = kMaxTextLength + 1;
char* PutPdfText(char* at, std::string_view text);

// The fixed objects every document has; the pages follow from object
// kFirstFont + the number of fonts on.
namespace pdf_object {
constexpr int64_t kInfo = 1;
constexpr int64_t kCatalog = 2;
constexpr int64_t kOutlines = 3;
constexpr int64_t kPages = 4;  // written last, behind the pages
constexpr int64_t kProcSet = 5;
constexpr int64_t kEncoding = 6;
constexpr int64_t kResources = 7;
constexpr int64_t kFirstFont = 8;
}  // namespace pdf_object

// The resource numbers of the thirteen standard fonts: font k is /Fk.
namespace pdf_font {
constexpr int kCourier = 1;
constexpr int kCourierBold = 2;
constexpr int kCourierOblique = 3;
constexpr int kCourierBoldOblique = 4;
constexpr int kTimesRoman = 5;
constexpr int kTimesBold = 6;
constexpr int kTimesItalic = 7;
constexpr int kTimesBoldItalic = 8;
constexpr int kHelvetica = 9;
constexpr int kHelveticaBold = 10;
constexpr int kHelveticaOblique = 11;
constexpr int kHelveticaBoldOblique = 12;
constexpr int kSymbol = 13;
}  // namespace pdf_font

// The content operator that selects font k at the size: "/Fk size Tf".
std::string FontOperator(int font, int size);

// A drawing written once and shown on any page by its name: form k (from
// 1) is /Xk, "/Xk Do" draws it with its lower left corner at the origin.
struct PdfForm {
    double width = 0;
    double height = 0;
    std::string content;
};

class PdfWriter {
public:
    // Writes the file header and the fixed objects, the document
    // information among them. The stream should be new and empty: offsets
    // are counted from here. It belongs to the caller.
    PdfWriter(Stream& stream, const PdfDocumentInfo& info);
    // The same with forms every page may show; none writes the same bytes.
    PdfWriter(Stream& stream, const PdfDocumentInfo& info, const std::vector<PdfForm>& forms);
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    const PdfDocumentInfo Info;

    void WriteRaw(std::string_view text);
    void WriteLine(std::string_view text);
    void WriteTextLine(std::string_view text);
    void BeginObject(int64_t number);
    void EndObject();
    void WriteObject(int64_t number, std::string_view text);

    void BeginPage();
    void EndPage();
    // The size of every page, in points; A4 portrait unless set.
    void SetPageSize(int64_t width, int64_t height) {
        pageWidth_ = width;
        pageHeight_ = height;
    }
    // Writes the page tree, the cross-reference table and the trailer; the
    // document is complete and takes nothing more.
    void Finish();

    int64_t PageCount() const { return pageCount_; }
    int64_t ObjectCounter() const { return objectCounter_; }
    int64_t Position() const { return position_; }

private:
    void WriteDocumentObjects(const std::vector<PdfForm>& forms);
    void WritePagesObject();
    void WriteXref();
    void WriteTrailer();

    Stream& stream_;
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
    int64_t pageWidth_;
    int64_t pageHeight_;
};

}  // namespace vivure

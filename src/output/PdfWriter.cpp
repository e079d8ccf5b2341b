#include "output/PdfWriter.h"

#include <array>

#include "foundation/CodePage850.h"
#include "foundation/Stream.h"
#include "foundation/Text.h"

namespace vivure {
namespace {

// The mark that tells readers the file holds binary bytes.
constexpr const char* kBinaryMark = "%\xE2\xE3\xCF\xD3";

// Characters of WinAnsiEncoding at 0x80 .. 0x9F (0 where the code is unused);
// 0xA0 .. 0xFF are those of Latin-1.
// clang-format off
constexpr std::array<char32_t, 32> kWinAnsiLowHalf = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
// clang-format on

uint8_t WinAnsiByte(char32_t codePoint) {
    if (codePoint >= 0xA0 && codePoint <= 0xFF) return static_cast<uint8_t>(codePoint);
    for (std::size_t i = 0; i < kWinAnsiLowHalf.size(); ++i)
        if (kWinAnsiLowHalf[i] != 0 && kWinAnsiLowHalf[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// The WinAnsi byte of every code page 850 byte from 0x80 on.
const std::array<uint8_t, 128>& Cp850ToWinAnsi() {
    static const std::array<uint8_t, 128> table = [] {
        std::array<uint8_t, 128> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = WinAnsiByte(Cp850ToUnicode(static_cast<uint8_t>(0x80 + i)));
        return t;
    }();
    return table;
}

struct BaseFont {
    const char* name;
    bool winAnsi;  // Symbol keeps its built-in encoding
};
// clang-format off
constexpr std::array<BaseFont, 13> kBaseFonts = {{
    {"Courier", true},     {"Courier-Bold", true},   {"Courier-Oblique", true},   {"Courier-BoldOblique", true},
    {"Times-Roman", true}, {"Times-Bold", true},     {"Times-Italic", true},      {"Times-BoldItalic", true},
    {"Helvetica", true},   {"Helvetica-Bold", true}, {"Helvetica-Oblique", true}, {"Helvetica-BoldOblique", true},
    {"Symbol", false},
}};
// clang-format on
static_assert(kBaseFonts.size() == pdf_font::kSymbol, "font k of pdf_font is kBaseFonts[k - 1]");

std::string Decimal(int64_t value) { return std::to_string(value); }

// A reference to object n: "n 0 R".
std::string Ref(int64_t n) { return Decimal(n) + " 0 R"; }

// Every page is A4 portrait, in points.
constexpr int64_t kA4Width = 595;
constexpr int64_t kA4Height = 842;

std::string XrefOffset(int64_t offset) {
    std::string digits = Decimal(offset);
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    return digits;
}

}  // namespace

std::string PdfText(std::string_view text) {
    const auto& winAnsi = Cp850ToWinAnsi();
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x80) {
            out += static_cast<char>(winAnsi[byte - 0x80]);
        } else {
            out += c;
        }
    }
    out = CutText(out);
    // The cut must not split an escape: a lone backslash at the end would
    // escape the closing parenthesis of the string and break the page.
    std::size_t backslashes = 0;
    while (backslashes < out.size() && out[out.size() - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1) out.pop_back();
    return out;
}

std::string FontOperator(int font, int size) { return "/F" + Decimal(font) + " " + Decimal(size) + " Tf"; }

PdfWriter::PdfWriter(Stream& stream, const PdfDocumentInfo& info) : Info(info), stream_(stream) {
    WriteLine("%PDF-1.2");
    WriteLine(kBinaryMark);
    WriteDocumentObjects();
}

void PdfWriter::WriteRaw(std::string_view text) {
    if (!text.empty()) stream_.Write(text.data(), text.size());
    position_ += static_cast<int64_t>(text.size());
}

void PdfWriter::WriteLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    WriteRaw(line);
}

void PdfWriter::WriteTextLine(std::string_view text) { WriteLine("T* (" + PdfText(text) + ") Tj"); }

void PdfWriter::BeginObject(int64_t number) {
    if (number >= 0) {
        const auto index = static_cast<std::size_t>(number);
        if (index >= objectOffsets_.size()) objectOffsets_.resize(index + 1, 0);
        objectOffsets_[index] = position_;
    }
    WriteRaw(Decimal(number) + " 0 obj");
}

void PdfWriter::EndObject() {
    WriteLine("endobj");
    ++objectCounter_;
}

void PdfWriter::WriteObject(int64_t number, std::string_view text) {
    BeginObject(number);
    WriteRaw(text);
    EndObject();
}

void PdfWriter::WriteDocumentObjects() {
    const std::pair<const char*, const std::string*> info[] = {
        {"<</Producer(", &Info.Producer}, {")/CreationDate(", &Info.CreationDate}, {")/Title(", &Info.Title},
        {")/Author(", &Info.Author},      {")/Creator(", &Info.Creator},           {")/Keywords(", &Info.Keywords},
        {")/Subject(", &Info.Subject},
    };
    std::string body;
    for (const auto& [label, value] : info) body += label + PdfText(*value);
    body += ")>>";
    WriteObject(pdf_object::kInfo, body);

    WriteObject(pdf_object::kCatalog, "<</Type /Catalog/Pages " + Ref(pdf_object::kPages) +
                                          "/PageMode/UseNone/Outlines " + Ref(pdf_object::kOutlines) + ">>");
    WriteObject(pdf_object::kOutlines, "<</Type /Outlines/Count 0>>");
    WriteObject(pdf_object::kProcSet, "[/PDF/Text]");
    WriteObject(pdf_object::kEncoding, "<</Type/Encoding/BaseEncoding/WinAnsiEncoding>>");

    std::string resources = "<</Font <<";
    for (std::size_t k = 1; k <= kBaseFonts.size(); ++k)
        resources += "/F" + Decimal(static_cast<int64_t>(k)) + " " +
                     Ref(pdf_object::kFirstFont - 1 + static_cast<int64_t>(k));
    resources += ">>/ProcSet " + Ref(pdf_object::kProcSet) + ">>";
    WriteObject(pdf_object::kResources, resources);

    for (std::size_t k = 0; k < kBaseFonts.size(); ++k) {
        const BaseFont& font = kBaseFonts[k];
        const std::string encoding = font.winAnsi ? "/Encoding " + Ref(pdf_object::kEncoding) : "";
        WriteObject(pdf_object::kFirstFont + static_cast<int64_t>(k),
                    std::string("<</Type/Font/Subtype/Type1/BaseFont/") + font.name + encoding + ">>");
    }
    firstPageObject_ = objectCounter_ + 1;
}

void PdfWriter::BeginPage() {
    const int64_t n = pageCount_ * 3 + firstPageObject_;
    ++pageCount_;
    pageObjects_.push_back(n);

    BeginObject(n);
    WriteRaw("<</Type/Page/Parent " + Ref(pdf_object::kPages) + "/Contents " + Ref(n + 1) + ">>");
    EndObject();

    BeginObject(n + 1);
    WriteRaw("<</Length " + Ref(n + 2) + ">>");
    WriteLine("stream");
    streamStart_ = position_;
}

void PdfWriter::EndPage() {
    const int64_t n = pageCount_ * 3 + firstPageObject_ - 3;
    streamLength_ = position_ - streamStart_;
    WriteLine("endstream");
    EndObject();

    BeginObject(n + 2);
    WriteLine("");
    WriteLine(Decimal(streamLength_));
    EndObject();
}

void PdfWriter::WritePagesObject() {
    std::string body = "<</Type /Pages/MediaBox [0 0 " + Decimal(kA4Width) + " " + Decimal(kA4Height) + "]/Resources " +
                       Ref(pdf_object::kResources) + "/Count " + Decimal(pageCount_) + "/Kids [";
    for (std::size_t p = 0; p < pageObjects_.size(); ++p) {
        if (p > 0) body += ' ';
        body += Ref(pageObjects_[p]);
    }
    body += "]>>";
    WriteObject(pdf_object::kPages, body);
}

void PdfWriter::WriteXref() {
    xrefOffset_ = position_;
    WriteLine("xref");
    WriteLine("0 " + Decimal(objectCounter_) + " ");
    WriteLine("0000000000 65535 f ");
    for (int64_t n = 1; n < objectCounter_; ++n) {
        const auto index = static_cast<std::size_t>(n);
        const int64_t offset = index < objectOffsets_.size() ? objectOffsets_[index] : 0;
        WriteLine(XrefOffset(offset) + " 00000 n ");
    }
}

void PdfWriter::Finish() {
    WritePagesObject();
    WriteXref();
    WriteTrailer();
}

void PdfWriter::WriteTrailer() {
    WriteLine("trailer");
    WriteLine("<</Size " + Decimal(objectCounter_) + "/Root " + Ref(pdf_object::kCatalog) + "/Info " +
              Ref(pdf_object::kInfo) + ">>");
    WriteLine("startxref");
    WriteLine(Decimal(xrefOffset_));
    WriteLine("%%EOF");
}

}  // namespace vivure

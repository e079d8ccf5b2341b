/*
 * Streams a PDF to the output front to back without seeking back, so what is known only later is
 * written later and reached by object reference. The constructor writes header and fixed objects;
 * the caller then brackets each page's content with BeginPage and EndPage, and Finish closes the
 * document with page tree, cross-reference table and trailer. WriteRaw is the one place that
 * touches the stream and advances position_, from which object offsets and page stream lengths are
 * taken. objectCounter_ runs one ahead of the objects written, which makes it the table size at
 * the end. Text from the model passes through PutPdfText, which re-encodes, escapes and cuts it.
 */
#include "output/PdfWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "foundation/CodePage850.h"
#include "foundation/Stream.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"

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
    // The index in the table plus 0x80 is the byte: U+0192 stands at index 3 and gives 0x83. The
    // test for 0 keeps an unused slot from matching.
    for (std::size_t i = 0; i < kWinAnsiLowHalf.size(); ++i)
        if (kWinAnsiLowHalf[i] != 0 && kWinAnsiLowHalf[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// What a code page 850 byte becomes in a PDF string: its WinAnsi byte,
// behind a backslash where the string syntax needs one.
struct StringBytes {
    std::array<char, 2> chars{};
    // 1, or 2 with a backslash; PutPdfText copies both chars regardless and advances by this.
    uint8_t length = 0;
};

// The bytes that go into a string as they are: most of every text.
constexpr std::array<bool, 256> kPlainInString = [] {
    std::array<bool, 256> plain{};
    // Bytes from 0x80 up stay false, as they need re-encoding.
    for (std::size_t byte = 0; byte < 0x80; ++byte) plain[byte] = byte != '(' && byte != ')' && byte != '\\';
    return plain;
}();

// How many bytes the text begins with that go in as they are. Eight bytes
// at a time: one with the high bit or one equal to a byte to escape (a zero
// byte once that is taken out) ends the run.
std::size_t PlainLength(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    auto holds = [](uint64_t word, unsigned char c) {
        // The XOR turns each byte equal to c into zero; the next line leaves a high bit set only
        // if some byte is zero.
        const uint64_t v = word ^ (kOnes * c);
        return (v - kOnes) & ~v & kHigh;
    };
    std::size_t i = 0;
    for (; i + sizeof(uint64_t) <= text.size(); i += sizeof(uint64_t)) {
        uint64_t word = 0;
        // memcpy reads the eight bytes without asking for alignment. Byte order does not matter,
        // because the word is only tested for a hit, not for where it is.
        std::memcpy(&word, text.data() + i, sizeof word);
        // "(" and ")" differ in the lowest bit only: one test finds both.
        if (((word & kHigh) | holds(word | kOnes, ')') | holds(word, '\\')) != 0) break;
    }
    while (i < text.size() && kPlainInString[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

const std::array<StringBytes, 256>& StringBytesOf() {
    // Built on the first call and shared from then on, so each byte is converted only once.
    static const std::array<StringBytes, 256> table = [] {
        std::array<StringBytes, 256> t{};
        for (std::size_t byte = 0; byte < t.size(); ++byte) {
            const char c = static_cast<char>(byte);
            if (c == '(' || c == ')' || c == '\\')
                t[byte] = {{'\\', c}, 2};
            else if (byte >= 0x80)
                t[byte] = {{static_cast<char>(WinAnsiByte(Cp850ToUnicode(static_cast<uint8_t>(byte)))), 0}, 1};
            else
                t[byte] = {{c, 0}, 1};
        }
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

// Two decimals, so 595.276 becomes "595.28".
std::string PdfNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A4 portrait, in points.
constexpr int64_t kA4Width = 595;
constexpr int64_t kA4Height = 842;

// Cross-reference entries have a fixed length of 20 bytes, so offsets are padded to ten digits:
// 1234 becomes "0000001234".
std::string XrefOffset(int64_t offset) {
    std::string digits = Decimal(offset);
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    return digits;
}

}  // namespace

std::string PdfText(std::string_view text) {
    std::array<char, kPdfTextRoom> room;
    return std::string(room.data(), PutPdfText(room.data(), text));
}

// Copies the leading plain run in one go, then goes through the table byte by byte until the text
// ends or 255 bytes are reached. No terminating zero is written; the caller works with the
// returned end.
char* PutPdfText(char* at, std::string_view text) {
    char* const first = at;
    // Escaping never changes what comes before, so the text is looked at
    // only up to the cut.
    const std::size_t plain = PlainLength(text.substr(0, kMaxTextLength));
    at = std::copy_n(text.data(), plain, at);
    const auto& table = StringBytesOf();
    for (std::size_t i = plain; i < text.size() && static_cast<std::size_t>(at - first) < kMaxTextLength; ++i) {
        const StringBytes& bytes = table[static_cast<unsigned char>(text[i])];
        // Copies two bytes even when one counts. The loop runs only below 255 bytes, so the last
        // copy starts at 254 at most and ends within the 256 of kPdfTextRoom.
        std::memcpy(at, bytes.chars.data(), bytes.chars.size());
        at += bytes.length;
    }
    // After 254 plain characters a "(" adds two bytes, 256 in all; the cut to 255 leaves its
    // backslash alone, and the check below drops that too, giving 254.
    if (static_cast<std::size_t>(at - first) > kMaxTextLength) at = first + kMaxTextLength;
    // The cut must not split an escape: a lone backslash at the end would
    // escape the closing parenthesis of the string and break the page.
    std::size_t backslashes = 0;
    while (backslashes < static_cast<std::size_t>(at - first) &&
           at[-1 - static_cast<std::ptrdiff_t>(backslashes)] == '\\')
        ++backslashes;
    // Complete escaped backslashes come in pairs, so only an odd run at the end holds a split
    // escape.
    if (backslashes % 2 == 1) --at;
    return at;
}

std::string FontOperator(int font, int size) {
    // Two numbers plus six fixed characters: "/F", the space between and " Tf". Font 9 at size 12
    // gives "/F9 12 Tf".
    char text[2 * kIntegerTextRoom + 6];
    char* at = text;
    *at++ = '/';
    *at++ = 'F';
    at = PutInteger(at, font);
    *at++ = ' ';
    at = PutInteger(at, size);
    at = std::copy_n(" Tf", 3, at);
    return std::string(text, at);
}

PdfWriter::PdfWriter(Stream& stream, const PdfDocumentInfo& info) : PdfWriter(stream, info, {}) {}

// Info is declared before the other members and so is already filled when WriteDocumentObjects
// reads it. The two header lines take 9 and 6 bytes, which puts object 1 at offset 15.
PdfWriter::PdfWriter(Stream& stream, const PdfDocumentInfo& info, const std::vector<PdfForm>& forms)
    : Info(info), stream_(stream), pageWidth_(kA4Width), pageHeight_(kA4Height) {
    WriteLine("%PDF-1.2");
    WriteLine(kBinaryMark);
    WriteDocumentObjects(forms);
}

// Output must go through here: bytes sent to the stream by another way would shift every later
// offset and stream length.
void PdfWriter::WriteRaw(std::string_view text) {
    if (!text.empty()) stream_.Write(text.data(), text.size());
    position_ += static_cast<int64_t>(text.size());
}

void PdfWriter::WriteLine(std::string_view text) {
    // Most lines are short operators: with their line end, one write.
    std::array<char, 128> line;
    // A text of 127 bytes still fits with its line end; from 128 on it goes out in two writes.
    if (text.size() >= line.size()) {
        WriteRaw(text);
        WriteRaw("\n");
        return;
    }
    char* end = std::copy(text.begin(), text.end(), line.data());
    *end++ = '\n';
    WriteRaw(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

// "T*" moves to the next line before the string is shown, so the distance between lines is
// whatever leading the page content has set.
void PdfWriter::WriteTextLine(std::string_view text) {
    constexpr std::string_view kShow = "T* (";
    constexpr std::string_view kShown = ") Tj\n";
    std::array<char, kShow.size() + kPdfTextRoom + kShown.size()> line;
    char* at = std::copy(kShow.begin(), kShow.end(), line.data());
    at = PutPdfText(at, text);
    at = std::copy(kShown.begin(), kShown.end(), at);
    WriteRaw(std::string_view(line.data(), static_cast<std::size_t>(at - line.data())));
}

void PdfWriter::BeginObject(int64_t number) {
    if (number >= 0) {
        const auto index = static_cast<std::size_t>(number);
        // Numbers may arrive out of order, as kPages does; slots skipped over hold 0 until their
        // object is begun.
        if (index >= objectOffsets_.size()) objectOffsets_.resize(index + 1, 0);
        // Taken before the header is written, since the table must point at the object number
        // itself.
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

void PdfWriter::WriteDocumentObjects(const std::vector<PdfForm>& forms) {
    const std::pair<const char*, const std::string*> info[] = {
        {"<</Producer(", &Info.Producer}, {")/CreationDate(", &Info.CreationDate}, {")/Title(", &Info.Title},
        {")/Author(", &Info.Author},      {")/Creator(", &Info.Creator},           {")/Keywords(", &Info.Keywords},
        {")/Subject(", &Info.Subject},
    };
    std::string body;
    // Each label after the first starts with the ")" that closes the value before it; the last
    // value is closed behind the loop.
    for (const auto& [label, value] : info) body += label + PdfText(*value);
    body += ")>>";
    WriteObject(pdf_object::kInfo, body);

    WriteObject(pdf_object::kCatalog, "<</Type /Catalog/Pages " + Ref(pdf_object::kPages) +
                                          "/PageMode/UseNone/Outlines " + Ref(pdf_object::kOutlines) + ">>");
    WriteObject(pdf_object::kOutlines, "<</Type /Outlines/Count 0>>");
    WriteObject(pdf_object::kProcSet, "[/PDF/Text]");
    WriteObject(pdf_object::kEncoding, "<</Type/Encoding/BaseEncoding/WinAnsiEncoding>>");

    std::string resources = "<</Font <<";
    // /F1 is object 8 and /F13 object 20, so forms, if there are any, start at 21.
    for (std::size_t k = 1; k <= kBaseFonts.size(); ++k)
        resources += "/F" + Decimal(static_cast<int64_t>(k)) + " " +
                     Ref(pdf_object::kFirstFont - 1 + static_cast<int64_t>(k));
    resources += ">>";
    // The forms come right behind the fonts.
    const int64_t firstForm = pdf_object::kFirstFont + static_cast<int64_t>(kBaseFonts.size());
    if (!forms.empty()) {
        resources += "/XObject <<";
        for (std::size_t k = 0; k < forms.size(); ++k)
            resources += "/X" + Decimal(static_cast<int64_t>(k + 1)) + " " + Ref(firstForm + static_cast<int64_t>(k));
        resources += ">>";
    }
    resources += "/ProcSet " + Ref(pdf_object::kProcSet) + ">>";
    WriteObject(pdf_object::kResources, resources);

    for (std::size_t k = 0; k < kBaseFonts.size(); ++k) {
        const BaseFont& font = kBaseFonts[k];
        const std::string encoding = font.winAnsi ? "/Encoding " + Ref(pdf_object::kEncoding) : "";
        WriteObject(pdf_object::kFirstFont + static_cast<int64_t>(k),
                    std::string("<</Type/Font/Subtype/Type1/BaseFont/") + font.name + encoding + ">>");
    }
    for (std::size_t k = 0; k < forms.size(); ++k) {
        const PdfForm& form = forms[k];
        BeginObject(firstForm + static_cast<int64_t>(k));
        // The content is complete here, so its length is written directly, unlike that of a page.
        // The line end added after the content is not counted in it.
        WriteRaw("<</Type/XObject/Subtype/Form/BBox [0 0 " + PdfNumber(form.width) + " " + PdfNumber(form.height) +
                 "]/Resources " + Ref(pdf_object::kResources) + "/Length " +
                 Decimal(static_cast<int64_t>(form.content.size())) + ">>");
        WriteLine("stream");
        WriteRaw(form.content);
        WriteLine("");
        WriteLine("endstream");
        EndObject();
    }
    // kPages has a number but is not written yet, so the counter lags by one. Without forms 19
    // objects are out, the counter stands at 20, and the pages start at 21.
    firstPageObject_ = objectCounter_ + 1;
}

// Page p, from 0, takes three numbers: page, content stream and stream length, so 21 to 23 for the
// first page without forms. The content object stays open for the caller; no other object may be
// begun before EndPage.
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
    // BeginPage has already counted this page, hence the 3 taken off to get its first number
    // again.
    const int64_t n = pageCount_ * 3 + firstPageObject_ - 3;
    // Must be measured before "endstream" is written, or the length would include it.
    streamLength_ = position_ - streamStart_;
    WriteLine("endstream");
    EndObject();

    BeginObject(n + 2);
    // Ends the header line; otherwise the number would run into "obj".
    WriteLine("");
    WriteLine(Decimal(streamLength_));
    EndObject();
}

// Page count and page numbers are final only now. The page size is read here as well, so
// SetPageSize takes effect up to Finish and applies to all pages, which inherit MediaBox and
// Resources.
void PdfWriter::WritePagesObject() {
    std::string body = "<</Type /Pages/MediaBox [0 0 " + Decimal(pageWidth_) + " " + Decimal(pageHeight_) +
                       "]/Resources " + Ref(pdf_object::kResources) + "/Count " + Decimal(pageCount_) + "/Kids [";
    for (std::size_t p = 0; p < pageObjects_.size(); ++p) {
        if (p > 0) body += ' ';
        body += Ref(pageObjects_[p]);
    }
    body += "]>>";
    WriteObject(pdf_object::kPages, body);
}

// Relies on the numbers 1 to objectCounter_ - 1 each having been written once. One page without
// forms makes 19 + 3 + 1 = 23 objects, so the counter is 24 and the table covers 0 to 23.
void PdfWriter::WriteXref() {
    xrefOffset_ = position_;
    WriteLine("xref");
    WriteLine("0 " + Decimal(objectCounter_) + " ");
    WriteLine("0000000000 65535 f ");
    for (int64_t n = 1; n < objectCounter_; ++n) {
        const auto index = static_cast<std::size_t>(n);
        const int64_t offset = index < objectOffsets_.size() ? objectOffsets_[index] : 0;
        // The space before the line end belongs to the entry: it brings it to the full 20 bytes.
        WriteLine(XrefOffset(offset) + " 00000 n ");
    }
}

// The order is fixed: the table needs the offset of the page tree, and the trailer needs the
// offset of the table.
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
    // Readers start from the end of the file and find the cross-reference table by this offset.
    WriteLine(Decimal(xrefOffset_));
    WriteLine("%%EOF");
}

}  // namespace vivure

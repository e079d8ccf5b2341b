/*
 * Builds PDF documents in memory and holds their bytes, counters and cross-reference offsets
 * against expected values. MakeDocument drives the writer through its call order: construct, then
 * BeginPage, lines and EndPage for each page, then Finish. ExpectXrefPointsAtObjects follows the
 * finished file's own offsets back to its objects. The PdfText tests check the conversion from
 * code page 850 to escaped WinAnsi by itself, and two writer tests check that info fields and text
 * lines go through it. Where qpdf and pdftotext are installed, documents are also written to a
 * temporary directory and read by them.
 */
#include "output/PdfWriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "foundation/MemoryStream.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

// Copies by range, not through a C string, so a zero byte would not cut the text short and bytes
// from 0x80 up arrive unchanged.
std::string Text(const MemoryStream& stream) { return std::string(stream.Bytes().begin(), stream.Bytes().end()); }

// Each field gets a different letter, so two fields swapped in the information object would show
// up in the byte-for-byte comparison.
PdfDocumentInfo OneLetterInfo() {
    PdfDocumentInfo info;
    info.Producer = "P";
    info.CreationDate = "D";
    info.Title = "T";
    info.Author = "A";
    info.Creator = "C";
    info.Keywords = "K";
    info.Subject = "S";
    return info;
}

// A whole document whose pages each get the given content lines, and the
// writer's counters at its end.
struct Document {
    std::string pdf;
    int64_t position;
    int64_t pageCount;
    // The next free object number, which is also the xref table's entry count because entry 0 is
    // the free one. The fixed objects take 1 to 20 and each page takes three more, so it ends at
    // 21 + 3 * pages: 24 for one page, 27 for two.
    int64_t objectCounter;
};

Document MakeDocument(int pages, const std::vector<std::string>& lines) {
    MemoryStream stream;
    PdfWriter writer(stream, OneLetterInfo());
    for (int p = 0; p < pages; ++p) {
        writer.BeginPage();
        for (const auto& line : lines) writer.WriteLine(line);
        writer.EndPage();
    }
    // Finish has to come before the result is gathered: the page tree, xref table and trailer
    // stand after the last page, and the position is expected to include them.
    writer.Finish();
    return {Text(stream), writer.Position(), writer.PageCount(), writer.ObjectCounter()};
}

// Every xref entry must point at the first byte of its object's header.
void ExpectXrefPointsAtObjects(const std::string& pdf, int objects) {
    // Works the way a PDF reader does, from the end backwards: the number behind the last
    // "startxref" gives the offset of the table. The ASSERT macros return from this helper only,
    // so a calling test carries on after a failure here.
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    const std::string count = "0 " + std::to_string(objects) + " \n";
    ASSERT_EQ(pdf.compare(xref + 5, count.size(), count), 0);
    // Entries are exactly 20 bytes each, counting the space and line feed at the end, so entry n
    // starts at first + 20 * n without any parsing. Entry 0 is the head of the free list and
    // belongs to no object.
    const std::size_t first = xref + 5 + count.size();
    ASSERT_EQ(pdf.compare(first, 20, "0000000000 65535 f \n"), 0);
    for (int n = 1; n < objects; ++n) {
        const std::string entry = pdf.substr(first + 20 * static_cast<std::size_t>(n), 20);
        ASSERT_TRUE(std::regex_match(entry, std::regex("[0-9]{10} 00000 n \n"))) << "entry " << n << ": " << entry;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        const std::string header = std::to_string(n) + " 0 obj";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << "object " << n;
        // The header comparison alone would accept an offset inside a longer number: "1 0 obj"
        // also matches one byte into "21 0 obj". Requiring a line feed just before the offset
        // rules that out.
        EXPECT_EQ(pdf[offset - 1], '\n') << "object " << n;
    }
    // The trailer right behind the last entry shows that the table holds no more entries than its
    // header announces.
    EXPECT_EQ(pdf.compare(first + 20 * static_cast<std::size_t>(objects), 8, "trailer\n"), 0);
}

TEST(PdfWriter, OnePageDocumentIsLaidOutByteForByte) {
    const std::string pdf = MakeDocument(1, {"BT", "T* (x) Tj"}).pdf;
    // Object 4, the page tree, comes after the pages although its number is low: objects 2 and 21
    // refer to it early, while its Count and Kids depend on all pages. The stream length is
    // likewise a separate object behind its stream, here 3 bytes for "BT" and 10 for the text
    // line, each with its line feed, giving 13. Symbol is the one font without an Encoding entry.
    const std::string expectedObjects =
        "%PDF-1.2\n"
        "%\xE2\xE3\xCF\xD3\n"
        "1 0 obj<</Producer(P)/CreationDate(D)/Title(T)/Author(A)/Creator(C)/Keywords(K)/Subject(S)>>endobj\n"
        "2 0 obj<</Type /Catalog/Pages 4 0 R/PageMode/UseNone/Outlines 3 0 R>>endobj\n"
        "3 0 obj<</Type /Outlines/Count 0>>endobj\n"
        "5 0 obj[/PDF/Text]endobj\n"
        "6 0 obj<</Type/Encoding/BaseEncoding/WinAnsiEncoding>>endobj\n"
        "7 0 obj<</Font <</F1 8 0 R/F2 9 0 R/F3 10 0 R/F4 11 0 R/F5 12 0 R/F6 13 0 R/F7 14 0 R/F8 15 0 R"
        "/F9 16 0 R/F10 17 0 R/F11 18 0 R/F12 19 0 R/F13 20 0 R>>/ProcSet 5 0 R>>endobj\n"
        "8 0 obj<</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding 6 0 R>>endobj\n"
        "9 0 obj<</Type/Font/Subtype/Type1/BaseFont/Courier-Bold/Encoding 6 0 R>>endobj\n"
        "10 0 obj<</Type/Font/Subtype/Type1/BaseFont/Courier-Oblique/Encoding 6 0 R>>endobj\n"
        "11 0 obj<</Type/Font/Subtype/Type1/BaseFont/Courier-BoldOblique/Encoding 6 0 R>>endobj\n"
        "12 0 obj<</Type/Font/Subtype/Type1/BaseFont/Times-Roman/Encoding 6 0 R>>endobj\n"
        "13 0 obj<</Type/Font/Subtype/Type1/BaseFont/Times-Bold/Encoding 6 0 R>>endobj\n"
        "14 0 obj<</Type/Font/Subtype/Type1/BaseFont/Times-Italic/Encoding 6 0 R>>endobj\n"
        "15 0 obj<</Type/Font/Subtype/Type1/BaseFont/Times-BoldItalic/Encoding 6 0 R>>endobj\n"
        "16 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding 6 0 R>>endobj\n"
        "17 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica-Bold/Encoding 6 0 R>>endobj\n"
        "18 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica-Oblique/Encoding 6 0 R>>endobj\n"
        "19 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica-BoldOblique/Encoding 6 0 R>>endobj\n"
        "20 0 obj<</Type/Font/Subtype/Type1/BaseFont/Symbol>>endobj\n"
        "21 0 obj<</Type/Page/Parent 4 0 R/Contents 22 0 R>>endobj\n"
        "22 0 obj<</Length 23 0 R>>stream\n"
        "BT\n"
        "T* (x) Tj\n"
        "endstream\n"
        "endobj\n"
        "23 0 obj\n"
        "13\n"
        "endobj\n"
        "4 0 obj<</Type /Pages/MediaBox [0 0 595 842]/Resources 7 0 R/Count 1/Kids [21 0 R]>>endobj\n"
        "xref\n"
        "0 24 \n"
        "0000000000 65535 f \n";
    ASSERT_GE(pdf.size(), expectedObjects.size());
    EXPECT_EQ(pdf.substr(0, expectedObjects.size()), expectedObjects);

    // The expected text stops inside the table, before "startxref", so the first match is the
    // table itself and its index is the offset the trailer must give.
    const std::size_t xref = expectedObjects.find("xref\n");
    const std::string expectedTrailer = "trailer\n<</Size 24/Root 2 0 R/Info 1 0 R>>\nstartxref\n" +
                                        std::to_string(xref) + "\n%%EOF\n";
    // The 23 entries for objects 1 to 23 are the only bytes not spelled out. The size check fixes
    // their total length, and the helper below checks their content.
    EXPECT_EQ(pdf.size(), expectedObjects.size() + 23 * 20 + expectedTrailer.size());
    EXPECT_EQ(pdf.substr(pdf.size() - expectedTrailer.size()), expectedTrailer);
    ExpectXrefPointsAtObjects(pdf, 24);
}

TEST(PdfWriter, CountsPositionObjectsAndStreamLength) {
    const Document document = MakeDocument(2, {"BT", "", "ET"});
    const std::string& pdf = document.pdf;
    EXPECT_EQ(document.position, static_cast<int64_t>(pdf.size()));
    EXPECT_EQ(document.pageCount, 2);
    EXPECT_EQ(document.objectCounter, 27);
    // Every byte behind "stream\n" up to and including the line feed before "endstream".
    std::size_t at = 0;
    for (int page = 0; page < 2; ++page) {
        at = pdf.find("stream\n", at);
        const std::size_t start = at + 7;
        const std::size_t end = pdf.find("endstream\n", start);
        // Only the length object has a line feed straight after "obj"; the others go on with "<<"
        // or "[". The first match behind the stream is therefore its length object, and the number
        // starts 6 bytes further on.
        const std::size_t length = pdf.find("0 obj\n", end) + 6;
        EXPECT_EQ(std::stoul(pdf.substr(length)), end - start);
        // "BT" and "ET" take 3 bytes each with their line feeds, and the empty line adds a single
        // line feed: 3 + 1 + 3 = 7.
        EXPECT_EQ(end - start, 7u);
        // Steps over the whole "endstream" line, because its tail would otherwise match the next
        // search for "stream\n".
        at = end + 10;
    }
    EXPECT_NE(pdf.find("/Count 2/Kids [21 0 R 24 0 R]>>"), std::string::npos);
    EXPECT_NE(pdf.find("\n26 0 obj\n7\nendobj\n"), std::string::npos);
}

TEST(PdfWriter, TextLineConvertsItsText) {
    MemoryStream stream;
    PdfWriter writer(stream, PdfDocumentInfo{});
    // The constructor has already written the header and fixed objects, so their size is kept in
    // order to compare only what the text line adds.
    const std::size_t objects = stream.Bytes().size();
    // The sharp s is written in octal because a hex escape would swallow the following "e" as
    // another digit. The parentheses belong to the text and must come out escaped inside the pair
    // that the writer adds.
    writer.WriteTextLine("(Gr\x94\341e)");
    EXPECT_EQ(Text(stream).substr(objects), "T* (\\(Gr\xF6\337e\\)) Tj\n");
    EXPECT_EQ(writer.Position(), static_cast<int64_t>(stream.Bytes().size()));
}

TEST(PdfWriter, DocumentInformationPassesThroughPdfText) {
    MemoryStream stream;
    PdfDocumentInfo info;
    info.Title = "Beckengr\x94\341e (50 m)";
    info.Author = "a\\b";
    // No page is begun and Finish is not called: the information object is written during
    // construction. Fields left unset still appear, as empty strings.
    const PdfWriter writer(stream, info);
    EXPECT_NE(Text(stream).find("1 0 obj<</Producer()/CreationDate()/Title(Beckengr\xF6\337e \\(50 m\\))"
                                "/Author(a\\\\b)/Creator()/Keywords()/Subject()>>endobj\n"),
              std::string::npos);
}

TEST(PdfText, EscapesAndMapsCodePage850) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"(a)", "\\(a\\)"},
        {"a\\b", "a\\\\b"},
        {"Beckengr\x94\341e", "Beckengr\xF6\337e"},
        // The seven German letters: ä ö ü Ä Ö Ü ß.
        {"\x84\x94\x81\x8E\x99\x9A\xE1", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
        {"Jos\x82", "Jos\xE9"},            // é
        {"\200elik", "\307elik"},          // Ç
        {"\x9F", "\x83"},                  // ƒ sits in WinAnsi's 0x80 .. 0x9F range
        {"\xA4\xFF\xF8", "\xF1\xA0\xB0"},  // ñ, no-break space, degree sign
        // Box drawing, shading and the dotless i have no WinAnsi byte.
        {"\xC4\xB0\xD5", "???"},
        {"\t~\x7F", "\t~\x7F"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PdfText(c.in), c.out) << c.in;
}

TEST(PdfText, EveryHighByteBecomesOneByte) {
    // The counter is an int because a uint8_t could never exceed 0xFF and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string out = PdfText(std::string(1, static_cast<char>(b)));
        ASSERT_EQ(out.size(), 1u) << b;
        // The cast keeps the comparison right where char is signed and high bytes would be
        // negative. A byte without a WinAnsi counterpart becomes a question mark, so the length
        // stays one either way.
        EXPECT_TRUE(static_cast<uint8_t>(out[0]) >= 0x80 || out[0] == '?') << b;
    }
}

TEST(PdfText, IsCutAt255BytesAfterEscaping) {
    EXPECT_EQ(PdfText(std::string(300, 'x')), std::string(255, 'x'));
    // 400 escaped bytes cut at 255 would end in half an escape, which would
    // swallow the closing parenthesis of the page text: it is dropped.
    EXPECT_EQ(PdfText(std::string(200, '(')), PdfText(std::string(127, '(')));
    // The backslashes double to 254 bytes and the escaped parenthesis would make 256. The cut at
    // 255 leaves its backslash alone, which is dropped, so 254 remain.
    EXPECT_EQ(PdfText(std::string(127, '\\') + "(").size(), 254u);
    // Ending in a backslash is not enough to lose it: 126 letters and two complete escapes make
    // 130 bytes, and all are kept.
    EXPECT_EQ(PdfText(std::string(126, 'x') + std::string(2, '\\')).size(), 130u);
    // The limit itself is allowed: 254 letters plus one converted letter make exactly 255 bytes,
    // and nothing is cut.
    EXPECT_EQ(PdfText(std::string(254, 'x') + "\x81"), std::string(254, 'x') + "\xFC");
}

TEST(PdfWriter, TablesGrowBeyond200PagesAnd1000Objects) {
    const Document document = MakeDocument(400, {"BT", "ET"});
    const std::string& pdf = document.pdf;
    EXPECT_EQ(document.objectCounter, 21 + 3 * 400);
    ExpectXrefPointsAtObjects(pdf, 21 + 3 * 400);
    EXPECT_NE(pdf.find("/Count 400/Kids [21 0 R 24 0 R "), std::string::npos);
    // Page objects are three apart, so the last two of 400 are 21 + 3 * 398 = 1215 and 21 + 3 *
    // 399 = 1218. The closing bracket shows that the list ends there.
    EXPECT_NE(pdf.find(" 1215 0 R 1218 0 R]>>endobj\n"), std::string::npos);

    // Skipping leaves the test at this point, after the checks that need no outside program have
    // run.
    if (!test::HasProgram("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    test::TempDir dir;
    const std::string path = dir.File("long.pdf");
    test::WriteFileBytes(path, std::vector<uint8_t>(pdf.begin(), pdf.end()));
    const auto check = test::RunCommand("qpdf --check '" + path + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// Real readers: qpdf finds no fault, and pdftotext reads the letters back.
TEST(PdfWriter, RealReadersAcceptASmallDocument) {
    if (!test::HasProgram("qpdf") || !test::HasProgram("pdftotext")) GTEST_SKIP() << "qpdf or pdftotext missing";
    MemoryStream stream;
    PdfDocumentInfo info = OneLetterInfo();
    info.Title = "Stra\341e";
    PdfWriter writer(stream, info);
    for (const char* line : {"Stra\341e (Gr\x94\341e)", "\200elik Jos\x82 M\x81ller"}) {
        writer.BeginPage();
        writer.WriteLine("BT");
        writer.WriteLine(FontOperator(pdf_font::kHelvetica, 12));
        // The text line begins with T*, which moves down by the leading set here; without it the
        // leading would be zero. From the start at y = 770 the text lands at 756, within the page
        // height of 842.
        writer.WriteLine("14 TL");
        writer.WriteLine("72 770 Td");
        writer.WriteTextLine(line);
        writer.WriteLine("ET");
        writer.EndPage();
    }
    writer.Finish();

    test::TempDir dir;
    const std::string path = dir.File("small.pdf");
    test::WriteFileBytes(path, stream.Bytes());
    const auto check = test::RunCommand("qpdf --check '" + path + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos) << check.output;

    // UTF-8 output is asked for so that it can be compared with the accented literals below.
    const auto text = test::RunCommand("pdftotext -enc UTF-8 '" + path + "' -");
    EXPECT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("Straße (Größe)"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Çelik José Müller"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find('\f'), std::string::npos);  // two pages

    const auto pdfinfo = test::RunCommand("pdfinfo '" + path + "'");
    // pdfinfo is not among the programs required at the top of the test, so its title check counts
    // only when the command succeeds.
    if (pdfinfo.exitCode == 0) {
        EXPECT_NE(pdfinfo.output.find("Straße"), std::string::npos) << pdfinfo.output;
    }
}

}  // namespace
}  // namespace vivure

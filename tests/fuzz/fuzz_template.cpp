// Certificate templates from bytes: the input is the template's text, read
// from a file in a folder that holds pictures (PNG, GIF, a JPEG's start, a
// text named like a picture, one in a folder below, one beside it). The
// check either takes the template or names one problem in one line. A
// template it takes is self-contained: checked again without any folder it
// is taken as it is, so it names no file and nothing outside; its
// certificates for the sample competition (every fourth input, by length,
// as the drawing takes long) are a PDF, or a message says why not; nobody
// chosen, no PDF.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "MessageLine.h"
#include "PrivateFolder.h"
#include "exports/CertificateSelection.h"
#include "exports/CertificateTemplate.h"
#include "exports/Certificates.h"
#include "files/LXFile.h"
#include "formula/FormulaScoring.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"

namespace {

using namespace vivure;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A picture of one pixel in each format librsvg draws by itself.
constexpr unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                  0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                  0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                                  0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                                  0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
constexpr unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                  0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
constexpr unsigned char kJpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00};

void WriteBytes(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The template's folder, with its pictures; beside it a picture it may not name.
const std::string& TemplateFolder() {
    static const std::string folder = [] {
        const std::string root = fuzz::MakePrivateFolder(8 * 1024 * 1024).path;
        const std::string own = root + "/vorlage";
        ::mkdir(own.c_str(), 0700);
        ::mkdir((own + "/bilder").c_str(), 0700);
        WriteBytes(own + "/bild.png", kPng, sizeof kPng);
        WriteBytes(own + "/bilder/klein.gif", kGif, sizeof kGif);
        WriteBytes(own + "/foto.jpg", kJpegStart, sizeof kJpegStart);
        WriteBytes(own + "/text.png", "kein Bild", 9);
        WriteBytes(root + "/bild.png", kPng, sizeof kPng);
        return own;
    }();
    return folder;
}

void CheckOutcome(const CheckedTemplate& checked) {
    Check((checked.svg != nullptr) != !checked.problem.empty());
    if (!checked.svg) Check(fuzz::IsMessageLine(checked.problem));
}

std::unique_ptr<Competition> Sample() {
    static const std::vector<uint8_t> bytes = [] {
        FileStream file(VIVURE_FUZZ_SAMPLE, FileStream::kOpenRead);
        std::vector<uint8_t> read(static_cast<std::size_t>(std::max(file.GetSize(), 0)));
        file.Read(read.data(), read.size());
        Check(file.GetStatus() == 0 && !read.empty());
        return read;
    }();
    MemoryStream stream(bytes);
    return LoadCompetitionFromStream(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetMessageHook([](const std::string&) {});
    ForgetScoredFormulas();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& folder = TemplateFolder();
    const std::string path = folder + "/urkunde.svg";
    WriteBytes(path, text.data(), text.size());

    // Read from its file or handed over as text: the same outcome.
    const CheckedTemplate read = ReadCertificateTemplate(path);
    const CheckedTemplate checked = CheckCertificateTemplate(text, folder);
    CheckOutcome(read);
    CheckOutcome(checked);
    Check(read.problem == checked.problem);
    if (!checked.svg) return 0;
    Check(*read.svg == *checked.svg);

    // Self-contained, and as it will be drawn.
    const CheckedTemplate again = CheckCertificateTemplate(*checked.svg, "");
    Check(again.svg != nullptr && *again.svg == *checked.svg);

    if (size % 4 != 0) return 0;
    std::unique_ptr<Competition> competition = Sample();
    Check(competition != nullptr);
    CertificateOptions options;
    options.TemplateSvg = checked.svg;
    options.PlaceFrom = 1;
    options.PlaceTo = 1 + static_cast<int>(size % 3);
    // A template the renderer still refuses is told, never passed over.
    int messages = 0;
    SetMessageHook([&](const std::string&) { ++messages; });
    MemoryStream pdf;
    const bool made = ExportCertificates(*competition, pdf, options, PdfDocumentInfo{});
    SetMessageHook([](const std::string&) {});
    if (SelectCertificates(*competition, options).empty()) Check(!made);
    if (!made) Check(messages > 0);
    if (made) {
        const std::vector<uint8_t>& bytes = pdf.Bytes();
        Check(pdf.GetStatus() == 0 && bytes.size() > 5 && std::string(bytes.begin(), bytes.begin() + 5) == "%PDF-");
    }
    return 0;
}

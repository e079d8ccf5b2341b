#pragma once
// An input of the load target: a prefix of choices, then the file. The
// prefix is its length (two bytes, little endian) and that many bytes of
// choices: the output to write and every option the writers take. The file
// begins at the same place whatever the choices hold, so that a mutation of
// one choice keeps the file as it was; MakeSeeds writes such inputs.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "exports/SiteAddress.h"
#include "files/ExportDispatch.h"
#include "model/Competition.h"
#include "output/ExportOptions.h"
#include "output/HtmlExport.h"

namespace vivure::fuzz {

// Beyond the longest choices the bytes would be wasted.
constexpr std::size_t kLongestPrefix = 4096;
constexpr std::size_t kLongestOptionText = 80;
constexpr std::size_t kLongestPrintText = 255;

// One output per input, so that a run is short; the result file itself is
// saved and loaded again by every input.
// kPdfWriter: the PDF writer itself, with the input's texts on its pages.
constexpr int kPdfWriter = -1;
constexpr int kOutputs[] = {save_format::kResultFile, save_format::kDbf,  save_format::kHtml,
                            save_format::kXls,        save_format::kPdf,  save_format::kXlsx,
                            save_format::kCsv,        save_format::kJson, save_format::kPrint,
                            save_format::kWeb,        kPdfWriter,         save_format::kCertificates};

namespace print_flag {
constexpr uint16_t kAllAgeClasses = 1;
constexpr uint16_t kWithDisciplines = 2;
constexpr uint16_t kWithCompetitionData = 4;
constexpr uint16_t kWithPrintHeader = 8;
constexpr uint16_t kAgeClassNewPage = 16;
constexpr uint16_t kWithFooter = 32;
constexpr uint16_t kWithBranches = 64;
constexpr uint16_t kBranchesNewPage = 128;
// The footer's time from a moment of the input, else its own texts.
constexpr uint16_t kPrintTimeFromMoment = 256;
constexpr uint16_t kPrintTimeInUtc = 512;
// The footer's time from SOURCE_DATE_EPOCH (or the clock), as the converter sets it.
constexpr uint16_t kPrintTimeFromEnvironment = 1024;
}  // namespace print_flag

// An age class of the print layout: one of the competition's by its number
// (below this), or a name of the input's own.
constexpr uint8_t kOwnAgeClassName = 0x80;

struct LoadInput {
    int format = save_format::kResultFile;
    // The age classes of the print layout and the certificates, and the
    // footer's time, are filled in once the competition is loaded.
    ExportOptions options;
    std::vector<int> ageClassNumbers;  // -1: the name of AgeClassTexts
    std::vector<std::string> ageClassTexts;
    bool timeFromMoment = false;
    int64_t moment = 0;
    bool utc = false;
    bool timeFromEnvironment = false;
    // SOURCE_DATE_EPOCH for this input: unset, a number, or a text that is none.
    enum class Epoch { kUnset, kNumber, kText } epoch = Epoch::kUnset;
    std::string epochText;
    // The next version of the site comes after one of nothing, else after this
    // one: handed over, or read from this one's files.
    bool nextAfterNothing = false;
    bool nextFromFiles = false;
    enum class Digests { kNone, kText, kOwn } digests = Digests::kNone;
    std::string digestsText;
    const uint8_t* file = nullptr;
    std::size_t fileSize = 0;
};

inline int32_t Int32Of(FuzzInput& in) { return static_cast<int32_t>(in.Word() | uint32_t{in.Word()} << 16); }

inline LoadInput ReadLoadInput(const uint8_t* data, std::size_t size) {
    LoadInput input;
    std::size_t end = size;
    if (size >= 2) end = std::min(size, 2 + std::min<std::size_t>(data[0] | data[1] << 8, kLongestPrefix));
    input.file = data + end;
    input.fileSize = size - end;
    const std::size_t start = std::min<std::size_t>(2, end);
    FuzzInput in(data + start, end - start);

    input.format = kOutputs[in.Byte() % std::size(kOutputs)];
    HtmlExportSettings& html = input.options.Html;
    const uint8_t htmlFlags = in.Byte();
    html.HtmlTableForm = (htmlFlags & 1) != 0;
    html.HtmlJumpTargets = (htmlFlags & 2) != 0;
    html.HtmlWithDisciplines = (htmlFlags & 4) != 0;
    const std::vector<std::string> colours = BackgroundColourNames();
    const uint8_t colour = in.Byte();
    html.HtmlBackgroundColour = colour < colours.size() ? colours[colour] : in.Text(kLongestOptionText);
    html.HtmlBackgroundImage = in.Text(kLongestOptionText);
    PdfDocumentInfo& pdf = input.options.Pdf;
    for (std::string* text :
         {&pdf.Creator, &pdf.CreationDate, &pdf.Title, &pdf.Author, &pdf.Producer, &pdf.Keywords, &pdf.Subject})
        *text = in.Text(kLongestOptionText);

    PrintLayoutOptions& print = input.options.Print;
    const uint16_t flags = in.Word();
    print.AllAgeClasses = (flags & print_flag::kAllAgeClasses) != 0;
    print.WithDisciplines = (flags & print_flag::kWithDisciplines) != 0;
    print.WithCompetitionData = (flags & print_flag::kWithCompetitionData) != 0;
    print.WithPrintHeader = (flags & print_flag::kWithPrintHeader) != 0;
    print.AgeClassNewPage = (flags & print_flag::kAgeClassNewPage) != 0;
    print.WithFooter = (flags & print_flag::kWithFooter) != 0;
    print.WithBranches = (flags & print_flag::kWithBranches) != 0;
    print.BranchesNewPage = (flags & print_flag::kBranchesNewPage) != 0;
    // -2 and beyond the last age class too: positions no tab has.
    print.AgeClassPosition = static_cast<int>(in.Byte()) - 2;
    const int names = in.Byte() % 4;
    for (int n = 0; n < names; ++n) {
        const uint8_t choice = in.Byte();
        input.ageClassNumbers.push_back(choice < kOwnAgeClassName ? choice : -1);
        input.ageClassTexts.push_back(choice < kOwnAgeClassName ? std::string() : in.Text(kLongestOptionText));
    }
    PrintMargins& m = print.Margins;
    for (int* margin : {&m.Top, &m.HeaderDistance, &m.Left, &m.Right, &m.FooterDistance, &m.Bottom})
        *margin = Int32Of(in);
    print.HeaderText = in.Text(kLongestPrintText);
    print.FooterText = in.Text(kLongestPrintText);
    input.utc = (flags & print_flag::kPrintTimeInUtc) != 0;
    input.timeFromMoment = (flags & print_flag::kPrintTimeFromMoment) != 0;
    if (input.timeFromMoment) {
        // Before 1970 and far beyond 2038 too.
        input.moment = static_cast<int64_t>(static_cast<uint32_t>(Int32Of(in))) * 4 - (int64_t{1} << 32);
    } else {
        print.PrintedDate = in.Text(kLongestOptionText);
        print.PrintedTime = in.Text(kLongestOptionText);
    }
    input.timeFromEnvironment = (flags & print_flag::kPrintTimeFromEnvironment) != 0;
    const uint8_t epoch = in.Byte() % 3;
    input.epoch = static_cast<LoadInput::Epoch>(epoch);
    if (input.epoch == LoadInput::Epoch::kNumber)
        input.epochText = std::to_string(static_cast<uint32_t>(Int32Of(in)));
    else if (input.epoch == LoadInput::Epoch::kText)
        input.epochText = in.Text(kLongestOptionText);
    // The certificates take the print layout's age classes, as the converter gives them.
    CertificateOptions& certificates = input.options.Certificates;
    const uint8_t certificateFlags = in.Byte();
    certificates.AllAgeClasses = (certificateFlags & 1) == 0;
    certificates.WithOutOfCompetition = (certificateFlags & 2) != 0;
    certificates.AgeClassPosition = static_cast<int>(in.Byte()) - 2;
    certificates.PlaceFrom = in.Byte() % 6;
    certificates.PlaceTo = in.Byte() % 6;
    // The site: live or not, how often it asks, its address for the QR codes
    // (also the print layout's); an address of the input only where it is one.
    WebSiteOptions& web = input.options.Web;
    const uint8_t webFlags = in.Byte();
    web.Live = (webFlags & 1) != 0;
    input.nextAfterNothing = (webFlags & 4) != 0;
    input.nextFromFiles = (webFlags & 8) != 0;
    web.RefreshSeconds = in.Byte() % 70;
    const uint8_t address = in.Byte() % 3;
    std::string text = address == 2 ? in.Text(kLongestPrintText) : std::string();
    if (address == 1) text = "https://ergebnisse.example.org/wk/";
    if (IsSiteAddress(text)) web.SiteAddress = text;
    if ((webFlags & 2) != 0) print.SiteAddress = web.SiteAddress;
    // Only the age classes changed since a print: that of the digests of the
    // input's text, of the competition itself, or none.
    input.digests = static_cast<LoadInput::Digests>(in.Byte() % 3);
    if (input.digests == LoadInput::Digests::kText) input.digestsText = in.Text(kLongestPrintText);
    return input;
}

// The bytes that read back as the given choices (for seeds).
class LoadInputWriter {
public:
    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Word(uint16_t w) {
        Byte(static_cast<uint8_t>(w));
        Byte(static_cast<uint8_t>(w >> 8));
    }
    void Int32(int32_t v) {
        Word(static_cast<uint16_t>(static_cast<uint32_t>(v)));
        Word(static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16));
    }
    // At most 255 bytes: what one length byte says.
    void Text(const std::string& text) {
        const std::string cut = text.substr(0, 255);
        Byte(static_cast<uint8_t>(cut.size()));
        bytes_.insert(bytes_.end(), cut.begin(), cut.end());
    }
    // The whole input: the prefix's length, the choices, the file.
    std::vector<uint8_t> Input(const std::vector<uint8_t>& file) const {
        std::vector<uint8_t> input = {static_cast<uint8_t>(bytes_.size()), static_cast<uint8_t>(bytes_.size() >> 8)};
        input.insert(input.end(), bytes_.begin(), bytes_.end());
        input.insert(input.end(), file.begin(), file.end());
        return input;
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace vivure::fuzz

// The whole load path from bytes: signature recognition, the current reader
// and the legacy importers, recomputation (formulas included). A loaded
// competition must save and load again, and every format of the dispatcher
// must be written from it (the web site into memory), with export options (HTML settings, PDF document
// information) taken from the input's last bytes: the load reads the whole
// input as it is, so a result file stays a seed as it is.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "exports/CertificateSelection.h"
#include "exports/WebSite.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/ResultFileWriter.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"

namespace {

constexpr std::size_t kOptionBytes = 512;
constexpr std::size_t kLongestOption = 80;
// The format numbers of the dispatcher lie below this.
constexpr int kFormatsBelow = 64;

vivure::ExportOptions OptionsOf(const uint8_t* data, size_t size) {
    const std::size_t used = std::min(size, kOptionBytes);
    vivure::fuzz::FuzzInput in(data + size - used, used);
    vivure::ExportOptions options;
    const uint8_t flags = in.Byte();
    options.Html.HtmlTableForm = (flags & 1) != 0;
    options.Html.HtmlJumpTargets = (flags & 2) != 0;
    options.Html.HtmlWithDisciplines = (flags & 4) != 0;
    options.Html.HtmlBackgroundColour = in.Text(kLongestOption);
    options.Html.HtmlBackgroundImage = in.Text(kLongestOption);
    vivure::PdfDocumentInfo& pdf = options.Pdf;
    for (std::string* text :
         {&pdf.Creator, &pdf.CreationDate, &pdf.Title, &pdf.Author, &pdf.Producer, &pdf.Keywords, &pdf.Subject})
        *text = in.Text(kLongestOption);
    return options;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vivure;
    static const std::vector<int> formats = [] {
        SetMessageHook([](const std::string&) {});
        std::vector<int> known;
        for (int format = 0; format < kFormatsBelow; ++format)
            if (IsKnownFormat(format) && !IsFolderFormat(format) && format != save_format::kCertificates)
                known.push_back(format);
        return known;
    }();
    MemoryStream input(std::vector<uint8_t>(data, data + size));
    auto competition = LoadCompetitionFromStream(input);
    if (!competition) return 0;
    MemoryStream saved;
    WriteCompetition(*competition, saved);
    MemoryStream again(saved.Bytes());
    if (saved.Bytes().size() <= 85000) Check(LoadCompetitionFromStream(again) != nullptr);
    const ExportOptions options = OptionsOf(data, size);
    for (const int format : formats) {
        MemoryStream out;
        // Every writer makes its output from any competition that loads.
        Check(WriteFormat(format, *competition, out, options));
        Check(out.GetStatus() == 0);
        if (format == save_format::kJson) Check(nlohmann::json::accept(out.Bytes().begin(), out.Bytes().end()));
    }
    // The certificates of the first places: made exactly when someone has one.
    ExportOptions firstPlaces = options;
    firstPlaces.Certificates.PlaceFrom = firstPlaces.Certificates.PlaceTo = 1;
    MemoryStream certificates;
    Check(WriteFormat(save_format::kCertificates, *competition, certificates, firstPlaces) ==
          !SelectCertificates(*competition, firstPlaces.Certificates).empty());
    // The web site, its files into memory; every data file is JSON.
    Check(ExportWebSite(*competition, [](const std::string& name, const std::function<bool(Stream&)>& content) {
        MemoryStream file;
        const bool made = content(file) && file.GetStatus() == 0;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            Check(nlohmann::json::accept(file.Bytes().begin(), file.Bytes().end()));
        return made;
    }));
    return 0;
}

// vivure-convert: the headless converter, on the same document and save
// dispatcher as the viewer.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/ConvertOptions.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/CodePage850.h"
#include "foundation/Hooks.h"
#include "foundation/Text.h"
#include "output/PdfReport.h"

#ifndef VIVURE_VERSION
#define VIVURE_VERSION "1.0"
#endif

namespace {

void PrintMessage(const std::string& text) {
    std::string line = vivure::Cp850ToUtf8(text);
    for (char& c : line)
        if (c == '\r') c = '\n';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "vivure-convert: %s\n\n%s", error.c_str(), vivure::UsageText().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vivure;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParseResult parsed = ParseConvertArguments(arguments);
    if (!parsed.options) return UsageError(parsed.error);
    const ConvertOptions& options = *parsed.options;
    if (options.Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("vivure-convert %s\n", VIVURE_VERSION);
        return 0;
    }
    if (!IsKnownFormat(options.Format))
        return UsageError(std::string("das Format ") + FormatWord(options.Format) +
                          " kann noch nicht geschrieben werden");

    SetMessageHook(&PrintMessage);
    TLXFile document(nullptr, options.Input);
    if (document.LoadFailed()) return 1;
    Competition& competition = *document.GetCompetition();

    ExportOptions exportOptions;
    HtmlExportSettings& html = exportOptions.Html;
    html.HtmlTableForm = options.HtmlTableForm;
    html.HtmlJumpTargets = options.HtmlJumpTargets;
    html.HtmlWithDisciplines = options.HtmlWithDisciplines;
    // The shell speaks UTF-8; the model's texts are code page 850.
    html.HtmlBackgroundColour = CutText(Utf8ToCp850(options.HtmlBackgroundColour));
    html.HtmlBackgroundImage = CutText(Utf8ToCp850(options.HtmlBackgroundImage));
    exportOptions.Pdf = StandardPdfDocumentInfo(competition);
    return SaveCompetition(options.Output, competition, options.Format, exportOptions) ? 0 : 1;
}

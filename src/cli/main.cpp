// vivure-convert: the headless converter, on the same document and save
// dispatcher as the viewer.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/ConvertOptions.h"
#include "cli/ExportOptionsFor.h"
#include "cli/MessageLines.h"
#include "cli/WatchMode.h"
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

constexpr const char* kProgram = "vivure-convert: ";

// The file the model's messages are about: the input while it loads, the
// output while it is saved.
std::string messageFile;

void PrintLine(const std::string& text) { vivure::PrintErrorLine(text); }

void PrintMessage(const std::string& text) { vivure::PrintFileMessage(messageFile, text); }

int UsageError(const std::string& error) {
    std::fprintf(stderr, "%s%s\n\n%s", kProgram, error.c_str(), vivure::UsageText().c_str());
    return 2;
}

// True when the input was loaded and saved.
bool Convert(const vivure::ConvertOptions& options, const std::string& input, const std::string& output, int format) {
    using namespace vivure;
    messageFile = input;
    TLXFile document(nullptr, input);
    if (document.LoadFailed()) return false;
    Competition& competition = *document.GetCompetition();
    messageFile = output;
    return SaveCompetition(output, competition, format, ExportOptionsFor(options, competition));
}

// Every input into the folder; one failure does not stop the others.
int ConvertIntoFolder(const vivure::ConvertOptions& options) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.OutputDir, error)) {
        PrintLine(kProgram + options.OutputDir + ": kein Ordner");
        return 2;
    }
    bool allSaved = true;
    std::set<std::string> written;
    for (const std::string& input : options.Inputs) {
        for (const int format : options.Formats) {
            const std::string output = vivure::OutputFileIn(options.OutputDir, input, format);
            // Two inputs of the same name would overwrite each other's output.
            if (!written.insert(output).second) {
                PrintLine(kProgram + input + ": " + output + " wurde schon aus einer anderen Eingabe geschrieben");
                allSaved = false;
                continue;
            }
            if (!Convert(options, input, output, format)) allSaved = false;
        }
    }
    return allSaved ? 0 : 1;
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
    for (const int format : options.Formats)
        if (!IsKnownFormat(format))
            return UsageError(std::string("das Format ") + FormatWord(format) + " kann noch nicht geschrieben werden");

    if (options.Watch || !options.UploadUrl.empty()) return RunPublishing(options);
    SetMessageHook(&PrintMessage);
    if (!options.OutputDir.empty()) return ConvertIntoFolder(options);
    return Convert(options, options.Inputs.front(), options.Output, options.Format) ? 0 : 1;
}

// vivure-convert: the headless converter, on the same document and save
// dispatcher as the viewer.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/ConvertOptions.h"
#include "exports/PrintLayout.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeSave.h"
#include "foundation/CodePage850.h"
#include "foundation/Hooks.h"
#include "foundation/TerminationSignals.h"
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

void PrintLine(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// Every line of a message (the model ends lines with CR) names the program and the file.
void PrintMessage(const std::string& text) {
    const std::string prefix = kProgram + messageFile + ": ";
    const std::string utf8 = vivure::Cp850ToUtf8(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        PrintLine(prefix + utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    std::fflush(stderr);
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "%s%s\n\n%s", kProgram, error.c_str(), vivure::UsageText().c_str());
    return 2;
}

vivure::ExportOptions ExportOptionsFor(const vivure::ConvertOptions& options, const vivure::Competition& competition) {
    using namespace vivure;
    ExportOptions exportOptions;
    HtmlExportSettings& html = exportOptions.Html;
    html.HtmlTableForm = options.HtmlTableForm;
    html.HtmlJumpTargets = options.HtmlJumpTargets;
    html.HtmlWithDisciplines = options.HtmlWithDisciplines;
    // The shell speaks UTF-8; the model's texts are code page 850. Cut as the
    // options dialog cuts them.
    html.HtmlBackgroundColour = CutText(Utf8ToCp850(options.HtmlBackgroundColour));
    html.HtmlBackgroundImage = CutText(Utf8ToCp850(options.HtmlBackgroundImage));
    exportOptions.Pdf = StandardPdfDocumentInfo(competition);
    PrintLayoutOptions& print = exportOptions.Print;
    print = options.Print;
    print.HeaderText = CutText(Utf8ToCp850(options.Print.HeaderText));
    print.FooterText = CutText(Utf8ToCp850(options.Print.FooterText));
    for (std::string& name : print.AgeClassNames) name = Utf8ToCp850(name);
    SetPrintTime(print);
    return exportOptions;
}

// The competition of the input, or none when it could not be loaded.
std::unique_ptr<vivure::TLXFile> Load(const std::string& input) {
    messageFile = input;
    auto document = std::make_unique<vivure::TLXFile>(nullptr, input);
    if (document->LoadFailed()) return nullptr;
    return document;
}

// A fault of the program in one file is told like the viewer's, and fails that file only.
void ReportInternalError(const std::string& file, const std::exception* error) {
    messageFile = file;
    PrintMessage(std::string("Interner Programmfehler aufgetreten: ") + (error != nullptr ? error->what() : "?"));
}

// A name that matches nothing would print a document without results.
bool PrintNamesAreKnown(const vivure::ConvertOptions& options, const vivure::ExportOptions& exportOptions,
                        const vivure::Competition& competition, const std::string& input) {
    using namespace vivure;
    if (options.Format != save_format::kPrint) return true;
    for (const std::string& name : exportOptions.Print.AgeClassNames)
        if (!HasAgeClassNamed(competition, name)) {
            PrintLine(kProgram + input + ": keine Altersklasse " + Cp850ToUtf8(name));
            return false;
        }
    return true;
}

// True when the input was loaded and saved.
bool Convert(const vivure::ConvertOptions& options, const std::string& input, const std::string& output) {
    using namespace vivure;
    try {
        const auto document = Load(input);
        if (!document) return false;
        Competition& competition = *document->GetCompetition();
        messageFile = output;
        const ExportOptions exportOptions = ExportOptionsFor(options, competition);
        if (!PrintNamesAreKnown(options, exportOptions, competition, input)) return false;
        return SaveCompetition(output, competition, options.Format, exportOptions);
    } catch (const std::exception& error) {
        ReportInternalError(messageFile, &error);
    } catch (...) {
        ReportInternalError(messageFile, nullptr);
    }
    return false;
}

// Every input into the folder; one failure does not stop the others. The
// outputs are saved as a batch: their contents are synced together, and
// each file's messages still name that file.
int ConvertIntoFolder(const vivure::ConvertOptions& options) {
    using namespace vivure;
    std::error_code error;
    if (!std::filesystem::is_directory(options.OutputDir, error)) {
        PrintLine(kProgram + options.OutputDir + ": kein Ordner");
        return 2;
    }
    bool allSaved = true;
    std::set<std::string> written;
    SaveBatch batch;
    for (const std::string& input : options.Inputs) {
        const std::string output = OutputFileIn(options.OutputDir, input, options.Format);
        // Two inputs of the same name would overwrite each other's output.
        if (!written.insert(output).second) {
            PrintLine(kProgram + input + ": " + output + " wurde schon aus einer anderen Eingabe geschrieben");
            allSaved = false;
            continue;
        }
        try {
            const auto document = Load(input);
            if (!document) {
                allSaved = false;
                continue;
            }
            Competition& competition = *document->GetCompetition();
            messageFile = output;
            const ExportOptions exportOptions = ExportOptionsFor(options, competition);
            if (!PrintNamesAreKnown(options, exportOptions, competition, input)) {
                allSaved = false;
                continue;
            }
            // A round of the batch may commit here: its outcomes name their own files.
            SaveCompetition(output, competition, options.Format, exportOptions, batch, [&allSaved, output](bool saved) {
                messageFile = output;
                if (!saved) allSaved = false;
            });
        } catch (const std::exception& failure) {
            ReportInternalError(messageFile, &failure);
            allSaved = false;
        } catch (...) {
            ReportInternalError(messageFile, nullptr);
            allSaved = false;
        }
    }
    batch.Commit();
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
    if (!IsKnownFormat(options.Format))
        return UsageError(std::string("das Format ") + FormatWord(options.Format) +
                          " kann noch nicht geschrieben werden");

    SetMessageHook(&PrintMessage);
    // Ctrl+C or a stopped service leaves no temporary file behind.
    InstallTerminationAction(&RemoveTemporariesAndEnd);
    if (!options.OutputDir.empty()) return ConvertIntoFolder(options);
    return Convert(options, options.Inputs.front(), options.Output) ? 0 : 1;
}

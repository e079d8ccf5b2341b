// vivure-convert: the headless converter, on the same document and save
// dispatcher as the viewer.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/ConvertOptions.h"
#include "cli/ExportOptionsFor.h"
#include "cli/MessageLines.h"
#include "cli/OutputFolder.h"
#include "cli/OutputPlan.h"
#include "cli/PublishCall.h"
#include "cli/QuotedName.h"
#include "cli/UploadCredentials.h"
#include "exports/CertificateSelection.h"
#include "exports/CertificateTemplate.h"
#include "exports/PrintDigests.h"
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

void PrintLine(const std::string& text) { vivure::PrintErrorLine(text); }

// Every line of a message (the model ends lines with CR) names the program and the file.
void PrintMessage(const std::string& text, const std::string& detail = {}) {
    vivure::PrintFileMessage(messageFile, text, detail);
}

// One line that names the problem and one that points to the help.
int UsageError(const std::string& error) {
    PrintLine(kProgram + error);
    PrintLine(vivure::HelpHint());
    return 2;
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

bool Writes(const vivure::ConvertOptions& options, int format) {
    return std::find(options.Formats.begin(), options.Formats.end(), format) != options.Formats.end();
}

// A name that matches nothing would print a document without results.
bool PrintNamesAreKnown(const vivure::ConvertOptions& options, const vivure::ExportOptions& exportOptions,
                        const vivure::Competition& competition, const std::string& input) {
    using namespace vivure;
    if (!Writes(options, save_format::kPrint) && !Writes(options, save_format::kCertificates)) return true;
    for (const std::string& name : exportOptions.Print.AgeClassNames)
        if (!HasAgeClassNamed(competition, name)) {
            PrintLine(kProgram + QuotedName(input) + ": keine Altersklasse " + Cp850ToUtf8(name));
            return false;
        }
    return true;
}

enum class ChangedSince { kPrint, kNothingChanged, kFailed };

// --changed-since: the layout narrowed to the age classes that differ from
// the earlier version; one of another competition leaves every age class in.
ChangedSince NarrowToChanged(const vivure::Competition& competition, const std::string& input,
                             const std::string& earlier, vivure::PrintLayoutOptions& print) {
    using namespace vivure;
    const auto before = Load(earlier);
    if (!before) return ChangedSince::kFailed;
    const PrintDigests was = PrintDigestsOf(*before->GetCompetition());
    const PrintDigests now = PrintDigestsOf(competition);
    if (was.competition != now.competition) {
        PrintLine(kProgram + QuotedName(input) + ": " + QuotedName(earlier) +
                  " ist ein anderer Wettkampf; alle Altersklassen werden gedruckt");
        return ChangedSince::kPrint;
    }
    print.OnlyPositions = ChangedAgeClasses(now, was);
    if (!PrintedAgeClasses(competition, print).empty()) return ChangedSince::kPrint;
    PrintLine(kProgram + QuotedName(input) + ": seit " + QuotedName(earlier) +
              " keine Altersklasse geändert; nichts gedruckt");
    return ChangedSince::kNothingChanged;
}

// No certificate at all is said in one line, and no empty PDF is written.
bool HasCertificates(const vivure::ExportOptions& exportOptions, const vivure::Competition& competition,
                     const std::string& input) {
    using namespace vivure;
    if (!SelectCertificates(competition, exportOptions.Certificates).empty()) return true;
    PrintLine(kProgram + QuotedName(input) + ": " + NoCertificatesText(exportOptions.Certificates));
    return false;
}

// The template is read and checked once, before any input: a problem is
// one line about the template's file, and nothing is written.
bool ReadTemplate(vivure::ConvertOptions& options) {
    using namespace vivure;
    if (!Writes(options, save_format::kCertificates) || options.CertificateTemplate.empty()) return true;
    const CheckedTemplate checked = ReadCertificateTemplate(options.CertificateTemplate);
    if (!checked.svg) {
        PrintFileLine(options.CertificateTemplate, checked.problem);
        return false;
    }
    options.CheckedTemplate = checked.svg;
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
        ExportOptions exportOptions = ExportOptionsFor(options, competition);
        if (!PrintNamesAreKnown(options, exportOptions, competition, input)) return false;
        if (options.Format == save_format::kCertificates && !HasCertificates(exportOptions, competition, input))
            return false;
        if (!options.ChangedSince.empty()) {
            const ChangedSince step = NarrowToChanged(competition, input, options.ChangedSince, exportOptions.Print);
            if (step != ChangedSince::kPrint) return step == ChangedSince::kNothingChanged;
            messageFile = output;  // loading the earlier version named that file
        }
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
    // A wrong call is found before anything is made, the folder included.
    const OutputPlan plan = PlanOutputs(options, false);
    if (plan.status != 0) return plan.status;
    if (const int status = PrepareOutputFolder(options.OutputDir); status != 0) return status;
    bool allSaved = true;
    SaveBatch batch;
    for (const PublishInput& input : plan.inputs) {
        try {
            const auto document = Load(input.path);
            if (!document) {
                allSaved = false;
                continue;
            }
            Competition& competition = *document->GetCompetition();
            const ExportOptions exportOptions = ExportOptionsFor(options, competition);
            if (!PrintNamesAreKnown(options, exportOptions, competition, input.path)) {
                allSaved = false;
                continue;
            }
            for (const PublishOutput& output : input.outputs) {
                if (output.format == save_format::kCertificates &&
                    !HasCertificates(exportOptions, competition, input.path)) {
                    allSaved = false;
                    continue;
                }
                messageFile = output.path;
                // A round of the batch may commit here: its outcomes name their own files.
                SaveCompetition(output.path, competition, output.format, exportOptions, batch,
                                [&allSaved, path = output.path](bool saved) {
                                    messageFile = path;
                                    if (!saved) allSaved = false;
                                });
            }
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
    // Before any thread: no thread is ever ended where it stands by these signals.
    BlockTerminationSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    HidePasswordsInArguments(argc, argv);
    const ParseResult parsed = ParseConvertArguments(arguments);
    if (!parsed.options) return UsageError(parsed.error);
    ConvertOptions options = *parsed.options;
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

    if (!ReadTemplate(options)) return 1;

    SetDetailedMessageHook(&PrintMessage);
    // Publishing takes the signals itself: the publication under way is finished first.
    if (options.Watch || !options.UploadUrl.empty()) return RunPublishing(options);
    // Ctrl+C or a stopped service leaves no temporary file behind, and no save between its renames.
    EndOnTerminationSignals();
    if (!options.OutputDir.empty()) return ConvertIntoFolder(options);
    return Convert(options, options.Inputs.front(), options.Output) ? 0 : 1;
}

// The converter's command line from bytes: the words of argv are the input
// split at NUL bytes. A call the option parser refuses gets one line, UTF-8
// without control characters, whatever the words hold; a call it takes is
// complete (formats, inputs, output), its output names lie in the output
// folder with the format's extension, and its export options go through
// every writer of its formats, into memory, for a sample competition. Its
// plan of outputs names each once, or the call is refused for two outputs
// of one name (or one onto its input, where a watcher would convert it).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "MessageLine.h"
#include "cli/ConvertOptions.h"
#include "cli/ExportOptionsFor.h"
#include "cli/OutputPlan.h"
#include "exports/CertificateSelection.h"
#include "exports/WebSite.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "formula/FormulaScoring.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"

namespace {

using namespace vivure;

constexpr std::size_t kMostWords = 64;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The sample's bytes, read once; each input loads its own competition from them.
const std::vector<uint8_t>& SampleBytes() {
    static const std::vector<uint8_t> bytes = [] {
        FileStream file(VIVURE_FUZZ_SAMPLE, FileStream::kOpenRead);
        std::vector<uint8_t> read(static_cast<std::size_t>(std::max(file.GetSize(), 0)));
        file.Read(read.data(), read.size());
        Check(file.GetStatus() == 0 && !read.empty());
        return read;
    }();
    return bytes;
}

void CheckCall(const ConvertOptions& options) {
    Check(!options.Formats.empty() && options.Format == options.Formats.front());
    for (const int format : options.Formats) Check(IsKnownFormat(format));
    Check(std::set<int>(options.Formats.begin(), options.Formats.end()).size() == options.Formats.size());
    Check(!options.Inputs.empty());
    Check(options.SettleMilliseconds >= 0 && options.SettleMilliseconds <= 600000);
    if (options.OutputDir.empty()) {
        // An empty OUTPUT is taken: its save fails with the system's reason.
        Check(!options.Watch && options.Inputs.size() == 1 && options.Formats.size() == 1);
        return;
    }
    for (const std::string& input : options.Inputs) {
        for (const int format : options.Formats) {
            const std::string name = OutputFileIn(options.OutputDir, input, format);
            Check(name.ends_with(FormatExtension(format)));
            Check(std::filesystem::path(name).parent_path() ==
                  std::filesystem::path(options.OutputDir + "/x").parent_path());
        }
    }
}

void CheckPlan(const ConvertOptions& options) {
    const bool notOntoInput = options.Watch;
    const OutputPlan plan = PlanOutputs(options, notOntoInput);
    std::set<std::string> names;
    std::size_t outputs = 0;
    for (const std::string& input : options.Inputs) {
        if (options.OutputDir.empty()) {
            names.insert(std::filesystem::path(options.Output).lexically_normal().string());
            ++outputs;
            continue;
        }
        for (const int format : options.Formats) {
            names.insert(std::filesystem::path(OutputFileIn(options.OutputDir, input, format)).lexically_normal());
            ++outputs;
        }
    }
    if (plan.status != 0) {
        Check(plan.status == 2 && (names.size() < outputs || notOntoInput));
        return;
    }
    Check(names.size() == outputs && plan.inputs.size() == options.Inputs.size());
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        const PublishInput& input = plan.inputs[i];
        Check(input.path == options.Inputs[i]);
        Check(input.outputs.size() == (options.OutputDir.empty() ? 1 : options.Formats.size()));
        for (std::size_t o = 0; o < input.outputs.size(); ++o)
            Check(input.outputs[o].format == options.Formats[o] && !input.outputs[o].word.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Messages are expected; they go nowhere.
    SetMessageHook([](const std::string&) {});
    ForgetScoredFormulas();
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() <= kMostWords; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    const ParseResult result = ParseConvertArguments(words);
    if (!result.options) {
        Check(!result.error.empty() && fuzz::IsMessageLine(result.error));
        return 0;
    }
    Check(result.error.empty());
    const ConvertOptions& options = *result.options;
    if (options.Help || options.Version) {
        Check(fuzz::IsMessageLine(HelpHint()));
        return 0;
    }
    CheckCall(options);
    CheckPlan(options);

    MemoryStream sample(SampleBytes());
    std::unique_ptr<Competition> competition = LoadCompetitionFromStream(sample);
    Check(competition != nullptr);
    const ExportOptions exportOptions = ExportOptionsFor(options, *competition);
    for (const int format : options.Formats) {
        if (IsFolderFormat(format)) {
            Check(ExportWebSite(
                *competition,
                [](const std::string&, const std::function<bool(Stream&)>& content) {
                    MemoryStream file;
                    return content(file) && file.GetStatus() == 0;
                },
                exportOptions.Web));
            continue;
        }
        MemoryStream out;
        // Certificates only where someone has one; every other writer always.
        const bool expected = format != save_format::kCertificates ||
                              !SelectCertificates(*competition, exportOptions.Certificates).empty();
        Check(WriteFormat(format, *competition, out, exportOptions) == expected);
        Check(out.GetStatus() == 0);
    }
    return 0;
}

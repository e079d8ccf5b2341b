/*
 * Works out which files each input is written to and refuses outputs that clash. PlanOutputs gets
 * an input's files from OutputsOf, then checks each against that input, if asked to, and against
 * the outputs planned so far. The first clash prints one line and returns status 2 with the inputs
 * accepted until then still in the plan, so a caller must look at the status first.
 */
#include "cli/OutputPlan.h"

#include <filesystem>
#include <map>

#include "cli/MessageLines.h"
#include "cli/QuotedName.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

// equivalent yields false on an error, so an output that does not exist yet goes on to the
// comparison of paths.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code code;
    if (fs::equivalent(a, b, code)) return true;
    // Folders still to be made: their names are compared as written.
    return fs::weakly_canonical(fs::absolute(a, code), code).lexically_normal() ==
           fs::weakly_canonical(fs::absolute(b, code), code).lexically_normal();
}

std::vector<PublishOutput> OutputsOf(const ConvertOptions& options, const std::string& input) {
    if (options.OutputDir.empty()) return {{options.Output, options.Format, FormatWord(options.Format)}};
    std::vector<PublishOutput> outputs;
    for (const int format : options.Formats)
        outputs.push_back({OutputFileIn(options.OutputDir, input, format), format, FormatWord(format)});
    return outputs;
}

}  // namespace

OutputPlan PlanOutputs(const ConvertOptions& options, bool notOntoInput) {
    OutputPlan plan;
    std::map<std::string, std::string> inputOf;  // output -> the input it comes from
    for (const std::string& input : options.Inputs) {
        std::vector<PublishOutput> outputs = OutputsOf(options, input);
        for (const PublishOutput& output : outputs) {
            if (notOntoInput && SameFile(output.path, input)) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": die Ausgabe wäre die Eingabe selbst");
                plan.status = 2;
                return plan;
            }
            // The normalised path is the key, so out/./a.xlsx and out/a.xlsx clash. With the
            // output folder out, a/x.dat and b/x.dat clash as well, since both give out/x.xlsx.
            // emplace keeps the earlier entry, so taken->second names the input that came first.
            const auto [taken, fresh] = inputOf.emplace(fs::path(output.path).lexically_normal().string(), input);
            if (!fresh) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": " + QuotedName(output.path) +
                               " wäre auch die Ausgabe von " + QuotedName(taken->second));
                plan.status = 2;
                return plan;
            }
        }
        plan.inputs.push_back({input, std::move(outputs)});
    }
    return plan;
}

}  // namespace vivure

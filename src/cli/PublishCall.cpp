#include "cli/PublishCall.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "cli/ExportOptionsFor.h"
#include "cli/MessageLines.h"
#include "cli/OutputFolder.h"
#include "cli/QuotedName.h"
#include "publish/Uploader.h"
#include "publish/WatchMode.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code code;
    if (fs::equivalent(a, b, code)) return true;
    return fs::weakly_canonical(a, code) == fs::weakly_canonical(b, code);
}

// The outputs of an input, one per format.
std::vector<PublishOutput> OutputsOf(const ConvertOptions& options, const std::string& input) {
    if (options.OutputDir.empty()) return {{options.Output, options.Format, FormatWord(options.Format)}};
    std::vector<PublishOutput> outputs;
    for (const int format : options.Formats)
        outputs.push_back({OutputFileIn(options.OutputDir, input, format), format, FormatWord(format)});
    return outputs;
}

struct Checked {
    int status = 0;  // 0, or the exit status of a call that cannot run
    std::vector<PublishInput> inputs;
};

Checked CheckCall(const ConvertOptions& options) {
    Checked checked;
    if (!options.OutputDir.empty()) {
        checked.status = PrepareOutputFolder(options.OutputDir);
        if (checked.status != 0) return checked;
    }
    if (!options.UploadUrl.empty()) {
        std::string reason;
        if (!Uploader::CheckUrl(options.UploadUrl, reason)) {
            PrintErrorLine(kConverterName + reason);
            checked.status = 2;
            return checked;
        }
        if (Uploader::HasPassword(options.UploadUrl))
            PrintErrorLine(kConverterName +
                           "Warnung: das Kennwort in der Adresse von --upload können andere Benutzer dieses Rechners "
                           "sehen; besser steht es in ~/.netrc oder in der Datei von --netrc-file");
        if (!options.NetrcFile.empty() && ::access(options.NetrcFile.c_str(), R_OK) != 0) {
            PrintErrorLine(kConverterName + QuotedName(options.NetrcFile) + ": nicht lesbar");
            checked.status = 2;
            return checked;
        }
    }
    std::set<std::string> outputs;
    for (const std::string& input : options.Inputs) {
        bool usable = true;
        const std::vector<PublishOutput> outputsOfInput = OutputsOf(options, input);
        for (const PublishOutput& output : outputsOfInput) {
            if (SameFile(output.path, input)) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": die Ausgabe wäre die Eingabe selbst");
                checked.status = 2;
                return checked;
            }
            // Two inputs of the same name would overwrite each other's output.
            if (!outputs.insert(output.path).second) {
                PrintErrorLine(kConverterName + QuotedName(input) + ": " + QuotedName(output.path) +
                               " wurde schon aus einer anderen Eingabe geschrieben");
                usable = false;
                checked.status = 1;
            }
        }
        if (usable) checked.inputs.push_back({input, outputsOfInput});
    }
    return checked;
}

}  // namespace

int RunPublishing(const ConvertOptions& options) {
    Checked checked = CheckCall(options);
    if (checked.status == 2) return 2;
    PublishOptions publishing;
    publishing.inputs = std::move(checked.inputs);
    publishing.exportOptionsFor = [&options](const Competition& competition) {
        return ExportOptionsFor(options, competition);
    };
    publishing.settle = std::chrono::milliseconds(options.SettleMilliseconds);
    publishing.uploadUrl = options.UploadUrl;
    publishing.netrcFile = options.NetrcFile;
    ConverterReport report;
    if (!options.Watch) return std::max(checked.status, PublishOnce(publishing, report));
    return Watch(publishing, report);
}

}  // namespace vivure

/*
 * Turns the options of a publishing call into the input of the publish layer, after refusing a
 * call that cannot run. The checks go from the upload address over its credentials to the output
 * names, and the first failure ends them with its exit status. What they find, the planned inputs
 * and the upload security, then goes into the publish options, from which either a single pass or
 * the watcher works.
 */
#include "cli/PublishCall.h"

#include <unistd.h>

#include "cli/ExportOptionsFor.h"
#include "cli/MessageLines.h"
#include "cli/OutputFolder.h"
#include "cli/OutputPlan.h"
#include "cli/QuotedName.h"
#include "cli/UploadCredentials.h"
#include "publish/Uploader.h"
#include "publish/WatchMode.h"

namespace vivure {
namespace {

struct Checked {
    int status = 0;  // 0, or the exit status of a call that cannot run
    std::vector<PublishInput> inputs;
    UploadSecurity security;
};

Checked CheckCall(const ConvertOptions& options) {
    Checked checked;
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
        // Only a file named by the option has to be readable. CheckUploadCredentials passes over a
        // file it cannot stat, so a mistyped name would go unnoticed without this check.
        if (!options.NetrcFile.empty() && ::access(options.NetrcFile.c_str(), R_OK) != 0) {
            PrintErrorLine(kConverterName + QuotedName(options.NetrcFile) + ": nicht lesbar");
            checked.status = 2;
            return checked;
        }
        checked.status = CheckUploadCredentials(options, checked.security);
        if (checked.status != 0) return checked;
    }
    // With true, an output that is its own input is refused for --upload without --watch as well.
    OutputPlan plan = PlanOutputs(options, true);
    checked.status = plan.status;
    checked.inputs = std::move(plan.inputs);
    // Made only once the call is known to be right.
    if (checked.status == 0 && !options.OutputDir.empty()) checked.status = PrepareOutputFolder(options.OutputDir);
    return checked;
}

}  // namespace

int RunPublishing(const ConvertOptions& options) {
    Checked checked = CheckCall(options);
    if (checked.status != 0) return checked.status;
    PublishOptions publishing;
    publishing.inputs = std::move(checked.inputs);
    // Holds options by reference: it may be called only while the caller's options live.
    publishing.exportOptionsFor = [&options](const Competition& competition) {
        return ExportOptionsFor(options, competition);
    };
    publishing.settle = std::chrono::milliseconds(options.SettleMilliseconds);
    publishing.stopTimeout = std::chrono::seconds(options.StopTimeoutSeconds);
    publishing.uploadUrl = options.UploadUrl;
    publishing.security = checked.security;
    ConverterReport report;
    if (!options.Watch) return PublishOnce(publishing, report);
    return Watch(publishing, report);
}

}  // namespace vivure

/*
 * Converts one version of an input into its outputs and remembers per input what was last
 * published and last complained about. A call loads the version, returns early when it is
 * incomplete or already published, and otherwise saves every format, pages last. The remembered
 * content hash keeps unchanged content from being written again, and the remembered problem key
 * keeps repeated attempts from printing the same line. The result tells the caller whether to
 * wait, to retry or to go on, and the list of written files what there is to upload.
 */
#include "cli/Publisher.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>

#include "cli/ExportOptionsFor.h"
#include "cli/MessageLines.h"
#include "cli/QuotedName.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/Hooks.h"

namespace vivure {
namespace {

const char* const kKeptOutputs = "; die Ausgaben der letzten vollständigen Fassung bleiben";

// Puts several messages on one line, separated by spaces, so that they fit into the brackets of a
// problem line; no messages give an empty string.
std::string Joined(const std::vector<std::string>& messages) {
    std::string line;
    for (const std::string& message : messages) {
        if (!line.empty()) line += ' ';
        line += OneLineMessage(message);
    }
    return line;
}

// The text takes 19 characters and its terminator, well within the buffer. localtime_r fills our
// own struct instead of one shared by the whole process.
std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// A single page, or a site of pages (a folder with its index page).
bool IsPageFormat(int format) {
    const std::string word = FormatWord(format);
    return word == "html" || word == "web";
}

// Pages link to the other outputs: they are written last, so that a page
// never stands beside files older than itself.
std::vector<std::size_t> WritingOrder(const std::vector<int>& formats) {
    std::vector<std::size_t> order;
    // The first pass takes what is no page, the second the pages, and each keeps the order of the
    // command line. With a page as the second of three formats the result is 0, 2, 1.
    for (int pages = 0; pages < 2; ++pages)
        for (std::size_t i = 0; i < formats.size(); ++i)
            if (IsPageFormat(formats[i]) == (pages == 1)) order.push_back(i);
    return order;
}

}  // namespace

Publisher::Publisher(const ConvertOptions& options) : options_(options) {}

// Without a folder there is one fixed name, whatever the input. With one, the names stand in the
// order of Formats: Publish uses the same index for both lists, so the order must stay.
std::vector<std::string> Publisher::OutputsOf(const std::string& input) const {
    if (options_.OutputDir.empty()) return {options_.Output};
    std::vector<std::string> outputs;
    for (const int format : options_.Formats) outputs.push_back(OutputFileIn(options_.OutputDir, input, format));
    return outputs;
}

// Prints a line only when its key differs from the last one of this input. Only one key is kept,
// so a problem that returns after another one is told again. Publish clears the key once the
// content is published or found unchanged.
void Publisher::Problem(InputState& state, const std::string& input, const std::string& key, const std::string& line) {
    if (state.lastProblem == key) return;
    state.lastProblem = key;
    PrintErrorLine(kConverterName + QuotedName(input) + ": " + line);
    std::fflush(stderr);
}

// Flushed at once, since stdout into a pipe or file is buffered and a reader would otherwise see
// the line much later.
void Publisher::PrintPublished(const std::string& input, const std::vector<int>& formats) const {
    std::string line = LocalTime() + " " + input + ":";
    for (const int format : formats) line += std::string(" ") + FormatWord(format);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Every way out before the saving loop leaves the written list empty and the outputs on disk
// untouched. The first call for an input creates its state.
Publication Publisher::Publish(const std::string& input, bool writeSeen) {
    InputState& state = states_[input];
    LoadedVersion version = LoadCompleteVersion(input, writeSeen);
    Publication publication;
    const std::string hash = std::to_string(version.contentHash);
    switch (version.state) {
        case VersionState::kComplete: break;
        case VersionState::kMissing:
            Problem(state, input, "missing", std::string("nicht mehr da") + kKeptOutputs + ", bis sie wiederkommt");
            return publication;
        case VersionState::kBeingWritten:
            Problem(state, input, "writing", "wird noch geschrieben; umgewandelt wird, sobald sie geschlossen ist");
            publication.result = PublishResult::kWaitForClose;
            return publication;
        case VersionState::kChanged: return publication;  // silently: the change brings its own notification
        case VersionState::kUnreadable:
            Problem(state, input, "unreadable", std::string("nicht lesbar") + kKeptOutputs);
            return publication;
        case VersionState::kNotLoaded:
        case VersionState::kEndedEarly:
            // The hash in the key lets a new faulty version be reported, while another attempt at
            // the same one stays silent.
            Problem(state, input, "load " + hash,
                    "nicht veröffentlicht (" + Joined(version.messages) + ")" + kKeptOutputs);
            return publication;
    }
    // Clearing the key matters here: a file that vanished and came back with the same content is
    // reported again if it vanishes a second time.
    if (state.published && state.publishedHash == version.contentHash) {
        state.lastProblem.clear();
        publication.result = PublishResult::kUnchanged;
        return publication;
    }
    // What the loader said about a complete version is said once, as the converter says it.
    if (state.lastProblem != "saved " + hash)
        for (const std::string& message : version.messages) PrintFileMessage(input, message);

    // Only a complete version gets past the switch, so the competition is dereferenced without a
    // test.
    Competition& competition = *version.competition;
    const ExportOptions exportOptions = ExportOptionsFor(options_, competition);
    const std::vector<std::string> outputs = OutputsOf(input);
    std::vector<bool> saved(outputs.size(), false);
    std::string failures;
    for (const std::size_t i : WritingOrder(options_.Formats)) {
        // A new one for each output, so that the failure text of an output holds only its own
        // messages.
        CapturedMessages captured;
        // A fault in one writer fails that output only; the watcher goes on.
        try {
            saved[i] = SaveCompetition(outputs[i], competition, options_.Formats[i], exportOptions);
        } catch (const std::exception& error) {
            // The exception skipped the assignment, so saved[i] is still false and the output is
            // counted among the failures below.
            ReportMessage(std::string("Interner Programmfehler aufgetreten: ") + error.what());
        } catch (...) {
            ReportMessage("Interner Programmfehler aufgetreten: ?");
        }
        if (saved[i]) publication.written.push_back(outputs[i]);
        if (!saved[i]) failures += (failures.empty() ? "" : "; ") + outputs[i] + ": " + Joined(captured.Take());
    }
    std::vector<int> formats;  // as the command line names them
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (saved[i]) formats.push_back(options_.Formats[i]);
    if (!formats.empty()) PrintPublished(input, formats);
    if (!failures.empty()) {
        // The published hash stays as it was, so a retry with the same content is not taken for
        // unchanged and writes all outputs again, the ones that succeeded included. Those are in
        // the written list even now.
        Problem(state, input, "saved " + hash, "nicht alles geschrieben (" + failures + "); neuer Versuch folgt");
        publication.result = PublishResult::kSaveFailed;
        return publication;
    }
    state.published = true;
    state.publishedHash = version.contentHash;
    state.lastProblem.clear();
    publication.result = PublishResult::kPublished;
    return publication;
}

}  // namespace vivure

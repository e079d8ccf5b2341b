#include "publish/Publisher.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/Hooks.h"

namespace vivure {
namespace {

const char* const kKeptOutputs = "; die Ausgaben der letzten vollständigen Fassung bleiben";

std::string Joined(const PublishReport& report, const std::vector<std::string>& messages) {
    std::string line;
    for (const std::string& message : messages) {
        if (!line.empty()) line += ' ';
        line += report.OneLine(message);
    }
    return line;
}

std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// A single page, or a site of pages (a folder with its index page).
bool IsPageFormat(int format) { return format == save_format::kHtml || format == save_format::kWeb; }

// Pages link to the other outputs: they are written last, so that a page
// never stands beside files older than itself.
std::vector<std::size_t> WritingOrder(const std::vector<PublishOutput>& outputs) {
    std::vector<std::size_t> order;
    for (int pages = 0; pages < 2; ++pages)
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (IsPageFormat(outputs[i].format) == (pages == 1)) order.push_back(i);
    return order;
}

}  // namespace

Publisher::Publisher(const PublishOptions& options, PublishReport& report) : options_(options), report_(report) {}

void Publisher::Problem(InputState& state, const std::string& input, const std::string& key, const std::string& line) {
    if (state.lastProblem == key) return;
    state.lastProblem = key;
    report_.Problem(report_.Name(input) + ": " + line);
}

void Publisher::PrintPublished(const std::string& input, const std::vector<std::string>& words) const {
    std::string line = LocalTime() + " " + input + ":";
    for (const std::string& word : words) line += " " + word;
    report_.Published(line);
}

Publication Publisher::Publish(const PublishInput& job, bool writeSeen) {
    const std::string& input = job.path;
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
            Problem(state, input, "load " + hash,
                    "nicht veröffentlicht (" + Joined(report_, version.messages) + ")" + kKeptOutputs);
            return publication;
    }
    if (state.published && state.publishedHash == version.contentHash) {
        state.lastProblem.clear();
        publication.result = PublishResult::kUnchanged;
        return publication;
    }
    // What the loader said about a complete version is said once, as the converter says it.
    if (state.lastProblem != "saved " + hash)
        for (const std::string& message : version.messages) report_.FileMessage(input, message);

    Competition& competition = *version.competition;
    const ExportOptions exportOptions = options_.exportOptionsFor(competition);
    const std::vector<PublishOutput>& outputs = job.outputs;
    std::vector<bool> saved(outputs.size(), false);
    std::string failures;
    for (const std::size_t i : WritingOrder(outputs)) {
        CapturedMessages captured;
        // A fault in one writer fails that output only; the watcher goes on.
        try {
            saved[i] = SaveCompetition(outputs[i].path, competition, outputs[i].format, exportOptions);
        } catch (const std::exception& error) {
            ReportMessage(std::string("Interner Programmfehler aufgetreten: ") + error.what());
        } catch (...) {
            ReportMessage("Interner Programmfehler aufgetreten: ?");
        }
        if (saved[i]) publication.written.push_back(outputs[i].path);
        if (!saved[i])
            failures += (failures.empty() ? "" : "; ") + outputs[i].path + ": " + Joined(report_, captured.Take());
    }
    std::vector<std::string> words;  // as the command line names them
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (saved[i]) words.push_back(outputs[i].word);
    if (!words.empty()) PrintPublished(input, words);
    if (!failures.empty()) {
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

/*
 * Turns a complete version of an input into its saved outputs and hands the same bytes back as a
 * snapshot. Publish sets the order: load the input, stop if the version is not complete or already
 * published, render the outputs into memory, save them, then report. What was rendered stays in
 * the input's state until each output is saved, so a later call with the same content hash goes
 * straight to saving. That state also remembers the last problem reported, which keeps repeated
 * calls from repeating a line.
 */
#include "publish/Publisher.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <sys/stat.h>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/Hooks.h"

namespace vivure {
namespace {

const char* const kKeptOutputs = "; die Ausgaben der letzten vollständigen Fassung bleiben";

// Each message with its reason first, as the plain converter prints them.
std::string Joined(const PublishReport& report, const std::vector<ModelMessage>& messages) {
    // A message "a" with detail "b" followed by a bare message "c" gives "b: a c".
    std::string line;
    for (const ModelMessage& message : messages) {
        if (!line.empty()) line += ' ';
        if (!message.detail.empty()) line += report.OneLine(message.detail) + ": ";
        line += report.OneLine(message.text);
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
    // Two passes over the outputs, first the others, then the pages, each keeping the order given:
    // page, other, page yields 1, 0, 2. Indexes are returned, so that the pending lists can stay
    // in the order of job.outputs.
    std::vector<std::size_t> order;
    for (int pages = 0; pages < 2; ++pages)
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (IsPageFormat(outputs[i].format) == (pages == 1)) order.push_back(i);
    return order;
}

// lstat looks at the entry itself: for a symbolic link that is the link, not the file it points
// to.
bool Identify(const std::string& path, struct stat& entry) { return ::lstat(path.c_str(), &entry) == 0; }

}  // namespace

// The options are held by reference and must outlive the publisher.
Publisher::Publisher(const PublishOptions& options, PublishReport& report, bool retriesFollow)
    : options_(options), report_(report), retriesFollow_(retriesFollow) {}

// The key decides whether a line is a repeat, not its text, so a reason that changes between
// retries does not bring a new line. Only the last key is kept: "missing", "writing", "missing"
// prints three lines.
void Publisher::Problem(InputState& state, const std::string& input, const std::string& key, const std::string& line) {
    if (state.lastProblem == key) return;
    state.lastProblem = key;
    report_.Problem(report_.Name(input) + ": " + line);
}

void Publisher::PrintPublished(const std::string& input, const std::vector<std::string>& words) const {
    std::string line = LocalTime() + " " + report_.Name(input) + ":";
    for (const std::string& word : words) line += " " + word;
    report_.Published(line);
}

// An input not seen yet counts as up to date; behind is set only once a complete version is about
// to be saved.
bool Publisher::UpToDate(const std::string& input) const {
    const auto found = states_.find(input);
    return found == states_.end() || !found->second.behind;
}

// Compares device and inode with those noted after our last save. A file that another program has
// put in its place is a different one, while one edited in place still counts as ours. False when
// nothing is there.
bool Publisher::WroteItself(const std::string& path) const {
    const auto found = written_.find(path);
    struct stat entry {};
    return found != written_.end() && Identify(path, entry) && entry.st_dev == found->second.device &&
           entry.st_ino == found->second.inode;
}

// Noted anew after each successful save, since saving may leave a new inode under the path.
void Publisher::NoteWritten(const std::string& path) {
    struct stat entry {};
    if (Identify(path, entry)) written_[path] = {entry.st_dev, entry.st_ino};
}

// Every output made in memory, in writing order; the snapshot holds them all.
bool Publisher::Render(const PublishInput& job, LoadedVersion& version, InputState& state, std::string& failures) {
    Competition& competition = *version.competition;
    const ExportOptions exportOptions = options_.exportOptionsFor(competition);
    const std::vector<PublishOutput>& outputs = job.outputs;
    // The pending lists run parallel to job.outputs; resetting them drops whatever an earlier
    // version still had to save.
    state.pending.assign(outputs.size(), RenderedOutput{});
    state.pendingSaved.assign(outputs.size(), false);
    state.pendingSnapshot.clear();
    state.pendingHash = version.contentHash;
    bool all = true;
    for (const std::size_t i : WritingOrder(outputs)) {
        // One capture for each output, so the reason joined below belongs to that output alone.
        CapturedMessages captured;
        bool made = false;
        // A fault in one writer fails that output only; the watcher goes on.
        // A site is compared with the version this watcher published before, kept here.
        ExportOptions options = exportOptions;
        // Creates an empty entry on the first run. References into a std::map survive later
        // insertions, so the callback can store through it.
        std::shared_ptr<const PublishedVersion>& previous = previousSites_[outputs[i].path];
        if (previous) options.Web.Previous = previous;
        options.Web.Written = [&previous](std::shared_ptr<const PublishedVersion> version) {
            previous = std::move(version);
        };
        try {
            made = RenderCompetition(competition, outputs[i].format, options, outputs[i].path, state.pending[i]);
        } catch (const std::exception& error) {
            ReportMessage(std::string("Interner Programmfehler aufgetreten: ") + error.what());
        } catch (...) {
            ReportMessage("Interner Programmfehler aufgetreten: ?");
        }
        if (!made) {
            all = false;
            // Emptied files mark the output as not made: SaveOutputs passes over it, and its saved
            // flag stays false, so Publish can't report the version as complete.
            state.pending[i].files.clear();
            failures += (failures.empty() ? "" : "; ") + report_.Name(outputs[i].path) + ": " +
                        Joined(report_, captured.Take());
            continue;
        }
        // A file without a name of its own takes the output's: "out/wk.pdf" gives "wk.pdf". In a
        // folder output "out/site", the file "index.html" becomes "site/index.html".
        const std::string name = std::filesystem::path(outputs[i].path).filename().string();
        for (const RenderedFile& file : state.pending[i].files)
            state.pendingSnapshot.push_back({file.name.empty() ? name : name + "/" + file.name, file.bytes});
    }
    return all;
}

// The outputs not yet saved, from the version made; a folder output is a site of its own.
void Publisher::SaveOutputs(const PublishInput& job, InputState& state, std::vector<std::string>& words,
                            std::string& failures) {
    const std::vector<PublishOutput>& outputs = job.outputs;
    for (const std::size_t i : WritingOrder(outputs)) {
        // Passes over what an earlier call already saved and what could not be rendered.
        if (state.pendingSaved[i] || state.pending[i].files.empty()) continue;
        CapturedMessages captured;
        bool saved = false;
        try {
            // WroteItself must be asked before the save, while the entry found there is still the
            // old one.
            saved = SaveRendered(outputs[i].path, state.pending[i], !WroteItself(outputs[i].path));
        } catch (const std::exception& error) {
            ReportMessage(std::string("Interner Programmfehler aufgetreten: ") + error.what());
        } catch (...) {
            ReportMessage("Interner Programmfehler aufgetreten: ?");
        }
        state.pendingSaved[i] = saved;
        if (saved) {
            NoteWritten(outputs[i].path);
            words.push_back(outputs[i].word);
        } else {
            failures += (failures.empty() ? "" : "; ") + report_.Name(outputs[i].path) + ": " +
                        Joined(report_, captured.Take());
        }
    }
}

Publication Publisher::Publish(const PublishInput& job, bool writeSeen) {
    const std::string& input = job.path;
    // Creates the state on the first call. The reference stays valid, as states_ is a map.
    InputState& state = states_[input];
    LoadedVersion version = LoadCompleteVersion(input, writeSeen);
    Publication publication;
    const std::string hash = std::to_string(version.contentHash);
    // Only kComplete goes past the switch. The other cases return with an empty snapshot and leave
    // the pending renderings alone, so outputs still to be saved are not forgotten.
    switch (version.state) {
        case VersionState::kComplete: break;
        case VersionState::kMissing:
            Problem(state, input, "missing",
                    std::string("nicht mehr da") + kKeptOutputs + (retriesFollow_ ? ", bis sie wiederkommt" : ""));
            return publication;
        case VersionState::kBeingWritten:
            Problem(state, input, "writing",
                    retriesFollow_ ? "wird noch geschrieben; umgewandelt wird, sobald sie geschlossen ist"
                                   : "wird noch geschrieben; nicht veröffentlicht");
            publication.result = PublishResult::kWaitForClose;
            return publication;
        case VersionState::kChanged: return publication;  // silently: the change brings its own notification
        case VersionState::kUnreadable:
            Problem(state, input, "unreadable", std::string("nicht lesbar") + kKeptOutputs);
            return publication;
        case VersionState::kNotLoaded:
        case VersionState::kEndedEarly:
            // With the hash in the key, a retry of the same faulty version stays silent, while
            // another faulty version gets its own line.
            Problem(state, input, "load " + hash,
                    "nicht veröffentlicht (" + Joined(report_, version.messages) + ")" + kKeptOutputs);
            return publication;
    }
    if (state.published && state.publishedHash == version.contentHash) {
        // Cleared so that the same trouble is reported again later: an input that vanishes,
        // returns unchanged and vanishes once more gives two lines.
        state.lastProblem.clear();
        publication.result = PublishResult::kUnchanged;
        return publication;
    }
    std::string failures;
    // True when this very version was rendered before but not saved completely. If one of three
    // outputs failed to save, only that one is written now; a different hash renders everything
    // anew.
    const bool again = state.behind && state.pendingHash == version.contentHash;
    if (!again) {
        // What the loader said about a complete version is said once, as the converter says it.
        for (const ModelMessage& message : version.messages) report_.FileMessage(input, message.text, message.detail);
        Render(job, version, state, failures);
    }
    // Set before the first save, so UpToDate is false until the last output is in place.
    state.behind = true;
    std::vector<std::string> words;
    SaveOutputs(job, state, words, failures);
    // Copied before the state is cleared below; a retry hands out the whole version again, not
    // only the files it saves.
    publication.snapshot = state.pendingSnapshot;
    // The words arrive in writing order, pages last; this restores the order of job.outputs.
    std::vector<std::string> ordered;  // as the command line names them
    for (const PublishOutput& output : job.outputs)
        if (std::find(words.begin(), words.end(), output.word) != words.end()) ordered.push_back(output.word);
    // Also printed after a partial success, naming just the outputs saved in this call.
    if (!ordered.empty()) PrintPublished(input, ordered);
    bool complete = true;
    // The flags add up over several calls, so a retry that saves the last open output completes
    // the version.
    for (std::size_t i = 0; i < job.outputs.size(); ++i) complete = complete && state.pendingSaved[i];
    if (!complete) {
        Problem(state, input, "saved " + hash,
                "nicht alles geschrieben (" + failures + ")" + (retriesFollow_ ? "; neuer Versuch folgt" : ""));
        publication.result = PublishResult::kSaveFailed;
        return publication;
    }
    // From here on the same hash is answered with kUnchanged, so this is reached only with each
    // output saved. The renderings are no longer needed and their memory is released.
    state.published = true;
    state.publishedHash = version.contentHash;
    state.behind = false;
    state.pending.clear();
    state.pendingSaved.clear();
    state.pendingSnapshot.clear();
    state.lastProblem.clear();
    publication.result = PublishResult::kPublished;
    return publication;
}

}  // namespace vivure

// The safe saves, on a file system that fills up (a small tmpfs of the
// process's own where it can mount one, else a file size limit) or one
// with room, with system calls that fail where the input says (FailingCalls.h),
// chosen by the input's first byte:
// 0: a sequence of single saves of contents of random sizes (some whose
//    writer gives up) onto targets and backups that are files, missing,
//    links to files, dangling links, folders, FIFOs, hard links of other
//    files or of each other;
// 1: a batch of up to 16 files, so that the round's content is synced at
//    once (syncfs) where there are 8 or more;
// 2: the folder save, of files of the input or of the results web site,
//    onto a missing folder, an earlier site, a file or a link;
// 3: the document's saves of the formats (one, or a batch), with the
//    message they report.
// After every save each target and backup holds exactly what the save
// promises: the new content and the old target after a save that
// succeeded, what they held before after one that failed; files a link
// points to or a hard link shares are never written; no temporary file or
// folder is left. Where more than one call failed for good, the undo itself
// may fail: then only the old content must still be there under one of the
// two names.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FailingCalls.h"
#include "FuzzInput.h"
#include "PrivateFolder.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeFolderSave.h"
#include "files/SafeSave.h"
#include "foundation/Hooks.h"
#include "foundation/Stream.h"
#include "model/AgeClassPresets.h"

namespace {

namespace fs = std::filesystem;
using vivure::fuzz::Call;
using vivure::fuzz::FailurePlan;
using vivure::fuzz::FuzzInput;
using Bytes = std::vector<uint8_t>;

constexpr std::size_t kSmallFileSystem = 64 * 1024;
constexpr std::size_t kRoomyFileSystem = 4 * 1024 * 1024;
constexpr rlim_t kFileSizeLimit = 24 * 1024;
constexpr int kMostSaves = 24;
constexpr int kMostBatchFiles = 16;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// --- Places ----------------------------------------------------------------

struct Place {
    std::string folder;
    bool limited = false;  // no tmpfs: the file size limit stands for a full disk
};

const Place& ThePlace(bool small) {
    static const std::array<Place, 2> places = [] {
        const vivure::fuzz::PrivateFolder roomy = vivure::fuzz::MakePrivateFolder(kRoomyFileSystem);
        const vivure::fuzz::PrivateFolder tight = vivure::fuzz::MakePrivateFolder(kSmallFileSystem);
        // Past the limit a write fails with EFBIG instead of ending the process.
        if (!tight.mounted) std::signal(SIGXFSZ, SIG_IGN);
        return std::array<Place, 2>{Place{roomy.path, false}, Place{tight.path, !tight.mounted}};
    }();
    return places[small ? 1 : 0];
}

// The file size limit of the process around one save only: the fuzzer's
// own files stay free of it.
class SizeLimit {
public:
    explicit SizeLimit(bool on) : on_(on) {
        if (!on_) return;
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = kFileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        if (on_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    bool on_;
    rlimit saved_{};
};

void Empty(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
}

// --- What a name holds -----------------------------------------------------

enum class Kind { kNone, kFile, kLink, kFolder, kOther };

// A name as a reader finds it: its kind, a link's text, and the content
// reached through it (a folder's files by name, one level deep).
struct Entry {
    Kind kind = Kind::kNone;
    std::string linkText;
    std::optional<Bytes> content;
    std::map<std::string, Bytes> files;
    bool operator==(const Entry&) const = default;
};

std::optional<Bytes> ContentOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Entry EntryOf(const std::string& path) {
    Entry entry;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return entry;
    if (S_ISREG(info.st_mode)) {
        entry.kind = Kind::kFile;
    } else if (S_ISLNK(info.st_mode)) {
        entry.kind = Kind::kLink;
        std::error_code ignored;
        entry.linkText = fs::read_symlink(path, ignored).string();
    } else if (S_ISDIR(info.st_mode)) {
        entry.kind = Kind::kFolder;
        std::error_code ignored;
        for (const auto& inner : fs::directory_iterator(path, ignored))
            entry.files[inner.path().filename().string()] = ContentOf(inner.path().string()).value_or(Bytes{'?'});
    } else {
        entry.kind = Kind::kOther;
    }
    entry.content = ContentOf(path);
    return entry;
}

Bytes Content(std::size_t length, uint8_t fill) {
    Bytes content(length);
    for (std::size_t i = 0; i < length; ++i) content[i] = static_cast<uint8_t>(fill + i + (i >> 9));
    return content;
}

void WriteFile(const std::string& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// Files a link or a hard link of a fixture reaches; never written by a save.
constexpr const char* kPointed = "pointed";
constexpr const char* kPartner = "partner";
constexpr const char* kFolderFile = "inner";

// What a target or backup is made as before a save.
enum class Fixture : uint8_t {
    kFile,
    kNone,
    kLinkToFile,
    kDanglingLink,
    kFolder,
    kHardLink,
    kFifo,
    kSameAsTarget,  // backup only: a second name of the target
    kCount,
};

void MakeFixture(const std::string& folder, const std::string& name, Fixture fixture, const Bytes& content,
                 const std::string& target) {
    const std::string path = folder + "/" + name;
    std::error_code ignored;
    fs::remove_all(path, ignored);
    switch (fixture) {
        case Fixture::kFile: WriteFile(path, content); break;
        case Fixture::kNone:
        case Fixture::kCount: break;
        case Fixture::kLinkToFile:
            if (!fs::exists(folder + "/" + kPointed)) WriteFile(folder + "/" + kPointed, Content(300, 'p'));
            ::symlink(kPointed, path.c_str());
            break;
        case Fixture::kDanglingLink: ::symlink("nowhere", path.c_str()); break;
        case Fixture::kFolder:
            ::mkdir(path.c_str(), 0700);
            WriteFile(path + "/" + kFolderFile, content);
            break;
        case Fixture::kHardLink:
            if (!fs::exists(folder + "/" + kPartner)) WriteFile(folder + "/" + kPartner, Content(200, 'h'));
            ::link((folder + "/" + kPartner).c_str(), path.c_str());
            break;
        case Fixture::kFifo: ::mkfifo(path.c_str(), 0600); break;
        case Fixture::kSameAsTarget:
            if (::link(target.c_str(), path.c_str()) != 0) WriteFile(path, content);
            break;
    }
}

// --- Failures --------------------------------------------------------------

// Failures the saves take by design: a file system without hard links makes
// them do with renames, one without exchange with two renames, a taken name
// means another one, an interrupted read, write or sync is made again, a
// file system that cannot sync loses nothing.
bool IsByDesign(Call kind, int error) {
    switch (kind) {
        case Call::kLink:
            return error == EPERM || error == EXDEV || error == ENOTSUP || error == ENOSYS || error == EMLINK;
        case Call::kExchange: return true;
        case Call::kOpen:
        case Call::kMkdir: return error == EEXIST;
        case Call::kRead:
        case Call::kWrite: return error == EINTR;
        case Call::kSync: return error == EINTR || error == EINVAL;
        default: return false;
    }
}

int HardFailures() {
    int n = 0;
    const FailurePlan& plan = vivure::fuzz::ThePlan();
    for (std::size_t k = 0; k < plan.calls.size(); ++k)
        if (!IsByDesign(static_cast<Call>(k), plan.calls[k].error)) n += plan.calls[k].failures;
    return n;
}

// A save that could not finish its undo, or had to leave a name it could
// not remove, when calls kept failing.
bool UndoMayFail() { return HardFailures() > 1; }
bool LeftoversMayStay() {
    const auto& c = vivure::fuzz::ThePlan().calls;
    return c[static_cast<std::size_t>(Call::kUnlink)].failures > 0 || UndoMayFail();
}

// --- One file --------------------------------------------------------------

struct FileSave {
    std::string target;
    std::string backup;
    Bytes content;
    bool givesUp = false;
    Entry oldTarget;
    Entry oldBackup;
};

void CheckFileSave(const FileSave& save, bool saved) {
    if (save.givesUp) Check(!saved);
    const Entry target = EntryOf(save.target);
    const Entry backup = EntryOf(save.backup);
    if (save.oldTarget.kind == Kind::kFolder || save.oldTarget.kind == Kind::kOther) Check(!saved);
    if (saved) {
        Check(target.kind == Kind::kFile && target.content == save.content);
        Check(backup == (save.oldTarget.kind != Kind::kNone ? save.oldTarget : save.oldBackup));
        return;
    }
    if (!UndoMayFail()) {
        Check(target == save.oldTarget);
        Check(backup == save.oldBackup);
        return;
    }
    // The old content stays under one of the names.
    Check(target == save.oldTarget || backup == save.oldTarget || save.oldTarget.kind == Kind::kNone);
}

FileSave Prepare(FuzzInput& in, const std::string& folder, const std::string& name) {
    FileSave save;
    save.target = folder + "/" + name;
    save.backup = folder + "/" + name + ".BAK";
    const uint8_t fixtures = in.Byte();
    // Also a save onto what the save before left.
    if ((fixtures & 0x0F) == 0x0F) {
        in.Byte();
        in.Byte();
        return save;
    }
    const auto targetFixture = static_cast<Fixture>((fixtures & 0x0F) % (static_cast<int>(Fixture::kCount) - 1));
    const auto backupFixture = static_cast<Fixture>((fixtures >> 4) % static_cast<int>(Fixture::kCount));
    MakeFixture(folder, name, targetFixture, Content(in.Byte() * 16, 't'), save.target);
    MakeFixture(folder, name + ".BAK", backupFixture, Content(in.Byte() * 16, 'b'), save.target);
    return save;
}

// Up to 48 KiB, in pieces as a writer writes its records.
void ChooseContent(FuzzInput& in, FileSave& save, std::size_t& piece) {
    const uint8_t choice = in.Byte();
    save.givesUp = (choice & 8) != 0;
    save.content = Content(static_cast<std::size_t>(in.Word()) * 3 / 4, in.Byte());
    piece = 1 + in.Byte() * 64;
}

vivure::ContentWriter WriterOf(const FileSave& save, std::size_t piece) {
    return [&save, piece](vivure::Stream& stream) {
        for (std::size_t at = 0; at < save.content.size(); at += piece)
            stream.Write(save.content.data() + at, std::min(piece, save.content.size() - at));
        return !save.givesUp;
    };
}

// Nothing but the names the fixtures made. Where a name may stay, it goes
// now, so that the next save starts without it.
void CheckNoLeftovers(const std::string& folder) {
    const bool mayStay = LeftoversMayStay();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.path().filename().string().starts_with(".vivure-")) continue;
        Check(mayStay);
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

Entry Outside(const std::string& folder, const char* name) { return EntryOf(folder + "/" + name); }

void SingleSaves(FuzzInput& in, const Place& place) {
    for (int save = 0; save < kMostSaves && !in.Empty(); ++save) {
        FileSave file = Prepare(in, place.folder, "wk.erg");
        const Entry pointed = Outside(place.folder, kPointed);
        const Entry partner = Outside(place.folder, kPartner);
        std::size_t piece = 1;
        ChooseContent(in, file, piece);
        file.oldTarget = EntryOf(file.target);
        file.oldBackup = EntryOf(file.backup);
        bool saved = false;
        {
            const vivure::fuzz::FailingCalls failing(vivure::fuzz::ReadFailurePlan(in, 2));
            const SizeLimit limit(place.limited);
            saved = vivure::SaveFileSafely(file.target, file.backup, WriterOf(file, piece));
            CheckFileSave(file, saved);
            CheckNoLeftovers(place.folder);
        }
        Check(Outside(place.folder, kPointed) == pointed && Outside(place.folder, kPartner) == partner);
    }
}

void Batch(FuzzInput& in, const Place& place) {
    const int count = 1 + in.Byte() % kMostBatchFiles;
    std::vector<FileSave> files;
    std::vector<std::size_t> pieces;
    for (int f = 0; f < count; ++f) {
        files.push_back(Prepare(in, place.folder, "wk" + std::to_string(f) + ".pdf"));
        pieces.push_back(1);
        ChooseContent(in, files.back(), pieces.back());
    }
    // A backup outside the target's folder is refused.
    const bool elsewhere = (in.Byte() & 1) != 0;
    if (elsewhere) {
        fs::create_directories(place.folder + "/other");
        files.front().backup = place.folder + "/other/wk0.BAK";
    }
    for (FileSave& file : files) {
        file.oldTarget = EntryOf(file.target);
        file.oldBackup = EntryOf(file.backup);
    }
    const Entry pointed = Outside(place.folder, kPointed);
    const Entry partner = Outside(place.folder, kPartner);
    std::vector<int> outcomes(files.size(), 0);
    std::vector<bool> saved(files.size(), false);
    {
        const vivure::fuzz::FailingCalls failing(vivure::fuzz::ReadFailurePlan(in, 2));
        const SizeLimit limit(place.limited);
        vivure::SaveBatch batch;
        for (std::size_t f = 0; f < files.size(); ++f)
            batch.Add(files[f].target, files[f].backup, WriterOf(files[f], pieces[f]), [&, f](bool s) {
                ++outcomes[f];
                saved[f] = s;
            });
        batch.Commit();
        for (std::size_t f = 0; f < files.size(); ++f) {
            Check(outcomes[f] == 1);
            CheckFileSave(files[f], saved[f]);
        }
        if (elsewhere) Check(!saved.front());
        CheckNoLeftovers(place.folder);
    }
    Check(Outside(place.folder, kPointed) == pointed && Outside(place.folder, kPartner) == partner);
}

// --- Folders ---------------------------------------------------------------

constexpr const char* kSite = "site";
constexpr const char* kRealSite = "real-site";

// The target as an earlier save left it, or a file, a link, or nothing.
void MakeOldSite(const std::string& parent, uint8_t choice) {
    const std::string site = parent + "/" + kSite;
    switch (choice % 5) {
        case 0: break;
        case 1:
            ::mkdir(site.c_str(), 0755);
            WriteFile(site + "/index.html", Content(500, 'i'));
            WriteFile(site + "/alt.html", Content(50, 'a'));
            break;
        case 2: WriteFile(site, Content(100, 'f')); break;
        case 3:
            ::mkdir((parent + "/" + kRealSite).c_str(), 0755);
            WriteFile(parent + "/" + kRealSite + "/index.html", Content(10, 'r'));
            ::symlink(kRealSite, site.c_str());
            break;
        case 4: ::symlink("nowhere", site.c_str()); break;
    }
}

void FolderSave(FuzzInput& in, const Place& place) {
    const std::string parent = place.folder;
    MakeOldSite(parent, in.Byte());
    const std::string target = parent + "/" + kSite + (in.Flag() ? "/" : "");
    const Entry old = EntryOf(parent + "/" + kSite);
    const Entry real = EntryOf(parent + "/" + kRealSite);
    // The files to write: names of their own (some no plain names, some twice).
    static const char* const kNames[] = {"index.html", "a.html", "b.css", "", "..", "x/y", "index.html", "."};
    std::map<std::string, Bytes> wanted;
    std::vector<std::pair<std::string, Bytes>> files;
    const int count = in.Byte() % 6;
    for (int f = 0; f < count; ++f) {
        const std::string name = kNames[in.Byte() % std::size(kNames)];
        files.emplace_back(name, Content(in.Word() % 20000, in.Byte()));
    }
    const bool givesUp = (in.Byte() & 1) != 0;
    bool valid = !givesUp;
    for (const auto& [name, content] : files) {
        valid = valid && !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                wanted.count(name) == 0;
        wanted[name] = content;
    }
    bool saved = false;
    {
        const vivure::fuzz::FailingCalls failing(vivure::fuzz::ReadFailurePlan(in, 2));
        const SizeLimit limit(place.limited);
        saved = vivure::SaveFolderSafely(target, [&](const std::string& folder) {
            for (const auto& file : files)
                if (!vivure::WriteFileInFolder(folder, file.first, [&file](vivure::Stream& stream) {
                        stream.Write(file.second.data(), file.second.size());
                        return true;
                    }))
                    return false;
            return !givesUp;
        });
        const Entry now = EntryOf(parent + "/" + kSite);
        if (!valid || old.kind == Kind::kFile || old.kind == Kind::kLink) Check(!saved);
        if (saved) {
            Check(now.kind == Kind::kFolder && now.files == wanted);
        } else if (!UndoMayFail()) {
            Check(now == old);
        } else {
            Check(now == old || now.kind == Kind::kFolder);
        }
        Check(EntryOf(parent + "/" + kRealSite) == real);
        CheckNoLeftovers(parent);
    }
}

// --- The document's saves --------------------------------------------------

vivure::Competition& Sample() {
    static vivure::Competition& competition = *[] {
        auto c = vivure::NewCompetition(vivure::kDefaultPresetKind);
        c->SetTitle("Probe & <Titel>; eines Wettkampfes, der lang genug ist, dass er gek\x81rzt wird: ja");
        return c.release();
    }();
    return competition;
}

void DocumentSaves(FuzzInput& in, const Place& place) {
    constexpr int kFormats[] = {vivure::save_format::kResultFile, vivure::save_format::kHtml,
                                vivure::save_format::kPdf,        vivure::save_format::kCsv,
                                vivure::save_format::kJson,       vivure::save_format::kWeb,
                                vivure::save_format::kXls,        vivure::save_format::kXlsx,
                                vivure::save_format::kPrint,      99};
    const int count = 1 + in.Byte() % 4;
    const bool inBatch = in.Flag();
    std::vector<std::pair<std::string, int>> saves;
    // Names repeat: a second save of a name replaces the first.
    for (int s = 0; s < count; ++s) {
        const int format = kFormats[in.Byte() % std::size(kFormats)];
        saves.emplace_back(
            place.folder + "/out" + std::to_string(in.Byte() % 3) + (format == vivure::save_format::kWeb ? "" : ".x"),
            format);
    }
    // One message per failed save; the XLSX library may tell its reason before it.
    int messages = 0;
    vivure::SetDetailedMessageHook([&](const std::string& text, const std::string&) {
        if (text.starts_with("Die XLSX-Bibliothek meldet: ")) return;
        ++messages;
        Check(text == "Fehler beim Speichern der Datei.");
    });
    // The XLSX library's scratch files go where the saves go: on the small
    // file system they fill it up too.
    const std::string tmpdir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", place.folder.c_str(), 1);
    int failed = 0;
    {
        const vivure::fuzz::FailingCalls failing(vivure::fuzz::ReadFailurePlan(in, 2));
        const SizeLimit limit(place.limited);
        const vivure::ExportOptions options;
        if (inBatch) {
            vivure::SaveBatch batch;
            std::vector<int> outcomes(saves.size(), 0);
            for (std::size_t s = 0; s < saves.size(); ++s)
                vivure::SaveCompetition(saves[s].first, Sample(), saves[s].second, options, batch, [&, s](bool saved) {
                    ++outcomes[s];
                    failed += saved ? 0 : 1;
                });
            batch.Commit();
            for (const int outcome : outcomes) Check(outcome == 1);
        } else {
            // One by one: each save leaves its name as it promises.
            for (const auto& [name, format] : saves) {
                const Entry old = EntryOf(name);
                const bool saved = vivure::SaveCompetition(name, Sample(), format, options);
                failed += saved ? 0 : 1;
                const Entry now = EntryOf(name);
                if (saved && format == vivure::save_format::kWeb) {
                    Check(now.kind == Kind::kFolder);
                    for (const char* file : {"index.html", "style.css", "tabelle.js", "ergebnisse.json"})
                        Check(now.files.count(file) == 1);
                } else if (saved) {
                    Check(now.kind == Kind::kFile && now.content && !now.content->empty());
                } else if (!UndoMayFail()) {
                    Check(now == old);
                }
            }
        }
        Check(messages == failed);
        // An unknown format writes nothing: its name holds only what a known one wrote.
        for (const auto& save : saves) {
            const std::string& name = save.first;
            const bool written = std::any_of(saves.begin(), saves.end(), [&name](const auto& other) {
                return other.first == name && vivure::IsKnownFormat(other.second);
            });
            if (!written) Check(!fs::exists(name));
        }
        CheckNoLeftovers(place.folder);
    }
    vivure::SetMessageHook([](const std::string&) {});
    if (tmpdir.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
    Check(vivure::CurrentStatus().text.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Messages are expected; they go nowhere.
    vivure::SetMessageHook([](const std::string&) {});
    FuzzInput in(data, size);
    const uint8_t mode = in.Byte();
    const Place& place = ThePlace((mode & 0x80) == 0);
    Empty(place.folder);
    switch (mode % 4) {
        case 0: SingleSaves(in, place); break;
        case 1: Batch(in, place); break;
        case 2: FolderSave(in, place); break;
        case 3: DocumentSaves(in, place); break;
    }
    Empty(place.folder);
    return 0;
}

// The web site's folder is replaced whole or not at all: whatever fails,
// the old site stays as it was and no temporary folder is left beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "exports/WebPageFrame.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/SafeFolderSave.h"
#include "files/SaveSteps.h"
#include "foundation/MemoryStream.h"
#include "foundation/Stream.h"
#include "foundation/TerminationSignals.h"
#include "support/FileSizeLimit.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using test::MessageCapture;
using test::TempDir;

// Every entry below a folder, relative, with its bytes, or "<folder>".
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Two folders are equal when their maps are equal, since names, contents, links and empty
    // folders all appear as entries.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Links are asked for first, because is_directory follows a link and would record a linked
        // folder as a real one.
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "<folder>";
        else {
            const auto bytes = test::ReadFileBytes(entry.path());
            entries[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

// Entries of the parent other than the target: left-over temporary folders.
std::vector<std::string> Others(const fs::path& parent, const std::string& target) {
    // Saves build the new folder beside the target, so an empty result means that both success and
    // failure cleaned up.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(parent))
        if (entry.path().filename() != target) names.push_back(entry.path().filename().string());
    return names;
}

// Passes on the result of WriteFileInFolder, so a refused name or a failed write makes the writer
// callback, and with it the whole save, fail.
bool WriteText(const std::string& folder, const std::string& name, const std::string& text) {
    return WriteFileInFolder(folder, name, [&](Stream& s) {
        s.Write(text.data(), text.size());
        return true;
    });
}

// Has a file that the new sites replace and a subfolder that they lack; the subfolder shows
// whether the old site was replaced or merely written into.
void MakeOldSite(const fs::path& site) {
    fs::create_directories(site / "bilder");
    test::WriteFileBytes((site / "index.html").string(), {'a', 'l', 't'});
    test::WriteFileBytes((site / "bilder" / "logo.gif").string(), {'G', 'I', 'F'});
}

// Stands in for the exchange of two folders and fails like a move between file systems. The save
// then has to fall back to two renames.
int Refuse(const char*, const char*) {
    errno = EXDEV;
    return -1;
}
// Fails as the exchange does on a file system that does not know it; the save must treat this as a
// reason for two renames, not as an error.
int NotSupported(const char*, const char*) {
    errno = EINVAL;
    return -1;
}
// The replaced calls are plain function pointers that cannot carry state, so the counter and the
// chosen call are kept here. Each case must reset both before its save.
int calls = 0;
int failAtCall = 0;
// The real rename, failing at one chosen call.
int RenameFailingAt(const char* from, const char* to) {
    // Counting starts at 1, so a failAtCall of 0 fails none. Only the one matching call fails and
    // later ones reach the real rename, so the old folder can still be put back after a failure.
    if (++calls == failAtCall) {
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

// The real system calls again at the end of a case.
struct MoveCallsRestored {
    // Must be created before any call is replaced: the member initializer copies the table as it
    // is at that moment, and the destructor writes this copy back even when an assertion leaves
    // the case early.
    MoveCallsRestored() = default;
    ~MoveCallsRestored() { MoveCallsOfFolderSaves() = saved; }
    MoveCallsRestored(const MoveCallsRestored&) = delete;
    MoveCallsRestored& operator=(const MoveCallsRestored&) = delete;
    FolderMoveCalls saved = MoveCallsOfFolderSaves();
};

// Covers the three ways into place: a plain move where nothing stood before, an exchange with the
// old folder, and two renames where the exchange is not supported.
TEST(FolderSave, ReplacesTheWholeFolderAndLeavesNothingBeside) {
    struct Case {
        const char* name;
        bool oldSite;
        bool exchangeSupported;
    };
    const Case cases[] = {{"new folder", false, true}, {"exchange", true, true}, {"two renames", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveCallsRestored restored;
        TempDir dir;
        const fs::path site = dir.Path() / "seite";
        if (c.oldSite) MakeOldSite(site);
        if (!c.exchangeSupported) MoveCallsOfFolderSaves().exchange = &NotSupported;
        ASSERT_TRUE(SaveFolderSafely(site.string(), [](const std::string& folder) {
            return WriteText(folder, "index.html", "neu") && WriteText(folder, "style.css", "css");
        }));
        // The comparison is exact, so it also fails if the old bilder folder has survived in the
        // new site.
        EXPECT_EQ(Tree(site), (std::map<std::string, std::string>{{"index.html", "neu"}, {"style.css", "css"}}));
        EXPECT_TRUE(Others(dir.Path(), "seite").empty());
    }
}

// Each case stops the save at a different stage. After the second rename fails the old folder has
// already been moved away, so keeping the old site means bringing it back.
TEST(FolderSave, AFailureKeepsTheOldSite) {
    struct Case {
        const char* name;
        bool exchangeSupported;
        int failingRename;  // 0: none
        bool writerFails;
    };
    const Case cases[] = {
        {"writer fails", true, 0, true},
        {"exchange refused, first rename fails", false, 1, false},
        {"exchange refused, second rename fails", false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveCallsRestored restored;
        TempDir dir;
        const fs::path site = dir.Path() / "seite";
        MakeOldSite(site);
        const auto before = Tree(site);
        if (!c.exchangeSupported) MoveCallsOfFolderSaves().exchange = &Refuse;
        // Reset for each case, as the counter would otherwise go on from the case before and the
        // chosen call would never be met.
        calls = 0;
        failAtCall = c.failingRename;
        MoveCallsOfFolderSaves().rename = &RenameFailingAt;
        EXPECT_FALSE(SaveFolderSafely(site.string(), [&](const std::string& folder) {
            // The file is written before the writer reports failure, so there is a half-filled
            // temporary folder to remove.
            return WriteText(folder, "index.html", "neu") && !c.writerFails;
        }));
        EXPECT_EQ(Tree(site), before);
        EXPECT_TRUE(Others(dir.Path(), "seite").empty());
    }
}

int fileSyncs = 0;
int fileSystemSyncs = 0;
// Counts and then really syncs, so the save runs as usual while the case learns which way it took.
int CountedFileSync(int fd) {
    ++fileSyncs;
    return ::fdatasync(fd);
}
int CountedFileSystemSync(int fd) {
    ++fileSystemSyncs;
    return ::syncfs(fd);
}
// Has the signature of both syncs and replaces either one, so a lost write is reported whichever
// way the save takes.
int LostWrite(int) {
    errno = EIO;
    return -1;
}

// A site of few files is synced file by file; one of many (a page per
// branch and discipline) in one sync of the file system, where the system
// reports lost writes through it. A lost write found by either fails the
// save, and the old site stays.
TEST(FolderSave, FilesOnTheDiskOneByOneOrAllAtOnce) {
    struct Case {
        const char* name;
        int files;
        bool lost;
    };
    const Case cases[] = {{"few files", 2, false},
                          {"many files", 12, false},
                          {"few, a lost write", 2, true},
                          {"many, a lost write", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveCallsRestored restored;
        TempDir dir;
        const fs::path site = dir.Path() / "seite";
        MakeOldSite(site);
        const auto before = Tree(site);
        // Counters are shared by all cases and must start at 0 in each, or the exact numbers
        // expected below would not hold.
        fileSyncs = fileSystemSyncs = 0;
        MoveCallsOfFolderSaves().syncFile = c.lost ? &LostWrite : &CountedFileSync;
        MoveCallsOfFolderSaves().syncFileSystem = c.lost ? &LostWrite : &CountedFileSystemSync;
        const bool saved = SaveFolderSafely(site.string(), [&](const std::string& folder) {
            for (int f = 0; f < c.files; ++f)
                if (!WriteText(folder, "seite-" + std::to_string(f) + ".html", "neu")) return false;
            return true;
        });
        EXPECT_TRUE(Others(dir.Path(), "seite").empty());
        if (c.lost) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(Tree(site), before);
            continue;
        }
        EXPECT_TRUE(saved);
        // Counts the entries of the new site alone; the three of the old one, two files and a
        // folder, must be gone.
        EXPECT_EQ(Tree(site).size(), static_cast<std::size_t>(c.files));
        // Both conditions are needed. Twelve files give one sync of the file system and no file
        // syncs where syncfs reports write errors, but twelve file syncs where it does not. Two
        // files give two file syncs either way.
        const bool together = c.files >= static_cast<int>(kSyncTogether) && SyncfsReportsWriteErrors();
        EXPECT_EQ(fileSystemSyncs, together ? 1 : 0);
        EXPECT_EQ(fileSyncs, together ? 0 : c.files);
    }
}

// An ending signal in the middle of writing the new site: the converter's
// handler removes the half-written folder, the old site stays.
TEST(FolderSave, AnEndingSignalLeavesTheOldSiteAndNoTemporaryFolder) {
    TempDir dir;
    const fs::path site = dir.Path() / "seite";
    MakeOldSite(site);
    const auto before = Tree(site);
    // The save runs in a child because the signal ends the process; the parent stays to look at
    // what is left on the disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed in the child only, so the test program itself keeps its own handling of
        // signals.
        InstallTerminationAction(&RemoveTemporariesAndEnd);
        SaveFolderSafely(site.string(), [](const std::string& folder) {
            // The first file is on its way when the signal is raised. The handler runs before
            // raise returns, so the second file is never written and the _exit below is reached
            // only if the signal did not end the child.
            WriteText(folder, "index.html", "halb");
            ::raise(SIGTERM);
            return WriteText(folder, "style.css", "nie");
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit would mean that the signal was swallowed. The parent must see SIGTERM itself
    // as the cause of the end.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Tree(site), before);
    EXPECT_TRUE(Others(dir.Path(), "seite").empty());
}

// The target must be a folder or not exist. Replacing a link would cut it off from its
// destination, and following it would change a folder the caller did not name.
TEST(FolderSave, NeverReplacesAFileOrALink) {
    TempDir dir;
    test::WriteFileBytes(dir.File("datei"), {'x'});
    fs::create_directory(dir.Path() / "ziel");
    fs::create_directory_symlink(dir.Path() / "ziel", dir.Path() / "verweis");
    for (const char* name : {"datei", "verweis"}) {
        SCOPED_TRACE(name);
        // The tree of the parent is taken, so it shows a changed file, a replaced link, new files
        // in the linked folder and left-over temporary folders alike.
        const auto before = Tree(dir.Path());
        EXPECT_FALSE(SaveFolderSafely(
            dir.File(name), [](const std::string& folder) { return WriteText(folder, "index.html", "neu"); }));
        EXPECT_EQ(Tree(dir.Path()), before);
    }
}

// With the slash kept, the last part of the path would be empty and the parent would appear to be
// the site itself; the check for entries beside the target would then find the misplaced folder.
TEST(FolderSave, TrailingSlashNamesTheSameFolder) {
    TempDir dir;
    MakeOldSite(dir.Path() / "seite");
    ASSERT_TRUE(SaveFolderSafely(dir.File("seite") + "/",
                                 [](const std::string& folder) { return WriteText(folder, "index.html", "neu"); }));
    EXPECT_EQ(Tree(dir.Path() / "seite"), (std::map<std::string, std::string>{{"index.html", "neu"}}));
    EXPECT_TRUE(Others(dir.Path(), "seite").empty());
}

// A name must be a single plain component, so that a writer cannot leave its folder. Existing
// names are refused too: a page written twice is an error, and the first content stays.
TEST(FolderSave, FilesInTheFolderArePlainNamesMadeOnce) {
    TempDir dir;
    for (const char* name : {"", ".", "..", "a/b", "../x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteText(dir.Path().string(), name, "x"));
    }
    EXPECT_TRUE(WriteText(dir.Path().string(), "a.html", "1"));
    EXPECT_FALSE(WriteText(dir.Path().string(), "a.html", "2"));  // never over a file already there
    EXPECT_EQ(Tree(dir.Path()), (std::map<std::string, std::string>{{"a.html", "1"}}));
}

// The whole save through the document, as the viewer and the converter call it.
TEST(FolderSave, TheWebSiteThroughTheDocument) {
    // Order matters: a first save makes a folder that is recognised as an earlier site, a failing
    // save must leave it untouched, and the last one replaces it.
    TempDir dir;
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(1)));
    MessageCapture messages;
    auto competition = LoadCompetitionFromStream(source);
    ASSERT_TRUE(competition);
    const fs::path site = dir.Path() / "ergebnisse";
    // An earlier site of ours, with a file of the user's own in it.
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    // A file that no save writes. It must survive the failed save and disappear with the
    // successful one, because the folder is replaced as a whole.
    fs::create_directory(site / "bilder");
    test::WriteFileBytes((site / "bilder" / "logo.gif").string(), {'G', 'I', 'F'});
    const auto before = Tree(site);
    {
        // Past the file size limit every file of the new site fails.
        const test::FileSizeLimit limit(64);
        // The limit ends with the block around it, so the later save can write files larger than
        // 64 bytes again.
        EXPECT_FALSE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    }
    // One message for the whole save, however many of its files could not be written.
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Fehler beim Speichern der Datei."});
    EXPECT_EQ(Tree(site), before);
    EXPECT_TRUE(Others(dir.Path(), "ergebnisse").empty());

    messages.Clear();
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    EXPECT_TRUE(messages.Messages().empty());
    const auto after = Tree(site);
    // The user's file is gone with the old folder, and no .BAK folder keeps it: a site is saved
    // without the backup that single files get.
    EXPECT_EQ(after.count("bilder/logo.gif"), 0u);
    for (const char* name : {"index.html", "style.css", "tabelle.js", "ergebnisse.json"})
        EXPECT_EQ(after.count(name), 1u) << name;
    EXPECT_TRUE(Others(dir.Path(), "ergebnisse").empty());
    EXPECT_FALSE(fs::exists(dir.File("ergebnisse.BAK")));
}

// Only an earlier site or an empty folder is replaced: a folder of the
// user's own (no start page of ours, or no data file beside it) stays as it is.
TEST(FolderSave, AFolderThatHoldsNoEarlierSiteIsRefused) {
    // A folder counts as an earlier site only if it has a start page with the generator mark and
    // the data file beside it. The cases leave out both, only the mark, only the data file, and
    // only the page.
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(1)));
    auto competition = LoadCompetitionFromStream(source);
    ASSERT_TRUE(competition);
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
    };
    const std::string ours = std::string(kGeneratorMark);
    for (const Case& c : {Case{"documents", {{"Steuer/2025.txt", "x"}}},
                          Case{"a page of another program", {{"index.html", "<html>"}, {"ergebnisse.json", "{}"}}},
                          Case{"our page without the data", {{"index.html", ours}}},
                          Case{"the data without our page", {{"ergebnisse.json", "{}"}}}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir.Path() / "Dokumente";
        for (const auto& [name, text] : c.files) {
            // Names may contain a subfolder, as in the first case, so the parent is made from the
            // full path.
            fs::create_directories((folder / name).parent_path());
            test::WriteFileBytes((folder / name).string(), std::vector<uint8_t>(text.begin(), text.end()));
        }
        const auto before = Tree(folder);
        MessageCapture messages;
        EXPECT_FALSE(SaveCompetition(folder.string(), *competition, save_format::kWeb, ExportOptions{}));
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Fehler beim Speichern der Datei."});
        // The detail tells this refusal from a failed write, which gives the same main message.
        EXPECT_EQ(messages.Details(), std::vector<std::string>{"ist kein Ordner einer Ergebnis-Webseite"});
        EXPECT_EQ(Tree(folder), before);
        EXPECT_TRUE(Others(dir.Path(), "Dokumente").empty());
    }
    // An empty folder holds nothing that could be lost, so it is accepted as a target without the
    // two files.
    TempDir dir;
    fs::create_directory(dir.Path() / "leer");
    EXPECT_TRUE(SaveCompetition((dir.Path() / "leer").string(), *competition, save_format::kWeb, ExportOptions{}));
    EXPECT_TRUE(fs::exists(dir.Path() / "leer" / "index.html"));
}

}  // namespace
}  // namespace vivure

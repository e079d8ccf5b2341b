// The watcher on real folders through inotify: what makes an input due, and
// that it never stays stuck (lost notifications, links, files put in place
// without a write, a folder that goes and comes back).
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include "publish/PublishReport.h"
#include "publish/Watcher.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;
using Clock = Watcher::Clock;

// Keeps the problem lines for the tests to inspect and drops the other messages. Names and
// messages pass through unchanged, so the tests can search the text as the watcher worded it.
class Lines final : public PublishReport {
public:
    std::string Name(const std::string& path) const override { return path; }
    std::string OneLine(const std::string& message) const override { return message; }
    void Problem(const std::string& line) override { problems.push_back(line); }
    void FileMessage(const std::string&, const std::string&, const std::string&) override {}
    void Published(const std::string&) override {}
    std::vector<std::string> problems;
};

// Reads what the system has to say by then, and whether the input is due at the end.
bool DueAfterNotifications(Watcher& watcher) {
    std::string error;
    // Twenty rounds of 5 ms give notifications about 100 ms to arrive. The loop does not stop
    // early, so a test that expects nothing due waits just as long.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(watcher.TakeNotifications(error)) << error;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(watcher.LookForFolders(Clock::now(), error)) << error;
    // Asking as of an hour ahead lets any waiting time count as over. Taking also uses up what was
    // due, so the next call answers only for what happened since.
    return !watcher.TakeDue(Clock::now() + std::chrono::hours(1)).empty();
}

// A watcher on one input, number 0, in a temporary folder. The watcher reports into lines while it
// runs, so lines is declared before it and destroyed after it.
struct Watched {
    TempDir dir;
    Lines lines;
    std::unique_ptr<Watcher> watcher;
    std::string input;

    // Creates the folder of the input but not the input itself; tests that need a file or link
    // there make it themselves.
    explicit Watched(const std::string& name = "ein/wk.erg") {
        input = dir.File(name);
        fs::create_directories(fs::path(input).parent_path());
    }
    // Separate from the constructor, so that a test can first set up what the watcher finds when
    // it starts.
    void Start() {
        watcher = std::make_unique<Watcher>(std::vector<std::string>{input}, std::chrono::milliseconds(0), lines);
        std::string error;
        ASSERT_TRUE(watcher->Start(error)) << error;
        // Discards what is due from the start alone; otherwise the first check in a test could
        // pass without any change.
        watcher->TakeDue(Clock::now() + std::chrono::hours(1));
    }
};

// The bytes are written to neu.erg, one folder above the input, so the input's own name only ever
// appears by rename or link. That alone must make it due.
TEST(Watcher, AFilePutInPlaceWithoutAWriteIsComplete) {
    struct Case {
        const char* name;
        void (*put)(const std::string& source, const std::string& input);
    };
    for (const Case c : {Case{"rename", [](const std::string&s, const std::string&i) { fs::rename(s, i); }},
                         Case{"ln", [](const std::string&s, const std::string&i) { fs::create_hard_link(s, i); }},
                         Case{"ln -s", [](const std::string&s, const std::string&i) { fs::create_symlink(s, i); }}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and watcher, so no file or notification is left from the
        // case before.
        Watched w;
        w.Start();
        const std::string source = w.dir.File("neu.erg");
        WriteFileBytes(source, {'x'});
        c.put(source, w.input);
        EXPECT_TRUE(DueAfterNotifications(*w.watcher));
        EXPECT_FALSE(w.watcher->WriteSeen(0)) << "nothing holds it open for writing";
    }
}

TEST(Watcher, LostNotificationsLookAtEveryInputAgain) {
    Watched w;
    WriteFileBytes(w.input, {'x'});
    w.Start();
    // A write seen, and then its close lost among the others.
    FILE* writer = std::fopen(w.input.c_str(), "ab");
    std::fputc('y', writer);
    // Flushing brings the byte into the file while it stays open: a write is seen, but no close.
    std::fflush(writer);
    EXPECT_TRUE(DueAfterNotifications(*w.watcher));
    EXPECT_TRUE(w.watcher->WriteSeen(0));
    std::fclose(writer);
    // Made by hand, since filling the real queue would be slow and uncertain. inotify reports an
    // overflow with the watch descriptor -1, as it belongs to no single watch.
    inotify_event overflow{};
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    // Emptied first, so that what is due below can only come from the overflow.
    w.watcher->TakeDue(Clock::now() + std::chrono::hours(1));
    w.watcher->Notice(overflow);
    // The close may be among the lost notifications. If the write seen stayed set, the input would
    // wait for a close that never comes.
    EXPECT_FALSE(w.watcher->WriteSeen(0));
    EXPECT_FALSE(w.watcher->TakeDue(Clock::now() + std::chrono::hours(1)).empty());
}

TEST(Watcher, ALinkIsFollowedToItsTargetAndResolvedAgainWhenItChanges) {
    Watched w;
    fs::create_directories(w.dir.File("daten/a"));
    fs::create_directories(w.dir.File("daten/b"));
    WriteFileBytes(w.dir.File("daten/a/wk.erg"), {'a'});
    WriteFileBytes(w.dir.File("daten/b/wk.erg"), {'b'});
    fs::create_symlink(w.dir.File("daten/a/wk.erg"), w.input);
    w.Start();
    // The link itself is untouched here; only the folder of its target sees this write.
    WriteFileBytes(w.dir.File("daten/a/wk.erg"), {'a', '2'});
    EXPECT_TRUE(DueAfterNotifications(*w.watcher)) << "the target changed";
    // The link now leads elsewhere: the new target is watched, the old one no more.
    fs::remove(w.input);
    fs::create_symlink(w.dir.File("daten/b/wk.erg"), w.input);
    EXPECT_TRUE(DueAfterNotifications(*w.watcher));
    // Writing to both targets in turn shows that the watch has moved: b makes the input due, a no
    // longer does.
    WriteFileBytes(w.dir.File("daten/b/wk.erg"), {'b', '2'});
    EXPECT_TRUE(DueAfterNotifications(*w.watcher));
    WriteFileBytes(w.dir.File("daten/a/wk.erg"), {'a', '3'});
    EXPECT_FALSE(DueAfterNotifications(*w.watcher));
}

TEST(Watcher, AFolderThatGoesIsWatchedAgainWhenItComesBack) {
    Watched w;
    WriteFileBytes(w.input, {'x'});
    w.Start();
    fs::remove_all(w.dir.File("ein"));
    // Called only to let the watcher notice the loss; whether the input is due does not matter
    // here.
    DueAfterNotifications(*w.watcher);
    ASSERT_EQ(w.lines.problems.size(), 1u);
    EXPECT_NE(w.lines.problems[0].find("der Ordner ist weg"), std::string::npos) << w.lines.problems[0];
    fs::create_directories(w.dir.File("ein"));
    // Looked for once a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The folder is back but still empty, so its return alone makes the input due, without any
    // write.
    EXPECT_TRUE(DueAfterNotifications(*w.watcher)) << "looked at again when it is back";
    ASSERT_EQ(w.lines.problems.size(), 2u);
    EXPECT_NE(w.lines.problems[1].find("der Ordner ist wieder da"), std::string::npos) << w.lines.problems[1];
    // Cleared, so that the last check depends on the new write and proves that the folder is
    // watched again.
    w.watcher->TakeDue(Clock::now() + std::chrono::hours(1));
    WriteFileBytes(w.input, {'y'});
    EXPECT_TRUE(DueAfterNotifications(*w.watcher)) << "and watched";
}

}  // namespace
}  // namespace vivure

// Temporary paths go when their owner goes, and when a signal ends the
// process: a child that remembers files and folders, then gets the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/TemporaryPaths.h"
#include "foundation/TerminationSignals.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id in its name keeps test programs that
// run at the same time apart.
class TemporaryPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vivure-temporary-" + std::to_string(::getpid()));
        // A run that crashed may have left a folder under the same process id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Make(const std::string& name) const {
        const fs::path path = dir_ / name;
        // The name may contain folders, and ofstream does not create them.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path;
    }
    fs::path dir_;
};

// Runs body in a child with the converter's action installed; how it ended.
template <typename Body>
int StatusOfChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        InstallTerminationAction(&RemoveTemporariesAndEnd);
        // The child must not return from here, or it would go on running the parent's tests. _exit
        // also skips exit handlers and output buffers copied from the parent. Status 0 means that
        // the body came to its end.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(TemporaryPathsTest, AnEndingSignalRemovesEveryRememberedPathAndEndsTheProcessByThatSignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path file = Make("a.tmp");
        const fs::path kept = Make("kept.tmp");
        const fs::path outside = Make("draussen/bleibt.txt");
        // A folder several levels deep, with a link that leads out of it.
        const fs::path folder = dir_ / "web.tmp";
        Make("web.tmp/index.html");
        Make("web.tmp/ak/1/2/3/tief.html");
        // The link points to the folder of bleibt.txt, so a removal that followed it would delete
        // that file.
        fs::create_directory_symlink(outside.parent_path(), folder / "ak" / "link");
        const int status = StatusOfChild([&] {
            // The signal must end the child inside raise, so these destructors do not run and the
            // removal is left to the installed action. Were raise to return, the child would exit
            // with 0 and the check for a signal would fail.
            const TemporaryPath removed(file.string(), TemporaryKind::kFile);
            const TemporaryPath web(folder.string(), TemporaryKind::kFolder);
            TemporaryPath keep(kept.string(), TemporaryKind::kFile);
            keep.Keep();
            ::raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "a shell shows 128 + signal";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_TRUE(fs::exists(kept)) << "a kept path is no longer temporary";
        EXPECT_TRUE(fs::exists(outside)) << "links are never followed";
        // The kept and the outside file survive, so the next signal needs a fresh folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(TemporaryPathsTest, HeldSignalsWaitUntilTheScopeEnds) {
    const fs::path marker = dir_ / "noch-da";
    const int status = StatusOfChild([&] {
        // The marker is written after raise, so it exists only if the signal was held back. Death
        // by SIGTERM shows that it was delayed and not lost.
        const TerminationSignalsHeld held;
        ::raise(SIGTERM);
        std::ofstream(marker) << "x";
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(fs::exists(marker));
}

TEST_F(TemporaryPathsTest, AnIgnoredSignalStaysIgnored) {
    // As under nohup: the user asked for the process to outlive the terminal.
    const int status = StatusOfChild([] {
        // StatusOfChild has already installed the action, so this replaces it, and the second
        // installation must leave SIG_IGN in place.
        std::signal(SIGHUP, SIG_IGN);
        InstallTerminationAction(&RemoveTemporariesAndEnd);
        ::raise(SIGHUP);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TemporaryPathsTest, AnOwnerRemovesItsPathUnlessItWasKept) {
    const fs::path file = Make("a.tmp");
    const fs::path kept = Make("b.tmp");
    const fs::path folder = Make("ordner/innen/c.txt").parent_path().parent_path();
    {
        const TemporaryPath a(file.string(), TemporaryKind::kFile);
        const TemporaryPath f(folder.string(), TemporaryKind::kFolder);
        TemporaryPath b(kept.string(), TemporaryKind::kFile);
        // Both objects are destroyed at the end of the block. The moved-from b must not remove the
        // file that moved keeps.
        TemporaryPath moved = std::move(b);
        moved.Keep();
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace vivure

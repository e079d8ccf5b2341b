// A library loaded by path must be as safe as the program: nobody but root
// and the program's owner may have put it there or be able to change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using fs::perms;

class RuntimeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vivure-runtime-library-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "modules");
        fs::permissions(dir_ / "modules", perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec);
        std::ofstream(Module()) << "x";
        fs::permissions(Module(), perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Module() const { return dir_ / "modules" / "module.so"; }
    fs::path dir_;
};

TEST_F(RuntimeLibraryTest, OnlyFilesNobodyElseCanChangeAreSafe) {
    EXPECT_TRUE(SafeAsProgram(Module().string()));
    // Its group may write it (a user's own group); others may not.
    fs::permissions(Module(), perms::group_write, fs::perm_options::add);
    EXPECT_TRUE(SafeAsProgram(Module().string()));
    fs::permissions(Module(), perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(SafeAsProgram(Module().string()));
    // Through a link the file counts, wherever the link is.
    fs::create_symlink(Module(), dir_ / "link.so");
    EXPECT_FALSE(SafeAsProgram((dir_ / "link.so").string()));
    fs::permissions(Module(), perms::others_write, fs::perm_options::remove);
    EXPECT_TRUE(SafeAsProgram((dir_ / "link.so").string()));
    // A folder where anybody may put a file of the same name.
    fs::permissions(dir_ / "modules", perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(SafeAsProgram(Module().string()));
    // Nothing there: the load itself fails.
    EXPECT_TRUE(SafeAsProgram((dir_ / "fehlt.so").string()));
}

TEST_F(RuntimeLibraryTest, AFileOfAnotherUserIsNotSafe) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    ASSERT_EQ(::chown(Module().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(SafeAsProgram(Module().string()));
    ASSERT_EQ(::chown(Module().c_str(), 0, 0), 0);
    ASSERT_EQ(::chown((dir_ / "modules").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(SafeAsProgram(Module().string()));
}

}  // namespace
}  // namespace vivure

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "publish/CompleteVersion.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const std::string kExamples = std::string(VIVURE_SOURCE_DIR) + "/examples/";

// A writer that truncates and then writes piece by piece leaves every prefix
// on the disk for a while: none of them may pass for a complete version,
// whatever the generation (the older ones load in part when they end early).
TEST(CompleteVersion, NoPrefixOfAnyGenerationIsComplete) {
    TempDir dir;
    const std::string path = dir.File("wk.erg");
    for (const char* name :
         {"Bezirksmeisterschaft-1997.erg", "Mannschaftswettbewerb-1997.erg", "Bezirksmeisterschaft-1996.erg",
          "Kreismeisterschaft-1995.erg", "Stadtwettkampf-PQN.erg"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = ReadFileBytes(kExamples + name);
        WriteFileBytes(path, whole);
        EXPECT_EQ(LoadCompleteVersion(path, false).state, VersionState::kComplete);
        for (std::size_t length = 0; length < whole.size(); length += length < 64 ? 1 : 37) {
            WriteFileBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
            const VersionState state = LoadCompleteVersion(path, false).state;
            ASSERT_TRUE(state == VersionState::kNotLoaded || state == VersionState::kEndedEarly)
                << length << " of " << whole.size() << " bytes";
        }
    }
}

TEST(CompleteVersion, AFileHeldOpenForWritingIsNotTaken) {
    TempDir dir;
    const std::string path = dir.File("wk.erg");
    WriteFileBytes(path, ReadFileBytes(kExamples + "Bezirksmeisterschaft-1997.erg"));
    const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    const VersionState held = LoadCompleteVersion(path, false).state;
    ::close(writer);
    // Where the system gives no lease the write seen stands in for it.
    EXPECT_EQ(held, VersionState::kBeingWritten);
    EXPECT_EQ(LoadCompleteVersion(path, false).state, VersionState::kComplete);
    EXPECT_EQ(LoadCompleteVersion(dir.File("fehlt.erg"), false).state, VersionState::kMissing);
}

TEST(CompleteVersion, EqualContentHasEqualHash) {
    TempDir dir;
    const std::vector<uint8_t> bytes = ReadFileBytes(kExamples + "Bezirksmeisterschaft-1997.erg");
    WriteFileBytes(dir.File("a.erg"), bytes);
    WriteFileBytes(dir.File("b.erg"), bytes);
    const LoadedVersion a = LoadCompleteVersion(dir.File("a.erg"), false);
    EXPECT_EQ(a.contentHash, LoadCompleteVersion(dir.File("b.erg"), false).contentHash);
    EXPECT_EQ(a.contentHash, ContentHash(bytes));
    EXPECT_NE(a.contentHash, ContentHash({bytes.begin(), bytes.end() - 1}));
}

}  // namespace
}  // namespace vivure

// A web site saved over the one before it is compared with what that one
// published: its newest results come from the folder's own data files,
// unless the caller hands over the version before itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/MemoryStream.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Competition> Loaded() {
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(3)));
    test::MessageCapture quiet;
    return LoadCompetitionFromStream(source);
}

nlohmann::json NewestOf(const fs::path& site) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(site / "neueste.json");
    return nlohmann::json::parse(bytes.begin(), bytes.end())["results"];
}

// A time no participant of the sample has.
void ChangeFirstTime(Competition& competition) {
    AgeClass& ageClass = *competition.AgeClassAt(0);
    ageClass.ParticipantAt(0)->SetPenalty(1, 0);
    ageClass.ParticipantAt(0)->SetTime(1, 12345);
    ageClass.RecomputeAgeClass();
}

TEST(PreviousSite, TheFolderTellsWhatChanged) {
    test::TempDir dir;
    const fs::path site = dir.Path() / "seite";
    auto competition = Loaded();
    ASSERT_TRUE(competition);
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    EXPECT_TRUE(NewestOf(site).empty());
    ChangeFirstTime(*competition);
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    const nlohmann::json newest = NewestOf(site);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0]["result"], "2:03,45");
}

TEST(PreviousSite, TheCallersVersionComesFirst) {
    test::TempDir dir;
    const fs::path site = dir.Path() / "seite";
    auto competition = Loaded();
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    ExportOptions options;
    // A version before that had no results at all: every result is new.
    options.Web.Previous = std::make_shared<PublishedVersion>();
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, options));
    EXPECT_EQ(NewestOf(site).size(), 10u);
}

TEST(PreviousSite, ALinkedVersionFileIsNotFollowed) {
    test::TempDir dir;
    const fs::path site = dir.Path() / "seite";
    const fs::path elsewhere = dir.Path() / "anderswo";
    auto competition = Loaded();
    ASSERT_TRUE(SaveCompetition(elsewhere.string(), *competition, save_format::kWeb, ExportOptions{}));
    ChangeFirstTime(*competition);
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    // The folder's version file now leads to the other site, which had the old time.
    fs::remove(site / "stand.json");
    fs::create_symlink(elsewhere / "stand.json", site / "stand.json");
    ASSERT_TRUE(SaveCompetition(site.string(), *competition, save_format::kWeb, ExportOptions{}));
    EXPECT_TRUE(NewestOf(site).empty());
}

}  // namespace
}  // namespace vivure

/*
 * Checks that reported messages reach whichever hook was installed last, with or without their
 * detail, and that text and detail are each cut to 255 characters. The hook is shared state
 * outside the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Hooks.h"

namespace vivure {
namespace {

// A message and its detail reach either kind of hook, each cut to a model text.
TEST(Hooks, MessagesReachEitherKindOfHook) {
    const std::string longText(300, 'x');
    std::vector<std::string> plain;
    SetMessageHook([&](const std::string& text) { plain.push_back(text); });
    ReportMessage("ohne");
    ReportMessage("mit", "Grund");
    EXPECT_EQ(plain, (std::vector<std::string>{"ohne", "mit"}));

    std::vector<std::pair<std::string, std::string>> detailed;
    SetDetailedMessageHook(
        [&](const std::string& text, const std::string& detail) { detailed.emplace_back(text, detail); });
    ReportMessage("ohne");
    ReportMessage(longText, longText);
    ASSERT_EQ(detailed.size(), 2u);
    EXPECT_EQ(detailed[0], (std::pair<std::string, std::string>{"ohne", ""}));
    EXPECT_EQ(detailed[1].first, std::string(255, 'x'));
    EXPECT_EQ(detailed[1].second, std::string(255, 'x'));

    // The installed hook refers to local vectors, so it has to be removed before they go out of
    // scope. This also clears the detailed hook, as the unchanged sizes show.
    SetMessageHook(nullptr);
    ReportMessage("niemand", "keiner");
    EXPECT_EQ(detailed.size(), 2u) << "an empty hook restores the default, which does nothing";
    EXPECT_EQ(plain.size(), 2u);
}

}  // namespace
}  // namespace vivure

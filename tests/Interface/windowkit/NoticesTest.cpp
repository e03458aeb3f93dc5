// The windows' notices: what reaches the target (text, colour, on-screen copy, line breaks), and
// nothing at all without a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/windowkit/Notices.h"

namespace {

struct PostedLine {
    std::string text;
    uint32_t colour;
    bool onScreen, lineBreaks;
    bool operator==(const PostedLine&) const = default;
};
std::vector<PostedLine> g_noticesTestLines;

void RecordNotice(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
    g_noticesTestLines.push_back({text, colour, onScreen, lineBreaks});
}

// Puts the program's target (the chat log) back after each test.
class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_noticesTestLines.clear();
        before_ = Notices::SetTarget(&RecordNotice);
    }
    void TearDown() override { Notices::SetTarget(before_); }
    Notices::Target before_ = nullptr;
};

// Each style reaches the target as its pair of flags: a line kept to the chat log has no copy
// over the game view and so no line breaks in one.
TEST_F(NoticesTest, ANoticeKeepsItsTextAndStyleInTheNoticeColour) {
    Notices::Post("Nothing to pick.", Notices::Style::kOnScreen);
    Notices::Post("Not now.", Notices::Style::kLogOnly);
    Notices::PostInColour("Too short!", 0x0000FF, Notices::Style::kOnScreenWithBreaks);
    Notices::PostInColour("Refused.", 0x0000FF, Notices::Style::kLogOnly);
    EXPECT_EQ(g_noticesTestLines, (std::vector<PostedLine>{{"Nothing to pick.", 0x00E38D, true, false},
                                                           {"Not now.", 0x00E38D, false, false},
                                                           {"Too short!", 0x0000FF, true, true},
                                                           {"Refused.", 0x0000FF, false, false}}));
}

TEST_F(NoticesTest, WithoutATargetANoticeGoesNowhere) {
    EXPECT_EQ(Notices::SetTarget(nullptr), &RecordNotice) << "the target installed before is given back";
    Notices::Post("lost", Notices::Style::kOnScreenWithBreaks);
    Notices::PostInColour("lost too", 0x0000FF, Notices::Style::kLogOnly);
    EXPECT_TRUE(g_noticesTestLines.empty());
}

}  // namespace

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

TEST_F(NoticesTest, ANoticeKeepsItsTextAndFlagsInTheNoticeColour) {
    Notices::Post("Nothing to pick.", true, false);
    Notices::Post("Not now.", false, true);
    Notices::PostInColour("Too short!", 0x0000FF, true, true);
    EXPECT_EQ(g_noticesTestLines, (std::vector<PostedLine>{{"Nothing to pick.", 0x00E38D, true, false},
                                                           {"Not now.", 0x00E38D, false, true},
                                                           {"Too short!", 0x0000FF, true, true}}));
}

TEST_F(NoticesTest, WithoutATargetANoticeGoesNowhere) {
    EXPECT_EQ(Notices::SetTarget(nullptr), &RecordNotice) << "the target installed before is given back";
    Notices::Post("lost", true, true);
    Notices::PostInColour("lost too", 0x0000FF, false, false);
    EXPECT_TRUE(g_noticesTestLines.empty());
}

}  // namespace

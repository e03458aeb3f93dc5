// The chat log's message sink and the on-screen copies it queues for the render thread.
#include "Interface/V3_ChatLogDlg.h"

#include <gtest/gtest.h>

#include "Interface/HudWindows.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/TimedText.h"

namespace {

class ChatLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::GetInstance().SetViewSize(800, 608);
        V3_ChatLogDlg::GetInstance().Hide();
        V3_ChatLogDlg::GetInstance().Clear();
        V3_ChatLogDlg::GetInstance().SetIgnoreCheck(nullptr);
        DeleteAllScreenCopies();
    }
    void TearDown() override {
        SetUp();
        Global::GetInstance().SetViewSize(0, 0);
    }
    static int Copies() { return ChatScreenCopies().GetCount(); }
};

TEST_F(ChatLogTest, KeepsTheNewestFiveCopies) {
    // Copy i lasts i x 100 s, so its expiry tells which one it is.
    const uint32_t start = TimeGetTime();
    for (uint32_t i = 0; i < 7; ++i) ShowScreenMessage("line " + std::to_string(i), 0xFFFFFF, i * 100000, false);
    EXPECT_EQ(Copies(), 5);
    std::vector<uint32_t> kept;
    TemplateList<TimedText>& list = ChatScreenCopies();
    for (list.Reset(); list.MoveNext();) kept.push_back((list.GetObject()->GetExpiry() - start) / 100000);
    EXPECT_EQ(kept, (std::vector<uint32_t>{2, 3, 4, 5, 6})) << "oldest first, the two oldest dropped";
}

TEST_F(ChatLogTest, AnOpenChatLogClearsTheCopiesAndQueuesNone) {
    ShowScreenMessage("a", 0, 1000, false);
    ShowScreenMessage("b", 0, 1000, false);
    V3_ChatLogDlg::GetInstance().Show(false, false);
    ShowScreenMessage("c", 0, 1000, false);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(ChatLogTest, CopiesExpireAfterTheirDuration) {
    const uint32_t before = TimeGetTime();
    ShowScreenMessage("x", 0, 7500, true);
    ChatScreenCopies().SeekEnd();
    const uint32_t expiry = ChatScreenCopies().GetObject()->GetExpiry();
    EXPECT_GE(expiry - before, 7500u);
    EXPECT_LE(expiry - before, 7500u + 1000u);
}

TEST_F(ChatLogTest, AddMessageAppendsAndShowsOnRequest) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.AddMessage("", "system", 0x00E38D, true, true);
    log.AddMessage("Ann", "{Ann}\":\" hi", 0x123456, false, false);
    const auto lines = log.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "system");
    EXPECT_EQ(lines[0].colour, 0x00E38Du);
    EXPECT_EQ(lines[1].sender, "Ann");
    EXPECT_EQ(Copies(), 1) << "only the line asking for it is shown";
}

TEST_F(ChatLogTest, IgnoredSendersAreDroppedEntirely) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.SetIgnoreCheck([](const std::string& name) { return name == "Pest"; });
    log.AddMessage("Pest", "spam", 0, true, false);
    log.AddMessage("", "notice", 0, true, false);
    ASSERT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(log.GetLines()[0].text, "notice");
    EXPECT_EQ(Copies(), 1);
}

TEST_F(ChatLogTest, HistoryIsBounded) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    for (size_t i = 0; i < V3_ChatLogDlg::kMaxLines + 10; ++i) log.AddMessage("", std::to_string(i), 0, false, false);
    const auto lines = log.GetLines();
    ASSERT_EQ(lines.size(), V3_ChatLogDlg::kMaxLines);
    EXPECT_EQ(lines.front().text, "10");
}

TEST(HudWindows, MainBarInsetFollowsTheShortBarOption) {
    CharacterOptions& options = CharacterOptions::Instance();
    const auto saved = options.GetShortMainBar();
    options.SetShortMainBar(1);
    V3_MainBarDlg::GetInstance().ApplySettings();
    EXPECT_EQ(V3_MainBarDlg::GetInstance().GetShortBarInset(), 72);
    options.SetShortMainBar(0);
    V3_MainBarDlg::GetInstance().ApplySettings();
    EXPECT_EQ(V3_MainBarDlg::GetInstance().GetShortBarInset(), 0);
    options.SetShortMainBar(saved);
    EXPECT_FALSE(V3_ComboDlg::GetInstance().IsVisible());
}

}  // namespace

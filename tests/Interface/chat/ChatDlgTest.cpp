// The chat window's ignore set and reply target, and the chat log page's clicks that fill the
// main bar's recipient.
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatDlg.h"

#include <gtest/gtest.h>

#include "Interface/chat/ChatLine.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/WindowEvents.h"
#include "tests/Interface/ChatTestSupport.h"

namespace {

constexpr uint32_t kChatDlgRed = 0x0000FF;

class ChatDlgTest : public ::testing::Test {
protected:
    void SetUp() override { ResetChatWorld(); }
    void TearDown() override {
        V3_ChatDlg::GetInstance().SetReplyTarget("");
        ResetChatWorld();
        Global::GetInstance().SetViewSize(0, 0);
    }
};

TEST_F(ChatDlgTest, IgnoreSetIgnoresLetterCase) {
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    EXPECT_TRUE(ChatIgnoreList::Add("Bob"));
    EXPECT_TRUE(chat.IsIgnored("BOB"));
    EXPECT_TRUE(chat.IsIgnored("bob"));
    EXPECT_FALSE(ChatIgnoreList::Add("bob")) << "already there";
    EXPECT_EQ(ChatIgnoreList::Names(), std::vector<std::string>{"Bob"});
    EXPECT_FALSE(chat.IsIgnored("")) << "a system notice is never ignored";
    EXPECT_FALSE(chat.IsIgnored("Bobby"));
    for (const char* own : {"Hero", "HERO", "hero"}) EXPECT_FALSE(ChatIgnoreList::Add(own)) << own;
    EXPECT_FALSE(chat.IsIgnored("hero"));
    ChatIgnoreList::Remove("BOB");
    EXPECT_FALSE(chat.IsIgnored("Bob"));
}

TEST_F(ChatDlgTest, ReplyTargetAnnouncesEveryChange) {
    // Text 1373 with two names, one of them trying to be a format and a tag.
    LocalizedTextTable::Instance().LoadFromText(R"({"en": {"1373": "Reply target %s -> %s"}})", 0);
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    chat.SetReplyTarget("");
    TakeLogLines();
    chat.SetReplyTarget("Ann");
    chat.SetReplyTarget("Ann");
    chat.SetReplyTarget("ANN");
    chat.SetReplyTarget("%s%n[:red:]");
    EXPECT_EQ(ChatReplyTarget::Get(), "%s%n[:red:]");
    const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
    ASSERT_EQ(entries.size(), 3u) << "the same name twice announces once";
    EXPECT_EQ(entries[0].text, "Reply target  -> Ann");
    EXPECT_EQ(entries[1].text, "Reply target Ann -> ANN");
    EXPECT_EQ(entries[2].text, "Reply target ANN -> %s%n[:red:]") << "the name as typed";
    EXPECT_EQ(entries[2].pieces.back(), (TextPiece{"%s%n[:red:]", true})) << "drawn as typed";
    for (const auto& e : entries) EXPECT_EQ(e.colour, kChatDlgRed);
}

TEST_F(ChatDlgTest, PageClicksChooseTheRecipient) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    ChatLine& line = ChatLine::GetInstance();
    Global::GetInstance().SetViewSize(800, 608);
    // Laid out from the window layout here; laid out again where it was at the end.
    const UIRect was = log.GetRect();
    struct PutBack {
        V3_ChatLogDlg& log;
        UIRect rect;
        ~PutBack() { log.SetLayout(rect.left, rect.top, rect.Width(), rect.Height()); }
    } putBack{log, was};
    log.ApplySettings();
    log.AddMessage("Ann", "{Ann}\":\" hello", 0xFFFFFF, false, false);
    log.AddMessage("", "a notice", 0x00E38D, false, false);
    const UIRect text = log.Page().GetTextRect();
    const int32_t lh = log.Page().GetLineHeight();
    // The page shows its end: the last two lines are Ann's and the notice.
    const size_t lines = log.Page().LineCount();
    const int32_t visible = log.Page().GetVisibleLines();
    ASSERT_GE(visible, 2);
    const int32_t firstShown = int32_t(lines) > visible ? int32_t(lines) - visible : 0;
    const UIPoint ann{text.left + 5, text.top + (int32_t(lines) - 2 - firstShown) * lh + lh / 2};
    const UIPoint notice{text.left + 5, text.top + (int32_t(lines) - 1 - firstShown) * lh + lh / 2};

    line.SetRecipient("Old");
    line.EnterChatMode();
    log.Page().LeftButtonUp(notice);
    log.PageEvent().LeftDoubleClicked();
    EXPECT_EQ(line.GetRecipient(), "Old") << "a double click on a notice does nothing";
    EXPECT_EQ(line.GetMode(), ChatLine::kChatMode);

    log.Page().LeftButtonUp(ann);
    log.PageEvent().LeftDoubleClicked();
    EXPECT_EQ(line.GetRecipient(), "Ann");
    EXPECT_EQ(line.GetMode(), ChatLine::kPageMode);

    log.PageEvent().RightClicked();
    EXPECT_EQ(line.GetRecipient(), "");
    EXPECT_EQ(line.GetMode(), ChatLine::kChatMode);
    log.Hide();
}

}  // namespace

namespace {

// The main bar's chat line: Enter on the bar sends what was typed (to the recipient in page mode)
// and empties the line.
TEST_F(ChatDlgTest, MainBarSendsItsLine) {
    CaughtRequests caught;
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    ChatLine& line = ChatLine::GetInstance();
    line.EnterChatMode();
    for (char c : std::string("hi")) line.Edit().OnChar(c);
    EXPECT_TRUE(bar.OnChar(13));
    EXPECT_EQ(line.Edit().GetText(), "");
    line.SetRecipient("Grey Wolf");
    line.EnterPageMode();
    for (char c : std::string("yo")) line.Edit().OnChar(c);
    bar.OnChar(13);
    EXPECT_TRUE(bar.OnChar(13)) << "an empty line sends nothing";
    bar.OnSmileResult(300);
    EXPECT_EQ(caught.Take(), (std::vector<std::vector<uint8_t>>{
                                 Bytes().U16(27).U8(0).U32(0x01020304).U32(0x0A0B0C0D).U32(0x00DCFF).Text("hi").b,
                                 Bytes().U16(29).Text("Grey Wolf").Text("yo").b, Bytes().U16(159).U16(300).b}));
    line.EnterChatMode();
}

}  // namespace

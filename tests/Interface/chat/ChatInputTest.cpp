// What a typed chat line becomes: the requests sent, byte for byte, and the chat-log lines shown.
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatInput.h"

#include <gtest/gtest.h>

#include "Interface/chat/ChatLine.h"
#include "tests/Interface/ChatTestSupport.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint32_t kChatInputGold = 0x00DCFF, kChatInputRed = 0x0000FF;
constexpr uint32_t kOwnId = 0x01020304, kLogin = 0x0A0B0C0D;
constexpr uint32_t kPartnerId = 4242;

std::vector<uint8_t> Speech(const std::string& text) {
    return Bytes().U16(27).U8(0).U32(kOwnId).U32(kLogin).U32(kChatInputGold).Text(text).b;
}
std::vector<uint8_t> Emote(int n) { return Bytes().U16(159).U16(n).b; }

class ChatInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        caught_ = std::make_unique<CaughtRequests>();
    }
    void TearDown() override {
        caught_.reset();
        RemovePartner();
        ResetChatWorld();
        ChatLine::GetInstance().OnComboResult(0, "");
        Global::GetInstance().SetViewSize(0, 0);
    }
    // A unit in view at (x, y), the player's conversation partner.
    void AddPartner(int32_t x, int32_t y, uint16_t lines = 3) {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        ObjectSpawn spawn;
        spawn.id = kPartnerId;
        spawn.type = 20001;
        spawn.x = x;
        spawn.y = y;
        objects.AddObject(spawn);
        objects.Unlock();
        ConversationPartner::Set({kPartnerId, x, y, 0, lines});
    }
    void RemovePartner() {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.RemoveAll();
        objects.Unlock();
        ConversationPartner::Clear();
    }
    std::unique_ptr<CaughtRequests> caught_;
};

TEST_F(ChatInputTest, LinesBecomeRequests) {
    struct Case {
        const char* what;
        std::string line;
        bool gameMaster;
        std::vector<std::vector<uint8_t>> requests;
        std::vector<LogLine> log;
    };
    const std::string long1500(1500, 'a');
    const Case cases[] = {
        {"a 1500-byte line is cut to 1000", long1500, false, {Speech(std::string(1000, 'a'))}, {}},
        {"a player's tags are stripped", "x[:red:]y[/]z", false, {Speech("xyz")}, {}},
        {"a game master's tags stay", "x[:red:]y[/]z", true, {Speech("x[:red:]y[/]z")}, {}},
        {"an emote alone sends only the emote", ":)", false, {Emote(52)}, {}},
        {"':' alone is spoken", ":", false, {Speech(":")}, {}},
        {"'::' is spoken", "::", false, {Speech("::")}, {}},
        {":k is a colon message", ":k", false, {Bytes().U16(28).Text("Hero").U32(kChatInputGold).Text("k").b}, {}},
        {":hi is a colon message", ":hi", false, {Bytes().U16(28).Text("Hero").U32(kChatInputGold).Text("hi").b}, {}},
        {";) is an emote", ";)", false, {Emote(64)}, {}},
        {";hello without a channel", ";hello", false, {}, {{"T487", 0x00E38D}}},
        {".rhello is spoken", ".rhello", false, {Speech(".rhello")}, {}},
        {".r without a reply target", ".r", false, {}, {{"No one to reply to.", kChatInputGold}}},
        {"/ alone", "/", false, {}, {{"You must enter a message.", kChatInputGold}}},
        {"a quoted name", "/\"Grey Wolf\" hi there", false, {Bytes().U16(29).Text("Grey Wolf").Text("hi there").b}, {}},
        {"a plain name", "/Wolf hi there", false, {Bytes().U16(29).Text("Wolf").Text("hi there").b}, {}},
        {"an unclosed quote", "/\"Grey Wolf hi", false, {}, {{"You must enter a message.", kChatInputGold}}},
        {"an empty name pages the empty name", "/ hello", false, {Bytes().U16(29).Text("").Text("hello").b}, {}},
        {"an empty line without a partner", "", false, {Speech("")}, {}},
        {"#help gets no emote search", "#help :)", false, {Speech("#help :)")}, {}},
        {"emote plus speech", "hello :smile5:", false, {Emote(5), Speech("hello :smile5:")}, {}},
        {".time is a command and then spoken", ".time", false, {Speech(".time")}, {}},
        {".TIME is only spoken", ".TIME", false, {Speech(".TIME")}, {}},
        {"a $ line of a player does nothing", "$mp", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetPlayer().gameMaster = bool(c.gameMaster ? 1 : 0);
        ProcessChatInput(c.line);
        EXPECT_EQ(caught_->Take(), c.requests);
        std::vector<LogLine> log = TakeLogLines();
        if (c.line == ".time") {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].text.substr(0, 6), "T1327 ");
            continue;
        }
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(ChatInputTest, KeywordOptionOffSpeaksEmotes) {
    CharacterOptions::Instance().SetLocalChatKeywordSmiles(0);
    ProcessChatInput(":)");
    ProcessChatInput("hello :smile5:");
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{Speech(":)"), Speech("hello :smile5:")}));
}

TEST_F(ChatInputTest, PagingChecksInOrder) {
    ProcessChatInput("/Bob");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"You must enter a message.", kChatInputGold}}));
    UserSettings::Instance().SetAfkStatus(true);
    ProcessChatInput("/");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"You cannot page while AFK!", kChatInputGold}}));
    UserSettings::Instance().SetAfkStatus(false);
    ChatIgnoreList::Add("Bob");
    ProcessChatInput("/bob hi");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T517", kChatInputGold}}));
    CharacterOptions::Instance().SetPageEnable(0);
    UserSettings::Instance().SetAfkStatus(true);
    ProcessChatInput("/Ann hi");
    ProcessChatInput(".r hi");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T100", kChatInputRed}, {"T100", kChatInputRed}}));
    CharacterOptions::Instance().SetPageEnable(1);
    UserSettings::Instance().SetAfkStatus(false);
    V3_ChatDlg::GetInstance().SetReplyTarget("Ann");
    TakeLogLines();
    ProcessChatInput(".r");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"You must enter a message.", kChatInputGold}}));
    ProcessChatInput(".R see you");
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{Bytes().U16(29).Text("Ann").Text("see you").b}));
}

TEST_F(ChatInputTest, ChannelLinesGoToTheChatLinesChannel) {
    ChatLine::GetInstance().OnComboResult(0, "Trade");
    ProcessChatInput(";hello");
    ProcessChatInput(";k");
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{Bytes().U16(49).Text("Trade").Text("hello").b,
                                                                  Bytes().U16(49).Text("Trade").Text("k").b}));
}

TEST_F(ChatInputTest, WordsToThePartner) {
    AddPartner(105, 200, 3);
    ProcessChatInput("");
    ProcessChatInput("hello");
    EXPECT_EQ(
        caught_->Take(),
        (std::vector<std::vector<uint8_t>>{
            Bytes().U16(34).U32(kPartnerId).U16(3).b,
            Bytes().U16(30).U16(105).U16(200).U32(kPartnerId).U8(6).U32(kChatInputGold).U32(kLogin).Text("hello").b}));
    EXPECT_EQ(ConversationPartner::Get().lineCount, 0) << "cleared before request 30";
    EXPECT_EQ(TalkDirection.load(), 6);

    // Gone from view: spoken instead.
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    objects.RemoveAll();
    objects.Unlock();
    ProcessChatInput("hello");
    ProcessChatInput("");
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{Speech("hello"), Speech("")}));
}

TEST(TalkDirection, KeypadDirections) {
    struct Case {
        int32_t dx, dy;
        uint8_t expected;
    };
    const Case cases[] = {
        {-1, 0, 2},
        {5, 0, 6},
        {-5, -5, 7},
        {-1, -1, 7},
        {0, 5, 2},
        {0, -5, 8},
        {-5, 0, 4},
        {5, 5, 3},
        {3, -5, 9},
        {5, -5, 6},
        {-5, 5, 1},
        {2, 2, 3},
        {INT32_MAX, INT32_MIN, 9},
        {INT32_MIN, 0, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(TalkDirectionToward(c.dx, c.dy), c.expected) << c.dx << ", " << c.dy;
}

}  // namespace

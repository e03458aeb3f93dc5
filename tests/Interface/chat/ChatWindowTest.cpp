// The chat window: joining and merging channels, the saved chat lists, prompts, the hotkey, the
// window move and the user list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Network/VRKPacket.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/ChatLine.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/SaveGame.h"
#include "core/UserSealing.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/WindowLayout.h"

namespace {

using Sort = V3_ChatDlg::Sort;

class ChatWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        V3_ChatDlg::StopRefreshThread();  // the passes are driven by hand here
        V3_ChatDlg::SetClock(&clock);
        dir = std::filesystem::temp_directory_path() / ("chatwin-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        sealing = std::make_unique<UserSealing>((dir / UserSealing::kKeyFileName).string());
        SetChatPasswordSealing(sealing.get());
        LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"527": "%d users", "528": "one user", "1196": "too short", "1162": "off", "1163": "on"}})", 0);
        V3_ChatDlg& w = Chat();
        w.Hide();
        w.Reset();
        w.ClearChannelSettings();
        // The current channel back to "Main", the way the program sets it: a click on its row.
        w.SetChannelList({{"Main", true}});
        PickChannel(0);
        w.Reset();
        w.ClearChannelSettings();
        for (int i = 0; i < int(Sort::kCount); ++i) w.SortButton(Sort(i)).SetChecked(i == 0);
        SaveGame::GetInstance().ClearLists();
        clock.Set(100000 + 10000 * ++round);
        requests.Take();
    }
    void TearDown() override {
        Chat().Hide();
        V3_ChatDlg::SetClock(nullptr);
        SetChatPasswordSealing(nullptr);
        SaveGame::GetInstance().ClearLists();
        std::filesystem::remove_all(dir);
        ResetChatWorld();
        givenBack_.GiveBack();  // the view the chat world sets, the pointer
    }
    GivenBackInterface givenBack_;
    static V3_ChatDlg& Chat() { return V3_ChatDlg::GetInstance(); }
    // A click on the name of the channel list's row (rows 22 pixels apart).
    static void PickChannel(int row) {
        ListUI& list = Chat().ChannelList();
        const UIRect r = list.GetRect();
        list.SelectAt(UIPoint{r.left + 5, r.top + 5 + 22 * row});
    }
    static SavedChatChannel Saved(const std::string& name, const std::string& password, uint32_t colour,
                                  bool listening) {
        SavedChatChannel c;
        std::memcpy(c.name, name.data(), name.size());
        std::memcpy(c.password, password.data(), password.size());
        c.colour = colour;
        c.listening = listening ? 1 : 0;
        return c;
    }
    static std::vector<uint8_t> Join(const std::string& name, const std::string& password, int first, int last) {
        return Bytes().U16(48).U8(first).U8(last).Text(name).Text(password).b;
    }
    static std::vector<uint8_t> Listen(const std::string& name, int on) { return Bytes().U16(86).Text(name).U8(on).b; }
    static std::vector<uint8_t> Users(const std::string& channel) { return Bytes().U16(51).Text(channel).b; }

    static inline int round = 0;
    ManualClock clock;
    CaughtRequests requests;
    std::filesystem::path dir;
    std::unique_ptr<UserSealing> sealing;
};

TEST_F(ChatWindowTest, JoinRequestsComeAsOneBatch) {
    CharacterOptions::Instance().SetPageEnable(1);
    SavedChatLists saved;
    saved.channels = {Saved("Alpha", "pw", 0x111111, true), Saved("Beta", "", 0x222222, false),
                      Saved("Gamma", "", 0x333333, true)};
    Chat().LoadSettings(saved);
    const std::vector<std::vector<uint8_t>> expected = {Join("Alpha", "pw", 1, 0), Join("Beta", "", 0, 0),
                                                        Listen("Beta", 0), Join("Gamma", "", 0, 1),
                                                        Bytes().U16(89).U8(1).b};
    EXPECT_EQ(requests.Take(), expected);
    EXPECT_EQ(Chat().ChannelList().RowCount(), 3);
    EXPECT_EQ(Chat().PageButton().GetCaption(), "on");

    // A channel from the prompt: the last of its own batch, listening, default colour.
    Chat().OnAskValueResult(true, V3_ChatDlg::kAddChannelPrompt, "New", "", HotKey{});
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Join("New", "", 0, 1)});
    EXPECT_EQ(Chat().GetChannelColour("NEW"), V3_ChatDlg::kDefaultChannelColour);
    Chat().OnAskValueResult(false, V3_ChatDlg::kAddChannelPrompt, "Other", "", HotKey{});
    Chat().OnAskValueResult(true, V3_ChatDlg::kAddChannelPrompt, "", "", HotKey{});
    EXPECT_TRUE(requests.Take().empty()) << "a cancelled prompt and an empty name send nothing";
}

TEST_F(ChatWindowTest, ServerListMergesWithSettingsByName) {
    V3_ChatDlg& w = Chat();
    SavedChatLists none;
    w.LoadSettings(none);
    w.AddChannel("General", "", 0x123456, false, true, true);
    w.AddChannel("Old", "", 0x654321, true, true, true);
    w.AddChannel("Kept", "", 0x0F0F0F, true, true, true);
    SaveGame::GetInstance().AddChatChannel(Saved("kept", "", 0x0F0F0F, true));
    requests.Take();

    w.SetChannelList({{"GENERAL", true}, {"Fresh", false}});
    EXPECT_TRUE(requests.Take().empty()) << "the server's list sends nothing";
    ASSERT_EQ(w.ChannelList().RowCount(), 2);
    auto* general = dynamic_cast<V3_ChatDlg::ChannelUI*>(w.ChannelList().GetCell(0, 0));
    auto* fresh = dynamic_cast<V3_ChatDlg::ChannelUI*>(w.ChannelList().GetCell(0, 1));
    ASSERT_TRUE(general && fresh);
    EXPECT_EQ(general->name, "GENERAL");
    EXPECT_EQ(general->colour, 0x123456u);
    EXPECT_FALSE(general->listening) << "the setting's flag, not the server's";
    EXPECT_EQ(fresh->colour, V3_ChatDlg::kDefaultChannelColour);
    EXPECT_TRUE(fresh->listening) << "a channel without a setting starts listening";

    std::vector<std::pair<std::string, bool>> names;
    for (const ChatChannelSetting& s : w.GetChannelSettings()) names.emplace_back(s.name, s.listening);
    const std::vector<std::pair<std::string, bool>> expected = {{"Fresh", false}, {"General", false}, {"Kept", true}};
    EXPECT_EQ(names, expected) << "Old is stale; Kept stays for the save game; Fresh takes the server's flag";
    EXPECT_EQ(w.GetChannelColour("nothing"), V3_ChatDlg::kDefaultChannelColour);
}

TEST_F(ChatWindowTest, ListeningChangesReachRowSettingAndServer) {
    V3_ChatDlg& w = Chat();
    w.AddChannel("PvP", "", 0x010203, true, true, true);
    requests.Take();
    w.SetChannelListening("pvp", false);
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Listen("PvP", 0)});
    EXPECT_FALSE(w.FindChannel("PVP")->listening);
    EXPECT_FALSE(w.GetChannelSettings().at(0).listening);
    w.SetChannelListening("Absent", true);
    EXPECT_TRUE(requests.Take().empty());

    // The toggle column: each click sends the new state and flips the row.
    ListUI& list = w.ChannelList();
    list.SelectRow(0);
    // Column 1 of row 0, as a click would record it.
    const UIRect r = list.GetRect();
    list.SelectAt(UIPoint{r.left + 132 + 5, r.top + 5});
    list.SelectAt(UIPoint{r.left + 132 + 5, r.top + 5});
    const std::vector<std::vector<uint8_t>> clicks = {Listen("PvP", 1), Listen("PvP", 0)};
    EXPECT_EQ(requests.Take(), clicks);
}

TEST_F(ChatWindowTest, AnnounceChannelsWriteTheirOptions) {
    CharacterOptions& o = CharacterOptions::Instance();
    struct Case {
        const char* name;
        bool on;
        uint8_t deaths, bosses;
    } cases[] = {{"pvp", false, 0, 1}, {"PVP", true, 1, 1}, {"raids", false, 1, 0}, {"Other", true, 1, 0}};
    o.SetAnnounceDeaths(1);
    o.SetAnnounceBosses(1);
    for (const Case& c : cases) {
        Chat().SetAnnounceChannel(c.name, c.on);
        EXPECT_EQ(o.GetAnnounceDeaths(), c.deaths != 0) << c.name;
        EXPECT_EQ(o.GetAnnounceBosses(), c.bosses != 0) << c.name;
    }
}

TEST_F(ChatWindowTest, SavedChatListsKeepPasswordsSealed) {
    std::vector<std::string> logged;
    DebugLog::SetEnabled(true);
    DebugLog::SetFolder("");
    DebugLog::SetSink([&logged](const std::string& line) { logged.push_back(line); });
    V3_ChatDlg& w = Chat();
    w.AddChannel("Secret", "hunter2", 0xABCDEF, false, true, true);
    w.AddChannel(std::string(300, 'n'), "", 0x1, true, true, true);
    ChatIgnoreList::Add("Troll");
    requests.Take();
    SaveGame& save = SaveGame::GetInstance();
    w.SaveSettings();
    const std::vector<uint8_t> file = save.EncodeChat();
    ASSERT_EQ(save.ChatChannels().size(), 2u);
    const SavedChatChannel secret = save.ChatChannels().at(1);
    EXPECT_STREQ(secret.name, "Secret");
    EXPECT_TRUE(UserSealing::IsSealed(secret.password));
    EXPECT_EQ(std::search(file.begin(), file.end(), std::begin("hunter2"), std::end("hunter2") - 1), file.end())
        << "the password is not in the file in clear";
    EXPECT_EQ(std::strlen(save.ChatChannels().at(0).name), 255u) << "a long name is cut to 255 bytes";
    struct stat st {};
    ASSERT_EQ(::stat((dir / UserSealing::kKeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A legacy clear password beside the sealed one.
    save.ClearLists();
    ASSERT_TRUE(save.DecodeChat(file.data(), file.size()));
    save.AddChatChannel(Saved("Legacy", "plain", 0x2, true));
    w.ClearChannelSettings();
    w.LoadSettings();
    const auto sent = requests.Take();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[1], Join("Secret", "hunter2", 0, 0)) << "the server gets the password in clear";
    EXPECT_EQ(sent[3], Join("Legacy", "plain", 0, 1));
    EXPECT_TRUE(w.IsIgnored("troll"));
    save.ClearLists();
    w.SaveSettings();
    const std::vector<SavedChatChannel> saved = save.ChatChannels();
    const auto legacy = std::find_if(saved.begin(), saved.end(),
                                     [](const SavedChatChannel& c) { return std::strcmp(c.name, "Legacy") == 0; });
    ASSERT_NE(legacy, saved.end());
    EXPECT_TRUE(UserSealing::IsSealed(legacy->password)) << "written sealed at the next save";

    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(false);
    for (const std::string& line : logged) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(ChatWindowTest, RequestTextNeedsTenBytes) {
    Chat().OnAskValueResult(true, V3_ChatDlg::kRequestPrompt, "123456789", "", HotKey{});
    EXPECT_TRUE(requests.Take().empty());
    const std::vector<LogLine> refused = {{"too short", 0x0000FF}};
    EXPECT_EQ(TakeLogLines(), refused);
    Chat().OnAskValueResult(true, V3_ChatDlg::kRequestPrompt, "1234567890", "", HotKey{});
    const std::vector<std::vector<uint8_t>> sent = {Bytes().U16(186).Text("1234567890").b};
    EXPECT_EQ(requests.Take(), sent);
}

TEST_F(ChatWindowTest, HotkeyPausesHalfASecond) {
    V3_ChatDlg& w = Chat();
    const uint64_t start = clock.NowMs64();
    struct Step {
        uint32_t at;
        bool visible;
    } steps[] = {{0, true}, {300, false}, {400, false}, {600, true}};
    for (const Step& s : steps) {
        clock.Set(start + s.at);
        w.OnHotkey();
        EXPECT_EQ(w.IsVisible(), s.visible) << "press at " << s.at;
    }
}

TEST_F(ChatWindowTest, ToggleAsksForStaleUserLists) {
    V3_ChatDlg& w = Chat();
    w.RequestUserList();
    ASSERT_EQ(requests.Take().size(), 1u);
    const uint64_t sent = clock.NowMs64();
    for (uint32_t after : {800u, 1000u}) {
        clock.Set(sent + after);
        w.Toggle();
        EXPECT_TRUE(w.IsVisible());
        EXPECT_EQ(requests.Take().size(), after >= 1000 ? 1u : 0u) << after;
        w.Toggle();
        EXPECT_FALSE(w.IsVisible());
    }
}

TEST_F(ChatWindowTest, MoveStaysInsideTheView) {
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Global::GetInstance().SetViewSize(1366, 768);
    V3_ChatDlg& w = Chat();
    struct Case {
        int32_t mouseX, mouseY, x, y;
    } cases[] = {{5000, 5000, 564, 768 - 450}, {-5000, -5000, 0, 0}};
    for (const Case& c : cases) {
        w.BeginMove(UIPoint{0, 0});
        Mouse::SetPosition(c.mouseX, c.mouseY);
        w.EndMove();
        EXPECT_EQ(w.GetPosition().x, c.x);
        EXPECT_EQ(w.GetPosition().y, c.y);
        EXPECT_FALSE(w.IsMoving());
        EXPECT_EQ(WindowLayout::Instance().GetChatX(), c.x);
    }
    Mouse::SetPosition(0, 0);
}

TEST_F(ChatWindowTest, UserListRequestsAreThrottledPerChannel) {
    V3_ChatDlg& w = Chat();
    w.RequestUserList();
    clock.Advance(100);
    w.RequestUserList();
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Users("Main")});
    // The server's list may name a channel with no name: picked, it asks for nothing.
    w.SetChannelList({{"Main", true}, {"Trade", true}, {"", true}});
    PickChannel(1);
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Users("Trade")}) << "a new channel asks at once";
    w.RequestUserList();
    EXPECT_TRUE(requests.Take().empty());
    clock.Advance(400);
    w.RequestUserList();
    EXPECT_EQ(requests.Take().size(), 1u);
    PickChannel(2);
    EXPECT_EQ(w.GetCurrentChannel(), "");
    EXPECT_TRUE(requests.Take().empty());
    clock.Advance(1000);
    w.RequestUserList();
    EXPECT_TRUE(requests.Take().empty());
}

TEST_F(ChatWindowTest, UserColoursFollowTheRulesInOrder) {
    struct Case {
        bool ignored, bright;
        int8_t rank, highlight;
        uint32_t colour;
    } cases[] = {{false, true, 0, 0, 0x7BA5CF},  {true, true, 0, 0, 0x0000FF},   {true, false, 0, 0, 0x1E1E8C},
                 {false, false, 0, 0, 0x5D83AA}, {false, false, 0, 2, 0x00DCFF}, {true, true, 1, 1, 0xFDB477},
                 {false, true, 2, 0, 0x00FF00},  {false, true, 3, 0, 0x0000FF},  {false, true, 4, -1, 0x7BA5CF}};
    for (const Case& c : cases) {
        ChatUserEntry u;
        u.bright = c.bright;
        u.rank = c.rank;
        u.highlight = c.highlight;
        EXPECT_EQ(V3_ChatDlg::UserColour(u, c.ignored), c.colour)
            << c.ignored << c.bright << int(c.rank) << int(c.highlight);
    }
}

TEST_F(ChatWindowTest, UserSortsCompareBytes) {
    auto names = [](const std::vector<ChatUserEntry>& u) {
        std::vector<std::string> out;
        for (const ChatUserEntry& e : u) out.push_back(e.name);
        return out;
    };
    std::vector<ChatUserEntry> users = {{"Zed", "", "A"}, {"Amy", "", "B"}, {"Bob", "", "A"}};
    V3_ChatDlg::SortUsersByGuildUp(users);
    EXPECT_EQ(names(users), (std::vector<std::string>{"Bob", "Zed", "Amy"}));
    V3_ChatDlg::SortUsersByGuildDown(users);
    EXPECT_EQ(names(users), (std::vector<std::string>{"Amy", "Bob", "Zed"}));
    std::vector<ChatUserEntry> cased = {{"alice"}, {"Bob"}, {"Bo"}};
    V3_ChatDlg::SortUsersByNameUp(cased);
    EXPECT_EQ(names(cased), (std::vector<std::string>{"Bo", "Bob", "alice"}));
    V3_ChatDlg::SortUsersByNameDown(cased);
    EXPECT_EQ(names(cased), (std::vector<std::string>{"alice", "Bob", "Bo"}));
    std::vector<ChatUserEntry> empty;
    V3_ChatDlg::SortUsersByTitleUp(empty);
    EXPECT_TRUE(empty.empty());
}

// Names, titles and guilds are what players wrote: their tags, quotes and braces are drawn as
// characters, in the row's one colour.
TEST_F(ChatWindowTest, UserListShowsNamesAsTyped) {
    V3_ChatDlg& w = Chat();
    const std::string name = "B\"o{b}[:red:]x", title = "\"Sir\"", guild = "[:#00ff00:]G{}";
    w.SetUserList({{name, title, guild}});
    ListUI& list = w.UserList();
    ASSERT_EQ(list.RowCount(), 1);
    const std::string typed[] = {name, title, guild};
    for (int col = 0; col < 3; ++col) {
        TextLabel* label = dynamic_cast<StaticTextUI*>(list.GetCell(col, 0))->GetLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(DecodeMixedText(label->GetText()), (MixedText{{typed[col], true}})) << col;
    }
}

// A channel's name is what a player typed when making it: drawn as characters, as the main bar does.
TEST_F(ChatWindowTest, ChannelListShowsNamesAsTyped) {
    V3_ChatDlg& w = Chat();
    const std::string name = "[:red:]Tr{a}de";
    w.SetChannelList({{name, true}});
    ASSERT_EQ(w.ChannelList().RowCount(), 1);
    auto* row = dynamic_cast<V3_ChatDlg::ChannelUI*>(w.ChannelList().GetCell(0, 0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetLabel(), nullptr);
    EXPECT_EQ(DecodeMixedText(row->GetLabel()->GetText()), (MixedText{{name, true}}));
}

TEST_F(ChatWindowTest, UserListRowsAndCount) {
    V3_ChatDlg& w = Chat();
    ChatIgnoreList::Add("Bob");
    ListUI& list = w.UserList();
    // Select "Bob" through a click on its row, then rebuild.
    w.SetUserList({{"bob", "t", "g"}, {"Bob", "t2", "g2", true, 0, 1, 0}, {"Anna", "", "", true, 0, 2, 0}});
    EXPECT_EQ(w.UserCountLabel().GetLabel()->GetText(), "3 users");
    ASSERT_EQ(list.RowCount(), 3);
    // A cell holds the text as a player wrote it (a literal piece of mixed text).
    auto cellText = [&](int col, int row) {
        return JoinPieces(DecodeMixedText(dynamic_cast<StaticTextUI*>(list.GetCell(col, row))->GetLabel()->GetText()));
    };
    // Name ascending: Anna, Bob, bob.
    EXPECT_EQ(cellText(0, 0), "Anna") << "star 2 shows no asterisk";
    EXPECT_EQ(cellText(0, 1), "*Bob");
    EXPECT_EQ(dynamic_cast<V3_ChatDlg::UserUI*>(list.GetCell(0, 1))->name, "Bob");
    auto* toggle = dynamic_cast<V3_ChatDlg::ChannelToggleUI*>(list.GetCell(3, 1));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->flag);
    EXPECT_TRUE(dynamic_cast<V3_ChatDlg::ChannelToggleUI*>(list.GetCell(3, 2))->flag) << "ignoring ignores case";

    list.SelectRow(1);
    w.UserListEvent().LeftClicked();
    EXPECT_EQ(w.GetSelectedUser(), "Bob");
    w.SetUserList({{"bob"}, {"Bob"}});
    EXPECT_EQ(list.GetClickedRow(), 0) << "Bob (byte order before bob) is selected again, not bob";
    EXPECT_EQ(w.UserCountLabel().GetLabel()->GetText(), "2 users");
    w.SetUserList({{"Solo"}});
    EXPECT_EQ(w.UserCountLabel().GetLabel()->GetText(), "one user");
    w.SetUserList({});
    EXPECT_EQ(w.UserCountLabel().GetLabel()->GetText(), "0 users");
    EXPECT_TRUE(w.IsUserListReady());
}

TEST_F(ChatWindowTest, SortClicksAndRefreshPassesNeedAnAnswer) {
    V3_ChatDlg& w = Chat();
    w.SetUserList({});
    w.RefreshPass();  // hidden: clears the flag and asks nothing
    EXPECT_FALSE(w.IsUserListReady());
    EXPECT_TRUE(requests.Take().empty());
    w.Open();
    w.SortEvent(Sort::kGuildUp).LeftClicked();
    EXPECT_FALSE(w.SortButton(Sort::kGuildUp).IsChecked()) << "ignored while a request is unanswered";
    w.SetUserList({});
    w.SortEvent(Sort::kNameUp).LeftClicked();
    EXPECT_TRUE(requests.Take().empty()) << "the checked button changes nothing";
    clock.Advance(1000);
    w.SortEvent(Sort::kGuildUp).LeftClicked();
    EXPECT_TRUE(w.SortButton(Sort::kGuildUp).IsChecked());
    EXPECT_FALSE(w.SortButton(Sort::kNameUp).IsChecked());
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Users("Main")});
    w.SetUserList({});
    clock.Advance(1000);
    w.RefreshPass();
    EXPECT_EQ(requests.Take().size(), 1u) << "visible with an answered list: asks again";
}

TEST_F(ChatWindowTest, UserListMessageIsBoundedByItsBytes) {
    struct Case {
        std::vector<uint8_t> body;
        size_t users;
    } cases[] = {
        {Bytes().Text("Main").U16(2).Text("A").Text("G").Text("T").U32(0x01000000).Text("B").Text("").Text("").U32(0).b,
         2},
        {Bytes().Text("Main").U16(20001).Text("A").Text("").Text("").U32(0).b, 1},
        {Bytes().Text("Main").U16(0x8000).b, 0},
        {Bytes().Text("Main").U16(30000).Text("A").Text("").Text("").U32(0).b, 1},
    };
    for (const Case& c : cases) {
        VRKPacket p(c.body.data(), c.body.size());
        const UserListMessage m = DecodeUserList(p);
        EXPECT_EQ(m.channel, "Main");
        EXPECT_EQ(m.users.size(), c.users);
    }
    VRKPacket first(cases[0].body.data(), cases[0].body.size());
    const UserListMessage m = DecodeUserList(first);
    EXPECT_EQ(m.users[0].guild, "G");
    EXPECT_EQ(m.users[0].title, "T");
    EXPECT_TRUE(m.users[0].bright);

    const std::vector<uint8_t> channels = Bytes().U16(2).Text("A").U8(1).Text("B").U8(0).b;
    VRKPacket list(channels.data(), channels.size());
    const std::vector<ChatChannelEntry> entries = DecodeWholeChannelList(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "B");
    EXPECT_TRUE(entries[0].listening);
    EXPECT_FALSE(entries[1].listening);
    // A count beyond the entries the message holds is a list cut short: nothing of it is taken.
    const std::vector<uint8_t> cut = Bytes().U16(60000).Text("A").U8(1).Text("B").U8(0).b;
    VRKPacket cutList(cut.data(), cut.size());
    EXPECT_THROW(DecodeWholeChannelList(cutList), VRKPacketException);
}

TEST_F(ChatWindowTest, ChannelClicksChooseAndRecolour) {
    V3_ChatDlg& w = Chat();
    w.AddChannel("Main", "", 0x0000FF, true, true, true);
    w.AddChannel("Trade", "", 0x00FF00, true, true, true);
    requests.Take();
    ListUI& list = w.ChannelList();
    const UIRect r = list.GetRect();
    const UIPoint main{r.left + 5, r.top + 5}, trade{r.left + 5, r.top + 5 + 22};

    list.SelectAt(main);
    EXPECT_TRUE(requests.Take().empty()) << "the current channel again asks nothing";
    EXPECT_EQ(ChatLine::GetInstance().GetChannel(), "Main") << "but the chat line hears it";
    list.SelectAt(trade);
    EXPECT_EQ(w.GetCurrentChannel(), "Trade");
    EXPECT_EQ(ChatLine::GetInstance().GetChannel(), "Trade");
    EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Users("Trade")});
    EXPECT_EQ(w.Slider(1).GetValue(), 0xFF) << "the sliders show the channel's colour";

    // Double clicks step through COLORS; a colour not in it, or an empty list, gives the default.
    struct Case {
        std::vector<uint32_t> colours;
        uint32_t from, to;
    } cases[] = {{{0x00FF00, 0x112233}, 0x00FF00, 0x112233},
                 {{0x00FF00, 0x112233}, 0x112233, 0x00FF00},
                 {{0x00FF00}, 0x445566, V3_ChatDlg::kDefaultChannelColour},
                 {{}, 0x00FF00, V3_ChatDlg::kDefaultChannelColour}};
    for (const Case& c : cases) {
        UserSettings::Instance().SetColors(c.colours);
        auto* row = dynamic_cast<V3_ChatDlg::ChannelUI*>(list.GetCell(0, 1));
        row->colour = c.from;
        list.SelectDoubleClicked(trade);
        EXPECT_EQ(row->colour, c.to) << std::hex << c.from;
        EXPECT_EQ(w.GetChannelColour("trade"), c.to);
    }
    UserSettings::Instance().SetColors({});
    const std::vector<ChatChannelSetting> settings = w.GetChannelSettings();
    EXPECT_EQ(settings.at(1).colour, V3_ChatDlg::kDefaultChannelColour) << "the setting follows the row";
}

TEST_F(ChatWindowTest, BottomButtonsSendTheirRequests) {
    V3_ChatDlg& w = Chat();
    w.Open();
    CharacterOptions::Instance().SetPageEnable(1);
    w.PageButtonEvent().LeftClicked();
    EXPECT_EQ(w.PageButton().GetCaption(), "off");
    w.PageButtonEvent().LeftClicked();
    EXPECT_EQ(w.PageButton().GetCaption(), "on");
    SaveGame::GetInstance().AddChatChannel(Saved("Main", "", 1, true));
    w.DeleteChannelButtonEvent().LeftClicked();
    EXPECT_EQ(SaveGame::GetInstance().ChatChannels().size(), 0u) << "the saved record goes";
    w.GuildButtonEvent().LeftClicked();
    EXPECT_FALSE(w.IsVisible()) << "the guild button hides the window";
    // A channel with no name picked from the server's list: there is nothing to leave.
    w.SetChannelList({{"", true}});
    PickChannel(0);
    w.DeleteChannelButtonEvent().LeftClicked();
    const std::vector<std::vector<uint8_t>> expected = {Bytes().U16(89).U8(0).b, Bytes().U16(89).U8(1).b,
                                                        Bytes().U16(74).Text("Main").b, Bytes().U16(259).b};
    EXPECT_EQ(requests.Take(), expected);
}

TEST_F(ChatWindowTest, IgnoreToggleSparesTheOwnCharacter) {
    V3_ChatDlg& w = Chat();
    w.SetUserList({{"Hero"}, {"Rude"}});
    ListUI& list = w.UserList();
    const UIRect r = list.GetRect();
    const int32_t toggleX = r.left + 218 + 2 + 140 + 2 + 110 + 2 + 5;
    for (int32_t row : {0, 1}) {
        clock.Advance(1000);
        list.SelectAt(UIPoint{toggleX, r.top + 5 + 21 * row});
        EXPECT_EQ(requests.Take().size(), 1u) << "every toggle click asks for the list";
    }
    EXPECT_EQ(ChatIgnoreList::Names(), std::vector<std::string>{"Rude"}) << "the own character is never ignored";
    w.SetUserList({{"Hero"}, {"Rude"}});
    clock.Advance(1000);
    list.SelectAt(UIPoint{toggleX, r.top + 5 + 21});
    EXPECT_TRUE(ChatIgnoreList::Names().empty());
}

TEST_F(ChatWindowTest, PromptsAnswerTheWindow) {
    V3_ChatDlg& w = Chat();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    w.Open();
    w.AddChannelButtonEvent().LeftClicked();
    ASSERT_TRUE(prompt.IsVisible());
    EXPECT_TRUE(GameUi::HasModalBox());
    EXPECT_EQ(prompt.GetMaxLength(), 20u);
    EXPECT_EQ(prompt.GetSecondMaxLength(), 16u);
    prompt.SetTexts(std::string(25, 'c'), std::string(30, 'p'));
    prompt.Answer(true);
    EXPECT_FALSE(prompt.IsVisible());
    EXPECT_FALSE(GameUi::HasModalBox());
    EXPECT_EQ(requests.Take(),
              std::vector<std::vector<uint8_t>>{Join(std::string(20, 'c'), std::string(16, 'p'), 0, 1)});

    w.RequestButtonEvent().LeftClicked();
    EXPECT_EQ(prompt.GetMaxLength(), 180u);
    EXPECT_FALSE(prompt.HasSecondField()) << "the second field of the earlier use is gone";
    prompt.SetTexts("a request long enough", "");
    prompt.Hide();  // closed without OK: a negative answer
    EXPECT_TRUE(requests.Take().empty());
}

}  // namespace

namespace {
void (*g_channelLineHandler)(VRKPacket&) = nullptr;
void TakeChannelLineHandler(uint16_t id, void (*handler)(VRKPacket&)) {
    if (id == chatmsg::kChannelLine) g_channelLineHandler = handler;
}
}  // namespace

// A line said on a channel reaches the chat log in the colour of the channel's row; the server's
// boss and death announcements ("Raids", "PvP") in theirs, and only while their options are on.
TEST_F(ChatWindowTest, ChannelLinesTakeTheColourOfTheirChannel) {
    RegisterChatWindowHandlers(&TakeChannelLineHandler);
    ASSERT_NE(g_channelLineHandler, nullptr) << "the chat family handles channel lines";
    V3_ChatDlg& w = Chat();
    w.AddChannel("Trade", "", 0x00FF00, true, true, true);
    w.AddChannel("Raids", "", 0x0000FF, true, true, true);
    w.AddChannel("PvP", "", 0xFF0000, true, true, true);
    ChatIgnoreList::Add("Pest");
    CharacterOptions& options = CharacterOptions::Instance();
    const int bosses = options.GetAnnounceBosses(), deaths = options.GetAnnounceDeaths();
    struct Case {
        const char* what;
        std::string channel, speaker, text;
        int bosses, deaths;
        std::vector<LogLine> log;
    } cases[] = {
        {"a player on a channel",
         "trade",
         "Mira",
         "selling {rope}",
         1,
         1,
         {{"[trade] {Mira}\":\" selling {rope}", 0x00FF00}}},
        {"a channel without a row",
         "Elsewhere",
         "Mira",
         "hi",
         1,
         1,
         {{"[Elsewhere] {Mira}\":\" hi", V3_ChatDlg::kDefaultChannelColour}}},
        {"a boss announcement", "RAIDS", "", "The Lich wakes.", 1, 0, {{"[RAIDS] The Lich wakes.", 0x0000FF}}},
        {"a boss announcement not wanted", "Raids", "", "The Lich wakes.", 0, 1, {}},
        {"a death announcement", "PvP", "", "Ann fell.", 0, 1, {{"[PvP] Ann fell.", 0xFF0000}}},
        {"a death announcement not wanted", "pvp", "", "Ann fell.", 1, 0, {}},
        {"an ignored speaker", "Trade", "pest", "spam", 1, 1, {}},
        {"an empty line", "Trade", "Mira", "", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakeLogLines();
        options.SetAnnounceBosses(c.bosses);
        options.SetAnnounceDeaths(c.deaths);
        const std::vector<uint8_t> body = Bytes().Text(c.channel).Text(c.speaker).Text(c.text).b;
        VRKPacket p(body.data(), body.size());
        g_channelLineHandler(p);
        EXPECT_EQ(TakeLogLines(), c.log);
    }
    options.SetAnnounceBosses(bosses);
    options.SetAnnounceDeaths(deaths);
    const std::vector<uint8_t> cut = Bytes().Text("Trade").Text("Mira").b;
    VRKPacket p(cut.data(), cut.size());
    EXPECT_THROW(g_channelLineHandler(p), VRKPacketException) << "a line cut short is the dispatcher's to drop";
}

// The chat commands: what each line does to the display switches, the chat log and the requests,
// for players and for game masters.
#include "Interface/chat/ChatCommands.h"

#include <gtest/gtest.h>

#include "Interface/chat/ChatInput.h"
#include "display/TextFont.h"
#include "game/RenderFrame.h"
#include "input/Mouse.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "world/LightMap.h"
#include "world/NTime.h"
#include "world/Tileset.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"
#include "world/Weather.h"

namespace {

constexpr uint32_t kCommandGold = 0x00DCFF, kCommandOrange = 0x0080FF;

bool operator==(const DisplaySwitchesView& a, const DisplaySwitchesView& b) {
    return a.winterMode == b.winterMode && a.hideDecors == b.hideDecors && a.customLightColour == b.customLightColour &&
           a.hideAllLights == b.hideAllLights && a.alwaysDay == b.alwaysDay && a.alwaysNight == b.alwaysNight &&
           a.hideInterface == b.hideInterface && a.customRed == b.customRed && a.customGreen == b.customGreen &&
           a.customBlue == b.customBlue;
}

void ResetSwitches() {
    g_boWinterMode = false;
    g_boHideDecors = false;
    g_boCustomLightColour = false;
    g_boLightsOff = false;
    g_boAlwaysDay = false;
    g_boAlwaysNight = false;
    GetRenderState().interfaceHidden = 0;
    g_customLightRed = g_customLightGreen = g_customLightBlue = 31;
    Weather::Instance().SetOverride(false);
}

class ChatCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        ResetSwitches();
        caught_ = std::make_unique<CaughtRequests>();
    }
    void TearDown() override {
        ChatScripts::StopAll();  // the typed pause of "!sleep"
        caught_.reset();
        ResetSwitches();
        UserSettings::Instance().SetShowFps(false);
        ResetChatWorld();
        Global::GetInstance().SetViewSize(0, 0);
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    std::unique_ptr<CaughtRequests> caught_;
};

struct Switch {
    DisplaySwitchesView v{};
    Switch() { v.customRed = v.customGreen = v.customBlue = 31; }
    Switch& Winter() {
        v.winterMode = true;
        return *this;
    }
    Switch& Decors() {
        v.hideDecors = true;
        return *this;
    }
    Switch& Custom() {
        v.customLightColour = true;
        return *this;
    }
    Switch& Lights() {
        v.hideAllLights = true;
        return *this;
    }
    Switch& Day() {
        v.alwaysDay = true;
        return *this;
    }
    Switch& Night() {
        v.alwaysNight = true;
        return *this;
    }
    Switch& Gui() {
        v.hideInterface = true;
        return *this;
    }
    Switch& Red(int r) {
        v.customRed = r;
        return *this;
    }
};

// Each row runs its lines in order from fresh switches and checks where they end.
TEST_F(ChatCommandTest, CommandTable) {
    struct Case {
        std::vector<std::string> lines;
        bool gameMaster;
        Switch switches;
        std::vector<LogLine> log;
        std::vector<std::vector<uint8_t>> requests;
    };
    const std::string range31 = "The value must be between 1 and 31.";
    const Case cases[] = {
        {{"!light"}, false, Switch(), {}, {}},
        {{"$mp"}, false, Switch(), {}, {}},
        {{"!"}, true, Switch(), {}, {}},
        {{"!light"}, true, Switch().Lights(), {{"Hide All Light.", kCommandOrange}}, {}},
        {{"!LIGHT", "!light"},
         true,
         Switch(),
         {{"Hide All Light.", kCommandOrange}, {"Show All Light.", kCommandOrange}},
         {}},
        {{"!lightcolor"},
         true,
         Switch().Custom(),
         {{"Custom Time RGB Enable (!lcr 1-31 OR !lcg 1-31 OR !lcb 1-31).", kCommandOrange}},
         {}},
        {{"!lcr 5"}, true, Switch().Red(5), {}, {}},
        {{"!lcr 0", "!lcr 32", "!lcr x", "!lcr"},
         true,
         Switch(),
         {{range31, kCommandOrange}, {range31, kCommandOrange}, {range31, kCommandOrange}},
         {}},
        {{"!day", "!day"}, true, Switch(), {{"Day Always!", kCommandOrange}, {"Use server time.", kCommandOrange}}, {}},
        {{"!day", "!night"},
         true,
         Switch().Night(),
         {{"Day Always!", kCommandOrange}, {"Night Always!", kCommandOrange}},
         {}},
        {{"!gui"}, true, Switch().Gui(), {{"User Interface hidded.", kCommandOrange}}, {}},
        {{"!decors"}, true, Switch().Decors(), {{"Hide all decors. Done!", kCommandOrange}}, {}},
        {{"!winterize", "!winterize"},
         true,
         Switch(),
         {{"LH in Winter mode. teleport to refrest effect.", kCommandOrange},
          {"LH in Summer mode. teleport to refrest effect.", kCommandOrange}},
         {}},
        {{"!smile 136"}, true, Switch(), {}, {Bytes().U16(159).U16(136).b}},
        {{"!smile 137", "!smile 0", "!smile 65537"},
         true,
         Switch(),
         {{"The value must be between 1 and 136.", kCommandOrange},
          {"The value must be between 1 and 136.", kCommandOrange},
          {"The value must be between 1 and 136.", kCommandOrange}},
         {}},
        {{"!weather", "!weather"},
         true,
         Switch(),
         {{"Weather Override ON", kCommandOrange}, {"Weather Override OFF", kCommandOrange}},
         {}},
        {{"!storm"}, true, Switch(), {{"Storm Weather Enabled", kCommandOrange}}, {}},
        {{"!cleararealink"}, true, Switch(), {{"Area links cleared!", kCommandOrange}}, {}},
        {{"!fps 1"}, true, Switch(), {}, {}},
        {{"!fps", "!fps"}, true, Switch(), {{"Show FPS.", kCommandOrange}, {"Hide FPS.", kCommandOrange}}, {}},
        {{"!stop"}, true, Switch(), {}, {}},
        {{"!run"}, true, Switch(), {}, {}},
        {{"!sleep 10"}, true, Switch(), {{"Script execution asleep for 10 milliseconds.", kCommandOrange}}, {}},
        {{"$info"}, true, Switch(), {{"Information: none.", kCommandOrange}}, {}},
        {{"!afk"},
         false,
         Switch(),
         {{"T619", kCommandGold},
          {"T620", kCommandGold},
          {"T621", kCommandGold},
          {"T622", kCommandGold},
          {"T623", kCommandGold},
          {"T624", kCommandGold}},
         {}},
        {{"!afk ON", "!afk view"}, false, Switch(), {{"T625", kCommandGold}, {"T628 on ", kCommandGold}}, {}},
        {{"!afk Back at Six", "!afk on my way", "!afk view"},
         false,
         Switch(),
         {{"T627 Back at Six", kCommandGold}, {"T625", kCommandGold}, {"T628 on Back at Six", kCommandGold}},
         {}},
        {{"!afk  on"}, false, Switch(), {{"T627  on", kCommandGold}}, {}},
        {{"!afk %s%n%s"}, false, Switch(), {{"T627 %s%n%s", kCommandGold}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front() + (c.gameMaster ? " (GM)" : ""));
        ResetSwitches();
        UserSettings::Instance().SetShowFps(false);
        UserSettings::Instance().SetAfkStatus(false);
        UserSettings::Instance().SetAfkMessage("");
        GetPlayer().gameMaster = bool(c.gameMaster ? 1 : 0);
        for (const std::string& line : c.lines) EXPECT_FALSE(RunChatCommand(line, &ProcessChatInput)) << line;
        EXPECT_TRUE(DisplaySwitches() == c.switches.v);
        EXPECT_EQ(TakeLogLines(), c.log);
        EXPECT_EQ(caught_->Take(), c.requests);
    }
}

// "$info" on the object under the pointer: its name, guild line and level (when above 0, ending
// its line), then its numbers, and its kind and friendly kind by name.
TEST_F(ChatCommandTest, ObjectInformationOfTheObjectUnderThePointer) {
    struct Case {
        std::string name, guild;
        uint16_t level;
        int8_t kind, friendly;
        std::string text;
    };
    const Case cases[] = {
        {"Mira", "[Wayfarers]", 12, 1, 2,
         "Information of Mira ([Wayfarers]) Lvl: 12<>Id: 10012; Internal Id: 4001; New Id: 4001; Summon Id: 0; <>"
         "Coordinates X: 120; Y: 341; W: 3; <>Unit Type: Player; Friendly: Npc;"},
        {"Mira", "", 0, 4, 0,
         "Information of MiraId: 10012; Internal Id: 4001; New Id: 4001; Summon Id: 0; <>"
         "Coordinates X: 120; Y: 341; W: 3; <>Unit Type: Monster; Friendly: None;"},
        {"", "", 65535, 5, 3,
         "Information Lvl: 65535<>Id: 10012; Internal Id: 4001; New Id: 4001; Summon Id: 0; <>"
         "Coordinates X: 120; Y: 341; W: 3; <>Unit Type: Minion; Friendly: Object;"},
    };
    VisualObjectList& objects = VisualObjectList::Instance();
    GetPlayer().gameMaster = true;
    const uint16_t world = GetPlayer().world.load();
    GetPlayer().world = 3;
    // The pointer at (300, 200) is over the cell (10, 12).
    Mouse::SetPosition(300, 200);
    objects.PickIdGrid().Resize(40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        objects.RemoveAll();
        ObjectSpawn spawn;
        spawn.id = 4001;
        spawn.type = 10012;
        spawn.x = 120;
        spawn.y = 341;
        ASSERT_TRUE(objects.AddObject(spawn));
        VRKObject* o = objects.FindObject(4001);
        ASSERT_NE(o, nullptr);
        o->m_name = c.name;
        o->m_guildName = c.guild;
        o->m_level = c.level;
        o->m_kind = c.kind;
        o->m_friendlyKind = c.friendly;
        objects.PickIdGrid().Clear();
        objects.PickIdGrid().At(10, 12) = 4001;
        EXPECT_FALSE(RunChatCommand("$info", &ProcessChatInput));
        const auto log = TakeLogLines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(JoinPieces(DecodeMixedText(log[0].text)), c.text);
        EXPECT_EQ(log[0].colour, kCommandOrange);
    }
    objects.RemoveAll();
    objects.PickIdGrid().Clear();
    Mouse::SetPosition(0, 0);
    GetPlayer().world = world;
}

TEST_F(ChatCommandTest, ClearWordsClearForEveryone) {
    for (const char* line : {"!CLEAR", "!Vider", "!klar"}) {
        V3_ChatLogDlg::GetInstance().AddMessage("", "x", 0, false, false);
        EXPECT_FALSE(RunChatCommand(line, &ProcessChatInput));
        EXPECT_EQ(V3_ChatLogDlg::GetInstance().Page().EntryCount(), 0u) << line;
    }
    Weather::Instance().SetOverride(true);
    GetPlayer().gameMaster = bool(1);
    RunChatCommand("!clear", &ProcessChatInput);
    EXPECT_TRUE(Weather::Instance().IsOverride()) << "clear never reaches the weather";
}

TEST_F(ChatCommandTest, TimeIsShownAndSpoken) {
    // The language comes from the settings file, which other test programs may write: set it here.
    const uint8_t language = UserSettings::Instance().GetGameLanguage();
    UserSettings::Instance().SetGameLanguage(0);
    EXPECT_TRUE(RunChatCommand(".time", &ProcessChatInput));
    EXPECT_TRUE(RunChatCommand("!time now", &ProcessChatInput));
    UserSettings::Instance().SetGameLanguage(1);
    EXPECT_TRUE(RunChatCommand(".time", &ProcessChatInput));
    UserSettings::Instance().SetGameLanguage(language);
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].colour, kCommandGold);
    // "T1327 " then "hh:mm:ss AM" in English, "hh:mm:ss" in the other languages.
    EXPECT_EQ(log[0].text.size(), 6u + 11u) << log[0].text;
    EXPECT_EQ(log[2].text.size(), 6u + 8u) << log[2].text;
}

}  // namespace

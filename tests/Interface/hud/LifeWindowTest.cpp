// The life window (bars by lit pixels, name and armour colours, the armour shift, the indicator
// row and its frame counters, the death layout from messages 200 and 201 and request 202, moving
// and pinning) and the compact life displays (placement over the client's centre, the size
// chosen by MIN_LIFE_DLG, their leaf lock).
#include "Interface/hud/V3_LifeDlg.h"

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "input/Mouse.h"
#include "Interface/hud/HudMessages.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/HudOptionChoices.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/ProcessState.h"
#include "core/TickTimer.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

// Pixels of one back-buffer row between two columns lit by a bar's white (the window's other
// pictures are never pure white).
int LitPixels(int y, int from = 0, int to = 1024) {
    DDrawSurface* back = GetDirectXDraw()->GetBackBuffer();
    int lit = 0;
    for (int x = from; x < to; ++x) lit += PixelAt(back, x, y) == 0xFFFF;
    return lit;
}

struct Recorded {
    int32_t skin = 0;
    bool autoWalk = false;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::array<int32_t, 3>> figures;  // x, y, direction
    RECT figureClip{};
};
Recorded g_rec;

V3_LifeDlg::Sources RecordingSources() {
    V3_LifeDlg::Sources s;
    s.ownSkin = [] { return g_rec.skin; };
    s.drawOwnFigure = [](int32_t x, int32_t y, int direction, const RECT& clip) {
        g_rec.figures.push_back({x, y, direction});
        g_rec.figureClip = clip;
    };
    s.autoWalk = [] { return g_rec.autoWalk; };
    s.send = [](const VRKPacket& p) { g_rec.sent.push_back(p.Bytes()); };
    return s;
}

VRKPacket LifeMessage(std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> v(bytes);
    return VRKPacket(v.data(), v.size());
}

class LifeWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        guiPath_ = std::filesystem::temp_directory_path() / ("life_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        g_rec = Recorded{};
        V3_LifeDlg::SetSources(RecordingSources());
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetHpBar(1);
        o.SetShowMinAcValues(0);
        o.SetShowHpMpValues(0);
        o.SetCustomizableInterfaces(1);
        o.SetMinLifeDlg(0);
        ClientState& state = GetClientState();
        for (auto* f : {&state.experienceOff, &state.experienceScrollCounter, &state.goldScrollCounter}) *f = 0;
        VRKPlayer& p = VRKPlayer::Instance();
        p.m_combatMode = 0;
        WindowLayout::Instance().SetSelfPinned(false);
        WindowLayout::Instance().SetSelfBarPos(600, 10);
        V3_LifeDlg& w = Window();
        w.SetDeathMode(0, true);
        w.ApplySettings();
        w.Open();
        ASSERT_TRUE(view_.Ok());
        ClearBackBuffer();
    }
    void TearDown() override {
        V3_LifeDlg& w = Window();
        w.Hide();
        if (w.IsMoving()) w.EndMove();
        if (w.IsPinned()) w.TogglePin();
        w.SetDeathMode(0, true);
        for (GameUi* bar : {&w.LifeBar(), &w.ManaBar(), &w.DeathBar()})
            static_cast<GraphUI*>(bar)->SetExternalSprite(nullptr);
        V3_LifeDlg::SetSources({});
        TickTimer::Instance().SetRate(16);
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        UiTest::TearDown();
    }
    static V3_LifeDlg& Window() { return V3_LifeDlg::GetInstance(); }

    HeadlessView view_{1024, 768};
    std::filesystem::path guiPath_;
};

TEST_F(LifeWindowTest, BarsLightTheirPercentageOfAHundredPixelsAndClampAbove100) {
    SolidSprite white(100, 13);
    ASSERT_TRUE(white.ok);
    GraphUI bar;
    bar.SetExternalSprite(&white.sprite);
    bar.SetRect(UIRect(10, 20, 110, 33));
    const struct {
        int64_t percent;
        int lit;
    } cases[] = {{0, 0}, {1, 1}, {57, 57}, {100, 100}, {150, 100}, {300, 100}};
    for (const auto& c : cases) {
        ClearBackBuffer();
        V3_LifeDlg::DrawBarPercent(bar, c.percent);
        EXPECT_EQ(LitPixels(25), c.lit) << c.percent << " %";
        EXPECT_EQ(LitPixels(25, 110), 0) << "nothing right of the bar";
    }
}

TEST_F(LifeWindowTest, PercentagesAreWholeQuotientsIn64Bits) {
    EXPECT_EQ(hud::Percent(300, 100), 300) << "the text shows the true quotient";
    EXPECT_EQ(hud::Percent(150, 100), 150);
    EXPECT_EQ(hud::Percent(5, 0), 0) << "no maximum: 0";
    EXPECT_EQ(hud::Percent(0xFFFFFFFFu, 0xFFFFFFFFu), 100) << "no wrap of value x 100";
    EXPECT_EQ(hud::Percent(99, 100), 99);
}

TEST_F(LifeWindowTest, TheLifeAndManaBarsFollowThePlayerRecord) {
    SolidSprite white(100, 13);
    Window().LifeBar().SetExternalSprite(&white.sprite);
    Window().ManaBar().SetExternalSprite(&white.sprite);
    VRKPlayer& p = VRKPlayer::Instance();
    const struct {
        uint32_t life, lifeMax, mana, manaMax;
        int lifeLit, manaLit;
    } cases[] = {{57, 100, 10, 40, 57, 25}, {0, 0, 40, 40, 0, 100}, {300, 100, 0, 5, 100, 0}};
    for (const auto& c : cases) {
        p.m_health = c.life, p.m_healthMax = c.lifeMax, p.m_mana = c.mana, p.m_manaMax = c.manaMax;
        ClearBackBuffer();
        Window().Draw(nullptr);
        EXPECT_EQ(LitPixels(Window().LifeBar().GetRect().top + 3), c.lifeLit) << c.life << "/" << c.lifeMax;
        EXPECT_EQ(LitPixels(Window().ManaBar().GetRect().top + 3), c.manaLit) << c.mana << "/" << c.manaMax;
    }
}

TEST_F(LifeWindowTest, NameColoursByStatusAndArmourColoursByComparison) {
    const struct {
        int8_t status;
        uint32_t colour;
    } names[] = {{5, 0x00FF00}, {100, 0x0000FF}, {50, 0x0080FF},  {6, 0x0080FF},          {99, 0x0080FF},
                 {0, 0xFF9B00}, {4, 0xFF9B00},   {101, 0xFF9B00}, {int8_t(200), 0xFF9B00}};
    for (const auto& n : names) EXPECT_EQ(V3_LifeDlg::NameColor(n.status), n.colour) << int(n.status);
    EXPECT_EQ(V3_LifeDlg::GetCompareColor(30, 30), 0x7BA5CFu) << "equal";
    EXPECT_EQ(V3_LifeDlg::GetCompareColor(30, 31), 0x00FF00u) << "above the base";
    EXPECT_EQ(V3_LifeDlg::GetCompareColor(30, 29), 0x0000FFu) << "below the base";
    EXPECT_EQ(V3_LifeDlg::GetCompareColor(0, 0x80000000u), 0x00FF00u) << "compared unsigned";
}

TEST_F(LifeWindowTest, TheArmourShiftMovesTheControlsButNotTheWindowOrTheIndicators) {
    V3_LifeDlg& w = Window();
    struct Control {
        const char* name;
        GameUi* element;
        int dx, dw;  // shift of the left edge and growth of the width under s = 4
    };
    const Control controls[] = {{"window", &w, 0, 0},
                                {"normal background", &w.NormalBackground(), 0, 0},
                                {"death background", &w.DeathBackground(), 0, 0},
                                {"armour background", &w.NormalArmourBackground(), 0, 4},
                                {"death armour background", &w.DeathArmourBackground(), 0, 4},
                                {"life label", &w.LifeLabel(), 4, 0},
                                {"level", &w.LevelText(), 4, 0},
                                {"armour", &w.ArmourText(), 4, 0},
                                {"name", &w.NameText(), 4, 0},
                                {"drag area", &w.DragArea(), 4, 0},
                                {"restore", &w.RestoreButton(), 4, 0},
                                {"pin", &w.PinOnButton(), 4, 0},
                                {"life bar", &w.LifeBar(), 4, 0},
                                {"death bar", &w.DeathBar(), 4, 0},
                                {"portrait", &w.Portrait(12), 4, 0}};
    std::vector<UIRect> plain;
    for (const Control& c : controls) plain.push_back(c.element->GetRect());
    EXPECT_EQ(w.GetRect(), UIRect(600, 10, 816, 84));
    EXPECT_EQ(w.LifeBar().GetRect(), UIRect(646, 40, 746, 53));
    EXPECT_EQ(w.DragArea().GetRect(), UIRect(749, 10, 816, 84));

    CharacterOptions::Instance().SetShowMinAcValues(1);
    w.ApplySettings();
    EXPECT_EQ(w.ArmourShift(), 4);
    for (size_t i = 0; i < std::size(controls); ++i) {
        const UIRect r = controls[i].element->GetRect();
        EXPECT_EQ(r.left, plain[i].left + controls[i].dx) << controls[i].name;
        EXPECT_EQ(r.Width(), plain[i].Width() + controls[i].dw) << controls[i].name;
        EXPECT_EQ(r.top, plain[i].top) << controls[i].name;
    }
    EXPECT_TRUE(w.NormalArmourBackground().IsVisible());
    EXPECT_FALSE(w.NormalBackground().IsVisible());
    EXPECT_TRUE(w.ArmourText().IsVisible());

    GetClientState().experienceOff = 1;
    g_rec.skin = V3_LifeDlg::kFigureSkin;
    w.Draw(nullptr);
    EXPECT_EQ(w.Indicator(0).GetRect().left, 600 + 140) << "the indicator row keeps its place";
    ASSERT_EQ(g_rec.figures.size(), 1u);
    EXPECT_EQ(g_rec.figures[0], (std::array<int32_t, 3>{600 + 4 + 158, 10 + 80, 1})) << "the figure moves with s";
    EXPECT_EQ(g_rec.figureClip.left, 600 + 4 + 153);
    EXPECT_EQ(g_rec.figureClip.bottom, 10 + 60);
}

TEST_F(LifeWindowTest, PortraitsAreChosenByTheOwnSkin) {
    const struct { int32_t skin, drawn; } cases[] = {{0, 0}, {299, 299}, {300, -1}, {-1, -1}, {71, 71}};
    for (const auto& c : cases) {
        g_rec.skin = c.skin;
        Window().Draw(nullptr);
        EXPECT_EQ(Window().DrawnPicture(), c.drawn) << c.skin;
    }
}

TEST_F(LifeWindowTest, IndicatorsFillTheColumnsFromTheRightInTheirFixedOrder) {
    ClientState& state = GetClientState();
    VRKPlayer& p = VRKPlayer::Instance();
    const struct {
        bool xpOff, combat, walk, xpScroll, goldScroll;
        std::vector<int> order;
    } cases[] = {
        {true, true, true, true, true, {0, 1, 2, 3, 4}},
        {false, true, false, false, true, {1, 4}},
        {false, false, true, true, false, {2, 3}},
        {false, false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        state.experienceOff = c.xpOff;
        p.m_combatMode = c.combat;
        g_rec.autoWalk = c.walk;
        state.experienceScrollCounter = c.xpScroll;
        state.goldScrollCounter = c.goldScroll;
        Window().Draw(nullptr);
        int count = 0;
        const auto& drawn = Window().DrawnIndicators(count);
        ASSERT_EQ(size_t(count), c.order.size());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(drawn[size_t(i)], c.order[size_t(i)]);
            const UIRect r = Window().Indicator(drawn[size_t(i)]).GetRect();
            EXPECT_EQ(r.left, 600 + 140 - 30 * i) << "indicator " << drawn[size_t(i)];
            EXPECT_EQ(r.top, 10 + 69);
        }
    }
}

TEST_F(LifeWindowTest, ScrollCountersLastTenSecondsOfFramesOrOneFrameAfter65535) {
    TickTimer::Instance().SetRate(32);
    ClientState& state = GetClientState();
    auto framesShown = [&](std::atomic<uint16_t>& counter, uint16_t start) {
        counter = start;
        int shown = 0;
        for (int frame = 0; frame < 400; ++frame) {
            Window().Draw(nullptr);
            int count = 0;
            Window().DrawnIndicators(count);
            shown += count;
        }
        return shown;
    };
    EXPECT_EQ(framesShown(state.experienceScrollCounter, 1), 320);
    EXPECT_EQ(framesShown(state.goldScrollCounter, 1), 320);
    EXPECT_EQ(framesShown(state.experienceScrollCounter, 65535), 1) << "65535 wraps to 0 after one frame";
    TickTimer::Instance().SetRate(16);
    EXPECT_EQ(framesShown(state.goldScrollCounter, 1), 160);
}

// Until `n` more frames are counted, or 5 s have passed (a slow machine draws slowly).
void LifeWindowWaitFrames(const std::atomic<uint64_t>& frames, uint64_t n) {
    const uint64_t until = frames.load() + n;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (frames.load() < until && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
}

// The render thread counts the frames while the delivery thread restarts the count: a restart
// stored between the frame's reading and writing of the count must not be overwritten by the
// older count, which would cut the new indicator short.
TEST_F(LifeWindowTest, AScrollRestartDuringAFrameIsNotLost) {
    TickTimer::Instance().SetRate(16);  // cleared past 160 frames
    ClientState& state = GetClientState();
    state.experienceScrollCounter = 1;
    std::atomic<bool> done{false};
    std::atomic<uint64_t> frames{0};
    std::thread render([&] {
        while (!done.load()) {
            Window().Draw(nullptr);
            frames.fetch_add(1);
        }
    });
    const std::vector<uint8_t> restart = {0, 0x00, 0x07};
    int lost = 0;
    // A slow machine draws fewer frames: it tries fewer rounds, within a bounded time.
    const auto stopTrying = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 200 && !HasFailure() && std::chrono::steady_clock::now() < stopTrying; ++round) {
        // Late in the count, when a lost restart would show as a large count: the count is put
        // there and a frame steps it on.
        state.experienceScrollCounter = 99;
        LifeWindowWaitFrames(frames, 2);
        const uint64_t before = frames.load();
        VRKPacket m(restart.data(), restart.size());
        HandleExperienceScrollMessage(m);
        const uint16_t count = state.experienceScrollCounter.load();
        const uint64_t drawn = frames.load() - before;
        // At most the frames drawn meanwhile, plus the one under way at each end.
        if (count != 0 && count > drawn + 3) ++lost;
    }
    done = true;
    render.join();
    EXPECT_EQ(lost, 0) << "restarts overwritten by an older count";
}

// A reload clears both counters on the delivery thread while the render thread draws: a frame
// that saw the counter set before the clear must not step it from 0 back to 1, which would show
// the indicator again for a full ten seconds.
TEST_F(LifeWindowTest, AClearedScrollCounterStaysClearedWhileFramesAreDrawn) {
    TickTimer::Instance().SetRate(16);
    ClientState& state = GetClientState();
    std::atomic<bool> done{false};
    std::atomic<uint64_t> frames{0};
    std::thread render([&] {
        while (!done.load()) {
            Window().Draw(nullptr);
            frames.fetch_add(1);
        }
    });
    int broughtBack = 0;
    // A slow machine draws fewer frames: it tries fewer rounds, within a bounded time.
    const auto stopTrying = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 3000 && broughtBack == 0 && std::chrono::steady_clock::now() < stopTrying; ++round) {
        state.experienceScrollCounter = 1;
        state.goldScrollCounter = 1;
        LifeWindowWaitFrames(frames, 1);
        state.ClearScrollIndicators();
        LifeWindowWaitFrames(frames, 2);  // the frame under way at the clear, then one that starts after it
        if ((state.experienceScrollCounter.load() | state.goldScrollCounter.load()) != 0) ++broughtBack;
    }
    done = true;
    render.join();
    EXPECT_EQ(broughtBack, 0) << "a cleared scroll counter was stepped back to life";
}

// The delivery thread hands the life window its messages (life and status, the gold and
// experience scrolls, the experience switch, the death progress) while the render thread draws
// it: every value the draw reads is stored under the window's lock or atomically.
TEST_F(LifeWindowTest, MessagesArriveWhileTheRenderThreadDraws) {
    TickTimer::Instance().SetRate(16);
    std::atomic<bool> done{false};
    std::atomic<uint64_t> frames{0};
    std::thread render([&] {
        while (!done.load()) {
            Window().Draw(nullptr);
            frames.fetch_add(1);
        }
    });
    const std::vector<std::vector<uint8_t>> lives = {{0, 0, 1, 44, 0xDE, 0xAD, 0xBE, 0xEF, 0xFB},
                                                     {0, 0, 0, 90, 0, 0, 0, 12, 0x03}};
    for (int round = 0; round < 400; ++round) {
        VRKPacket life(lives[round % 2].data(), lives[round % 2].size());
        HandleLifeAndStatusMessage(life);
        VRKPacket gold = LifeMessage({0, 0x00, 0x07});
        HandleGoldScrollMessage(gold);
        VRKPacket experience = LifeMessage({0, 0x00, 0x07});
        HandleExperienceScrollMessage(experience);
        VRKPacket off = LifeMessage({uint8_t(round % 2)});
        HandleExperienceOffMessage(off);
        VRKPacket progress = LifeMessage({0, uint8_t(round % 10), 0, 10, 1});
        HandleDeathProgressMessage(progress);
        if (round % 50 == 0) std::this_thread::yield();
    }
    while (frames.load() < 10) std::this_thread::yield();
    done = true;
    render.join();
    EXPECT_GE(frames.load(), 10u);
}

TEST_F(LifeWindowTest, DeathModesOfMessage200) {
    V3_LifeDlg& w = Window();
    SolidSprite white(100, 13);
    w.DeathBar().SetExternalSprite(&white.sprite);
    const struct {
        uint8_t mode;
        bool deathBar, lifeBar, deathBackground;
    } cases[] = {{1, true, false, true}, {0, false, true, false}, {2, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        VRKPacket progress = LifeMessage({0, 5, 0, 10, 1});
        HandleDeathProgressMessage(progress);
        ASSERT_TRUE(w.RestoreButton().IsVisible());
        VRKPacket m = LifeMessage({c.mode});
        HandleDeathModeMessage(m);
        EXPECT_EQ(V3_LifeDlg::GetDeathMode(), c.mode);
        EXPECT_EQ(w.DeathBar().IsVisible(), c.deathBar);
        EXPECT_EQ(w.LifeBar().IsVisible(), c.lifeBar);
        EXPECT_EQ(w.LifeLabel().IsVisible(), c.lifeBar);
        EXPECT_EQ(w.DeathBackground().IsVisible(), c.deathBackground);
        EXPECT_EQ(w.NormalBackground().IsVisible(), !c.deathBackground);
        EXPECT_FALSE(w.RestoreButton().IsVisible()) << "message 200 hides the restore button";
        EXPECT_EQ(w.GetDeathProgress(), 0);
    }
    // Mode 2 keeps the normal controls; the next frame switches to the death layout.
    w.Draw(nullptr);
    EXPECT_TRUE(w.DeathBar().IsVisible());
    EXPECT_FALSE(w.LifeBar().IsVisible());
    EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 1);
    VRKPacket back = LifeMessage({0});
    HandleDeathModeMessage(back);
    EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 0) << "mode 0: normal again, the red light gone";
    EXPECT_TRUE(w.LifeBar().IsVisible());
}

TEST_F(LifeWindowTest, Message201BeforeAnyMessage200SwitchesAtTheNextDrawAndEmptiesTheBar) {
    V3_LifeDlg& w = Window();
    SolidSprite white(100, 13);
    w.DeathBar().SetExternalSprite(&white.sprite);
    VRKPacket progress = LifeMessage({0, 50, 0, 100, 1});
    HandleDeathProgressMessage(progress);
    EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 1);
    EXPECT_EQ(w.GetDeathProgress(), 50);
    EXPECT_TRUE(w.NormalBackground().IsVisible()) << "the controls switch only at the next draw";
    EXPECT_TRUE(w.RestoreButton().IsVisible());
    w.Draw(nullptr);
    EXPECT_TRUE(w.DeathBackground().IsVisible());
    EXPECT_FALSE(w.NormalBackground().IsVisible());
    EXPECT_EQ(w.GetDeathProgress(), 0);
    EXPECT_EQ(w.GetDeathTotal(), 0);
    EXPECT_TRUE(w.RestoreButton().IsVisible()) << "the button keeps what message 201 gave it";
    ClearBackBuffer();
    w.Draw(nullptr);
    EXPECT_EQ(LitPixels(w.DeathBar().GetRect().top + 3), 0) << "the bar stays empty until the next 201";

    const struct {
        uint8_t bytes[5];
        int lit;
        bool restore;
    } cases[] = {{{0, 30, 0, 100, 0}, 30, false},
                 {{0, 20, 0, 0, 1}, 0, true},       // total 0: empty
                 {{0, 120, 0, 100, 1}, 100, true},  // progress above the total: full
                 {{0xFF, 0xFF, 0xFF, 0xFF, 2}, 100, true}};
    for (const auto& c : cases) {
        VRKPacket m(c.bytes, 5);
        HandleDeathProgressMessage(m);
        EXPECT_EQ(w.RestoreButton().IsVisible(), c.restore);
        ClearBackBuffer();
        w.Draw(nullptr);
        EXPECT_EQ(LitPixels(w.DeathBar().GetRect().top + 3), c.lit);
    }
}

TEST_F(LifeWindowTest, MessagesCutShortCallNoSetter) {
    V3_LifeDlg& w = Window();
    const std::vector<std::vector<uint8_t>> shortProgress = {{}, {0, 5}, {0, 5, 0, 10}};
    for (const auto& bytes : shortProgress) {
        VRKPacket m(bytes.data(), bytes.size());
        EXPECT_ANY_THROW(HandleDeathProgressMessage(m));
    }
    VRKPacket empty;
    EXPECT_ANY_THROW(HandleDeathModeMessage(empty));
    EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 0);
    EXPECT_EQ(w.GetDeathProgress(), 0);
    EXPECT_FALSE(w.RestoreButton().IsVisible());
}

// Messages 33, 169, 206 and 207 fill the values the life window reads as it draws: life and the
// name status, the experience-off indicator, the two scroll indicators (flag 0 starts the counter
// at 1, any other flag at 65535). A message cut short changes nothing.
TEST_F(LifeWindowTest, IndicatorAndStatusMessagesFillWhatTheWindowReads) {
    ClientState& state = GetClientState();
    VRKPlayer& player = VRKPlayer::Instance();
    player.m_health = 7;
    player.m_nameColorCode = 0;

    VRKPacket life = LifeMessage({0, 0, 1, 44, 0xDE, 0xAD, 0xBE, 0xEF, 0xFB});  // 300, ignored, -5
    HandleLifeAndStatusMessage(life);
    EXPECT_EQ(player.m_health.load(), 300u);
    EXPECT_EQ(static_cast<int8_t>(player.m_nameColorCode.load()), -5);

    VRKPacket off = LifeMessage({1});
    HandleExperienceOffMessage(off);
    EXPECT_EQ(state.experienceOff.load(), 1);

    const struct {
        bool gold;
        std::vector<uint8_t> bytes;
        uint16_t counter, value;
    } scrolls[] = {{false, {0, 0x01, 0x2C}, 1, 300},
                   {false, {3, 0x00, 0x05}, 65535, 5},
                   {true, {0, 0xFF, 0xFF}, 1, 65535},
                   {true, {1, 0x00, 0x00}, 65535, 0}};
    for (const auto& c : scrolls) {
        VRKPacket m(c.bytes.data(), c.bytes.size());
        if (c.gold)
            HandleGoldScrollMessage(m);
        else
            HandleExperienceScrollMessage(m);
        const auto& counter = c.gold ? state.goldScrollCounter : state.experienceScrollCounter;
        const auto& value = c.gold ? state.goldScrollValue : state.experienceScrollValue;
        EXPECT_EQ(counter.load(), c.counter);
        EXPECT_EQ(value.load(), c.value);
    }

    // Cut short: nothing moves.
    state.experienceScrollCounter = 0;
    state.experienceScrollValue = 9;
    for (const auto& bytes : std::vector<std::vector<uint8_t>>{{}, {1}, {1, 0}}) {
        VRKPacket m(bytes.data(), bytes.size());
        EXPECT_ANY_THROW(HandleExperienceScrollMessage(m));
    }
    EXPECT_EQ(state.experienceScrollCounter.load(), 0);
    EXPECT_EQ(state.experienceScrollValue.load(), 9);
    VRKPacket shortLife = LifeMessage({0, 0, 0, 9, 0, 0, 0, 0});
    EXPECT_ANY_THROW(HandleLifeAndStatusMessage(shortLife));
    EXPECT_EQ(player.m_health.load(), 300u);
    VRKPacket noByte;
    EXPECT_ANY_THROW(HandleExperienceOffMessage(noByte));
    EXPECT_EQ(state.experienceOff.load(), 1);

    // A reload stops both scroll indicators.
    state.ClearScrollIndicators();
    EXPECT_EQ(state.goldScrollCounter.load() | state.experienceScrollCounter.load(), 0);
    state.experienceOff = 0;
}

TEST_F(LifeWindowTest, TheRestoreButtonSendsRequest202OnEveryClick) {
    V3_LifeDlg& w = Window();
    VRKPacket m = LifeMessage({0, 1, 0, 2, 1});
    HandleDeathProgressMessage(m);
    ASSERT_TRUE(w.RestoreButton().IsVisible());
    w.RestoreButton().GetEvent()->LeftClicked();
    w.RestoreButton().GetEvent()->LeftClicked();
    ASSERT_EQ(g_rec.sent.size(), 2u);
    EXPECT_EQ(g_rec.sent[0], (std::vector<uint8_t>{0x00, 0xCA}));
    EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 1) << "the click changes nothing in the window";
}

TEST_F(LifeWindowTest, MovesFollowThePointerInsideTheViewAndAreStoredAtTheRelease) {
    V3_LifeDlg& w = Window();
    const struct {
        int32_t toX, toY, x, y;
    } cases[] = {{5000, 5000, 1024 - 216, 768 - 74}, {-5000, -5000, 0, 0}, {700, 50, 600 + 100, 10 + 40}};
    for (const auto& c : cases) {
        WindowLayout::Instance().SetSelfBarPos(600, 10);
        w.Open();
        std::filesystem::remove(guiPath_);
        Mouse::SetPosition(600, 10);
        w.DragArea().GetEvent()->LeftPressed(600, 10);
        ASSERT_TRUE(w.IsMoving());
        EXPECT_EQ(RootBoxUI::GetInstance().GetMouseCapture(), &w.DragArea());
        EXPECT_TRUE(WindowLayout::IsWindowMoving());
        Mouse::SetPosition(c.toX, c.toY);
        w.Draw(nullptr);
        EXPECT_EQ(w.GetRect().left, c.x);
        EXPECT_EQ(w.GetRect().top, c.y);
        EXPECT_EQ(w.StoredPosition(), (UIPoint{600, 10})) << "stored only at the release";
        EXPECT_FALSE(std::filesystem::exists(guiPath_)) << "gui.ini is written at the release only";
        w.DragArea().GetEvent()->LeftClicked();
        EXPECT_FALSE(w.IsMoving());
        EXPECT_EQ(w.StoredPosition(), (UIPoint{c.x, c.y}));
        EXPECT_EQ(WindowLayout::Instance().GetSelfBarX(), c.x);
        EXPECT_EQ(WindowLayout::Instance().GetSelfBarY(), c.y);
        EXPECT_TRUE(std::filesystem::exists(guiPath_));
        EXPECT_EQ(RootBoxUI::GetInstance().GetMouseCapture(), nullptr);
        EXPECT_FALSE(WindowLayout::IsWindowMoving());
    }
}

TEST_F(LifeWindowTest, NoMoveWhilePinnedOrWithCustomizableInterfacesOff) {
    V3_LifeDlg& w = Window();
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    w.BeginMove({650, 20});
    EXPECT_FALSE(w.IsMoving());
    CharacterOptions::Instance().SetCustomizableInterfaces(1);

    w.PinOffButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(w.IsPinned());
    EXPECT_TRUE(w.PinOnButton().IsVisible());
    EXPECT_FALSE(w.PinOffButton().IsVisible());
    EXPECT_TRUE(WindowLayout::Instance().IsSelfPinned());
    w.BeginMove({650, 20});
    EXPECT_FALSE(w.IsMoving());
    w.PinOnButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(w.IsPinned());
    EXPECT_FALSE(WindowLayout::Instance().IsSelfPinned());
    EXPECT_TRUE(w.PinOffButton().IsVisible());
    w.BeginMove({650, 20});
    EXPECT_TRUE(w.IsMoving());
}

TEST_F(LifeWindowTest, HpBarOffHidesTheWindowAtItsNextFrame) {
    CharacterOptions::Instance().SetHpBar(0);
    Window().Draw(nullptr);
    EXPECT_FALSE(Window().IsVisible());
    options::SetHpBar(true);
    EXPECT_TRUE(Window().IsVisible());
}

TEST_F(LifeWindowTest, TheDragAreaRefusesTheSpellBooksTargetingPicture) {
    EventVisitor* drag = Window().DragArea().GetEvent();
    MouseCursor::Instance().SetCursor(V3_SpellDlg::GetInstance().GetTargetingCursor(), 0, 0, false, nullptr);
    EXPECT_FALSE(drag->CanDrag(nullptr));
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    EXPECT_TRUE(drag->CanDrag(nullptr));
}

// ---- compact displays ----

class CompactLifeTest : public LifeWindowTest {
protected:
    void TearDown() override {
        CharacterOptions::Instance().SetMinLifeDlg(0);
        for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->Hide();
        LifeWindowTest::TearDown();
    }
};

TEST_F(CompactLifeTest, OpenPlacesThemOverTheClientsCentre) {
    Global::GetInstance().SetViewSize(1024, 768);
    const struct {
        uint8_t size;
        UIRect rect;
    } cases[] = {{3, {462, 334, 562, 345}}, {2, {482, 334, 542, 345}}, {1, {482, 334, 542, 341}}};
    for (const auto& c : cases) {
        CompactLifeDisplay* d = CompactLifeDisplayFor(c.size);
        d->Open();
        EXPECT_EQ(d->GetRect(), c.rect) << int(c.size);
        EXPECT_TRUE(d->IsVisible());
    }
    EXPECT_EQ(V3_LifeMinDlg::GetInstance().ManaBar().GetRect(), UIRect(483, 338, 541, 340)) << "small mana rows 4, 5";
}

TEST_F(CompactLifeTest, MinLifeDlgKeepsOnlyTheChosenDisplay) {
    for (uint8_t chosen = 0; chosen <= 3; ++chosen) {
        SCOPED_TRACE(int(chosen));
        for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->Open();
        CharacterOptions::Instance().SetMinLifeDlg(chosen);
        DrawCompactLifeDisplays();
        for (uint8_t size = 1; size <= 3; ++size)
            EXPECT_EQ(CompactLifeDisplayFor(size)->IsVisible(), size == chosen) << int(size);
    }
    // The options row: the chosen size again turns them off.
    options::SelectMinLifeDlg(2);
    EXPECT_EQ(CharacterOptions::Instance().GetMinLifeDlg(), 2);
    EXPECT_TRUE(V3_LifeMedDlg::GetInstance().IsVisible());
    options::SelectMinLifeDlg(2);
    EXPECT_EQ(CharacterOptions::Instance().GetMinLifeDlg(), 0);
    EXPECT_FALSE(V3_LifeMedDlg::GetInstance().IsVisible());
}

TEST_F(CompactLifeTest, BarsCombatIconAndRightClicks) {
    SolidSprite white(100, 8);
    V3_LifeLargeDlg& d = V3_LifeLargeDlg::GetInstance();
    d.LifeBar().SetExternalSprite(&white.sprite);
    CharacterOptions::Instance().SetMinLifeDlg(3);
    d.Open();
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_health = 49, p.m_healthMax = 0;
    ClearBackBuffer();
    d.Draw(nullptr);
    EXPECT_EQ(LitPixels(d.LifeBar().GetRect().top + 2), 0) << "maximum 0: empty";
    p.m_health = 490, p.m_healthMax = 100;
    ClearBackBuffer();
    d.Draw(nullptr);
    EXPECT_EQ(LitPixels(d.LifeBar().GetRect().top + 2), 98) << "above the maximum: the whole 98-pixel bar";
    d.LifeBar().SetExternalSprite(nullptr);

    const struct {
        uint8_t combat, option;
        bool icon;
    } icons[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const auto& c : icons) {
        p.m_combatMode = c.combat;
        CharacterOptions::Instance().SetMinLifeCombatMode(c.option);
        d.Draw(nullptr);
        EXPECT_EQ(d.DrewCombatIcon(), c.icon);
        if (c.icon) {
            EXPECT_EQ(d.CombatIcon().GetRect(), UIRect(462 + 102, 334 - 7, 462 + 118, 334 + 12));
        }
    }
    p.m_combatMode = 0;
    CharacterOptions::Instance().SetMinLifeCombatMode(1);
    p.m_mana = 7, p.m_manaMax = 9;
    TextLabel* tip = d.LifeHover().GetTooltipLabel();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(d.RightButtonUp({470, 336})) << "over the life bar";
    EXPECT_EQ(tip->GetText(), "490/100");
    EXPECT_TRUE(d.RightButtonUp({470, 342})) << "over the mana bar (rows 8 and 9)";
    EXPECT_EQ(tip->GetText(), "7/9") << "the mana on the same label";
    EXPECT_TRUE(d.RightButtonUp({900, 700})) << "elsewhere: handled all the same";
    EXPECT_EQ(tip->GetText(), "7/9") << "and nothing set";
}

TEST_F(CompactLifeTest, TheLeafLockKeepsTheOptionsShowAndHideOutOfADraw) {
    V3_LifeMedDlg& d = V3_LifeMedDlg::GetInstance();
    CharacterOptions::Instance().SetMinLifeDlg(2);
    d.Open();
    std::atomic<bool> inside{false}, done{false};
    std::thread options;
    {
        CriticalSectionLock leaf(d.LeafLock());  // as a draw holds it
        options = std::thread([&] {
            inside = true;
            options::SelectMinLifeDlg(2);  // hides it
            done = true;
        });
        while (!inside) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(done.load()) << "the hide waits for the draw";
        EXPECT_TRUE(d.IsVisible());
    }
    options.join();
    EXPECT_FALSE(d.IsVisible());
}

}  // namespace

namespace {

TEST_F(LifeWindowTest, AClickOnTheRestoreButtonThroughTheRootSendsRequest202) {
    V3_LifeDlg& w = Window();
    RootBoxUI& root = RootBoxUI::GetInstance();
    root.RegisterHudWindow(HudRole::kLife, &w);
    VRKPacket m = LifeMessage({0, 8, 0, 20, 1});
    HandleDeathProgressMessage(m);
    w.Draw(nullptr);
    ASSERT_TRUE(w.RestoreButton().IsVisible());
    const UIRect r = w.RestoreButton().GetRect();
    const UIPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_TRUE(root.LeftButtonDown(at));
    clock.Advance(100);
    EXPECT_TRUE(root.LeftButtonUp(at));
    ASSERT_EQ(g_rec.sent.size(), 1u);
    EXPECT_EQ(g_rec.sent[0], (std::vector<uint8_t>{0x00, 0xCA}));
}

}  // namespace

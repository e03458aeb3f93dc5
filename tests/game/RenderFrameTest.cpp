// One frame of the game view: the order of its steps, the locks of the world step, what an
// exception ends, the notices and the overlays' counters.
#include "game/RenderFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "game/GameFlow.h"
#include "game/Walking.h"
#include "sprites/TimedText.h"
#include "tests/display/RecordingTextDevice.h"

namespace {

// Every step of a frame, in the order the hooks saw them (the final tasks run on three threads).
class Recorder {
public:
    void Add(const std::string& step) {
        std::lock_guard<std::mutex> l(mutex_);
        steps_.push_back(step);
    }
    std::vector<std::string> Steps() {
        std::lock_guard<std::mutex> l(mutex_);
        return steps_;
    }
    // Position of a step, or -1.
    int IndexOf(const std::string& step) {
        auto s = Steps();
        auto it = std::find(s.begin(), s.end(), step);
        return it == s.end() ? -1 : static_cast<int>(it - s.begin());
    }
    bool Has(const std::string& step) { return IndexOf(step) >= 0; }

private:
    std::mutex mutex_;
    std::vector<std::string> steps_;
};

class RecordingLocks : public WalkWorld {
public:
    explicit RecordingLocks(Recorder& r) : r_(r) {}
    void LockWorld() override { r_.Add("lock World"); }
    void UnlockWorld() override { r_.Add("unlock World"); }
    void LockObjects() override { r_.Add("lock Objects"); }
    void UnlockObjects() override { r_.Add("unlock Objects"); }

private:
    Recorder& r_;
};

RenderHooks RecordingHooks(Recorder& r) {
    RenderHooks h;
    auto step = [&r](const char* name) { return [&r, name] { r.Add(name); }; };
    h.clearBackBuffer = step("clear");
    h.applyPendingOwnType = step("own type");
    h.drawWorld = [&r](bool fullRedraw, int32_t x, int32_t y, bool fullRate) {
        r.Add("world " + std::to_string(fullRedraw) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
              std::to_string(fullRate));
    };
    h.drawUi = step("ui draw");
    h.updateUi = step("ui update");
    h.markExplored = step("explored");
    h.takeScreenshot = step("screenshot");
    h.chatLine = [&r](const std::string&, uint32_t colour) { r.Add("chat " + std::to_string(colour)); };
    h.updateDirectionCursor = step("cursor");
    h.drawFrameStats = step("stats");
    h.drawIndicators = step("indicators");
    h.drawZoneBanner = step("banner");
    h.flip = step("flip");
    return h;
}

class LogLines {
public:
    LogLines() {
        DebugLog::SetFolder("");
        DebugLog::SetEnabled(true);
        DebugLog::SetSink([this](const std::string& line) {
            std::lock_guard<std::mutex> l(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogLines() {
        DebugLog::SetSink(nullptr);
        DebugLog::SetEnabled(false);
    }
    bool Contains(const std::string& part) {
        std::lock_guard<std::mutex> l(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWalkWorld(&world_);
        ResetState();
    }
    void TearDown() override {
        SetWalkWorld(nullptr);
        ResetState();
    }
    static void ResetState() {
        RenderState& s = GetRenderState();
        s.fullRedraw = 0;
        s.chatLogClosedFrames = 0;
        s.interfaceHidden = 0;
        s.screenshotRequest = 0;
        s.bannerAlpha = 0;
        ClientState& c = GetClientState();
        c.diskAccessCounter = 0;
        c.mapLoadingCounter = 0;
        c.zoneBannerCounter = 0;
    }
    Recorder r_;
    RecordingLocks world_{r_};
};

TEST_F(RenderFrameTest, StepsRunInTheirOrder) {
    GetRenderState().screenshotRequest = 1;
    GetRenderState().fullRedraw = 1;
    RenderGameFrame(RecordingHooks(r_), false);

    const std::vector<std::string> serial = {"clear",         "lock World",     "lock Objects", "own type",
                                             "world 1 0,0 0", "unlock Objects", "unlock World", "ui draw",
                                             "ui update",     "explored"};
    const auto steps = r_.Steps();
    ASSERT_GE(steps.size(), serial.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + serial.size()), serial);
    // The three final tasks run side by side, each keeping its own order; the screenshot (with its
    // chat line) is taken once they have all ended, and the flip comes last.
    const int screenshot = r_.IndexOf("screenshot"), chat = r_.IndexOf("chat " + std::to_string(0x00E38D)),
              cursor = r_.IndexOf("cursor"), stats = r_.IndexOf("stats"), indicators = r_.IndexOf("indicators"),
              banner = r_.IndexOf("banner"), flip = r_.IndexOf("flip");
    EXPECT_LT(indicators, banner);
    for (int i : {cursor, stats, indicators, banner}) {
        EXPECT_GT(i, static_cast<int>(serial.size()) - 1);
        EXPECT_LT(i, screenshot);
    }
    EXPECT_LT(screenshot, chat);
    EXPECT_LT(chat, flip);
    EXPECT_EQ(flip, static_cast<int>(steps.size()) - 1);
    EXPECT_EQ(GetRenderState().screenshotRequest.load(), 0) << "the request is taken once";
}

TEST_F(RenderFrameTest, NoScreenshotWithoutARequest) {
    RenderGameFrame(RecordingHooks(r_), true);
    EXPECT_FALSE(r_.Has("screenshot"));
    EXPECT_TRUE(r_.Has("world 0 0,0 1"));
    EXPECT_TRUE(r_.Has("cursor"));
}

TEST_F(RenderFrameTest, EmptyHooksDrawAFrameWithoutFailing) {
    RenderGameFrame(RenderHooks{}, true);
    EXPECT_EQ(r_.Steps(), (std::vector<std::string>{"lock World", "lock Objects", "unlock Objects", "unlock World"}));
}

TEST_F(RenderFrameTest, AWorldExceptionEndsTheFrameWithoutTheFlipAndReleasesTheLocks) {
    LogLines log;
    RenderHooks h = RecordingHooks(r_);
    h.drawWorld = [](bool, int32_t, int32_t, bool) { throw std::runtime_error("terrain gone"); };
    RenderGameFrame(h, true);
    EXPECT_TRUE(log.Contains("Exception: terrain gone"));
    EXPECT_FALSE(r_.Has("flip"));
    EXPECT_FALSE(r_.Has("ui draw"));
    EXPECT_TRUE(r_.Has("unlock Objects"));
    EXPECT_LT(r_.IndexOf("unlock Objects"), r_.IndexOf("unlock World"));
}

TEST_F(RenderFrameTest, AnInterfaceExceptionAlsoSkipsTheFlip) {
    LogLines log;
    RenderHooks h = RecordingHooks(r_);
    h.drawUi = [] { throw 42; };
    RenderGameFrame(h, true);
    EXPECT_TRUE(log.Contains("Exception: Unknowed"));
    EXPECT_FALSE(r_.Has("flip"));
}

TEST_F(RenderFrameTest, ExceptionsOfTheFinalTasksAreLoggedAndTheFrameIsFlipped) {
    LogLines log;
    RenderHooks h = RecordingHooks(r_);
    h.drawIndicators = [] { throw std::runtime_error("no sprite"); };
    h.drawFrameStats = [] { throw std::runtime_error("no font"); };
    RenderGameFrame(h, true);
    EXPECT_TRUE(log.Contains("Exception: no sprite"));
    EXPECT_TRUE(log.Contains("Exception: no font"));
    EXPECT_FALSE(r_.Has("banner")) << "the banner follows the indicators in the same task";
    EXPECT_TRUE(r_.Has("cursor"));
    EXPECT_TRUE(r_.Has("flip"));
}

TEST_F(RenderFrameTest, HiddenInterfaceDrawsNoUiNoticesOrExploredMark) {
    GetRenderState().interfaceHidden = 1;
    RenderGameFrame(RecordingHooks(r_), true);
    EXPECT_FALSE(r_.Has("ui draw"));
    EXPECT_FALSE(r_.Has("ui update"));
    EXPECT_FALSE(r_.Has("explored"));
    EXPECT_TRUE(r_.Has("flip"));
}

// ---- notices ----

// A notice list of copies expiring at the given times; the list deletes what it removes.
struct Notices {
    NoticeList list;
    ManualClock clock;
    std::vector<TimedText*> items;
    Notices(std::vector<uint32_t> expiries) {
        for (uint32_t e : expiries) {
            clock.Set(e);
            auto* t = new TimedText(clock);
            t->Set("", 0, 0, false, 0);
            items.push_back(t);
            list.AddToTail(t);
        }
    }
    ~Notices() {
        for (list.Reset(); list.GetObject(); list.Reset()) list.DeleteCurrent();
    }
    int IndexOf(TimedText* t) const {
        return static_cast<int>(std::find(items.begin(), items.end(), t) - items.begin());
    }
};

TEST(NoticeLayout, PositionsFollowTheMainBarThePopupAndTheMacroBar) {
    struct Case {
        int32_t left, inset;
        bool combo, hideMacro;
        int32_t x, bottom;
    } cases[] = {
        {100, 0, false, false, 210, 768 - 72}, {100, 72, false, false, 138, 768 - 72},
        {100, 0, true, false, 386, 768 - 72},  {100, 72, true, true, 314, 768 - 25},
        {0, 0, false, true, 110, 768 - 25},
    };
    for (const Case& c : cases) {
        const render::NoticeLayout l = render::ComputeNoticeLayout(c.left, c.inset, c.combo, c.hideMacro, 768);
        EXPECT_EQ(l.x, c.x) << c.left << " " << c.inset << " " << c.combo;
        EXPECT_EQ(l.bottom, c.bottom) << c.hideMacro;
    }
}

TEST(NoticeLayout, StacksTheNewestFiveUpwardAndDropsThoseLongPastTheirExpiry) {
    // Expiries in the order queued (oldest first); now = 20000.
    Notices n({1000, 15000, 16000, 15999, 16001, 30000, 19000});
    std::vector<std::pair<int, int32_t>> drawn;  // (index, y)
    render::NoticePainter painter;
    painter.height = [&](TimedText& t) { return 10 + n.IndexOf(&t); };
    painter.draw = [&](TimedText& t, int32_t x, int32_t y) {
        EXPECT_EQ(x, 42);
        drawn.push_back({n.IndexOf(&t), y});
    };
    render::DrawNotices(n.list, {42, 700}, 20000, painter);

    // Newest lowest: 6 (h 16), 5 (h 15), 4 (h 14), 3 (h 13), 2 (h 12); the older two are not drawn.
    const std::vector<std::pair<int, int32_t>> expected = {
        {6, 700 - 16}, {5, 700 - 16 - 15}, {4, 700 - 31 - 14}, {3, 700 - 45 - 13}, {2, 700 - 58 - 12}};
    EXPECT_EQ(drawn, expected);
    // 15999 is 4001 ms past its expiry: gone after this last frame; 16000 (4000 ms) stays; the
    // undrawn 1000 and 15000 stay as well.
    EXPECT_EQ(n.list.GetCount(), 6);
    EXPECT_FALSE(n.list.Contains(n.items[3]));
    n.items.erase(n.items.begin() + 3);
    for (TimedText* t : n.items) EXPECT_TRUE(n.list.Contains(t));
}

TEST(NoticeLayout, ExpiryIsComparedOnTheWrappingClock) {
    struct Case {
        uint32_t expiry, now;
        bool finished;
    } cases[] = {
        {1000, 5000, false}, {1000, 5001, true}, {0xFFFFF000u, 0x00000100u, true}, {0xFFFFFF00u, 0x00000100u, false},
        {5000, 1000, false}, {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::NoticeFinished(c.expiry, c.now), c.finished) << c.expiry << " " << c.now;
}

TEST(NoticeLayout, AnEmptyListDrawsNothing) {
    NoticeList list;
    int draws = 0;
    render::NoticePainter painter;
    painter.draw = [&](TimedText&, int32_t, int32_t) { ++draws; };
    render::DrawNotices(list, {0, 0}, 0, painter);
    EXPECT_EQ(draws, 0);
}

TEST_F(RenderFrameTest, NoticesReturnOnThe18thFrameAfterTheChatLogCloses) {
    // Long past its expiry on the system clock: removed by the first frame that draws it.
    Notices n({TimeGetTime() - render::kNoticeLingerMs - 10});
    bool chatLogOpen = true;
    RenderHooks h;
    h.chatLogVisible = [&] { return chatLogOpen; };
    h.notices = [&] { return &n.list; };

    RenderInterface(h);
    EXPECT_EQ(GetRenderState().chatLogClosedFrames.load(), 0u);
    chatLogOpen = false;
    for (int frame = 1; frame <= 17; ++frame) {
        RenderInterface(h);
        EXPECT_EQ(n.list.GetCount(), 1) << "frame " << frame;
    }
    RenderInterface(h);
    EXPECT_EQ(n.list.GetCount(), 0) << "drawn (and dropped) on the 18th frame";
}

// ---- overlays ----

TEST(BannerAlpha, FadesInHoldsAndFadesOutWithin100Frames) {
    int32_t alpha = 0;
    std::vector<int32_t> seq;
    for (uint16_t counter = 1; counter != 0; counter = render::NextBannerCounter(counter)) {
        alpha = render::BannerAlpha(counter, alpha);
        seq.push_back(alpha);
    }
    ASSERT_EQ(seq.size(), 100u);
    const struct {
        int frame;
        int32_t alpha;
    } table[] = {{1, 20},   {2, 40},   {9, 180},  {10, 200}, {11, 200}, {29, 200}, {30, 200},
                 {69, 200}, {70, 180}, {71, 160}, {78, 20},  {79, 0},   {80, 0},   {100, 0}};
    for (const auto& row : table) EXPECT_EQ(seq[row.frame - 1], row.alpha) << "frame " << row.frame;
}

TEST(BannerAlpha, FadeOutNeverGoesBelowZeroFromAnOddAlpha) {
    EXPECT_EQ(render::BannerAlpha(70, 35), 0);
    EXPECT_EQ(render::BannerAlpha(70, 39), 0);
    EXPECT_EQ(render::BannerAlpha(70, 40), 20);
    EXPECT_EQ(render::BannerAlpha(5, 195), 200);
}

TEST(BannerLayout, CentresTheBannerAndItsText) {
    EXPECT_EQ(render::BannerLeft(1024, 324), 350);
    EXPECT_EQ(render::BannerLeft(100, 324), -112);
    EXPECT_EQ(render::BannerTextX(100), 112);
    EXPECT_EQ(render::BannerTextX(325), 0) << "toward zero";
    EXPECT_EQ(render::BannerTextX(400), -38);
}

TEST_F(RenderFrameTest, TheBannerRunsItsHundredFramesAndStops) {
    GetClientState().zoneBannerCounter = 1;
    int frames = 0;
    while (GetClientState().zoneBannerCounter.load() != 0 && frames < 1000) {
        DrawZoneBanner();
        ++frames;
        if (frames == 10) {
            EXPECT_EQ(GetRenderState().bannerAlpha.load(), 200);
        }
    }
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(GetRenderState().bannerAlpha.load(), 0);
}

TEST_F(RenderFrameTest, ASecondZoneChangeRestartsTheBanner) {
    StartZoneBanner("Old Harbour");
    for (int i = 0; i < 40; ++i) DrawZoneBanner();
    EXPECT_EQ(GetClientState().zoneBannerCounter.load(), 41);
    EXPECT_EQ(GetRenderState().bannerAlpha.load(), 200);
    StartZoneBanner("Greywood");
    EXPECT_EQ(GetBannerZoneName(), "Greywood");
    EXPECT_EQ(GetClientState().zoneBannerCounter.load(), 1);
    DrawZoneBanner();
    EXPECT_EQ(GetRenderState().bannerAlpha.load(), 20) << "fading in again from 0";
    EXPECT_EQ(GetClientState().zoneBannerCounter.load(), 2);
}

TEST_F(RenderFrameTest, EachLoadShowsItsIndicatorOnFiveFrames) {
    Global::GetInstance().SetViewSize(320, 240);
    ClientState& c = GetClientState();
    c.diskAccessCounter = 1;
    int frames = 0;
    while (c.diskAccessCounter.load() != 0) {
        DrawConnectionIndicators();
        if (++frames == 3) c.mapLoadingCounter = 1;  // a load of its own
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(c.mapLoadingCounter.load(), 3) << "the map counter runs from its own start";
    c.diskAccessCounter = 4;
    DrawConnectionIndicators();
    c.diskAccessCounter = 1;  // a further load sets it back
    frames = 0;
    while (c.diskAccessCounter.load() != 0) {
        DrawConnectionIndicators();
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    Global::GetInstance().SetViewSize(0, 0);
}

TEST(FullRateTick, SixteenPerSecondAtEveryRate) {
    struct Case {
        bool fps32, fps64;
        int factor;
        const char* pattern;  // 8 ticks
    } cases[] = {
        {false, false, 1, "11111111"}, {true, false, 2, "01010101"}, {false, true, 4, "00010001"},
        {true, true, 2, "01010101"},   {true, false, 1, "11111111"},
    };
    for (const Case& c : cases) {
        uint32_t count = 0;
        std::string got;
        for (int i = 0; i < 8; ++i) got += render::FullRateTick(c.fps32, c.fps64, c.factor, count) ? '1' : '0';
        EXPECT_EQ(got, c.pattern) << c.fps32 << c.fps64 << c.factor;
    }
}

}  // namespace

// ---- statistics ----

namespace {

TEST(FrameStatsLines, DrawnOnlyWithShowFpsAndTheGameMasterFlag) {
    IDirectXDraw display;
    ASSERT_EQ(display.Init(nullptr, 320, 240), DD_OK);
    SetDirectXDraw(&display);
    RecordingTextDevice device;
    TextFont font;
    qyx::platform::LOGFONTA lf{};
    lf.lfHeight = 14;
    std::strcpy(lf.lfFaceName, "Verdana");
    font.SetLogFont(lf);
    font.CreateFontHandle();
    RenderResources res;
    res.statsFont = &font;
    SetRenderResources(res);
    RenderState& state = GetRenderState();
    state.framesPerSecond = 17;
    state.averageDrawMs = 5;
    UserSettings& settings = UserSettings::Instance();
    const bool savedShowFps = settings.GetShowFps();
    auto objects = [] { return 3; };

    struct Case {
        bool showFps, gameMaster, drawn;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        settings.SetShowFps(c.showFps);
        GetPlayer().gameMaster = c.gameMaster;
        device.Forget();
        DrawFrameStats(objects);
        std::vector<DrawnPiece> lines;
        for (const DrawnPiece& d : device.drawn) lines.push_back({d.color, d.text, d.x, d.y, 0});
        if (c.drawn) {
            EXPECT_EQ(lines, (std::vector<DrawnPiece>{{0x0000FF, "Drawing at 17 fps", 60, 30, 0},
                                                      {0x0000FF, "Drawing take 5 ms", 60, 45, 0},
                                                      {0x0000FF, "Object count 3", 60, 60, 0}}));
        } else {
            EXPECT_TRUE(lines.empty()) << c.showFps << c.gameMaster;
        }
    }
    settings.SetShowFps(savedShowFps);
    GetPlayer().gameMaster = false;
    SetRenderResources({});
    SetDirectXDraw(nullptr);
}

TEST(FrameStatsLines, NoDisplayNoDrawing) {
    SetDirectXDraw(nullptr);
    RecordingTextDevice device;
    GetPlayer().gameMaster = true;
    DrawFrameStats({});
    EXPECT_TRUE(device.drawn.empty());
    GetPlayer().gameMaster = false;
}

}  // namespace

// One frame of the game view and the state the render thread shares with the rest of the program.
//
// A frame is drawn in a fixed order: clear, world, interface (UI tree and notices), then three
// tasks side by side (game cursor, frame statistics + announcement, connection indicators + zone
// banner), then a requested screenshot of the finished picture, then the flip. The world, the UI tree, the chat log and the HUD
// windows live in higher areas; they are reached through RenderHooks, which they fill in at
// start-up. An empty hook is skipped, so a frame runs before those areas exist.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/TemplateList.h"
#include "platform/PortableText.h"

class TimedText;
class TextFont;
class CV2Sprite;

// Render state shared between threads; every field is written whole.
struct RenderState {
    // 1 while the render thread is outside a frame (before its first, while parked, after its
    // end). A world reload and the exit request wait for it.
    std::atomic<uint8_t> parked{1};
    // Counters of the frame-statistics thread.
    std::atomic<int32_t> frameCounter{0};
    std::atomic<uint64_t> drawTimeSumMs{0};
    std::atomic<int32_t> framesPerSecond{0};
    std::atomic<uint64_t> averageDrawMs{0};
    // Passed to the world drawer; set by a completed move or a placement, cleared after a frame in
    // which no move-completion countdown runs.
    std::atomic<uint8_t> fullRedraw{0};
    // Frames drawn since the chat log was last seen open.
    std::atomic<uint32_t> chatLogClosedFrames{0};
    // 0..200.
    std::atomic<int32_t> bannerAlpha{0};
    // Set by the window when Print Screen is released in game.
    std::atomic<uint8_t> screenshotRequest{0};
    // Toggled by the chat command "gui": no UI tree, no notices.
    std::atomic<uint8_t> interfaceHidden{0};
};
RenderState& GetRenderState();

using NoticeList = TemplateList<TimedText>;

// What a frame needs of the program. Frame steps first, then the loop's.
struct RenderHooks {
    // -- the frame --
    // Skipped when worldCoversBackBuffer answers true: the world then writes every pixel.
    std::function<void()> clearBackBuffer;
    std::function<bool()> worldCoversBackBuffer;
    // Called with the World and Objects locks held (World first).
    std::function<void()> applyPendingOwnType;
    std::function<void(bool fullRedraw, int32_t originX, int32_t originY, bool fullRate)> drawWorld;
    // The UI tree: draw (null surface) and update (null argument); the root takes its own lock.
    std::function<void()> drawUi;
    std::function<void()> updateUi;
    std::function<bool()> chatLogVisible;
    // The notice list filled from the chat log's on-screen copies (null: no notices).
    std::function<NoticeList*()> notices;
    std::function<int32_t()> mainBarLeft;
    std::function<int32_t()> mainBarShortInset;  // 72 with the short main bar, else 0
    std::function<bool()> comboVisible;
    std::function<void()> markExplored;
    // Takes a PNG of the back buffer; the chat line reports it (empty sender, on-screen copy).
    std::function<void()> takeScreenshot;
    std::function<void(const std::string& text, uint32_t colour)> chatLine;
    std::function<void()> updateDirectionCursor;
    std::function<void()> drawFrameStats;
    std::function<void()> drawIndicators;
    std::function<void()> drawZoneBanner;
    std::function<void()> flip;
    // -- the loop --
    std::function<bool()> isMinimised;
    // False when the display's primary surface is lost and cannot be restored.
    std::function<bool()> primaryUsable;
    std::function<void()> updateTargetFollow;
    // GRAPHIC/32_FPS and GRAPHIC/64_FPS: they choose the tick rate (an absent hook is off).
    std::function<bool()> fps32;
    std::function<bool()> fps64;
    // Called with the Objects lock held.
    std::function<void()> refreshPickGrids;
    std::function<void(int)> markThreadRunning;
    std::function<void(int)> markThreadDone;
};

// The world area's part of the frame, registered by that area whenever it is ready (before or
// after the render thread starts); the default hooks forward to it.
struct WorldRenderHooks {
    // Called with the World and Objects locks held (World first).
    std::function<void()> applyPendingOwnType;
    std::function<void(bool fullRedraw, int32_t originX, int32_t originY, bool fullRate)> drawWorld;
    // True when drawWorld writes every pixel of the back buffer (clearing what it does not light),
    // so that the frame need not clear it first.
    std::function<bool()> coversBackBuffer;
    // Called with the Objects lock held.
    std::function<void()> refreshPickGrids;
    std::function<int32_t()> objectCount;
};
void SetWorldRenderHooks(WorldRenderHooks hooks);
WorldRenderHooks GetWorldRenderHooks();

// The windows' part of the frame: the notices, and where they stand beside the chat log, the main
// bar and the choice list. Each family of windows fills its own fields (Get, change, Set) whenever it is
// installed and takes them out again; the default hooks forward to them (an empty one reads as
// closed, or 0).
struct WindowRenderHooks {
    std::function<bool()> chatLogVisible;
    // The chat log's on-screen copies (null: no notices).
    std::function<NoticeList*()> notices;
    std::function<int32_t()> mainBarLeft;
    std::function<int32_t()> mainBarShortInset;  // 72 with the short main bar, else 0
    std::function<bool()> comboVisible;
};
void SetWindowRenderHooks(WindowRenderHooks hooks);
WindowRenderHooks GetWindowRenderHooks();

// The hooks of the program's own steps (screen clear, flip, statistics, indicators, banner,
// screenshot, follow step, options, thread flags), and the world's and the windows' parts as they
// are registered; the higher areas add theirs to a copy.
RenderHooks DefaultRenderHooks();

// Fonts and sprites of the overlays, owned by whoever loads them (start-up) and outliving the
// render thread. Any of them may be null.
struct RenderResources {
    const TextFont* statsFont = nullptr;
    const TextFont* messageLongFont = nullptr;
    const TextFont* messageFont = nullptr;
    qyx::platform::HFONT bannerFont = nullptr;
    CV2Sprite* diskAccess = nullptr;
    CV2Sprite* mapLoading = nullptr;
    CV2Sprite* networkAccess = nullptr;
    CV2Sprite* zoneBanner = nullptr;
};
void SetRenderResources(const RenderResources& resources);
RenderResources GetRenderResources();

namespace render {

constexpr uint32_t kNoticeMaxShown = 5;
constexpr uint32_t kNoticeLingerMs = 4000;     // after its expiry a notice is drawn this long
constexpr uint32_t kChatLogClosedFrames = 16;  // notices return on the frame after this count
constexpr int32_t kNoticeOffsetX = 110;
constexpr int32_t kComboShiftX = 176;
constexpr int32_t kNoticeBottomMargin = 72;
constexpr int32_t kHiddenMacroBarHeight = 47;
constexpr int32_t kBannerTop = 100;
constexpr int32_t kBannerTextWidth = 324;
constexpr int32_t kBannerAlphaStep = 20;
constexpr int32_t kBannerAlphaMax = 200;
constexpr uint16_t kBannerLastFrame = 100;
constexpr uint16_t kIndicatorFrames = 5;
constexpr uint32_t kBannerShadowColour = 0x000000;
constexpr uint32_t kBannerTextColour = 0x7BA5CF;
constexpr uint32_t kStatsColour = 0x0000FF;
constexpr uint32_t kScreenshotColour = 0x00E38D;
constexpr int kTextScreenshotTaken = 558;
constexpr const char* kBannerSprite = "V3_ZoneDisplayN";
constexpr const char* kDiskAccessSprite = "DiskAccess";
constexpr const char* kMapLoadingSprite = "MapLoading";
constexpr const char* kNetworkAccessSprite = "NetworkAccess";

// True when this tick runs the world objects' per-tick steps: always at 16 ticks a second, and
// every rateFactor-th tick (counted in `pacingCount`) at 32 or 64.
bool FullRateTick(bool fps32, bool fps64, int rateFactor, uint32_t& pacingCount);

// Where the notices stand: their left edge and the line their stack grows up from.
struct NoticeLayout {
    int32_t x = 0;
    int32_t bottom = 0;
};
NoticeLayout ComputeNoticeLayout(int32_t mainBarLeft, int32_t shortBarInset, bool comboVisible, bool hideMacroBar,
                                 int32_t viewHeight);

// True when a notice with this expiry is past its last frame at `nowMs` (wrapping milliseconds).
bool NoticeFinished(uint32_t expiryMs, uint32_t nowMs);

// Draws at most five notices, newest lowest, each stacked above the previous; removes (and
// deletes) each notice drawn for the last time. Holds the list's lock for the walk. The default
// height and draw are the notice's own.
struct NoticePainter {
    std::function<int32_t(TimedText&)> height;
    std::function<void(TimedText&, int32_t x, int32_t y)> draw;
};
void DrawNotices(NoticeList& list, const NoticeLayout& layout, uint32_t nowMs, const NoticePainter& painter = {});

// The banner alpha for a frame of the banner counter (1..100) given the previous alpha: fade in by
// 20 up to 200 on frames 1..29, hold on 30..69, fade out by 20 from 70 (0 below 20).
int32_t BannerAlpha(uint16_t counter, int32_t alpha);
// The counter after a drawn banner frame: 0 once past frame 100.
uint16_t NextBannerCounter(uint16_t counter);
// The counter after a drawn indicator frame: 0 once past frame 5.
uint16_t NextIndicatorCounter(uint16_t counter);
// Left edge of the banner for its width (centred on the view).
int32_t BannerLeft(int32_t viewWidth, int32_t spriteWidth);
// Left edge of the zone name on the banner for its text width (toward zero).
int32_t BannerTextX(int32_t textWidth);

}  // namespace render

// The frame and its steps. Exceptions of the world and interface steps end the frame without the
// flip ("Exception: ..." in the debug log); those of the three final tasks and of the screenshot
// are logged only.
void RenderGameFrame(const RenderHooks& hooks, bool fullRateTick);
void RenderWorld(const RenderHooks& hooks, bool fullRateTick);
void RenderInterface(const RenderHooks& hooks);

// The program's own steps behind DefaultRenderHooks.
// The statistics lines (qyx.ini SHOW_FPS with the game-master flag) and the announcement.
void DrawFrameStats(const std::function<int32_t()>& objectCount);
void DrawConnectionIndicators();
void DrawZoneBanner();
// A zone change: the banner starts again at its first frame, alpha 0, with the zone's name.
void StartZoneBanner(const std::string& zoneName);
void TakeRequestedScreenshot(const RenderHooks& hooks);
// The Print Screen key (virtual key 44).
constexpr uint32_t kScreenshotKey = 44;
// A key released: Print Screen in the game asks for a screenshot of the next frame (a PNG in the
// user folder's "Screenshot", and a line in the chat log). True when the key was taken.
bool OnScreenshotKeyUp(uint32_t virtualKey);
// The zone name the banner shows (copied when a zone change is taken).
std::string GetBannerZoneName();

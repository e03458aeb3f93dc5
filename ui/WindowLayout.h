// Where the player has put the game windows, kept across runs in "gui.ini" in the user folder:
// 22 window positions, 7 pin flags of the movable HUD windows, the chat log size, the effects
// window length and the main panel opened last. -1 means "not set": a getter then computes a
// default from the view size, keeps it in memory and returns it; every y is raised to 0 at least.
// The layout is thrown away (but for the radar) when the game resolution changed since the save.
// Callers hold the UI lock (or run at exit): the layout has no lock of its own.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/IniStore.h"
#include "ui/UIRect.h"

class WindowLayout {
public:
    enum Pos : uint8_t {
        kOption,
        kChat,
        kGm,
        kArenaWait,
        kArenaPlay,
        kGuild,
        kRob,
        kAuctionHouse,
        kItemInfo,
        kNewChest,
        kPvpInteraction,
        kMainBar,
        kRadarOld,
        kSelfBar,
        kDiscovery,
        kRadar,
        kGroup,
        kChatLog,
        kTargetBar,
        kArenaBar,
        kStatus,
        kChest,
        kPosCount
    };
    enum Pin : uint8_t {
        kPinSelf,
        kPinDiscovery,
        kPinRadar,
        kPinGroup,
        kPinChatLog,
        kPinTarget,
        kPinStatus,
        kPinCount
    };

    static constexpr int32_t kUnset = -1;
    static constexpr int32_t kMaxEffectSize = 30;
    static constexpr int32_t kMacroBarHeight = 47;
    static constexpr int32_t kShortBarInset = 72;
    static constexpr int32_t kDefaultChatLogWidth = 482;
    static constexpr int32_t kDefaultChatLogHeight = 120;
    static constexpr const char* kFileName = "gui.ini";

    // What the layout reads of the rest of the program; the defaults read the user settings, the
    // view size of Global and the per-character options.
    struct Environment {
        std::function<std::string()> filePath;
        std::function<int()> screenWidth, screenHeight;  // the chosen game resolution
        std::function<int32_t()> viewWidth, viewHeight;  // the view cut to whole cells
        std::function<bool()> shortMainBar, hideMacroBar;
        std::function<void(const std::string&)> log;  // a failed save
    };
    static Environment DefaultEnvironment();

    // The process-wide layout, loaded on first use.
    static WindowLayout& Instance();

    explicit WindowLayout(Environment env = DefaultEnvironment());
    ~WindowLayout();  // saves once more
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    void Load();
    // From now on reads and writes the layout at another path (null: the environment's again);
    // test programs that run side by side keep their layouts apart with it.
    void UseFile(std::function<std::string()> path) { fileOverride_ = std::move(path); }
    // False when the file could not be written (logged; the values in memory stay), or when there
    // is no user folder (the path is empty: nothing is written).
    bool Save();
    // Every position unset but the radar's, every pin clear but the radar's, sizes and misc
    // unset; then saves.
    void ResetToDefaults();

    // ---- positions ----
    // `width` is the window's own width, used by the large map and the radar defaults.
    int32_t GetX(Pos pos, int32_t width = 0);
    int32_t GetY(Pos pos);
    void SetPos(Pos pos, int32_t x, int32_t y);

    int32_t GetOptionX() { return GetX(kOption); }
    int32_t GetOptionY() { return GetY(kOption); }
    void SetOptionPos(int32_t x, int32_t y) { SetPos(kOption, x, y); }
    int32_t GetChatX() { return GetX(kChat); }
    int32_t GetChatY() { return GetY(kChat); }
    void SetChatPos(int32_t x, int32_t y) { SetPos(kChat, x, y); }
    int32_t GetGmX() { return GetX(kGm); }
    int32_t GetGmY() { return GetY(kGm); }
    void SetGmPos(int32_t x, int32_t y) { SetPos(kGm, x, y); }
    int32_t GetArenaWaitX() { return GetX(kArenaWait); }
    int32_t GetArenaWaitY() { return GetY(kArenaWait); }
    void SetArenaWaitPos(int32_t x, int32_t y) { SetPos(kArenaWait, x, y); }
    int32_t GetArenaPlayX() { return GetX(kArenaPlay); }
    int32_t GetArenaPlayY() { return GetY(kArenaPlay); }
    void SetArenaPlayPos(int32_t x, int32_t y) { SetPos(kArenaPlay, x, y); }
    int32_t GetGuildX() { return GetX(kGuild); }
    int32_t GetGuildY() { return GetY(kGuild); }
    void SetGuildPos(int32_t x, int32_t y) { SetPos(kGuild, x, y); }
    int32_t GetRobX() { return GetX(kRob); }
    int32_t GetRobY() { return GetY(kRob); }
    void SetRobPos(int32_t x, int32_t y) { SetPos(kRob, x, y); }
    int32_t GetAuctionHouseX() { return GetX(kAuctionHouse); }
    int32_t GetAuctionHouseY() { return GetY(kAuctionHouse); }
    void SetAuctionHousePos(int32_t x, int32_t y) { SetPos(kAuctionHouse, x, y); }
    int32_t GetItemInfoX() { return GetX(kItemInfo); }
    int32_t GetItemInfoY() { return GetY(kItemInfo); }
    void SetItemInfoPos(int32_t x, int32_t y) { SetPos(kItemInfo, x, y); }
    int32_t GetNewChestX() { return GetX(kNewChest); }
    int32_t GetNewChestY() { return GetY(kNewChest); }
    void SetNewChestPos(int32_t x, int32_t y) { SetPos(kNewChest, x, y); }
    int32_t GetPvpInteractionX() { return GetX(kPvpInteraction); }
    int32_t GetPvpInteractionY() { return GetY(kPvpInteraction); }
    void SetPvpInteractionPos(int32_t x, int32_t y) { SetPos(kPvpInteraction, x, y); }
    // The main bar's y is kept as with the macro bar shown: 47 lower while HIDE_MACRO_BAR is on.
    int32_t GetMainBarX() { return GetX(kMainBar); }
    int32_t GetMainBarY();
    void SetMainBarPos(int32_t x, int32_t y);
    int32_t GetRadarOldX() { return GetX(kRadarOld); }
    int32_t GetRadarOldY() { return GetY(kRadarOld); }
    void SetRadarOldPos(int32_t x, int32_t y) { SetPos(kRadarOld, x, y); }
    int32_t GetSelfBarX() { return GetX(kSelfBar); }
    int32_t GetSelfBarY() { return GetY(kSelfBar); }
    void SetSelfBarPos(int32_t x, int32_t y) { SetPos(kSelfBar, x, y); }
    int32_t GetDiscoveryX(int32_t width) { return GetX(kDiscovery, width); }
    int32_t GetDiscoveryY() { return GetY(kDiscovery); }
    void SetDiscoveryPos(int32_t x, int32_t y) { SetPos(kDiscovery, x, y); }
    int32_t GetRadarX(int32_t width) { return GetX(kRadar, width); }
    int32_t GetRadarY() { return GetY(kRadar); }
    void SetRadarPos(int32_t x, int32_t y) { SetPos(kRadar, x, y); }
    int32_t GetGroupX() { return GetX(kGroup); }
    int32_t GetGroupY() { return GetY(kGroup); }
    void SetGroupPos(int32_t x, int32_t y) { SetPos(kGroup, x, y); }
    int32_t GetChatLogX() { return GetX(kChatLog); }
    int32_t GetChatLogY() { return GetY(kChatLog); }
    void SetChatLogRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void SetChatLogY(int32_t y);
    int32_t GetTargetBarX() { return GetX(kTargetBar); }
    int32_t GetTargetBarY() { return GetY(kTargetBar); }
    void SetTargetBarPos(int32_t x, int32_t y) { SetPos(kTargetBar, x, y); }
    int32_t GetArenaBarX() { return GetX(kArenaBar); }
    int32_t GetArenaBarY() { return GetY(kArenaBar); }
    void SetArenaBarPos(int32_t x, int32_t y) { SetPos(kArenaBar, x, y); }
    int32_t GetStatusX() { return GetX(kStatus); }
    int32_t GetStatusY() { return GetY(kStatus); }
    void SetStatusPos(int32_t x, int32_t y) { SetPos(kStatus, x, y); }
    int32_t GetChestX() { return GetX(kChest); }
    int32_t GetChestY() { return GetY(kChest); }
    void SetChestPos(int32_t x, int32_t y) { SetPos(kChest, x, y); }

    // ---- pins (saved only when they change) ----
    bool IsPinned(Pin pin) const { return pins_[pin]; }
    void SetPinned(Pin pin, bool on);
    bool IsSelfPinned() const { return IsPinned(kPinSelf); }
    void SetSelfPinned(bool on) { SetPinned(kPinSelf, on); }
    bool IsDiscoveryPinned() const { return IsPinned(kPinDiscovery); }
    void SetDiscoveryPinned(bool on) { SetPinned(kPinDiscovery, on); }
    bool IsRadarPinned() const { return IsPinned(kPinRadar); }
    void SetRadarPinned(bool on) { SetPinned(kPinRadar, on); }
    bool IsGroupPinned() const { return IsPinned(kPinGroup); }
    void SetGroupPinned(bool on) { SetPinned(kPinGroup, on); }
    bool IsChatLogPinned() const { return IsPinned(kPinChatLog); }
    void SetChatLogPinned(bool on) { SetPinned(kPinChatLog, on); }
    bool IsTargetPinned() const { return IsPinned(kPinTarget); }
    void SetTargetPinned(bool on) { SetPinned(kPinTarget, on); }
    bool IsStatusPinned() const { return IsPinned(kPinStatus); }
    void SetStatusPinned(bool on) { SetPinned(kPinStatus, on); }

    // ---- sizes and misc ----
    int32_t GetChatLogWidth();
    int32_t GetChatLogHeight();
    // 30 when unset; a larger value is lowered to 30.
    int32_t GetEffectSize();
    void SetEffectSize(int32_t n);
    static constexpr int32_t GetMaxEffectSize() { return kMaxEffectSize; }
    // 0 when unset; other stored values unchanged.
    int32_t GetOptionTab();
    // 0..8, anything else stores 0; not saved until the next save.
    void SetOptionTab(int32_t n);

    // The run-time flag of a window move or resize, one for the process; never saved.
    static void SetWindowMoving(bool on) { moving_.store(on, std::memory_order_relaxed); }
    static bool IsWindowMoving() { return moving_.load(std::memory_order_relaxed); }

    // ---- the main bar as it is placed now (run-time only, never saved) ----
    // The main bar publishes its rectangle and its short-bar shift (72 with the short bar, else
    // 0) each time it is placed; the windows that dock on it read them here. Until the bar is
    // first placed there is none: HasMainBarPlace() is false, the rectangle empty, the shift 0.
    void PublishMainBarPlace(const UIRect& rect, int32_t shortInset);
    bool HasMainBarPlace() const { return mainBarPlaced_.load(); }
    UIRect MainBarRect() const;
    int32_t MainBarShortInset() const { return mainBarInset_.load(); }

private:
    int32_t DefaultX(Pos pos, int32_t width);
    int32_t DefaultY(Pos pos);
    int32_t ReadInt(const char* section, const char* key);

    Environment env_;
    std::function<std::string()> fileOverride_;
    std::string FilePath() const { return fileOverride_ ? fileOverride_() : env_.filePath(); }
    IniData scratch_;
    std::array<int32_t, kPosCount> x_{};
    std::array<int32_t, kPosCount> y_{};
    std::array<bool, kPinCount> pins_{};
    int32_t chatLogW_ = 0, chatLogH_ = 0;
    int32_t effectSize_ = 0;
    int32_t optionTab_ = 0;
    std::atomic<bool> mainBarPlaced_{false};
    std::atomic<int32_t> mainBarLeft_{0}, mainBarTop_{0}, mainBarRight_{0}, mainBarBottom_{0}, mainBarInset_{0};
    static inline std::atomic<bool> moving_{false};
};

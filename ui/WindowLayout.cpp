#include "ui/WindowLayout.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/UserSettings.h"

namespace {

constexpr const char* kPositions = "POSITIONS";
constexpr const char* kPinned = "PINNED";
constexpr const char* kSizes = "SIZES";
constexpr const char* kMisc = "MISC";

constexpr const char* kPosKeys[WindowLayout::kPosCount][2] = {
    {"OPTION_X", "OPTION_Y"},
    {"CHAT_X", "CHAT_Y"},
    {"GM_X", "GM_Y"},
    {"ARENA1_W_X", "ARENA1_W_Y"},
    {"ARENA1_P_X", "ARENA1_P_Y"},
    {"GUILD_X", "GUILD_Y"},
    {"ROB_X", "ROB_Y"},
    {"AUCTION_HOUSE_X", "AUCTION_HOUSE_Y"},
    {"ITEM_INFO_X", "ITEM_INFO_Y"},
    {"NEW_CHEST_X", "NEW_CHEST_Y"},
    {"PVP_INTERACTION_X", "PVP_INTERACTION_Y"},
    {"MAIN_BAR_X", "MAIN_BAR_Y"},
    {"RADAR_OLD_X", "RADAR_OLD_Y"},
    {"SELF_BAR_X", "SELF_BAR_Y"},
    {"DISCOVERY_X", "DISCOVERY_Y"},
    {"RADAR_X", "RADAR_Y"},
    {"GROUP_X", "GROUP_Y"},
    {"CHAT_LOG_X", "CHAT_LOG_Y"},
    {"TARGET_BAR_X", "TARGET_BAR_Y"},
    {"ARENA_BAR_X", "ARENA_BAR_Y"},
    {"STATUS_X", "STATUS_Y"},
    {"CHEST_X", "CHEST_Y"},
};

constexpr const char* kPinKeys[WindowLayout::kPinCount] = {"SELF",     "DISCOVERY", "RADAR", "GROUP",
                                                           "CHAT_LOG", "TARGET",    "STATUS"};

// A whole signed 32-bit decimal number (blanks around it allowed); anything else is unset.
int32_t ParseStrictInt(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int32_t value = WindowLayout::kUnset;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return WindowLayout::kUnset;
    return value;
}

}  // namespace

WindowLayout::Environment WindowLayout::DefaultEnvironment() {
    Environment e;
    e.filePath = [] { return UserSettings::Instance().GetUserFilePath(kFileName); };
    e.screenWidth = [] { return UserSettings::Instance().GetScreenWidth(); };
    e.screenHeight = [] { return UserSettings::Instance().GetScreenHeight(); };
    e.viewWidth = [] { return Global::GetInstance().GetViewWidth(); };
    e.viewHeight = [] { return Global::GetInstance().GetViewHeight(); };
    e.shortMainBar = [] { return CharacterOptions::Instance().GetShortMainBar(); };
    e.hideMacroBar = [] { return CharacterOptions::Instance().GetHideMacroBar(); };
    e.log = [](const std::string& text) { DEBUG_LOG("%s", text.c_str()); };
    return e;
}

WindowLayout& WindowLayout::Instance() {
    static WindowLayout layout;
    return layout;
}

WindowLayout::WindowLayout(Environment env) : env_(std::move(env)) {
    // The log is used again by the destructor: made first, it outlives the process-wide layout.
    (void)DebugLog::IsEnabled();
    Load();
}

WindowLayout::~WindowLayout() {
    // The last save runs at the exit, where an exception would end the process at once: a save
    // that throws (no memory) is logged and the layout of this run is lost.
    try {
        Save();
    } catch (...) {
        DEBUG_LOG_EXCEPTION_NOTHROW("window layout: not saved at the exit");
    }
}

int32_t WindowLayout::ReadInt(const char* section, const char* key) {
    IniStore& store = IniStore::Instance();
    if (!store.Has(scratch_, section, key)) return kUnset;
    return ParseStrictInt(store.GetString(scratch_, section, key, ""));
}

void WindowLayout::Load() {
    IniStore& store = IniStore::Instance();
    store.Load(scratch_, FilePath());
    for (int p = 0; p < kPosCount; ++p) {
        x_[p] = ReadInt(kPositions, kPosKeys[p][0]);
        y_[p] = ReadInt(kPositions, kPosKeys[p][1]);
    }
    for (int p = 0; p < kPinCount; ++p) pins_[p] = store.GetBool(scratch_, kPinned, kPinKeys[p], false);
    chatLogW_ = ReadInt(kSizes, "CHAT_LOG_W");
    chatLogH_ = ReadInt(kSizes, "CHAT_LOG_H");
    const int32_t lastW = ReadInt(kSizes, "LAST_SCREEN_W");
    const int32_t lastH = ReadInt(kSizes, "LAST_SCREEN_H");
    effectSize_ = ReadInt(kMisc, "EFFECT_SIZE");
    optionTab_ = ReadInt(kMisc, "OPTION_TAB");
    store.Clear(scratch_);
    if (lastW == env_.screenWidth() && lastH == env_.screenHeight()) return;
    ResetToDefaults();
}

bool WindowLayout::Save() {
    // Without a user folder (the settings found no place of this user's own) the layout is kept in
    // memory only: never a file in the current folder, which is the game folder.
    const std::string path = FilePath();
    if (path.empty()) return false;
    IniStore& store = IniStore::Instance();
    store.Clear(scratch_);
    for (int p = 0; p < kPosCount; ++p) {
        store.SetInt(scratch_, kPositions, kPosKeys[p][0], x_[p]);
        store.SetInt(scratch_, kPositions, kPosKeys[p][1], y_[p]);
    }
    for (int p = 0; p < kPinCount; ++p) store.SetBool(scratch_, kPinned, kPinKeys[p], pins_[p]);
    store.SetInt(scratch_, kSizes, "CHAT_LOG_W", chatLogW_);
    store.SetInt(scratch_, kSizes, "CHAT_LOG_H", chatLogH_);
    store.SetInt(scratch_, kSizes, "LAST_SCREEN_W", env_.screenWidth());
    store.SetInt(scratch_, kSizes, "LAST_SCREEN_H", env_.screenHeight());
    store.SetInt(scratch_, kMisc, "EFFECT_SIZE", effectSize_);
    store.SetInt(scratch_, kMisc, "OPTION_TAB", optionTab_);
    const bool ok = store.Save(scratch_, path);
    store.Clear(scratch_);
    if (!ok && env_.log) env_.log("window layout: cannot write " + path);
    return ok;
}

void WindowLayout::ResetToDefaults() {
    for (int p = 0; p < kPosCount; ++p) {
        if (p == kRadar) continue;
        x_[p] = y_[p] = kUnset;
    }
    for (int p = 0; p < kPinCount; ++p)
        if (p != kPinRadar) pins_[p] = false;
    chatLogW_ = chatLogH_ = effectSize_ = optionTab_ = kUnset;
    Save();
}

int32_t WindowLayout::DefaultX(Pos pos, int32_t width) {
    const int32_t W = env_.viewWidth();
    switch (pos) {
        case kOption:
        case kArenaPlay:
        case kRob: return (W - 608) / 2;
        case kChat:
        case kAuctionHouse:
        case kNewChest:
        case kPvpInteraction:
        case kChest: return (W - 780) / 2;
        case kGm: return (W - 668) / 2;
        case kArenaWait: return (W - 316) / 2;
        case kGuild: return (W - 530) / 2;
        case kItemInfo: return (W - 408) / 2;
        case kMainBar: return (W - 700) / 2 + (env_.shortMainBar() ? kShortBarInset : 0);
        case kRadarOld: return W - 148;
        case kSelfBar: return W - 216;
        case kDiscovery:
        case kRadar: return W - width;
        case kGroup: return W - 136;
        case kChatLog: return (W - 482) / 2;
        case kTargetBar:
        case kStatus: return 0;
        case kArenaBar: return (W - 212) / 2;
        default: return 0;
    }
}

int32_t WindowLayout::DefaultY(Pos pos) {
    const int32_t H = env_.viewHeight();
    switch (pos) {
        case kOption: return (H - 455) / 2 - 42;
        case kChat:
        case kAuctionHouse:
        case kChest: return (H - 450) / 2 - 42;
        case kGm:
        case kArenaWait:
        case kArenaPlay:
        case kGuild: return 50;
        case kRob: return (H - 251) / 2 - 42;
        case kItemInfo: return (H - 428) / 2 - 42;
        case kNewChest:
        case kPvpInteraction: return (H - 490) / 2 - 42;
        case kMainBar: return H - 85;
        case kRadarOld: return H - 152;
        case kGroup: return 115;
        case kChatLog: return H - 192;
        case kStatus: return 80;
        default: return 0;
    }
}

// A default stays in use once taken, but only when the view already has its size: windows built
// at start-up ask before it has one, and keeping that answer would place them off the view for
// good (and write it to gui.ini).
int32_t WindowLayout::GetX(Pos pos, int32_t width) {
    if (pos >= kPosCount) return 0;
    if (x_[pos] != kUnset) return x_[pos];
    const int32_t x = DefaultX(pos, width);
    if (env_.viewWidth() > 0) x_[pos] = x;
    return x;
}

int32_t WindowLayout::GetY(Pos pos) {
    if (pos >= kPosCount) return 0;
    if (y_[pos] == kUnset) {
        const int32_t y = std::max(DefaultY(pos), 0);
        if (env_.viewHeight() > 0) y_[pos] = y;
        return y;
    }
    if (y_[pos] < 0) y_[pos] = 0;
    return y_[pos];
}

void WindowLayout::SetPos(Pos pos, int32_t x, int32_t y) {
    if (pos >= kPosCount) return;
    x_[pos] = x;
    y_[pos] = y;
    Save();
}

namespace {
// a + b held to the 32-bit range (a hand-edited file may hold any 32-bit value).
int32_t SaturatedAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : int32_t(sum));
}
}  // namespace

void WindowLayout::PublishMainBarPlace(const UIRect& rect, int32_t shortInset) {
    mainBarLeft_ = rect.left;
    mainBarTop_ = rect.top;
    mainBarRight_ = rect.right;
    mainBarBottom_ = rect.bottom;
    mainBarInset_ = shortInset;
    mainBarPlaced_ = true;
}

UIRect WindowLayout::MainBarRect() const {
    return UIRect(mainBarLeft_.load(), mainBarTop_.load(), mainBarRight_.load(), mainBarBottom_.load());
}

int32_t WindowLayout::GetMainBarY() { return SaturatedAdd(GetY(kMainBar), env_.hideMacroBar() ? kMacroBarHeight : 0); }

void WindowLayout::SetMainBarPos(int32_t x, int32_t y) {
    SetPos(kMainBar, x, env_.hideMacroBar() ? SaturatedAdd(y, -kMacroBarHeight) : y);
}

void WindowLayout::SetChatLogRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    x_[kChatLog] = x;
    y_[kChatLog] = y;
    chatLogW_ = w;
    chatLogH_ = h;
    Save();
}

void WindowLayout::SetChatLogY(int32_t y) {
    y_[kChatLog] = y;
    Save();
}

void WindowLayout::SetPinned(Pin pin, bool on) {
    if (pin >= kPinCount || pins_[pin] == on) return;
    pins_[pin] = on;
    Save();
}

int32_t WindowLayout::GetChatLogWidth() {
    if (chatLogW_ == kUnset) chatLogW_ = kDefaultChatLogWidth;
    return chatLogW_;
}

int32_t WindowLayout::GetChatLogHeight() {
    if (chatLogH_ == kUnset) chatLogH_ = kDefaultChatLogHeight;
    return chatLogH_;
}

int32_t WindowLayout::GetEffectSize() {
    if (effectSize_ == kUnset || effectSize_ > kMaxEffectSize) effectSize_ = kMaxEffectSize;
    return effectSize_;
}

void WindowLayout::SetEffectSize(int32_t n) {
    effectSize_ = n;
    Save();
}

int32_t WindowLayout::GetOptionTab() {
    if (optionTab_ == kUnset) optionTab_ = 0;
    return optionTab_;
}

void WindowLayout::SetOptionTab(int32_t n) { optionTab_ = (n >= 0 && n <= 8) ? n : 0; }

#include "Interface/hud/V3_MainBarDlg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Interface/character/CharacterWindows.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/hud/HudMessageIds.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/items/ItemWindows.h"
#include "Interface/windowkit/HudWindows.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/chat/V3_SmileDlg.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/KWTimerUtils.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/ColorTags.h"
#include "game/GameFlow.h"
#include "input/Mouse.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "platform/WindowMessages.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

WindowLayout& MainBarLayout() { return WindowLayout::Instance(); }
CriticalSectionWrapper& MainBarUiLock() { return RootBoxUI::GetInstance().GetLock(); }
int32_t MainBarViewWidth() { return Global::GetInstance().GetViewWidth(); }
int32_t MainBarViewHeight() { return Global::GetInstance().GetViewHeight(); }
int32_t PointerX() {
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    return x;
}

constexpr uint32_t kMainBarTextColour = 0x7BA5CF;
constexpr uint32_t kRefusalColour = 0x0000FF;
constexpr uint32_t kOwnLineColour = 0x00E38D;
constexpr const char* kErrorSoundName = "General NA sound";
constexpr const char* kEquipSoundName = "Equip";

// The bar's two sounds are made once and kept, as the widgets keep theirs: every sound made lives
// until the shutdown, so making one per play would grow without end.
UiSoundHandle BarSound(bool error) {
    static std::mutex lock;
    static UiSoundHandle equip = nullptr, refused = nullptr;
    std::lock_guard<std::mutex> hold(lock);
    UiSoundHandle& slot = error ? refused : equip;
    if (!slot) slot = CreateUiSound(error ? kErrorSoundName : kEquipSoundName);
    return slot;
}
constexpr int kPageNumberFont = 2, kQuantityFont = 5;
constexpr int32_t kQuantityHeight = 11, kQuantityInset = 2;
// Texts.
constexpr int kMainBarPagingOffText = 100, kIgnoredText = 517, kQuitText = 926, kYesText = 927, kNoText = 928;
constexpr int kMainBarQuestionText = 1342, kQuestionLogText = 1343;
constexpr const char* kAfkRefusal = "You cannot page while AFK!";
// Requests.
constexpr uint16_t kLogout = 20, kPage = 29, kQuestionAccept = 47, kChannelText = 49, kGuildInfo = 126;
constexpr uint16_t kEmote = 159, kQuestBook = 184, kArena = 231;
constexpr uint32_t kQuestionFollowUpMs = 100, kLogoutDelayMs = 10;

// Rectangles relative to the bar's top-left corner, before the shift.
const UIRect kXpBarRect(79, 75, 622, 82), kXpTextRect(315, 75, 384, 82);
const UIRect kHomeRect(82, 44, 110, 72), kExitRect(590, 44, 618, 72), kChatWindowRect(598, 17, 617, 36);
const UIRect kModeRect(82, 17, 101, 36), kChannelListRect(214, 16, 230, 36), kInputPatchRect(228, 16, 230, 36);
const UIRect kRecipientRect(110, 19, 226, 36), kChannelNameRect(110, 19, 213, 36);
const UIRect kPageNumberRect(571, 51, 582, 62), kPageUpRect(566, 39, 581, 49), kPageDownRect(566, 64, 581, 74);
const UIRect kChatLogRect(576, 16, 592, 36), kQuestBookRect(556, 16, 576, 36), kEmoteRect(536, 16, 556, 36);
const UIRect kArenaRect(516, 16, 536, 36);
constexpr int32_t kLineTop = 19, kLineBottom = 36, kLineRight = 510, kSpeechLineLeft = 110, kNarrowLineLeft = 236;
constexpr int32_t kMacroLeft = 134, kMacroStep = 36, kMacroWidth = 34, kMacroTop = 40, kMacroBottom = 72;
constexpr int32_t kLeftDragRight = 80, kRightDragLeft = 620;
constexpr int32_t kXpTextHalf = 39, kXpTopY = 5, kXpBottomY = 12;
// The chat log docks on the bar between these x (relative to the bar) within 15 pixels.
constexpr int32_t kDockLeft = 108, kDockRight = 592, kDockLine = 14, kDockSlack = 15, kMacroRowHeight = 47;
constexpr int32_t kPromptWidth = 412, kPromptHeight = 197;
constexpr int32_t kComboOffsetX = 109, kComboOffsetY = 128;

std::mutex g_hooksMutex;
MainBarHooks g_hooks;
MainBarHooks Hooks() {
    std::lock_guard<std::mutex> hold(g_hooksMutex);
    return g_hooks;
}

UIRect Shifted(const UIRect& r, int32_t x, int32_t y, int32_t s) {
    return UIRect(x + r.left - s, y + r.top, x + r.right - s, y + r.bottom);
}

void MainBarSend(const VRKPacket& packet) { SendChatPacket(packet); }

void SendIdOnly(uint16_t id) {
    VRKPacket packet;
    packet.Put16(id);
    MainBarSend(packet);
}

void MainBarSetLabel(StaticTextUI& label, const std::string& text, int fontKind) {
    label.SetText(text, kMainBarTextColour, MainBarViewWidth(), 0, false, fontKind, false);
}

void LogLine(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, onScreen, lineBreaks);
}

// The five display options of each Escape preset: chat log, radar, macro row hidden, experience
// bar on top, chat line.
struct Preset {
    bool chatWindow, radar, hideMacroBar, xpBar, chatBar;
    bool operator==(const Preset&) const = default;
};
constexpr std::array<Preset, V3_MainBarDlg::kDisplayPresets> kPresets{{
    {false, false, true, false, false},
    {true, true, false, false, true},
    {false, true, false, false, true},
    {false, false, false, false, true},
    {false, false, true, false, true},
    {false, true, true, false, true},
    {false, false, true, true, true},
    {false, true, true, true, false},
}};

// The ordinary windows the player can have open (the large map counts too, though Escape leaves it).
int OpenWindowCount() {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetElementLock());
    int count = 0;
    for (GameUi* child : root.Children())
        if (child->IsVisible() && (child->GetHudRole() == HudRole::kNone || child->GetHudRole() == HudRole::kDiscovery))
            ++count;
    return count;
}

}  // namespace

// ---- macro buttons ----

V3_MainBarDlg::MacroButtonUI::MacroButtonUI() {
    quantity_.centred = true;
    AddChild(&quantity_);
}

void V3_MainBarDlg::MacroButtonUI::Run() {
    if (!link_ || !link_->GetHandler()) return;
    link_->GetHandler()->RunMacro(link_->GetIcon());
}

bool V3_MainBarDlg::MacroButtonUI::LeftButtonDown(UIPoint) {
    if (!CharacterOptions::Instance().GetOneClickMacros() && UiClick::IsDoubleClick()) Run();
    return true;
}

bool V3_MainBarDlg::MacroButtonUI::LeftButtonUp(UIPoint) {
    if (CharacterOptions::Instance().GetOneClickMacros()) Run();
    return true;
}

void V3_MainBarDlg::MacroButtonUI::Draw(const DrawParams* params) {
    if (!link_ || !link_->GetIcon()) return;
    MacroDataUI* icon = link_->GetIcon();
    const UIRect i = icon->GetRect();
    const int32_t iw = i.right - i.left, ih = i.bottom - i.top;
    const int32_t bw = rect_.right - rect_.left, bh = rect_.bottom - rect_.top;
    const int32_t left = rect_.left + bw / 2 - iw / 2, top = rect_.top + bh / 2 - ih / 2;
    icon->SetRect(UIRect(left, top, left + iw, top + ih));
    icon->Draw(params);
    const CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetHideMacroBar() || options.GetHideMacroBarQty()) return;
    int64_t quantity = link_->GetHandler() ? link_->GetHandler()->GetQuantity(icon) : 0;
    if (quantity > kMaxShownQuantity) quantity = kMaxShownQuantity;
    quantity_.SetRect(UIRect(rect_.left + kQuantityInset, rect_.bottom - kQuantityHeight, rect_.right, rect_.bottom));
    if (quantity > 0) {
        quantity_.SetText(std::to_string(quantity), kMainBarTextColour, MainBarViewWidth(), 0, true, kQuantityFont, false);
        if (!quantity_.IsVisible()) quantity_.Unhide();
    } else if (quantity_.IsVisible()) {
        quantity_.SetText("", kMainBarTextColour, MainBarViewWidth(), 0, false, 0, false);
        quantity_.GameUi::Hide();
    }
    if (quantity_.IsVisible()) quantity_.Draw(params);
}

void V3_MainBarDlg::RefreshMacroButtons() {
    CriticalSectionLock hold(MainBarUiLock());
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    for (int page = 0; page < kMacroPages; ++page)
        for (int column = 0; column < kMacroColumns; ++column) {
            MacroButtonUI& button = MacroButton(page, column);
            MacroItemUI* link = macros.GetSlot(page, column);
            button.SetLink(link);
            button.SetTooltipLabel(FontManager::Get().NewLabelFont0(link ? link->GetName() : std::string()));
        }
}

void V3_MainBarDlg::ShowMacroPage(int page) {
    macroPage_ = page;
    for (int p = 0; p < kMacroPages; ++p)
        for (MacroButtonUI& button : macros_[size_t(p)]) {
            if (p == page)
                button.Unhide(true);
            else
                button.GameUi::Hide();
        }
}

void V3_MainBarDlg::MacroPageUp() {
    CriticalSectionLock hold(MainBarUiLock());
    ShowMacroPage(macroPage_ == 0 ? kMacroPages - 1 : macroPage_ - 1);
}

void V3_MainBarDlg::MacroPageDown() {
    CriticalSectionLock hold(MainBarUiLock());
    ShowMacroPage(macroPage_ == kMacroPages - 1 ? 0 : macroPage_ + 1);
}

// ---- construction and placement ----

V3_MainBarDlg::V3_MainBarDlg()
    : LayoutWindow(kWidth, kHeight),
      dragLeft_(&dragEvent_, "", 0),
      dragRight_(&dragEvent_, "", 0),
      home_(&homeEvent_, "", 0),
      exit_(&exitEvent_, "", 0),
      chatWindow_(&chatWindowEvent_, "", 0),
      channelModeButton_(&channelModeEvent_, "", 0),
      speechModeButton_(&speechModeEvent_, "", 0),
      pageModeButton_(&pageModeEvent_, "", 0),
      channelList_(&channelListEvent_, "", 0),
      chatLine_("", kChatLineLength),
      recipient_("", kRecipientLength),
      pageUp_(&pageUpEvent_, "", 0),
      pageDown_(&pageDownEvent_, "", 0),
      chatLog_(&chatLogEvent_, "", 0),
      emotes_(&emoteEvent_, "", 0),
      questBook_(&questBookEvent_, "", 0),
      arena_(&arenaEvent_, "", 0) {
    history_.push_back("");
    historyCursor_ = history_.size();
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{
             &homeEvent_, &exitEvent_, &chatWindowEvent_, &channelModeEvent_, &speechModeEvent_, &pageModeEvent_,
             &channelListEvent_, &chatLogEvent_, &questBookEvent_, &emoteEvent_, &arenaEvent_, &pageUpEvent_,
             &pageDownEvent_, &dragEvent_})
        EventVisitor::SetOwner(e, this);
    storedX_ = MainBarLayout().GetMainBarX();
    storedY_ = MainBarLayout().GetMainBarY();

    fullBack_.SetSprites("V3_MainBarBack", true, "V3_MainBarBackMask");
    shortBack_.SetSprites("V3_MainBarLowBack", true, "V3_MainBarLowBackMask");
    xpEmpty_.SetSprites("V3_MainXPBarEmpty", true, "V3_MainXPBarEmptyMask");
    xpFull_.SetSprites("V3_MainXPBar", false, "");
    struct Skin {
        ButtonUi& button;
        const char *normal, *down, *hover;
        int help;
    };
    const Skin skins[] = {
        {dragLeft_, "", "", "", 0},
        {dragRight_, "", "", "", 0},
        {home_, nullptr, "V3_MainBtnHome_D", "V3_MainBtnHome_H", 726},
        {exit_, nullptr, "V3_MainBtnExit_D", "V3_MainBtnExit_H", 392},
        {chatWindow_, "V3_MainBtnIconCC_N", "V3_MainBtnIconCC_D", "V3_MainBtnIconCC_H", 0},
        {channelModeButton_, "V3_MainBtnIconCC_N", "V3_MainBtnIconCC_D", "V3_MainBtnIconCC_H", 255},
        {speechModeButton_, "V3_MainBtnIconD_N", "V3_MainBtnIconD_D", "V3_MainBtnIconD_H", 256},
        {pageModeButton_, "V3_MainBtnIconW_N", "V3_MainBtnIconW_D", "V3_MainBtnIconW_H", 257},
        {channelList_, "V3_MainBtnIconCB_N", "V3_MainBtnIconCB_D", "V3_MainBtnIconCB_H", 0},
        {pageUp_, "V3_SpinUP_N", nullptr, "V3_SpinUP_H", 0},
        {pageDown_, "V3_SpinDN_N", nullptr, "V3_SpinDN_H", 0},
        {chatLog_, "V3_MainBtnIconCB_N", "V3_MainBtnIconCB_D", "V3_MainBtnIconCB_H", 0},
        {questBook_, "V3_MainBtnIconQB_N", "V3_MainBtnIconQB_D", "V3_MainBtnIconQB_H", 0},
        {emotes_, "V3_MainBtnIconSmile2_N", "V3_MainBtnIconSmile2_D", "V3_MainBtnIconSmile2_H", 0},
        {arena_, "V3_MainBtnIconPVP_N", "V3_MainBtnIconPVP_D", "V3_MainBtnIconPVP_H", 0},
    };
    for (const Skin& s : skins) {
        if (s.normal) s.button.SetSprites(s.normal, false, "");
        if (s.down) s.button.SetDownSprites(s.down, false, "");
        if (s.hover) s.button.SetHoverSprites(s.hover, false, "");
        if (s.help) s.button.SetHelpTextId(s.help);
    }
    inputPatch_.SetSprites("V3_MainInputPatch", false, "");
    chatLine_.SetTooltipTextId(259);
    recipient_.SetTooltipTextId(kRecipientHelpText);
    chatLine_.SetFocused(true);
    chatLine_.SetAlwaysShowCaret(true);
    chatLine_.SetOwner(this);
    recipient_.GameUi::Hide();
    MainBarSetLabel(channelName_, "", 0);
    // Channel names are the server's and its players': drawn as they are, never read as tags.
    if (TextLabel* label = channelName_.GetLabel()) label->SetStyle(TextLabel::kStyleLiteral);
    channelName_.GameUi::Hide();
    for (int page = 0; page < kMacroPages; ++page)
        for (int column = 0; column < kMacroColumns; ++column) MacroButton(page, column).SetIndex(page * kMacroColumns + column);
    ShowMacroPage(0);

    for (GameUi* child : std::initializer_list<GameUi*>{
             &fullBack_, &shortBack_, &xpEmpty_, &dragLeft_, &dragRight_, &home_, &exit_, &xpText_, &chatWindow_,
             &channelModeButton_, &speechModeButton_, &pageModeButton_, &channelList_, &inputPatch_, &chatLine_,
             &recipient_, &channelName_, &pageNumber_, &pageUp_, &pageDown_, &chatLog_, &emotes_, &questBook_, &arena_})
        AddChild(child);
    for (auto& page : macros_)
        for (MacroButtonUI& button : page) AddChild(&button);
    ApplyChatMode();
    Attach();
    arena_.GameUi::Hide();
    ApplySettings();
}

V3_MainBarDlg::~V3_MainBarDlg() = default;

V3_MainBarDlg& V3_MainBarDlg::GetInstance() {
    static V3_MainBarDlg window;
    return window;
}

void V3_MainBarDlg::SetHooks(MainBarHooks hooks) {
    std::lock_guard<std::mutex> hold(g_hooksMutex);
    g_hooks = std::move(hooks);
}

void V3_MainBarDlg::ApplySettings() {
    CriticalSectionLock hold(MainBarUiLock());
    const bool shortBar = CharacterOptions::Instance().GetShortMainBar();
    shortBarInset_ = shortBar ? kShortBarInset : 0;
    if (shortBar) {
        fullBack_.GameUi::Hide();
        shortBack_.Unhide(true);
    } else {
        fullBack_.Unhide(true);
        shortBack_.GameUi::Hide();
    }
    MoveTo(storedX_, storedY_);
}

void V3_MainBarDlg::PlaceExperience(int32_t x, int32_t y, int32_t s) {
    if (!CharacterOptions::Instance().GetXpBar()) {
        xpEmpty_.SetRect(Shifted(kXpBarRect, x, y, s));
        xpFull_.SetRect(Shifted(kXpBarRect, x, y, s));
        xpText_.SetRect(Shifted(kXpTextRect, x, y, s));
        return;
    }
    CV2Sprite* sprite = xpEmpty_.GetSprite();
    const int32_t w = sprite ? int32_t(uint16_t(sprite->GetWidth())) : kXpBarRect.right - kXpBarRect.left;
    const int32_t left = (MainBarViewWidth() - w) / 2;
    xpEmpty_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    xpFull_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    xpText_.SetRect(UIRect(left + w / 2 - kXpTextHalf, kXpTopY, left + w / 2 + kXpTextHalf, kXpBottomY));
}

void V3_MainBarDlg::MoveTo(int32_t x, int32_t y) {
    CriticalSectionLock hold(MainBarUiLock());
    const int32_t s = shortBarInset_.load();
    const int32_t w = GetBarWidth();
    width_ = w;
    height_ = kHeight;
    SetRect(UIRect(x, y + kTopMargin, x + w, y + kHeight));
    fullBack_.SetRect(UIRect(x, y, x + w, y + kHeight));
    shortBack_.SetRect(UIRect(x, y, x + w, y + kHeight));
    PlaceExperience(x, y, s);
    dragLeft_.SetButtonRect(UIRect(x, y, x + kLeftDragRight, y + kHeight));
    dragRight_.SetButtonRect(UIRect(x + kRightDragLeft - s, y, x + w, y + kHeight));
    home_.SetButtonRect(Shifted(kHomeRect, x, y, s));
    exit_.SetButtonRect(Shifted(kExitRect, x, y, s));
    chatWindow_.SetButtonRect(Shifted(kChatWindowRect, x, y, s));
    for (ButtonUi* b : {&channelModeButton_, &speechModeButton_, &pageModeButton_})
        b->SetButtonRect(Shifted(kModeRect, x, y, s));
    channelList_.SetButtonRect(Shifted(kChannelListRect, x, y, s));
    inputPatch_.SetRect(Shifted(kInputPatchRect, x, y, s));
    const int mode = chatMode_.load();
    if (mode >= kChannelMode && mode <= kChatMode) {
        const int32_t left = mode == kChatMode ? kSpeechLineLeft : kNarrowLineLeft;
        chatLine_.SetRect(Shifted(UIRect(left, kLineTop, kLineRight, kLineBottom), x, y, s));
    }
    recipient_.SetRect(Shifted(kRecipientRect, x, y, s));
    channelName_.SetRect(Shifted(kChannelNameRect, x, y, s));
    pageNumber_.SetRect(Shifted(kPageNumberRect, x, y, s));
    pageUp_.SetButtonRect(Shifted(kPageUpRect, x, y, s));
    pageDown_.SetButtonRect(Shifted(kPageDownRect, x, y, s));
    chatLog_.SetButtonRect(Shifted(kChatLogRect, x, y, s));
    questBook_.SetButtonRect(Shifted(kQuestBookRect, x, y, s));
    emotes_.SetButtonRect(Shifted(kEmoteRect, x, y, s));
    arena_.SetButtonRect(Shifted(kArenaRect, x, y, s));
    for (auto& page : macros_)
        for (int column = 0; column < kMacroColumns; ++column) {
            const int32_t left = kMacroLeft + kMacroStep * column;
            page[size_t(column)].SetRect(
                Shifted(UIRect(left, kMacroTop, left + kMacroWidth, kMacroBottom), x, y, s));
        }
}

void V3_MainBarDlg::Open() {
    CriticalSectionLock hold(MainBarUiLock());
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        for (GameUi* e : std::initializer_list<GameUi*>{&fullBack_, &shortBack_, &xpEmpty_, &xpFull_, &inputPatch_,
                                                        &dragLeft_, &dragRight_, &home_, &exit_, &chatWindow_,
                                                        &channelModeButton_, &speechModeButton_, &pageModeButton_,
                                                        &channelList_, &pageUp_, &pageDown_, &chatLog_, &emotes_,
                                                        &questBook_, &arena_})
            hud::LoadPictureAgain(*e);
    }
    const UIPoint at = PlaceInView(MainBarLayout().GetMainBarX(), MainBarLayout().GetMainBarY(), GetBarWidth(), kHeight);
    storedX_ = at.x;
    storedY_ = at.y;
    MoveTo(storedX_, storedY_);
    RefreshMacroButtons();
    ShowAtSavedPosition();
}

void V3_MainBarDlg::ShowAtSavedPosition() {
    CriticalSectionLock hold(MainBarUiLock());
    const UIPoint at = PlaceInView(MainBarLayout().GetMainBarX(), MainBarLayout().GetMainBarY(), GetBarWidth(), kHeight);
    MoveTo(at.x, at.y);
    Show(true, true);
}

float V3_MainBarDlg::ExperiencePercent(int64_t experience, int64_t nextLevel, int64_t levelStart) {
    const int64_t span = int64_t(uint64_t(nextLevel) - uint64_t(levelStart));
    if (span == 0) return 0.0f;
    const int64_t reached = int64_t(uint64_t(experience) - uint64_t(levelStart));
    return float(double(reached) * 100.0 / double(span));
}

std::string V3_MainBarDlg::ExperienceText(float percent) {
    char text[30];
    std::snprintf(text, sizeof text, "%.2f %%", double(percent));
    return text;
}

int32_t V3_MainBarDlg::ClampX(int32_t x) const {
    if (x < 0) x = 0;
    if (x + GetBarWidth() > MainBarViewWidth()) x = MainBarViewWidth() - GetBarWidth();
    return x;
}

void V3_MainBarDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    if (moving_) MoveTo(ClampX(storedX_ + PointerX() - pressX_), storedY_);
    const VRKPlayer& player = VRKPlayer::Instance();
    const float percent = ExperiencePercent(player.m_experience, player.m_experienceNext, player.m_experienceLevelStart);
    const bool arena = V3_ArenePointsDlg::GetInstance().IsVisible();
    if (arena && !arena_.IsVisible())
        arena_.Unhide(true);
    else if (!arena && arena_.IsVisible())
        arena_.GameUi::Hide();
    MainBarSetLabel(xpText_, ExperienceText(percent), kPageNumberFont);
    MainBarSetLabel(pageNumber_, std::to_string(macroPage_ + 1), kPageNumberFont);
    LayoutWindow::Draw(params);
    // The figure shows what the server's values give; the bar can only be empty or full beyond the
    // level's range (and a figure past any integer must not be converted as it stands).
    V3_LifeDlg::DrawBarPercent(xpFull_, int64_t(std::clamp(percent, 0.0f, 100.0f)));
}

// ---- Escape and the display presets ----

int V3_MainBarDlg::CurrentDisplayPreset() {
    const CharacterOptions& o = CharacterOptions::Instance();
    const Preset now{bool(o.GetChatWindow()), bool(o.GetRadar()), bool(o.GetHideMacroBar()), bool(o.GetXpBar()),
                     bool(o.GetChatBar())};
    for (int i = 0; i < kDisplayPresets; ++i)
        if (kPresets[size_t(i)] == now) return i;
    return 0;
}

bool V3_MainBarDlg::IsChatLogDocked() {
    WindowLayout& layout = MainBarLayout();
    const int32_t x0 = layout.GetMainBarX(), y0 = layout.GetMainBarY();
    const int32_t x1 = x0 + kDockLeft, x2 = x0 + kDockRight, yb = y0 + kDockLine;
    const int32_t left = layout.GetChatLogX(), top = layout.GetChatLogY();
    const int32_t right = left + layout.GetChatLogWidth(), bottom = top + layout.GetChatLogHeight();
    bool docked = false;
    if (yb - kDockSlack < bottom && bottom < yb + kDockSlack) {
        if (left >= x1 && right <= x2)
            docked = true;
        else if (x1 - kDockSlack < left && left < x1 + kDockSlack)
            docked = true;
        else if (x2 - kDockSlack < right && right < x2 + kDockSlack)
            docked = true;
    }
    if (std::abs(GetRect().top - bottom) < kDockLine) docked = true;
    return docked;
}

bool V3_MainBarDlg::OnEscape() {
    CriticalSectionLock hold(MainBarUiLock());
    if (OpenWindowCount() != 0) {
        DEBUG_LOG("receive ESACPE false");
        return false;
    }
    CharacterOptions& o = CharacterOptions::Instance();
    const bool hadHiddenMacros = o.GetHideMacroBar();
    const bool docked = IsChatLogDocked();
    const Preset& next = kPresets[size_t((CurrentDisplayPreset() + 1) % kDisplayPresets)];
    o.SetChatWindow(next.chatWindow);
    o.SetRadar(next.radar);
    o.SetHideMacroBar(next.hideMacroBar);
    o.SetXpBar(next.xpBar);
    o.SetChatBar(next.chatBar);

    if (next.xpBar && !xpEmpty_.IsVisible()) {
        xpText_.outline = true;
        xpEmpty_.Unhide(true);
    } else if (!next.xpBar && xpEmpty_.IsVisible()) {
        xpText_.outline = false;
        xpEmpty_.GameUi::Hide();
    }
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    if (next.chatWindow)
        chatLog.ApplySettings(0);
    else
        chatLog.Hide();
    if (next.radar && o.GetRadarOld()) {
        V3_TMIOldDlg::GetInstance().Open();
        V3_Radar::GetInstance().Hide();
    } else if (next.radar) {
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Show(true, true);
    } else {
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Hide();
    }
    if (docked) {
        WindowLayout& layout = MainBarLayout();
        int32_t y = layout.GetChatLogY();
        if (hadHiddenMacros != next.hideMacroBar) y += hadHiddenMacros ? -kMacroRowHeight : kMacroRowHeight;
        layout.SetChatLogRect(layout.GetChatLogX(), y, layout.GetChatLogWidth(), layout.GetChatLogHeight());
        chatLog.ApplySettings(0);
    }
    Open();
    DEBUG_LOG("receive ESACPE OK");
    return true;
}

// ---- exit, question, emotes ----

void V3_MainBarDlg::AskExit(BoxUi* owner) {
    const MainBarHooks hooks = Hooks();
    if (hooks.mandatoryPromptOpen && hooks.mandatoryPromptOpen()) return;
    CriticalSectionLock hold(MainBarUiLock());
    if (hooks.openConfirm) hooks.openConfirm(owner, LocalizedTextTable::Get(kQuitText), kYesText, kNoText, kQuitConfirm);
}

void V3_MainBarDlg::OnConfirmResult(bool yes, int mode) {
    if (!yes) return;
    if (mode == kServerQuestion) {
        AcceptServerQuestion();
        return;
    }
    if (mode != kQuitConfirm) return;
    PlayUiSound(BarSound(false), 0);
    // The logout leaves a moment after the sound; the clicking thread does not wait for it.
    RunLater(kLogoutDelayMs, [] {
        SendIdOnly(kLogout);
        const MainBarHooks hooks = Hooks();
        const bool recent = hooks.receivingRecently ? hooks.receivingRecently() : Comm::Get().IsReceivingRecently();
        if (recent) return;
        if (hooks.postClose)
            hooks.postClose(kQuitMarker);
        else
            qyx::platform::PostWindowMessage(kMsgClose, kQuitMarker);
    });
}

void V3_MainBarDlg::AcceptServerQuestion() {
    SendIdOnly(kQuestionAccept);
    RunLater(kQuestionFollowUpMs, [] { SendIdOnly(kGuildInfo); });
}

void V3_MainBarDlg::AskServerQuestion() {
    CriticalSectionLock hold(MainBarUiLock());
    LogLine(LocalizedTextTable::Get(kQuestionLogText), kRefusalColour, false, true);
    const MainBarHooks hooks = Hooks();
    if (hooks.openConfirm)
        hooks.openConfirm(this, LocalizedTextTable::Get(kMainBarQuestionText), kYesText, kNoText, kServerQuestion);
}

void V3_MainBarDlg::OnSmileResult(int emote) {
    VRKPacket packet;
    packet.Put16(kEmote).Put16(static_cast<uint32_t>(emote));
    MainBarSend(packet);
}

void V3_MainBarDlg::RunLater(uint32_t delayMs, std::function<void()> action) {
    const MainBarHooks hooks = Hooks();
    if (hooks.runLater) {
        hooks.runLater(delayMs, std::move(action));
        return;
    }
    CriticalSectionLock hold(MainBarUiLock());
    if (!timer_) timer_ = std::make_unique<KWTimerUtils>();
    const int slot = nextTimerSlot_;
    nextTimerSlot_ = nextTimerSlot_ % KWTimerUtils::kSlots + 1;
    KWTimerUtils* timer = timer_.get();
    timer->SetTimer(
        slot, int(delayMs),
        [timer, action = std::move(action)](void*, int firing) {
            timer->KillTimer(firing);
            action();
        },
        nullptr);
}

int64_t V3_MainBarDlg::WallSeconds() {
    const MainBarHooks hooks = Hooks();
    return hooks.wallClockSeconds ? hooks.wallClockSeconds() : int64_t(std::time(nullptr));
}

void V3_MainBarDlg::PlayErrorSound() { PlayUiSound(BarSound(true), 1); }

// ---- the sideways move ----

void V3_MainBarDlg::BeginMove(UIPoint pressed) {
    CriticalSectionLock hold(MainBarUiLock());
    if (!CharacterOptions::Instance().GetCustomizableInterfaces() || moving_) return;
    RootBoxUI::GetInstance().SetMouseCapture(&dragLeft_);
    WindowLayout::SetWindowMoving(true);
    moving_ = true;
    pressX_ = pressed.x;
}

void V3_MainBarDlg::EndMove() {
    CriticalSectionLock hold(MainBarUiLock());
    if (!moving_) return;
    storedX_ = ClampX(storedX_ + PointerX() - pressX_);
    MoveTo(storedX_, storedY_);
    MainBarLayout().SetMainBarPos(storedX_, MainBarViewHeight() - kHeight);
    moving_ = false;
    WindowLayout::SetWindowMoving(false);
    RootBoxUI::GetInstance().SetMouseCapture(nullptr);
}

void V3_MainBarDlg::DragEvent::LeftPressed(int x, int y) {
    if (auto* bar = static_cast<V3_MainBarDlg*>(GetOwner())) bar->BeginMove({x, y});
}
void V3_MainBarDlg::DragEvent::LeftClicked() {
    if (auto* bar = static_cast<V3_MainBarDlg*>(GetOwner())) bar->EndMove();
}

// ---- window buttons ----

void V3_MainBarDlg::BtnHomeEvent::LeftClicked() {
    // The tabbed window last opened; the statistics window when none was.
    const int tab = MainBarLayout().GetOptionTab();
    tabbed::OpenTab(tab >= 1 && tab <= 8 ? tab : 0);
}

void V3_MainBarDlg::BtnExitEvent::LeftClicked() {
    auto* bar = static_cast<V3_MainBarDlg*>(GetOwner());
    const MainBarHooks hooks = Hooks();
    if (bar && hooks.openConfirm)
        hooks.openConfirm(bar, LocalizedTextTable::Get(kQuitText), kYesText, kNoText, kQuitConfirm);
}

void V3_MainBarDlg::BtnCCDlgEvent::LeftClicked() { V3_ChatDlg::GetInstance().Toggle(); }

void V3_MainBarDlg::BtnChatBoxEvent::LeftClicked() {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetChatWindow(!o.GetChatWindow());
    if (o.GetChatWindow())
        V3_ChatLogDlg::GetInstance().ApplySettings(0);
    else
        V3_ChatLogDlg::GetInstance().Hide();
}

void V3_MainBarDlg::BtnQuestBookEvent::LeftClicked() {
    if (!HideOpenQuestPage()) SendIdOnly(kQuestBook);
}

void V3_MainBarDlg::BtnSmileEvent::LeftClicked() {
    ToggleEmotePicker();
}

void V3_MainBarDlg::BtnPVPEvent::LeftClicked() {
    const V3_ArenePointsDlg& arena = V3_ArenePointsDlg::GetInstance();
    VRKPacket packet;
    packet.Put16(kArena).Put32(arena.GetArenaKey1()).Put32(arena.GetArenaKey2());
    MainBarSend(packet);
}

void V3_MainBarDlg::MPUpEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageUp(); }
void V3_MainBarDlg::MPDnEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageDown(); }

// ---- chat modes ----

void V3_MainBarDlg::ApplyChatMode() {
    const int mode = chatMode_.load();
    channelModeButton_.GameUi::Hide();
    speechModeButton_.GameUi::Hide();
    pageModeButton_.GameUi::Hide();
    (mode == kChannelMode ? channelModeButton_ : mode == kPageMode ? pageModeButton_ : speechModeButton_).Unhide(true);
    for (GameUi* c : std::initializer_list<GameUi*>{&channelList_, &channelName_}) {
        if (mode == kChannelMode)
            c->Unhide(true);
        else
            c->GameUi::Hide();
    }
    for (GameUi* c : std::initializer_list<GameUi*>{&inputPatch_, &recipient_}) {
        if (mode == kPageMode)
            c->Unhide(true);
        else
            c->GameUi::Hide();
    }
    MoveTo(GetRect().left, GetRect().top - kTopMargin);
}

void V3_MainBarDlg::SetChatMode(int mode) {
    CriticalSectionLock hold(MainBarUiLock());
    chatMode_ = mode;
    ApplyChatMode();
    chatLine_.SetOwner(mode == kChatMode ? nullptr : this);
}

void V3_MainBarDlg::BtnDDEvent::LeftClicked() { V3_MainBarDlg::GetInstance().SetChatMode(kChannelMode); }
void V3_MainBarDlg::BtnCCEvent::LeftClicked() { V3_MainBarDlg::GetInstance().SetChatMode(kPageMode); }
void V3_MainBarDlg::BtnWWEvent::LeftClicked() { V3_MainBarDlg::GetInstance().SetChatMode(kChatMode); }

void V3_MainBarDlg::EnterPageMode() {
    CriticalSectionLock hold(MainBarUiLock());
    SetChatMode(kPageMode);
    activeChild_ = &chatLine_;
}

void V3_MainBarDlg::EnterChatMode() {
    CriticalSectionLock hold(MainBarUiLock());
    SetChatMode(kChatMode);
    activeChild_ = &chatLine_;
}

void V3_MainBarDlg::SetRecipient(const std::string& name) {
    CriticalSectionLock hold(MainBarUiLock());
    recipient_.SetText(name);
}

std::string V3_MainBarDlg::GetRecipient() {
    CriticalSectionLock hold(MainBarUiLock());
    return recipient_.GetText();
}

// ---- typing ----

bool V3_MainBarDlg::OnChar(char c) {
    CriticalSectionLock hold(MainBarUiLock());
    if (c == 27) return true;
    if (chatMode_.load() == kPageMode && activeChild_ == &recipient_) {
        if (c == 13 || c == 9)
            activeChild_ = &chatLine_;
        else
            recipient_.OnChar(c);
    } else if (c == 13) {
        EnterLine();
    } else {
        chatLine_.OnChar(c);
    }
    chatLine_.SetOwner(this);
    return true;
}

void V3_MainBarDlg::SendChatLine() { OnChar(13); }

void V3_MainBarDlg::EnterLine() {
    const int64_t now = WallSeconds();
    const std::string text = chatLine_.GetText();
    const bool isNew = text != lastEntry_ || lastEntryTime_ + 1 < now || GetPlayer().gameMaster.load();
    if (isNew) {
        lastEntry_ = text;
        lastEntryTime_ = now;
    }
    switch (chatMode_.load()) {
        case kChatMode:
            if (isNew) ProcessChatInput(text);
            break;
        case kPageMode: {
            const std::string name = recipient_.GetText();
            if (UserSettings::Instance().GetAfkStatus())
                LogLine(kAfkRefusal, kRefusalColour, true, false);
            else if (!CharacterOptions::Instance().GetPageEnable())
                LogLine(LocalizedTextTable::Get(kMainBarPagingOffText), kRefusalColour, true, true);
            else if (text.empty() || name.empty())
                PlayErrorSound();
            else if (isNew) {
                if (V3_ChatDlg::GetInstance().IsIgnored(name))
                    LogLine(LocalizedTextTable::Get(kIgnoredText), kRefusalColour, true, false);
                else
                    SendPage(name, text);
            }
            break;
        }
        case kChannelMode:
            if (channel_.empty()) {
                PlayErrorSound();
                LogLine(LocalizedTextTable::Get(kNoChannelText), kOwnLineColour, false, true);
            } else if (isNew) {
                SendChannel(channel_, text);
            } else {
                PlayErrorSound();
            }
            break;
        default: break;
    }
    AddToHistory(text);
    chatLine_.SetText("");
}

void V3_MainBarDlg::AddToHistory(const std::string& line) {
    if (IsBlank(line)) return;
    history_.push_back(line);
    if (history_.size() > kHistoryLines) history_.pop_front();
    historyCursor_ = history_.size();
}

void V3_MainBarDlg::SendPage(const std::string& name, const std::string& text) {
    VRKPacket packet;
    packet.Put16(kPage).Put16(uint32_t(name.size())).PutBytes(name).Put16(uint32_t(text.size())).PutBytes(text);
    MainBarSend(packet);
}

void V3_MainBarDlg::SendChannel(const std::string& channel, const std::string& text) {
    VRKPacket packet;
    packet.Put16(kChannelText).Put16(uint32_t(channel.size())).PutBytes(channel).Put16(uint32_t(text.size()));
    packet.PutBytes(text);
    MainBarSend(packet);
}

bool V3_MainBarDlg::OnKeyDown(HotKey key) {
    const uint32_t vk = key.GetKey();
    // The window system hands Enter, Backspace and Tab over as keys only.
    if (!key.HasAlt() && !key.HasCtrl() && (vk == kVkReturn || vk == kVkBackspace || vk == kVkTab))
        return OnChar(char(vk));
    if (key.HasAlt()) return false;
    if (key.HasCtrl() && (vk < kVkLeft || vk > kVkDown)) return false;
    CriticalSectionLock hold(MainBarUiLock());
    switch (vk) {
        case 35: chatLine_.MoveCaret(10000, 0); break;
        case 36: chatLine_.MoveCaret(-10000, 0); break;
        case kVkLeft:
        case kVkRight: {
            const int step = vk == kVkLeft ? -1 : 1;
            if (key.HasCtrl())
                chatLine_.MoveCaret(step, 0);
            else if (key.HasShift())
                chatLine_.MoveCaret(step, 1);
            break;
        }
        case kVkUp:
            if (key.HasCtrl() && historyCursor_ > 0) {
                --historyCursor_;
                chatLine_.SetText(history_[historyCursor_]);
            }
            break;
        case kVkDown:
            if (!key.HasCtrl()) break;
            if (historyCursor_ >= history_.size()) {
                chatLine_.SetText("");
                break;
            }
            ++historyCursor_;
            chatLine_.SetText(historyCursor_ >= history_.size() ? std::string() : history_[historyCursor_]);
            break;
        case 46:
            if (key.HasShift())
                chatLine_.SetText("");
            else
                chatLine_.DeleteAtCaret();
            break;
        default: break;
    }
    chatLine_.SetOwner(this);
    return true;
}

// ---- channels ----

void V3_MainBarDlg::ClearChatTargets() {
    CriticalSectionLock hold(MainBarUiLock());
    chatTargets_.clear();
}

void V3_MainBarDlg::AddChatTarget(const std::string& name, int flag) {
    CriticalSectionLock hold(MainBarUiLock());
    chatTargets_.push_back({name, flag});
}

std::vector<V3_MainBarDlg::ChatTarget> V3_MainBarDlg::GetChatTargets() {
    CriticalSectionLock hold(MainBarUiLock());
    return chatTargets_;
}

void V3_MainBarDlg::BtnCBEvent::LeftClicked() {
    auto* bar = static_cast<V3_MainBarDlg*>(GetOwner());
    if (!bar) return;
    const MainBarHooks hooks = Hooks();
    if (hooks.comboVisible && hooks.comboVisible()) {
        if (hooks.hideCombo) hooks.hideCombo();
        return;
    }
    std::vector<std::string> entries;
    int selected = 0;
    {
        CriticalSectionLock hold(MainBarUiLock());
        for (size_t i = 0; i < bar->chatTargets_.size(); ++i) {
            entries.push_back(bar->chatTargets_[i].name);
            if (bar->chatTargets_[i].name == bar->channel_) selected = int(i);
        }
    }
    const int firstRow = selected > 3 ? selected - 3 : 0;
    if (hooks.openCombo)
        hooks.openCombo(bar, entries, firstRow, bar->storedX_ + kComboOffsetX, bar->storedY_ - kComboOffsetY);
}

void V3_MainBarDlg::SendChannelText(const std::string& text) {
    const std::string channel = GetChannel();
    if (channel.empty()) {
        LogLine(LocalizedTextTable::Get(kNoChannelText), kOwnLineColour, false, true);
        return;
    }
    SendChannel(channel, FilterColorTags(text, GetPlayer().gameMaster.load()));
}

void V3_MainBarDlg::OnComboResult(int, const char* text) {
    CriticalSectionLock hold(MainBarUiLock());
    channel_ = text ? text : "";
    MainBarSetLabel(channelName_, channel_, 0);
}

std::string V3_MainBarDlg::GetChannel() {
    CriticalSectionLock hold(MainBarUiLock());
    return channel_;
}

// ---- the server's text prompts ----

namespace {
struct PromptKind {
    uint16_t id;
    int title, help;
};
constexpr PromptKind kPrompts[] = {
    {hudmsg::kAnswerPrompt, 942, 737},        {hudmsg::kGuildPrompt, 1091, 1295},
    {hudmsg::kGuildSecondPrompt, 1091, 1295}, {hudmsg::kAnswerSecondPrompt, 942, 1295},
    {hudmsg::kAnswerThirdPrompt, 942, 1295},  {hudmsg::kMessagePrompt, 1344, 1345}};
constexpr unsigned kPromptLength = 20;
}  // namespace

void V3_MainBarDlg::PromptText(uint16_t messageId) {
    int mode = -1;
    for (int i = 0; i < int(std::size(kPrompts)); ++i)
        if (kPrompts[i].id == messageId) mode = i;
    if (mode < 0) return;
    CriticalSectionLock hold(MainBarUiLock());
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey{}, LocalizedTextTable::Get(kPrompts[mode].title), "", kPromptLength,
                     kPrompts[mode].help);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739, false);
    const MainBarHooks hooks = Hooks();
    if (mode != 0 && hooks.promptAllowSpaces) hooks.promptAllowSpaces(true);
    prompt.SetOwner(this);
    prompt.SetPosition((MainBarViewWidth() - kPromptWidth) / 2, (MainBarViewHeight() - kPromptHeight) / 2);
    prompt.Open(mode, false);
    SetModalBox(&prompt);
}

void V3_MainBarDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok || !text || mode < 0 || mode >= int(std::size(kPrompts))) return;
    const std::string answer(text);
    VRKPacket packet;
    packet.Put16(kPrompts[mode].id).Put8(uint32_t(answer.size())).PutBytes(answer);
    MainBarSend(packet);
}

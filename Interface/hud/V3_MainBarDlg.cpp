#include "Interface/hud/V3_MainBarDlg.h"

#include <ctime>
#include <initializer_list>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/V3_SmileDlg.h"
#include "Interface/hud/MainBarShared.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/WindowEvents.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "Interface/windowkit/UiLock.h"

namespace {

WindowLayout& MainBarLayout() { return WindowLayout::Instance(); }

// Requests.
constexpr uint16_t kEmote = 159, kQuestBook = 184, kArena = 231;

// Rectangles relative to the bar's top-left corner, before the shift.
const UIRect kHomeRect(82, 44, 110, 72), kExitRect(590, 44, 618, 72), kChatWindowRect(598, 17, 617, 36);
const UIRect kChatLogRect(576, 16, 592, 36), kQuestBookRect(556, 16, 576, 36), kEmoteRect(536, 16, 556, 36);
const UIRect kArenaRect(516, 16, 536, 36);
constexpr int32_t kLeftDragRight = 80, kRightDragLeft = 620;

}  // namespace

UIPoint V3_MainBarDlg::LayoutPlace() const {
    // With the macro row hidden the layout puts the bar that row's height lower, the row below the
    // view's edge: only the part below the row is kept inside the view.
    const int32_t hiddenRow = CharacterOptions::Instance().GetHideMacroBar() ? WindowLayout::kMacroBarHeight : 0;
    const UIPoint at =
        PlaceInView(MainBarLayout().GetMainBarX(), MainBarLayout().GetMainBarY() - hiddenRow, GetBarWidth(), kHeight);
    return {at.x, at.y + hiddenRow};
}

// ---- construction and placement ----

void V3_MainBarDlg::StorePlace(int32_t x, int32_t /*y*/) {
    MainBarLayout().SetMainBarPos(x, MainBarViewHeight() - kHeight);
}

V3_MainBarDlg::V3_MainBarDlg()
    : LayoutWindow(kWidth, kHeight),
      dragLeft_(&dragEvent_, "", 0),
      dragRight_(&dragEvent_, "", 0),
      home_(&homeEvent_, "", 0),
      exit_(&exitEvent_, "", 0),
      chatWindow_(&chatWindowEvent_, "", 0),
      chatLog_(&chatLogEvent_, "", 0),
      emotes_(&emoteEvent_, "", 0),
      questBook_(&questBookEvent_, "", 0),
      arena_(&arenaEvent_, "", 0),
      questions_(*this),
      prompts_(*this),
      presets_(*this, experience_, [this] { Open(); }) {
    SetDragArea(dragLeft_);
    AddDragControl(dragRight_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{
             &homeEvent_, &exitEvent_, &chatWindowEvent_, &chatLogEvent_, &questBookEvent_, &emoteEvent_, &arenaEvent_,
             &macroRow_.PageUpClicks(), &macroRow_.PageDownClicks()})
        EventVisitor::SetOwner(e, this);
    placement_.SlideSidewaysOnly();
    placement_.Store(MainBarLayout().GetMainBarX(), MainBarLayout().GetMainBarY());

    fullBack_.SetSprites("V3_MainBarBack", true, "V3_MainBarBackMask");
    shortBack_.SetSprites("V3_MainBarLowBack", true, "V3_MainBarLowBackMask");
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

    // The chat line's controls come between the chat window button and the page number, as one
    // block of the bar's children: drawn and offered the pointer in that place.
    for (GameUi* child :
         std::initializer_list<GameUi*>{&fullBack_, &shortBack_, &experience_.Bar(), &dragLeft_, &dragRight_, &home_,
                                        &exit_, &experience_.Figure(), &chatWindow_})
        AddChild(child);
    ChatLine::GetInstance().AttachTo(*this, [this] { return StoredPosition(); });
    for (GameUi* child :
         std::initializer_list<GameUi*>{&macroRow_.PageNumber(), &macroRow_.PageUpButton(), &macroRow_.PageDownButton(),
                                        &chatLog_, &emotes_, &questBook_, &arena_})
        AddChild(child);
    for (int page = 0; page < MainBarMacroRow::kPages; ++page)
        for (int column = 0; column < MainBarMacroRow::kColumns; ++column) AddChild(&macroRow_.Button(page, column));
    MoveTo(GetRect().left, GetRect().top - kTopMargin);
    Attach();
    arena_.GameUi::Hide();
    ApplySettings();
    macroRow_.FollowMacroWindow();
}

V3_MainBarDlg::~V3_MainBarDlg() = default;

V3_MainBarDlg& V3_MainBarDlg::GetInstance() {
    static V3_MainBarDlg window;
    return window;
}

MainBarHooks V3_MainBarDlg::GetHooks() { return MainBarHooksNow(); }

void V3_MainBarDlg::SetHooks(MainBarHooks hooks) { MainBarStoreHooks(std::move(hooks)); }

void V3_MainBarDlg::ApplySettings() {
    CriticalSectionLock hold(InterfaceUiLock());
    const bool shortBar = CharacterOptions::Instance().GetShortMainBar();
    shortBarInset_ = shortBar ? kShortBarInset : 0;
    if (shortBar) {
        fullBack_.GameUi::Hide();
        shortBack_.Unhide(true);
    } else {
        fullBack_.Unhide(true);
        shortBack_.GameUi::Hide();
    }
    MoveTo(placement_.X(), placement_.Y());
}

void V3_MainBarDlg::MoveTo(int32_t x, int32_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    const int32_t s = shortBarInset_.load();
    const int32_t w = GetBarWidth();
    width_ = w;
    height_ = kHeight;
    placement_.SetSize(w, kHeight);
    SetRect(UIRect(x, y + kTopMargin, x + w, y + kHeight));
    MainBarLayout().PublishMainBarPlace(GetRect(), s);
    fullBack_.SetRect(UIRect(x, y, x + w, y + kHeight));
    shortBack_.SetRect(UIRect(x, y, x + w, y + kHeight));
    experience_.Place(x, y, s);
    dragLeft_.SetButtonRect(UIRect(x, y, x + kLeftDragRight, y + kHeight));
    dragRight_.SetButtonRect(UIRect(x + kRightDragLeft - s, y, x + w, y + kHeight));
    home_.SetButtonRect(MainBarShifted(kHomeRect, x, y, s));
    exit_.SetButtonRect(MainBarShifted(kExitRect, x, y, s));
    chatWindow_.SetButtonRect(MainBarShifted(kChatWindowRect, x, y, s));
    ChatLine::GetInstance().Place(x, y, s);
    chatLog_.SetButtonRect(MainBarShifted(kChatLogRect, x, y, s));
    questBook_.SetButtonRect(MainBarShifted(kQuestBookRect, x, y, s));
    emotes_.SetButtonRect(MainBarShifted(kEmoteRect, x, y, s));
    arena_.SetButtonRect(MainBarShifted(kArenaRect, x, y, s));
    macroRow_.Place(x, y, s);
}

void V3_MainBarDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        for (GameUi* e : std::initializer_list<GameUi*>{
                 &fullBack_, &shortBack_, &experience_.Bar(), &experience_.Fill(), &dragLeft_, &dragRight_, &home_,
                 &exit_, &chatWindow_, &macroRow_.PageUpButton(), &macroRow_.PageDownButton(), &chatLog_, &emotes_,
                 &questBook_, &arena_})
            hud::LoadPictureAgain(*e);
        ChatLine::GetInstance().LoadPicturesAgain();
    }
    const UIPoint at = LayoutPlace();
    placement_.Store(at.x, at.y);
    MoveTo(at.x, at.y);
    macroRow_.RefreshButtons();
    ShowAtSavedPosition();
}

void V3_MainBarDlg::ShowAtSavedPosition() {
    CriticalSectionLock hold(InterfaceUiLock());
    const UIPoint at = LayoutPlace();
    MoveTo(at.x, at.y);
    Show(true, true);
}

void V3_MainBarDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    const float percent = MainBarExperience::CurrentPercent();
    const bool arena = V3_ArenePointsDlg::GetInstance().IsVisible();
    if (arena && !arena_.IsVisible())
        arena_.Unhide(true);
    else if (!arena && arena_.IsVisible())
        arena_.GameUi::Hide();
    experience_.ShowFigure(percent);
    macroRow_.ShowPageNumber();
    LayoutWindow::Draw(params);
    experience_.DrawFill(percent);
}

void V3_MainBarDlg::OnConfirmResult(bool yes, int mode) { questions_.OnConfirmResult(yes, mode); }

void V3_MainBarDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    prompts_.Answer(ok, mode, text);
}

// ---- the hosted chat line ----

bool V3_MainBarDlg::OnChar(char c) { return ChatLine::GetInstance().OnChar(c); }

bool V3_MainBarDlg::OnKeyDown(HotKey key) { return ChatLine::GetInstance().OnKeyDown(key); }

void V3_MainBarDlg::OnComboResult(int id, const char* text) { ChatLine::GetInstance().OnComboResult(id, text); }

void V3_MainBarDlg::ToggleEmotes() {
    const UIPoint anchor{placement_.X() + V3_SmileDlg::kAnchorDx - shortBarInset_.load(),
                         placement_.Y() + V3_SmileDlg::kAnchorDy};
    ToggleEmotePicker(*this, anchor);
}

void V3_MainBarDlg::OnSmileResult(int emote) {
    VRKPacket packet;
    packet.Put16(kEmote).Put16(static_cast<uint32_t>(emote));
    MainBarSend(packet);
}

// ---- the sideways move ----

// ---- window buttons ----

void V3_MainBarDlg::BtnHomeEvent::LeftClicked() {
    // The tabbed window last opened; the statistics window when none was.
    const int tab = MainBarLayout().GetOptionTab();
    tabbed::OpenTab(tab >= 1 && tab <= 8 ? tab : 0);
}

void V3_MainBarDlg::BtnExitEvent::LeftClicked() {
    if (auto* bar = static_cast<V3_MainBarDlg*>(GetOwner())) bar->questions_.AskExitFromButton();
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
    if (!HideOpenQuestPage()) MainBarSendIdOnly(kQuestBook);
}

void V3_MainBarDlg::BtnSmileEvent::LeftClicked() {
    if (auto* bar = static_cast<V3_MainBarDlg*>(GetOwner())) bar->ToggleEmotes();
}

void V3_MainBarDlg::BtnPVPEvent::LeftClicked() {
    const V3_ArenePointsDlg& arena = V3_ArenePointsDlg::GetInstance();
    VRKPacket packet;
    packet.Put16(kArena).Put32(arena.GetArenaKey1()).Put32(arena.GetArenaKey2());
    MainBarSend(packet);
}

#include "Interface/chat/ChatLine.h"

#include <ctime>
#include <initializer_list>
#include <mutex>

#include "Interface/chat/ChatCommands.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/chat/ChatRequests.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/HudBars.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/ColorTags.h"
#include "game/GameFlow.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"

namespace {

constexpr uint32_t kChatLineRefusalColour = 0x0000FF;
constexpr int kChatLinePagingOffText = 100, kChatLineIgnoredText = 517;
constexpr const char* kChatLineAfkRefusal = "You cannot page while AFK!";
constexpr uint16_t kChatLinePage = 29, kChatLineChannelText = 49;

// Rectangles relative to the host's top-left corner, before the shift.
const UIRect kChatLineModeRect(82, 17, 101, 36), kChatLineListRect(214, 16, 230, 36);
const UIRect kChatLinePatchRect(228, 16, 230, 36);
const UIRect kChatLineRecipientRect(110, 19, 226, 36), kChatLineChannelNameRect(110, 19, 213, 36);
constexpr int32_t kChatLineTop = 19, kChatLineBottom = 36, kChatLineRight = 510;
constexpr int32_t kChatLineSpeechLeft = 110, kChatLineNarrowLeft = 236;

std::mutex g_chatLineHooksMutex;
ChatLineHooks g_chatLineHooks;
ChatLineHooks ChatLineHooksNow() {
    std::lock_guard<std::mutex> hold(g_chatLineHooksMutex);
    return g_chatLineHooks;
}

UIRect ChatLineShifted(const UIRect& r, int32_t x, int32_t y, int32_t s) {
    return UIRect(x + r.left - s, y + r.top, x + r.right - s, y + r.bottom);
}

void ChatLineLog(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, onScreen, lineBreaks);
}

void ChatLineSetLabel(StaticTextUI& label, const std::string& text) {
    label.SetText(text, ChatLine::kChannelLabelColour, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
}

void ChatLineSendPage(const std::string& name, const std::string& text) {
    VRKPacket packet;
    packet.Put16(kChatLinePage).Put16(uint32_t(name.size())).PutBytes(name).Put16(uint32_t(text.size())).PutBytes(text);
    SendChatPacket(packet);
}

void ChatLineSendChannel(const std::string& channel, const std::string& text) {
    VRKPacket packet;
    packet.Put16(kChatLineChannelText).Put16(uint32_t(channel.size())).PutBytes(channel).Put16(uint32_t(text.size()));
    packet.PutBytes(text);
    SendChatPacket(packet);
}

}  // namespace

// ---- construction and the host ----

ChatLine::ChatLine()
    : channelModeButton_(&channelModeEvent_, "", 0),
      speechModeButton_(&speechModeEvent_, "", 0),
      pageModeButton_(&pageModeEvent_, "", 0),
      channelList_(&channelListEvent_, "", 0),
      edit_("", kLineLength),
      recipient_("", kRecipientLength) {
    history_.push_back("");
    historyCursor_ = history_.size();
    // Speech -> channel -> page -> speech.
    speechModeEvent_.next = kChannelMode;
    channelModeEvent_.next = kPageMode;
    pageModeEvent_.next = kChatMode;
    for (ModeEvent* e : {&channelModeEvent_, &speechModeEvent_, &pageModeEvent_}) e->line = this;
    channelListEvent_.line = this;
    struct Skin {
        ButtonUi& button;
        const char *normal, *down, *hover;
        int help;
    };
    const Skin skins[] = {
        {channelModeButton_, "V3_MainBtnIconCC_N", "V3_MainBtnIconCC_D", "V3_MainBtnIconCC_H", 255},
        {speechModeButton_, "V3_MainBtnIconD_N", "V3_MainBtnIconD_D", "V3_MainBtnIconD_H", 256},
        {pageModeButton_, "V3_MainBtnIconW_N", "V3_MainBtnIconW_D", "V3_MainBtnIconW_H", 257},
        {channelList_, "V3_MainBtnIconCB_N", "V3_MainBtnIconCB_D", "V3_MainBtnIconCB_H", 0},
    };
    for (const Skin& s : skins) {
        s.button.SetSprites(s.normal, false, "");
        s.button.SetDownSprites(s.down, false, "");
        s.button.SetHoverSprites(s.hover, false, "");
        if (s.help) s.button.SetHelpTextId(s.help);
    }
    inputPatch_.SetSprites("V3_MainInputPatch", false, "");
    edit_.SetTooltipTextId(kLineHelpText);
    recipient_.SetTooltipTextId(kRecipientHelpText);
    edit_.SetFocused(true);
    edit_.SetAlwaysShowCaret(true);
    recipient_.GameUi::Hide();
    ChatLineSetLabel(channelName_, "");
    // Channel names are the server's and its players': drawn as they are, never read as tags.
    if (TextLabel* label = channelName_.GetLabel()) label->SetStyle(TextLabel::kStyleLiteral);
    channelName_.GameUi::Hide();
    ApplyMode();
}

ChatLine::~ChatLine() = default;

ChatLine& ChatLine::GetInstance() {
    static ChatLine line;
    return line;
}

namespace {
// The program's line answers the chat log's page clicks and takes the interpreter's ";" lines, in
// every program the line is part of, from before main on.
void ChatLinePagesChatLogSender(const std::string& sender) {
    ChatLine& line = ChatLine::GetInstance();
    line.SetRecipient(sender);
    line.EnterPageMode();
}
void ChatLineSpeaksAfterChatLogClick() {
    ChatLine& line = ChatLine::GetInstance();
    line.SetRecipient("");
    line.EnterChatMode();
}
void ChatLineSendsInterpretersChannelLine(const std::string& text) { ChatLine::GetInstance().SendChannelText(text); }

[[maybe_unused]] const bool g_chatLineAnswersChatLogAndInterpreter =
    (V3_ChatLogDlg::SetPageClickActions(&ChatLinePagesChatLogSender, &ChatLineSpeaksAfterChatLogClick),
     SetChannelLineSender(&ChatLineSendsInterpretersChannelLine), true);
}  // namespace

ChatLineHooks ChatLine::GetHooks() {
    std::lock_guard<std::mutex> hold(g_chatLineHooksMutex);
    return g_chatLineHooks;
}

void ChatLine::SetHooks(ChatLineHooks hooks) {
    std::lock_guard<std::mutex> hold(g_chatLineHooksMutex);
    g_chatLineHooks = std::move(hooks);
}

void ChatLine::AttachTo(BoxUi& host, std::function<UIPoint()> comboAt) {
    CriticalSectionLock hold(InterfaceUiLock());
    host_ = &host;
    comboAt_ = std::move(comboAt);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&channelModeEvent_, &speechModeEvent_, &pageModeEvent_,
                                                                &channelListEvent_})
        EventVisitor::SetOwner(e, &host);
    edit_.SetOwner(&host);
    for (GameUi* child :
         std::initializer_list<GameUi*>{&channelModeButton_, &speechModeButton_, &pageModeButton_, &channelList_,
                                        &inputPatch_, &edit_, &recipient_, &channelName_})
        host.AddChild(child);
    ApplyMode();
}

void ChatLine::Place(int32_t x, int32_t y, int32_t shift) {
    CriticalSectionLock hold(InterfaceUiLock());
    placedX_ = x;
    placedY_ = y;
    placedShift_ = shift;
    const int32_t s = shift;
    for (ButtonUi* b : {&channelModeButton_, &speechModeButton_, &pageModeButton_})
        b->SetButtonRect(ChatLineShifted(kChatLineModeRect, x, y, s));
    channelList_.SetButtonRect(ChatLineShifted(kChatLineListRect, x, y, s));
    inputPatch_.SetRect(ChatLineShifted(kChatLinePatchRect, x, y, s));
    const int mode = mode_.load();
    if (mode >= kChannelMode && mode <= kChatMode) {
        const int32_t left = mode == kChatMode ? kChatLineSpeechLeft : kChatLineNarrowLeft;
        edit_.SetRect(ChatLineShifted(UIRect(left, kChatLineTop, kChatLineRight, kChatLineBottom), x, y, s));
    }
    recipient_.SetRect(ChatLineShifted(kChatLineRecipientRect, x, y, s));
    channelName_.SetRect(ChatLineShifted(kChatLineChannelNameRect, x, y, s));
}

void ChatLine::LoadPicturesAgain() {
    for (GameUi* e : std::initializer_list<GameUi*>{&inputPatch_, &channelModeButton_, &speechModeButton_,
                                                    &pageModeButton_, &channelList_})
        hud::LoadPictureAgain(*e);
}

// ---- modes ----

void ChatLine::ApplyMode() {
    const int mode = mode_.load();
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
    Place(placedX_, placedY_, placedShift_);
}

void ChatLine::SetMode(int mode) {
    CriticalSectionLock hold(InterfaceUiLock());
    mode_ = mode;
    ApplyMode();
    edit_.SetOwner(mode == kChatMode ? nullptr : host_);
}

void ChatLine::ModeEvent::LeftClicked() {
    if (line) line->SetMode(next);
}

void ChatLine::EnterPageMode() {
    CriticalSectionLock hold(InterfaceUiLock());
    SetMode(kPageMode);
    if (host_) host_->SetActiveChild(&edit_);
}

void ChatLine::EnterChatMode() {
    CriticalSectionLock hold(InterfaceUiLock());
    SetMode(kChatMode);
    if (host_) host_->SetActiveChild(&edit_);
}

void ChatLine::SetRecipient(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    recipient_.SetText(name);
}

std::string ChatLine::GetRecipient() {
    CriticalSectionLock hold(InterfaceUiLock());
    return recipient_.GetText();
}

// ---- typing ----

bool ChatLine::OnChar(char c) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (c == 27) return true;
    if (mode_.load() == kPageMode && host_ && host_->GetActiveChild() == &recipient_) {
        if (c == 13 || c == 9)
            host_->SetActiveChild(&edit_);
        else
            recipient_.OnChar(c);
    } else if (c == 13) {
        EnterLine();
    } else {
        edit_.OnChar(c);
    }
    edit_.SetOwner(host_);
    return true;
}

int64_t ChatLine::WallSeconds() {
    const ChatLineHooks hooks = ChatLineHooksNow();
    return hooks.wallClockSeconds ? hooks.wallClockSeconds() : int64_t(std::time(nullptr));
}

namespace {
// What an entered line does, by the line's mode, with the recipient and channel it had when it
// was entered: at once, or at the end of a typed "!sleep" (ChatScripts::HoldTypedLine).
void ChatLineHandOn(int mode, const std::string& text, const std::string& name, const std::string& channel,
                    bool isNew) {
    switch (mode) {
        case ChatLine::kChatMode:
            if (isNew) ProcessChatInput(text);
            break;
        case ChatLine::kPageMode: {
            if (UserSettings::Instance().GetAfkStatus())
                ChatLineLog(kChatLineAfkRefusal, kChatLineRefusalColour, true, false);
            else if (!CharacterOptions::Instance().GetPageEnable())
                ChatLineLog(LocalizedTextTable::Get(kChatLinePagingOffText), kChatLineRefusalColour, true, true);
            else if (text.empty() || name.empty())
                PlayRefusalSound();
            else if (isNew) {
                if (ChatIgnoreList::Contains(name))
                    ChatLineLog(LocalizedTextTable::Get(kChatLineIgnoredText), kChatLineRefusalColour, true, false);
                else
                    ChatLineSendPage(name, text);
            }
            break;
        }
        case ChatLine::kChannelMode:
            if (channel.empty()) {
                PlayRefusalSound();
                Notices::Post(LocalizedTextTable::Get(ChatLine::kNoChannelText), Notices::Style::kLogOnly);
            } else if (isNew) {
                ChatLineSendChannel(channel, text);
            } else {
                PlayRefusalSound();
            }
            break;
        default: break;
    }
}
}  // namespace

void ChatLine::EnterLine() {
    const int64_t now = WallSeconds();
    const std::string text = edit_.GetText();
    const bool isNew = text != lastEntry_ || lastEntryTime_ + 1 < now || GetPlayer().gameMaster.load();
    if (isNew) {
        lastEntry_ = text;
        lastEntryTime_ = now;
    }
    const int mode = mode_.load();
    const std::string name = mode == kPageMode ? recipient_.GetText() : std::string();
    auto handOn = [mode, text, name, channel = channel_, isNew] { ChatLineHandOn(mode, text, name, channel, isNew); };
    if (!ChatScripts::HoldTypedLine(handOn)) handOn();
    AddToHistory(text);
    edit_.SetText("");
}

void ChatLine::AddToHistory(const std::string& line) {
    if (IsBlank(line)) return;
    history_.push_back(line);
    if (history_.size() > kHistoryLines) history_.pop_front();
    historyCursor_ = history_.size();
}

bool ChatLine::OnKeyDown(HotKey key) {
    const uint32_t vk = key.GetKey();
    // Enter, Backspace and Tab arrive as typed characters (OnChar), past the typing gates.
    if (key.HasAlt()) return false;
    if (key.HasCtrl() && (vk < kVkLeft || vk > kVkDown)) return false;
    CriticalSectionLock hold(InterfaceUiLock());
    switch (vk) {
        case 35: edit_.MoveCaret(10000, 0); break;
        case 36: edit_.MoveCaret(-10000, 0); break;
        case kVkLeft:
        case kVkRight: {
            const int step = vk == kVkLeft ? -1 : 1;
            if (key.HasCtrl())
                edit_.MoveCaret(step, 0);
            else if (key.HasShift())
                edit_.MoveCaret(step, 1);
            break;
        }
        case kVkUp:
            if (key.HasCtrl() && historyCursor_ > 0) {
                --historyCursor_;
                edit_.SetText(history_[historyCursor_]);
            }
            break;
        case kVkDown:
            if (!key.HasCtrl()) break;
            if (historyCursor_ >= history_.size()) {
                edit_.SetText("");
                break;
            }
            ++historyCursor_;
            edit_.SetText(historyCursor_ >= history_.size() ? std::string() : history_[historyCursor_]);
            break;
        case 46:
            if (key.HasShift())
                edit_.SetText("");
            else
                edit_.DeleteAtCaret();
            break;
        default: break;
    }
    edit_.SetOwner(host_);
    return true;
}

// ---- channels ----

void ChatLine::ClearTargets() {
    CriticalSectionLock hold(InterfaceUiLock());
    targets_.clear();
}

void ChatLine::AddTarget(const std::string& name, int flag) {
    CriticalSectionLock hold(InterfaceUiLock());
    targets_.push_back({name, flag});
}

std::vector<ChatLine::Target> ChatLine::GetTargets() {
    CriticalSectionLock hold(InterfaceUiLock());
    return targets_;
}

void ChatLine::ChannelListEvent::LeftClicked() {
    if (line) line->OpenChannelList();
}

void ChatLine::OpenChannelList() {
    const ChatLineHooks hooks = ChatLineHooksNow();
    if (hooks.comboVisible && hooks.comboVisible()) {
        if (hooks.hideCombo) hooks.hideCombo();
        return;
    }
    std::vector<std::string> entries;
    int selected = 0;
    {
        CriticalSectionLock hold(InterfaceUiLock());
        for (size_t i = 0; i < targets_.size(); ++i) {
            entries.push_back(targets_[i].name);
            if (targets_[i].name == channel_) selected = int(i);
        }
    }
    const int firstRow = selected > 3 ? selected - 3 : 0;
    const UIPoint at = comboAt_ ? comboAt_() : UIPoint{};
    if (hooks.openCombo) hooks.openCombo(host_, entries, firstRow, at.x + kComboOffsetX, at.y - kComboOffsetY);
}

void ChatLine::SendChannelText(const std::string& text) {
    const std::string channel = GetChannel();
    if (channel.empty()) {
        Notices::Post(LocalizedTextTable::Get(kNoChannelText), Notices::Style::kLogOnly);
        return;
    }
    ChatLineSendChannel(channel, FilterColorTags(text, GetPlayer().gameMaster.load()));
}

void ChatLine::OnComboResult(int, const char* text) {
    CriticalSectionLock hold(InterfaceUiLock());
    channel_ = text ? text : "";
    ChatLineSetLabel(channelName_, channel_);
}

std::string ChatLine::GetChannel() {
    CriticalSectionLock hold(InterfaceUiLock());
    return channel_;
}

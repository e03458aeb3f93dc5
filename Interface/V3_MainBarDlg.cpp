#include "Interface/V3_MainBarDlg.h"

#include <vector>

#include "Interface/ChatInput.h"
#include "Interface/V3_ChatLogDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "core/WindowEvents.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {
WindowLayout& Layout() { return WindowLayout::Instance(); }
CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
constexpr uint32_t kNoChannelColour = 0x0000FF;
constexpr int32_t kLineLeft = 110, kLineTop = 8, kLineHeight = 16, kRecipientWidth = 120;
}  // namespace

V3_MainBarDlg::V3_MainBarDlg() : LayoutWindow(kWidth, kHeight), chatLine_("", kChatLineLength), recipient_("", kRecipientLength) {
    recipient_.SetTooltipTextId(kRecipientHelpText);
    chatLine_.SetOwner(this);
    recipient_.SetOwner(this);
    chatLine_.SetFocused(true);
    AddChild(&chatLine_);
    AddChild(&recipient_);
    recipient_.GameUi::Hide();
    EventVisitor::SetOwner(&pageUp_, this);
    EventVisitor::SetOwner(&pageDown_, this);
    Attach();
}

void V3_MainBarDlg::MPUpEvent::LeftClicked() { V3_MainBarDlg::GetInstance().StepMacroPage(1); }
void V3_MainBarDlg::MPDnEvent::LeftClicked() { V3_MainBarDlg::GetInstance().StepMacroPage(-1); }

void V3_MainBarDlg::SetMacroPageStep(std::function<void(int)> step) {
    std::lock_guard<std::mutex> hold(pageStepMutex_);
    pageStep_ = std::move(step);
}

void V3_MainBarDlg::StepMacroPage(int step) {
    std::function<void(int)> turn;
    {
        std::lock_guard<std::mutex> hold(pageStepMutex_);
        turn = pageStep_;
    }
    if (turn) turn(step);
}

V3_MainBarDlg& V3_MainBarDlg::GetInstance() {
    static V3_MainBarDlg window;
    return window;
}

void V3_MainBarDlg::ApplySettings() {
    shortBarInset_ = CharacterOptions::Instance().GetShortMainBar() ? kShortBarInset : 0;
}

void V3_MainBarDlg::PlaceFields() {
    const UIRect r = GetRect();
    const int32_t left = r.left + kLineLeft - shortBarInset_.load();
    const bool paging = chatMode_.load() == kPageMode;
    const int32_t lineLeft = paging ? left + kRecipientWidth + 4 : left;
    recipient_.SetRect(UIRect(left, r.top + kLineTop, left + kRecipientWidth, r.top + kLineTop + kLineHeight));
    chatLine_.SetRect(UIRect(lineLeft, r.top + kLineTop, r.right - 20, r.top + kLineTop + kLineHeight));
}

void V3_MainBarDlg::Open() {
    CriticalSectionLock hold(UiLock());
    ApplySettings();
    const int32_t width = kWidth - 2 * shortBarInset_.load();
    Place(Layout().GetMainBarX(), Layout().GetMainBarY(), width, kHeight);
    PlaceFields();
    Show(false, false);
}

bool V3_MainBarDlg::OnEscape() {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    std::vector<GameUi*> open;
    {
        CriticalSectionLock children(root.GetElementLock());
        for (GameUi* child : root.Children())
            if (child->IsVisible() && child->GetHudRole() == HudRole::kNone) open.push_back(child);
    }
    for (GameUi* window : open) window->Hide();
    if (!open.empty()) return false;
    preset_ = (preset_.load() + 1) % kDisplayPresets;
    return true;
}

// ---- the chat line ----

bool V3_MainBarDlg::OnKeyDown(HotKey key) {
    if (key.GetKey() == kVkReturn) {
        SendChatLine();
        return true;
    }
    if (key.GetKey() == kVkBackspace) {
        chatLine_.OnChar('\b');
        return true;
    }
    return LayoutWindow::OnKeyDown(key);
}

void V3_MainBarDlg::SendChatLine() {
    std::string line;
    std::string recipient;
    {
        CriticalSectionLock hold(UiLock());
        line = chatLine_.GetText();
        recipient = recipient_.GetText();
        chatLine_.SetText("");
    }
    if (line.empty()) return;
    if (chatMode_.load() == kPageMode)
        ProcessChatInput("/\"" + recipient + "\" " + line);
    else
        ProcessChatInput(line);
}

void V3_MainBarDlg::EnterPageMode() {
    CriticalSectionLock hold(UiLock());
    chatMode_ = kPageMode;
    recipient_.Unhide();
    chatLine_.SetFocused(true);
    PlaceFields();
}

void V3_MainBarDlg::EnterChatMode() {
    CriticalSectionLock hold(UiLock());
    chatMode_ = kChatMode;
    recipient_.GameUi::Hide();
    chatLine_.SetFocused(true);
    PlaceFields();
}

void V3_MainBarDlg::SetRecipient(const std::string& name) {
    CriticalSectionLock hold(UiLock());
    recipient_.SetText(name);
}

std::string V3_MainBarDlg::GetRecipient() {
    CriticalSectionLock hold(UiLock());
    return recipient_.GetText();
}

// ---- channels and emotes ----

void V3_MainBarDlg::SendChannelText(const std::string& text) {
    const std::string channel = GetChannel();
    if (channel.empty()) {
        V3_ChatLogDlg::GetInstance().AddMessage("", LocalizedTextTable::Get(kNoChannelText), kNoChannelColour, true,
                                                true);
        return;
    }
    VRKPacket packet;
    packet.Put16(49).Put16(uint32_t(channel.size())).PutBytes(channel).Put16(uint32_t(text.size())).PutBytes(text);
    SendChatPacket(packet);
}

void V3_MainBarDlg::OnComboResult(int, const char* text) {
    CriticalSectionLock hold(UiLock());
    channel_ = text ? text : "";
}

std::string V3_MainBarDlg::GetChannel() {
    CriticalSectionLock hold(UiLock());
    return channel_;
}

void V3_MainBarDlg::OnSmileResult(int emote) {
    VRKPacket packet;
    packet.Put16(159).Put16(static_cast<uint32_t>(emote));
    SendChatPacket(packet);
}

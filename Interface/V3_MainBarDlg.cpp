#include "Interface/V3_MainBarDlg.h"

#include <vector>

#include "Interface/ChatInput.h"
#include "Interface/V3_ChatLogDlg.h"
#include "Interface/V3_MacroDlg.h"
#include "core/Global.h"
#include "sprites/FontManager.h"
#include "ui/UiState.h"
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
constexpr uint32_t kTextColour = 0x7BA5CF;
// Macro buttons: column j spans 134 + 36j to 168 + 36j, rows 40 to 72 (less the shift).
constexpr int32_t kMacroLeft = 134, kMacroStep = 36, kMacroWidth = 34, kMacroTop = 40, kMacroBottom = 72;
constexpr int32_t kQuantityHeight = 11, kQuantityInset = 2;
constexpr int kQuantityFont = 5, kPageNumberFont = 2;
const UIRect kPageNumberRect(571, 51, 582, 62);
int32_t ViewWidth() { return Global::GetInstance().GetViewWidth(); }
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
        quantity_.SetText(std::to_string(quantity), kTextColour, ViewWidth(), 0, true, kQuantityFont, false);
        if (!quantity_.IsVisible()) quantity_.Unhide();
    } else if (quantity_.IsVisible()) {
        quantity_.SetText("", kTextColour, ViewWidth(), 0, false, 0, false);
        quantity_.GameUi::Hide();
    }
    if (quantity_.IsVisible()) quantity_.Draw(params);
}

void V3_MainBarDlg::RefreshMacroButtons() {
    CriticalSectionLock hold(UiLock());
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
    CriticalSectionLock hold(UiLock());
    ShowMacroPage(macroPage_ == 0 ? kMacroPages - 1 : macroPage_ - 1);
}

void V3_MainBarDlg::MacroPageDown() {
    CriticalSectionLock hold(UiLock());
    ShowMacroPage(macroPage_ == kMacroPages - 1 ? 0 : macroPage_ + 1);
}

void V3_MainBarDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    pageNumber_.SetText(std::to_string(macroPage_ + 1), kTextColour, ViewWidth(), 0, false, kPageNumberFont, false);
    LayoutWindow::Draw(params);
}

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
    AddChild(&pageNumber_);
    for (int page = 0; page < kMacroPages; ++page)
        for (int column = 0; column < kMacroColumns; ++column) {
            MacroButton(page, column).SetIndex(page * kMacroColumns + column);
            AddChild(&MacroButton(page, column));
        }
    ShowMacroPage(0);
    Attach();
}

void V3_MainBarDlg::MPUpEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageUp(); }
void V3_MainBarDlg::MPDnEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageDown(); }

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
    const int32_t x = r.left - shortBarInset_.load();
    pageNumber_.SetRect(UIRect(x + kPageNumberRect.left, r.top + kPageNumberRect.top, x + kPageNumberRect.right,
                               r.top + kPageNumberRect.bottom));
    for (auto& page : macros_)
        for (int column = 0; column < kMacroColumns; ++column) {
            const int32_t left = x + kMacroLeft + kMacroStep * column;
            page[size_t(column)].SetRect(UIRect(left, r.top + kMacroTop, left + kMacroWidth, r.top + kMacroBottom));
        }
}

void V3_MainBarDlg::Open() {
    CriticalSectionLock hold(UiLock());
    ApplySettings();
    const int32_t width = kWidth - 2 * shortBarInset_.load();
    Place(Layout().GetMainBarX(), Layout().GetMainBarY(), width, kHeight);
    PlaceFields();
    RefreshMacroButtons();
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

#include "Interface/windowkit/V3_AskValueDlg.h"

#include <mutex>

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/UserSettings.h"
#include "input/HotKeyList.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {

constexpr char kEnter = 13, kTab = 9, kBackspace = 8, kSpace = ' ';
constexpr uint32_t kAskValueEscapeKey = 27, kAskValueEnterKey = 13;

std::mutex g_checkMutex;
std::function<bool(HotKey)> g_macroKeyCheck;

bool IsLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// What a combination with modifiers may be bound to; without modifiers IsAllowedChar decides.
bool MayBind(HotKey k) {
    const uint32_t key = k.GetKey();
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || IsDigit(key);
    if (k.HasCtrl())
        return letterOrDigit || key == 8 || key == 9 || (key >= 33 && key <= 36) || key == 45 || key == 46 ||
               (key >= 96 && key <= 135);
    if (k.HasAlt())
        return letterOrDigit || key == 8 || (key >= 33 && key <= 36) || key == 46 || (key >= 96 && key <= 114) ||
               (key >= 116 && key <= 135);
    if (k.HasShift()) return key >= 112 && key <= 135;
    return V3_AskValueDlg::IsAllowedChar(key);
}

// The text of a combination; the empty one shows nothing.
std::string KeyText(HotKey k) { return k == HotKey{} ? std::string() : k.ToText(); }

}  // namespace

V3_AskValueDlg& V3_AskValueDlg::GetInstance() {
    static V3_AskValueDlg prompt;
    return prompt;
}

V3_AskValueDlg::V3_AskValueDlg() {
    LoadRefusalSound();
    background_.SetSprites("V3_AskValueBack", true, "V3_AskValueBackMask");
    line1_.SetSprites("V3_AskValueLine", false, "");
    line2_.SetSprites("V3_AskValueLine", false, "");
    for (ButtonUi* b : {&ok_, &cancel_, &clear_})
        prompts::SetButtonPictures(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    line2_.Hide();
    field2_.Hide();
    label2_.Hide();
    clear_.Hide();
    for (EditUI* f : {&field1_, &field2_}) {
        f->SetFocused(true);
        f->SetOwner(this);
    }
    label1_.SetText("", windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    label2_.SetText("", windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    MoveTo(0, 0);
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &line1_, &line2_, &ok_, &clear_, &cancel_,
                                                        &label1_, &label2_, &field1_, &field2_})
        AddChild(child);
    RootBoxUI::GetInstance().AddChild(this);
}

V3_AskValueDlg::~V3_AskValueDlg() = default;

void V3_AskValueDlg::SetMacroKeyCheck(std::function<bool(HotKey)> check) {
    std::lock_guard<std::mutex> hold(g_checkMutex);
    g_macroKeyCheck = std::move(check);
}

bool V3_AskValueDlg::IsAllowedChar(uint32_t key) {
    const CharacterOptions& options = CharacterOptions::Instance();
    const bool enterKey = options.GetChatUseEnterKey() != 0;
    const bool wasd = options.GetCanUseWasd() != 0;
    // Virtual-key codes: letters are 'A' to 'Z' only (97 and above are keypad and function keys).
    const bool letter = key >= 'A' && key <= 'Z';
    if (enterKey && (letter || IsDigit(key) || key == uint32_t(kSpace))) {
        if (!wasd || !letter) return true;
        const char* movement = UserSettings::Instance().IsFrenchOrGerman() ? "ZQSD" : "WASD";
        for (const char* m = movement; *m; ++m)
            if (key == uint32_t(*m)) return false;
        return true;
    }
    return key >= 113 && key <= 135;
}

void V3_AskValueDlg::SetPrompt(bool captureKey, HotKey key, const std::string& label, const std::string& initial,
                               unsigned maxLength, int helpText) {
    captureKey_ = captureKey;
    secondShown_ = false;
    key_ = key;
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    label1_.SetText("", windowcolour::kValue, wrap, 0, false, 0, false);
    label2_.SetText("", windowcolour::kValue, wrap, 0, false, 0, false);
    label2_.Hide();
    field2_.Hide();
    line2_.Hide();
    activeChild_ = &field1_;
    labelText_ = label;
    label1_.SetText(label, windowcolour::kTitle, wrap, 0, false, 0, false);
    field1_.SetMaxLength(maxLength);
    field1_.SetText(captureKey ? KeyText(key) : initial.substr(0, maxLength));
    field1_.RefreshText();
    if (helpText != 0) field1_.SetTooltipTextId(helpText);
}

void V3_AskValueDlg::SetSecondField(const std::string& label, const std::string& initial, unsigned maxLength,
                                    int helpText) {
    secondShown_ = true;
    label2_.Unhide();
    field2_.Unhide();
    line2_.Unhide();
    label2_.SetText(label, windowcolour::kTitle, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    field2_.SetMaxLength(maxLength);
    field2_.SetText(initial.substr(0, maxLength));
    field2_.RefreshText();
    if (helpText != 0) field2_.SetTooltipTextId(helpText);
}

void V3_AskValueDlg::SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp,
                                bool clearButton) {
    ok_.SetCaption(ok, windowcolour::kTitle);
    cancel_.SetCaption(cancel, windowcolour::kTitle);
    ok_.SetTooltipTextId(okHelp);
    cancel_.SetTooltipTextId(cancelHelp);
    clearShown_ = clearButton;
    if (clearButton) {
        clear_.SetCaption(prompts::Text(kTextClear), windowcolour::kTitle);
        clear_.Unhide();
    } else {
        clear_.Hide();
    }
}

void V3_AskValueDlg::Open(int mode, bool mandatory) {
    if (mandatory_ && (IsVisible() || requestOpen_)) return;
    if (requestOpen_ && requestOwner_) {
        // The earlier request is answered before the new one takes the prompt.
        requestOpen_ = false;
        requestOwner_->OnAskValueResult(false, 0, "", "", HotKey{});
    }
    mandatory_ = mandatory;
    if (mandatory)
        cancel_.Hide();
    else
        cancel_.Unhide();
    mode_ = mode;
    MoveTo(x_, y_);
    requestOwner_ = owner_;
    requestOpen_ = true;
    Show(true, true);
}

void V3_AskValueDlg::ForceClose() {
    mandatory_ = false;
    requestOpen_ = false;
    BoxUi::Hide();
}

void V3_AskValueDlg::Hide() {
    if (mandatory_) return;
    BoxUi::Hide();
    if (!requestOpen_) return;
    requestOpen_ = false;
    if (owner_) owner_->OnAskValueResult(false, 0, "", "", HotKey{});
}

void V3_AskValueDlg::Accept() {
    if (!requestOpen_) return;
    const std::string first = field1_.GetText();
    const std::string second = field2_.GetText();
    const int mode = mode_;
    const HotKey key = key_;
    // The rules go back to their defaults before the owner hears, so that a prompt the owner opens
    // from its answer keeps the rules it sets.
    allowSpaces_ = true;
    lettersOnly_ = false;
    if (!mandatory_) {
        BoxUi::Hide();
        requestOpen_ = false;
    }
    if (owner_) owner_->OnAskValueResult(true, mode, first.c_str(), second.c_str(), key);
}

void V3_AskValueDlg::Cancel() {
    allowSpaces_ = true;
    lettersOnly_ = false;
    Hide();
}

void V3_AskValueDlg::ClearKey() {
    field1_.SetText("");
    field1_.RefreshText();
    key_ = HotKey{};
}

void V3_AskValueDlg::SetTexts(const std::string& first, const std::string& second) {
    field1_.SetText(first.substr(0, field1_.GetMaxLength()));
    field2_.SetText(secondShown_ ? second.substr(0, field2_.GetMaxLength()) : std::string());
}

void V3_AskValueDlg::Answer(bool ok) {
    if (ok)
        Accept();
    else
        Cancel();
}

void V3_AskValueDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    line1_.SetRect(UIRect(x + 44, y + 74, x + 366, y + 96));
    line2_.SetRect(UIRect(x + 44, y + 101, x + 366, y + 123));
    label1_.SetRect(UIRect(x + 45, y + 75, x + 162, y + 95));
    label2_.SetRect(UIRect(x + 45, y + 102, x + 162, y + 122));
    field1_.SetRect(UIRect(x + 173, y + 77, x + 365, y + 95));
    field2_.SetRect(UIRect(x + 173, y + 104, x + 365, y + 122));
    if (clearShown_) {
        ok_.SetButtonRect(UIRect(x + 160, y + 146, x + 252, y + 170));
        cancel_.SetButtonRect(UIRect(x + 263, y + 146, x + 355, y + 170));
    } else {
        ok_.SetButtonRect(UIRect(x + 104, y + 146, x + 196, y + 170));
        cancel_.SetButtonRect(UIRect(x + 216, y + 146, x + 308, y + 170));
    }
    clear_.SetButtonRect(UIRect(x + 57, y + 146, x + 149, y + 170));
}

void V3_AskValueDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    GameUi::Draw(params);
    prompts::DrawCaptions({&ok_, &cancel_, &clear_});
}

bool V3_AskValueDlg::PassesInputRules(char c) const {
    if (c == kBackspace) return true;
    if (c == kSpace) return allowSpaces_;
    return !lettersOnly_ || IsLetter(static_cast<uint8_t>(c));
}

bool V3_AskValueDlg::OnChar(char c) {
    if (captureKey_) return false;
    if (c == kEnter) {
        Accept();
        return true;
    }
    if (c == kTab) {
        activeChild_ = (secondShown_ && activeChild_ == &field1_) ? static_cast<GameUi*>(&field2_) : &field1_;
        return true;
    }
    if (c == 0) return true;
    if (activeChild_ && PassesInputRules(c)) activeChild_->OnChar(c);
    return true;
}

void V3_AskValueDlg::ShowKey() {
    field1_.SetText(KeyText(key_));
    field1_.RefreshText();
}

void V3_AskValueDlg::Refuse(int text) {
    PlayRefusalSound();
    Notices::Post(prompts::Text(text), Notices::Style::kLogOnly);
}

void V3_AskValueDlg::CaptureKey(HotKey k) {
    std::function<bool(HotKey)> macroCheck;
    {
        std::lock_guard<std::mutex> hold(g_checkMutex);
        macroCheck = g_macroKeyCheck;
    }
    if (HotKeyList::Instance().IsRegistered(k) || (macroCheck && macroCheck(k))) {
        Refuse(kTextAlreadyBound);
        return;
    }
    key_ = k;
    ShowKey();
}

bool V3_AskValueDlg::OnKeyDown(HotKey k) {
    if (!captureKey_) return false;
    const bool mayBind = MayBind(k);
    if (k == HotKey::Make(kAskValueEscapeKey, false, false, false)) {
        if (key_ == HotKey{}) {
            Hide();
        } else {
            key_ = HotKey{};
            ShowKey();
        }
        return true;
    }
    if (k == HotKey::Make(kAskValueEnterKey, false, false, false)) {
        Accept();
        return true;
    }
    if (mayBind)
        CaptureKey(k);
    else
        Refuse(kTextNotAllowed);
    return true;
}

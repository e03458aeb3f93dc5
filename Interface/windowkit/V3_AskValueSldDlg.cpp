#include "Interface/windowkit/V3_AskValueSldDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Global.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {
constexpr uint32_t kAskValueSliderEscapeKey = 27, kAskValueSliderEnterKey = 13;
constexpr unsigned kAmountLength = 20;
}  // namespace

V3_AskValueSldDlg& V3_AskValueSldDlg::GetInstance() {
    static V3_AskValueSldDlg prompt;
    return prompt;
}

V3_AskValueSldDlg::V3_AskValueSldDlg() {
    background_.SetSprites("V3_AskValueBack", true, "V3_AskValueBackMask");
    sliderArea_.SetSprites("V3_AskValueSld", false, "");
    prompts::SetButtonPictures(max_, "V3_Btn72x16_N", "V3_Btn72x16_D", "V3_Btn72x16_H");
    for (ButtonUi* b : {&ok_, &cancel_})
        prompts::SetButtonPictures(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    amount_.SetFocused(true);
    amount_.SetOwner(this);
    amount_.SetFilter(&filter_);
    label_.SetText("", windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    MoveTo(0, 0);
    for (GameUi* child :
         std::initializer_list<GameUi*>{&background_, &sliderArea_, &ok_, &cancel_, &max_, &label_, &amount_, &slider_})
        AddChild(child);
    RootBoxUI::GetInstance().AddChild(this);
}

V3_AskValueSldDlg::~V3_AskValueSldDlg() = default;

int64_t V3_AskValueSldDlg::ParseAmount(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (value > (kLargestAmount - digit) / 10) return kLargestAmount;
        value = value * 10 + digit;
    }
    return value;
}

void V3_AskValueSldDlg::WriteAmount(int64_t value) {
    amount_.SetText(std::to_string(value));
    amount_.RefreshText();
}

void V3_AskValueSldDlg::SetPrompt(const std::string& label, int64_t maximum, int helpText, int64_t initialAmount) {
    maximum_ = maximum;
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    label_.SetText("", windowcolour::kValue, wrap, 0, false, 0, false);
    activeChild_ = &amount_;
    label_.SetText(label, windowcolour::kTitle, wrap, 0, false, 0, false);
    amount_.SetMaxLength(kAmountLength);
    WriteAmount(initialAmount);
    if (helpText != 0) amount_.SetTooltipTextId(helpText);
}

void V3_AskValueSldDlg::SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp) {
    ok_.SetCaption(ok, windowcolour::kTitle);
    cancel_.SetCaption(cancel, windowcolour::kTitle);
    max_.SetCaption("Max", windowcolour::kTitle);
    ok_.SetTooltipTextId(okHelp);
    cancel_.SetTooltipTextId(cancelHelp);
}

void V3_AskValueSldDlg::SetOwner(BoxUi* owner) {
    owner_ = owner;
    guardTime_ = UiClock().NowMs64();
}

void V3_AskValueSldDlg::SetClickDelay(uint64_t ms) { guardTime_ = UiClock().NowMs64() + ms; }

bool V3_AskValueSldDlg::Guarded() const { return UiClock().NowMs64() < guardTime_; }

void V3_AskValueSldDlg::Open(int mode, int64_t sliderValue) {
    if (requestOpen_ && requestOwner_) {
        requestOpen_ = false;
        requestOwner_->OnAskValueSldResult(false, 0, "", 0);
    }
    mode_ = mode;
    MoveTo(x_, y_);
    slider_.SetValue(sliderValue);
    requestOwner_ = owner_;
    requestOpen_ = true;
    Show(true, true);
}

void V3_AskValueSldDlg::Hide() {
    BoxUi::Hide();
    if (!requestOpen_) return;
    requestOpen_ = false;
    if (owner_) owner_->OnAskValueSldResult(false, 0, "", 0);
}

void V3_AskValueSldDlg::Accept() {
    if (Guarded() || !requestOpen_) return;
    const std::string text = amount_.GetText();
    const int64_t amount = ParseAmount(text);
    const int mode = mode_;
    BoxUi::Hide();
    requestOpen_ = false;
    if (owner_) owner_->OnAskValueSldResult(true, mode, text.c_str(), static_cast<uint64_t>(amount));
}

void V3_AskValueSldDlg::Cancel() {
    if (Guarded()) return;
    Hide();
}

void V3_AskValueSldDlg::TakeMaximum() {
    if (Guarded()) return;
    WriteAmount(maximum_);
    slider_.SetValue(maximum_);
}

void V3_AskValueSldDlg::SliderMoved() { WriteAmount(slider_.GetValue()); }

void V3_AskValueSldDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    sliderArea_.SetRect(UIRect(x + 44, y + 74, x + 366, y + 123));
    label_.SetRect(UIRect(x + 45, y + 75, x + 365, y + 95));
    amount_.SetRect(UIRect(x + 214, y + 104, x + 365, y + 122));
    slider_.SetLayout(1, maximum_, x, y, 20, 44, 102, 198, 121);
    slider_.SetValue(1);
    max_.SetButtonRect(UIRect(x + 84, y + 124, x + 156, y + 140));
    ok_.SetButtonRect(UIRect(x + 104, y + 146, x + 196, y + 170));
    cancel_.SetButtonRect(UIRect(x + 216, y + 146, x + 308, y + 170));
}

void V3_AskValueSldDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    GameUi::Draw(params);
    prompts::DrawCaptions({&ok_, &cancel_, &max_});
}

bool V3_AskValueSldDlg::OnKeyDown(HotKey key) {
    if (key == HotKey::Make(kAskValueSliderEscapeKey, false, false, false))
        Cancel();
    else if (key == HotKey::Make(kAskValueSliderEnterKey, false, false, false))
        Accept();
    return true;
}

#include "Interface/windowkit/V3_ConfirmDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/RootBoxUI.h"

namespace {
constexpr uint32_t kConfirmEscapeKey = 27, kConfirmEnterKey = 13;
}  // namespace

V3_ConfirmDlg& V3_ConfirmDlg::GetInstance() {
    static V3_ConfirmDlg box;
    return box;
}

V3_ConfirmDlg::V3_ConfirmDlg() {
    background_.SetSprites("V3_ConfirmBack", true, "V3_ConfirmBackMask");
    for (ButtonUi* b : {&ok_, &cancel_})
        prompts::SetButtonPictures(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    messageLabel_.SetText("", windowcolour::kValue, kMessageWrap, 0, false, 0, false);
    MoveTo(0, 0);
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &ok_, &cancel_, &messageLabel_}) AddChild(child);
    RootBoxUI::GetInstance().AddChild(this);
}

V3_ConfirmDlg::~V3_ConfirmDlg() = default;

void V3_ConfirmDlg::SetMessage(const std::string& text) {
    message_ = text;
    messageLabel_.SetText(text, windowcolour::kTitle, kMessageWrap, 0, false, 0, false);
}

void V3_ConfirmDlg::SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp) {
    ok_.SetCaption(ok, windowcolour::kTitle);
    cancel_.SetCaption(cancel, windowcolour::kTitle);
    ok_.SetTooltipTextId(okHelp);
    cancel_.SetTooltipTextId(cancelHelp);
}

void V3_ConfirmDlg::Open(int mode) {
    V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
    if (combo.IsVisible()) combo.Hide();
    if (requestOpen_ && requestOwner_) {
        requestOpen_ = false;
        requestOwner_->OnConfirmResult(false, requestMode_);
    }
    mode_ = mode;
    MoveTo(x_, y_);
    requestOwner_ = owner_;
    requestMode_ = mode;
    requestOpen_ = true;
    Show(true, true);
}

void V3_ConfirmDlg::Hide() {
    BoxUi::Hide();
    if (!requestOpen_) return;
    requestOpen_ = false;
    if (owner_) owner_->OnConfirmResult(false, mode_);
}

void V3_ConfirmDlg::Accept() {
    const int mode = mode_;
    BoxUi::Hide();
    if (!requestOpen_) return;
    requestOpen_ = false;
    if (owner_) owner_->OnConfirmResult(true, mode);
}

void V3_ConfirmDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    messageLabel_.SetRect(UIRect(x + 47, y + 79, x + 363, y + 117));
    ok_.SetButtonRect(UIRect(x + 104, y + 146, x + 196, y + 170));
    cancel_.SetButtonRect(UIRect(x + 216, y + 146, x + 308, y + 170));
}

void V3_ConfirmDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    GameUi::Draw(params);
    prompts::DrawCaptions({&ok_, &cancel_});
}

bool V3_ConfirmDlg::OnKeyDown(HotKey key) {
    if (key == HotKey::Make(kConfirmEscapeKey, false, false, false))
        hideEvent_.LeftClicked();
    else if (key == HotKey::Make(kConfirmEnterKey, false, false, false))
        okEvent_.LeftClicked();
    return true;
}

#include "Interface/chat/V3_SmileDlg.h"

#include "Interface/chat/Smileys.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"

V3_SmileDlg::V3_SmileDlg() : LayoutWindow(kWidth, kHeight), close_(&closeEvent_, "", 0) {
    background_.SetSprites("V3_Smile3Back", true, "V3_Smile2BackMask");
    close_.SetSprites("V3_CheckX18_ON_N", false, "");
    close_.SetDownSprites("V3_CheckX18_ON_N", false, "");
    close_.SetHoverSprites("V3_CheckX18_ON_H", false, "");
    closeEvent_.picker = this;
    EventVisitor::SetOwner(&closeEvent_, this);
    int number = 1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c, ++number) {
            events_[r][c].picker = this;
            events_[r][c].number = number;
            cells_[r][c] = std::make_unique<ButtonUi>(&events_[r][c], "", 0);
            cells_[r][c]->SetTooltipText(GetSmileyName(static_cast<int16_t>(number)));
        }
    }
    title_.centred = false;
    title_.SetText(LocalizedTextTable::Get(kTitleText), windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0,
                   false, 0, false);
    MoveTo(anchorX_, anchorY_);
    AddChild(&background_);
    AddChild(&close_);
    for (auto& row : cells_)
        for (auto& cell : row) AddChild(cell.get());
    AddChild(&title_);
    Attach();
}

V3_SmileDlg::~V3_SmileDlg() = default;

V3_SmileDlg& V3_SmileDlg::GetInstance() {
    static V3_SmileDlg picker;
    return picker;
}

void V3_SmileDlg::SetAnchor(int32_t x, int32_t y) {
    anchorX_ = x;
    anchorY_ = y;
}

void V3_SmileDlg::Open() {
    MoveTo(anchorX_, anchorY_);
    Show(true, true);
}

void V3_SmileDlg::Hide() { BoxUi::Hide(); }

void V3_SmileDlg::Draw(const DrawParams* params) {
    if (IsVisible()) BoxUi::Draw(params);
}

void V3_SmileDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    background_.SetRect(UIRect{x, y, x + kWidth, y + kHeight});
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            cells_[r][c]->SetButtonRect(UIRect{x + 2 + 21 * c, y + 20 + 21 * r, x + 22 + 21 * c, y + 40 + 21 * r});
    close_.SetButtonRect(UIRect{x + 340, y, x + 358, y + 18});
    title_.SetRect(UIRect{x + 3, y + 2, x + 336, y + 17});
}

void V3_SmileDlg::SmilexEvent::LeftClicked() {
    if (!picker) return;
    if (BoxUi* owner = picker->GetOwner()) owner->OnSmileResult(number);
    picker->Hide();
}

void V3_SmileDlg::XEvent::LeftClicked() {
    if (picker) picker->Hide();
}

void ToggleEmotePicker(BoxUi& owner, UIPoint anchor) {
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    if (picker.IsVisible()) {
        picker.Hide();
        return;
    }
    picker.SetOwner(&owner);
    picker.SetAnchor(anchor.x, anchor.y);
    picker.Open();
    owner.SetModalBox(&picker);
}

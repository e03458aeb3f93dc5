#include "Interface/windowkit/V3_ComboDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/RootBoxUI.h"

V3_ComboDlg& V3_ComboDlg::GetInstance() {
    static V3_ComboDlg combo;
    return combo;
}

V3_ComboDlg::V3_ComboDlg() {
    background_.SetSprites("V3_ComboBack", true, "V3_ComboBackMask");
    list_.SetColumns(1, kRowHeight, UIRect{});
    list_.SetColumnWidth(0, 155);
    list_.SetColumnCentered(0, true);
    marker_.SetSprites("V3_ComboListSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 156, 20));
    list_.SetSelectionMarker(&marker_, 0, 0);
    list_.SetUpButton(&up_);
    list_.SetDownButton(&down_);
    prompts::SetButtonPictures(close_, "V3_CheckX18_ON_N", "V3_CheckX18_ON_N", "V3_CheckX18_ON_H");
    MoveTo(0, 0);
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &list_, &close_}) AddChild(child);
    RootBoxUI::GetInstance().AddChild(this);
}

V3_ComboDlg::~V3_ComboDlg() = default;

void V3_ComboDlg::Clear() {
    list_.Clear();
    entries_.clear();
}

void V3_ComboDlg::AddEntry(const std::string& text) {
    entries_.push_back(text);
    list_.AddRow(false);
    auto* row = new ComboDlgUI;
    row->SetText(text, windowcolour::kValue, 640, 0, false, 0, false);
    row->SetRect(UIRect(0, 0, row->GetTextWidth(), kRowHeight));
    row->entry = text;
    list_.SetLastRowCell(0, row);
}

void V3_ComboDlg::Open(int mode, int firstVisibleRow) {
    mode_ = mode;
    list_.SetPosition(firstVisibleRow < 0 ? 0 : firstVisibleRow);  // a row past the range: the last page
    MoveTo(x_, y_);
    Show(true, true);
}

void V3_ComboDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    list_.SetLayout(x, y, 20, 0, 0, kWidth, kHeight, &up_, &down_);
    list_.upRect = UIRect(x + 156, y + 20, x + 176, y + 40);
    up_.SetRect(UIRect(x + 155, y + 20, x + 175, y + 40));
    list_.trackRect = UIRect(x + 156, y + 40, x + 176, y + 110);
    list_.downRect = UIRect(x + 156, y + 121, x + 176, y + 141);
    down_.SetRect(list_.downRect);
    close_.SetButtonRect(UIRect(x + 156, y + 1, x + 174, y + 19));
}

bool V3_ComboDlg::OnKeyDown(HotKey) { return false; }

void V3_ComboDlg::EntryClicked() {
    if (list_.GetClickedColumn() != 0) return;
    auto* row = dynamic_cast<ComboDlgUI*>(list_.GetClickedItem());
    if (!row) return;
    const std::string text = row->entry;
    if (owner_) owner_->OnComboResult(mode_, text.c_str());
    Hide();
}

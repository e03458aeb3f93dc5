#include "ui/ListUI.h"

#include <cmath>

#include "input/Mouse.h"
#include "ui/ClipParams.h"
#include "ui/StaticTextUI.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

ListUI::ListUI(EventVisitor* event) : event_(event ? event : EmptyEvent::Instance()) { InitSounds(); }

ListUI::~ListUI() { Clear(); }

void ListUI::InitSounds() { GetWidgetSound(WidgetSound::kPress); }

void ListUI::SetLayout(int32_t ox, int32_t oy, int32_t b, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       GameUi* upArrow, GameUi* downArrow) {
    SetRect(UIRect(ox + left, oy + top, ox + right, oy + bottom));
    upRect = UIRect(ox + right - b, oy + top, ox + right, oy + top + b);
    downRect = UIRect(ox + right - b, oy + bottom - b, ox + right, oy + bottom);
    trackRect = UIRect(ox + right - b, oy + top + b, ox + right, oy + bottom - b - 11);
    if (upArrow) upArrow->SetRect(upRect);
    if (downArrow) downArrow->SetRect(downRect);
}

void ListUI::SetColumns(int32_t count, int32_t rowHeight, const UIRect& spacing) {
    rowHeight_ = rowHeight;
    spacing_ = spacing;
    if (count < 0) count = 0;
    // Cells of dropped columns die with them; new columns get as many rows as the others.
    for (size_t c = size_t(count); c < columns_.size(); ++c)
        for (GameUi* e : columns_[c]) delete e;
    const size_t rows = columns_.empty() ? 0 : columns_.front().size();
    columns_.resize(size_t(count), std::vector<GameUi*>(rows, nullptr));
    settings_.resize(size_t(count));
}

void ListUI::SetColumnWidth(int32_t column, int32_t width) {
    if (column >= 0 && size_t(column) < settings_.size()) settings_[size_t(column)].width = width;
}

void ListUI::SetColumnCentered(int32_t column, bool centred) {
    if (column >= 0 && size_t(column) < settings_.size()) settings_[size_t(column)].centred = centred;
}

void ListUI::SetSelectionMarker(GameUi* marker, int32_t offsetX, int32_t offsetY) {
    marker_ = marker;
    markerX_ = offsetX;
    markerY_ = offsetY;
}

// ---- content ----

int32_t ListUI::RowCount() const { return columns_.empty() ? 0 : static_cast<int32_t>(columns_.front().size()); }

int32_t ListUI::VisibleRows() const {
    const int32_t divisor = Pitch() + 1;
    return divisor > 0 ? rect_.Height() / divisor : 0;
}

void ListUI::AddRow(bool follow) {
    const int32_t visible = VisibleRows();
    const bool atEnd = static_cast<int64_t>(GetPosition()) == int64_t(RowCount()) - visible - 1;
    for (auto& column : columns_) column.push_back(nullptr);
    const int32_t range = RowCount() - visible;
    SetRange(range < 0 ? 0 : static_cast<uint32_t>(range));
    if (atEnd && follow) ScrollBy(32767);
}

void ListUI::SetLastRowCell(int32_t column, GameUi* element) {
    if (column < 0 || size_t(column) >= columns_.size() || columns_[size_t(column)].empty()) return;
    columns_[size_t(column)].back() = element;
}

void ListUI::ForgetClick() {
    clickedItem_ = nullptr;
    clickedCell_ = nullptr;
    clickedColumn_ = -1;
    clickedRow_ = -1;
}

void ListUI::Clear() {
    if (RowCount() == 0) return;
    for (auto& column : columns_) {
        for (GameUi* e : column) delete e;
        column.clear();
    }
    ForgetClick();
    SetPosition(0);
    SetRange(0);
}

void ListUI::SelectRow(int32_t row) {
    if (row < 0 || row >= RowCount()) return;
    clickedRow_ = row;
    clickedItem_ = GetCell(0, row);
    clickedCell_ = clickedItem_;
    clickedColumn_ = 0;
}

void ListUI::RemoveClickedRow() {
    if (clickedRow_ >= 0 && clickedRow_ < RowCount()) {
        for (auto& column : columns_) {
            delete column[size_t(clickedRow_)];
            column.erase(column.begin() + clickedRow_);
        }
    }
    // No row stays selected: the index would now name the next row.
    ForgetClick();
}

void ListUI::RemoveLastRow() {
    if (columns_.empty()) return;
    for (auto& column : columns_) {
        if (column.empty()) continue;
        delete column.back();
        column.pop_back();
    }
    ForgetClick();
    SetPosition(0);
    const int32_t range = RowCount() - VisibleRows();
    SetRange(range < 0 ? 0 : static_cast<uint32_t>(range));
}

// ---- queries ----

GameUi* ListUI::GetCell(int32_t column, int32_t row) const {
    if (column < 0 || size_t(column) >= columns_.size() || row < 0 || row >= RowCount()) return nullptr;
    return columns_[size_t(column)][size_t(row)];
}

GameUi* ListUI::GetCellInClickedRow(int32_t column) const {
    if (clickedRow_ < 0) return nullptr;
    return GetCell(column, clickedRow_);
}

int32_t ListUI::RowAt(UIPoint p) const {
    if (!TakesInput()) return -1;
    const int64_t row = (p.y - rect_.top) / Pitch() + int64_t(GetPosition());
    return row >= 0 && row < RowCount() ? static_cast<int32_t>(row) : -1;
}

int32_t ListUI::ColumnAt(UIPoint p) const {
    int64_t x0 = rect_.left;
    for (size_t i = 0; i < settings_.size(); ++i) {
        if (p.x < x0 + settings_[i].width) return static_cast<int32_t>(i);
        x0 += settings_[i].width + spacing_.Width();
    }
    return -1;
}

GameUi* ListUI::GetItemAt(UIPoint p) const { return GetCell(0, RowAt(p)); }

GameUi* ListUI::CellAt(UIPoint p, int32_t column) const {
    if (column < 0) return nullptr;
    return GetCell(column, RowAt(p));
}

void ListUI::SelectAt(UIPoint p) {
    clickedItem_ = GetItemAt(p);
    clickedColumn_ = ColumnAt(p);
    clickedCell_ = CellAt(p, clickedColumn_);
    clickedRow_ = RowAt(p);
    if (!clickedItem_) return;
    PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
    event_->LeftClicked();
    ++repeatCount_;
}

void ListUI::SelectDoubleClicked(UIPoint p) {
    clickedItem_ = GetItemAt(p);
    clickedColumn_ = ColumnAt(p);
    clickedRow_ = RowAt(p);
    if (clickedItem_) event_->LeftDoubleClicked();
}

// ---- input ----

bool ListUI::WheelDown(UIPoint) {
    if (!TakesInput()) return false;
    ScrollBy(1);
    return true;
}

bool ListUI::WheelUp(UIPoint) {
    if (!TakesInput()) return false;
    StepBack();
    return true;
}

bool ListUI::LeftButtonDown(UIPoint p) {
    if (!TakesInput()) return false;
    if (!ScrollButtonDown(p) && UiClick::IsDoubleClick()) SelectDoubleClicked(p);
    return true;
}

bool ListUI::LeftButtonUp(UIPoint p) {
    if (!TakesInput()) return false;
    if (!HitScrollBar(p) && UiClick::IsClick()) SelectAt(p);
    repeatCount_ = 0;
    return true;
}

bool ListUI::MouseDrag(UIPoint p) {
    if (!TakesInput()) return false;
    if (HitScrollBar(p)) return true;
    clickedItem_ = GetItemAt(p);
    clickedColumn_ = ColumnAt(p);
    clickedRow_ = RowAt(p);
    if (!clickedItem_) return false;
    event_->LeftClicked();
    ++repeatCount_;
    return true;
}

bool ListUI::RightButtonUp(UIPoint p) {
    if (!TakesInput()) return false;
    if (!UiClick::IsClick()) return true;
    if (GameUi* item = GetItemAt(p)) {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        item->ShowTooltip(true, x - 2, y - 2);
    } else {
        GameUi::RightButtonUp(p);
    }
    clickedItem_ = GetItemAt(p);
    clickedColumn_ = ColumnAt(p);
    clickedRow_ = RowAt(p);
    PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
    if (!HitScrollBar(p)) event_->RightClicked();
    return true;
}

// ---- drawing ----

void ListUI::Draw(const DrawParams* params) {
    if (hidden_) return;
    GameUi::Draw(params);
    ClipParams clip(rect_);
    const int32_t rows = RowCount();
    const int32_t position = static_cast<int32_t>(GetPosition());
    for (int32_t r = 0; r < rows; ++r) {
        int32_t xo = 0;
        const int32_t rowTop = (r - position) * Pitch() + rect_.top;
        for (size_t c = 0; c < columns_.size(); ++c) {
            const int32_t width = settings_[c].width;
            GameUi* e = columns_[c][size_t(r)];
            if (e) {
                UIRect er = e->GetRect();
                auto* text = dynamic_cast<StaticTextUI*>(e);
                const bool centred = text ? text->centred : settings_[c].centred;
                int32_t x, y;
                if (centred) {
                    x = static_cast<int32_t>(double(rect_.left + xo) + double(width) / 2.0 - double(er.Width()) / 2.0);
                    y = static_cast<int32_t>(double(rowTop) + double(rowHeight_) / 2.0 - double(er.Height()) / 2.0);
                } else {
                    x = rect_.left + xo + 4;
                    y = rowTop + rowHeight_ / 2 - er.Height() / 2;
                }
                er.MoveToXY(x, y);
                e->SetRect(er);
                if (e == clickedItem_ && marker_) {
                    UIRect mr = marker_->GetRect();
                    mr.MoveToXY(rect_.left + xo + markerX_, rowTop + markerY_);
                    marker_->SetRect(mr);
                    marker_->Draw(clip.Get());
                }
                if (y >= rect_.top && y < rect_.bottom) e->Draw(clip.Get());
            }
            xo += width + spacing_.Width();
        }
    }
    DrawScrollBar(params);
}

void ListUI::Update(const DrawParams* params) {
    if (columns_.empty()) return;
    for (GameUi* e : columns_.front())
        if (e) e->Update(params);
}

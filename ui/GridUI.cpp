#include "ui/GridUI.h"

#include <algorithm>

#include "input/Mouse.h"
#include "ui/ClipParams.h"
#include "ui/UiState.h"

GridUI::GridUI(EventVisitor* event) : event_(event ? event : EmptyEvent::Instance()) {}

GridUI::~GridUI() = default;

void GridUI::Setup(int32_t columns, int32_t rows, const UIRect& cell, const UIRect& spacing) {
    cellRect_ = cell;
    spacing_ = spacing;
    if (columns < 0 || rows < 0 || PitchX() <= 0 || PitchY() <= 0) return;
    columns_ = columns;
    shownRows_ = rows;
    cells_.assign(size_t(columns), std::vector<GridPlacement>(size_t(rows)));
    placements_.clear();
    setUp_ = true;
    SetRange(static_cast<uint32_t>(rows));
}

void GridUI::SetLayout(int32_t windowX, int32_t windowY, int32_t barWidth, int32_t left, int32_t top, int32_t right,
                       int32_t bottom, GameUi* upArrow, GameUi* downArrow) {
    const UIRect r(windowX + left, windowY + top, windowX + right, windowY + bottom);
    SetRect(r);
    upRect = UIRect(r.right - barWidth, r.top, r.right, r.top + barWidth);
    downRect = UIRect(r.right - barWidth, r.bottom - barWidth, r.right, r.bottom);
    trackRect = UIRect(r.right - barWidth, r.top + barWidth, r.right, r.bottom - barWidth - 11);
    if (upArrow) upArrow->SetRect(upRect);
    if (downArrow) downArrow->SetRect(downRect);
}

// ---- geometry ----

bool GridUI::CellExists(int32_t column, int32_t row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < RowCount();
}

GridPlacement GridUI::CellAt(int32_t column, int32_t row) const {
    if (!CellExists(column, row)) return {};
    return cells_[size_t(column)][size_t(row)];
}

GridCell GridUI::PointToCell(UIPoint p) const {
    if (!setUp_) return {-1, -1};
    return {(p.x - rect_.left) / PitchX(), (p.y - rect_.top) / PitchY() + static_cast<int32_t>(GetPosition())};
}

bool GridUI::IsPointOnCell(UIPoint p) const {
    if (!setUp_) return false;
    const GridCell c = PointToCell(p);
    return CellExists(c.column, c.row) && p.x >= rect_.left && p.y >= rect_.top;
}

GameUi* GridUI::GetItemAt(UIPoint p) const {
    if (!IsPointOnCell(p)) return nullptr;
    const GridCell c = PointToCell(p);
    return cells_[size_t(c.column)][size_t(c.row)].item;
}

int32_t GridUI::SpanColumns(GameUi* item) const { return std::max(1, item->GetRect().Width() / PitchX() + 1); }
int32_t GridUI::SpanRows(GameUi* item) const { return std::max(1, item->GetRect().Height() / PitchY() + 1); }

GridPlacement GridUI::Measure(GameUi* item) const {
    GridPlacement p;
    p.item = item;
    const UIRect r = item->GetRect();
    p.xOffset = (SpanColumns(item) * PitchX() - r.Width()) >> 1;
    p.yOffset = (SpanRows(item) * PitchY() - r.Height()) >> 1;
    return p;
}

GridCell GridUI::DropAnchor(GameUi* item, UIPoint p) const {
    const UIRect r = item->GetRect();
    return PointToCell({p.x - r.Width() / 2, p.y - r.Height() / 2});
}

void GridUI::AddRows(int32_t n) {
    if (!setUp_) return;
    const int32_t rows = RowCount();
    if (n == 0 || rows + n <= 0) return;
    for (auto& column : cells_) column.resize(size_t(rows + n));
    SetRange(static_cast<uint32_t>(rows + n));
}

void GridUI::Write(const GridPlacement& placement, int32_t spanColumns, int32_t spanRows) {
    const int32_t rows = RowCount();
    for (int32_t c = placement.column; c < placement.column + spanColumns && c < columns_; ++c) {
        if (c < 0) continue;
        for (int32_t r = placement.row; r < placement.row + spanRows && r < rows; ++r)
            if (r >= 0) cells_[size_t(c)][size_t(r)] = placement;
    }
    placements_.push_back(placement);
}

// ---- placement ----

GridCell GridUI::AddItem(GameUi* item) {
    if (!setUp_ || !item) return {-1, -1};
    const int32_t spanC = SpanColumns(item), spanR = SpanRows(item);
    const int32_t rows = RowCount();
    auto areaFree = [&](int32_t c0, int32_t r0) {
        for (int32_t c = c0; c < c0 + spanC; ++c)
            for (int32_t r = r0; r < r0 + spanR; ++r)
                if (cells_[size_t(c)][size_t(r)].item) return false;
        return true;
    };
    GridPlacement placement = Measure(item);
    bool found = false;
    for (int32_t r = 0; r < rows && !found; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            if (cells_[size_t(c)][size_t(r)].item || c + spanC > columns_ || r + spanR > rows) continue;
            if (!areaFree(c, r)) continue;
            placement.column = c;
            placement.row = r;
            found = true;
            break;
        }
    }
    if (!found) {
        // The empty rows at the bottom; row 0 is never examined.
        int32_t emptyRows = 0;
        for (int32_t r = rows - 1; r >= 1; --r) {
            bool used = false;
            for (int32_t c = 0; c < columns_ && !used; ++c) used = cells_[size_t(c)][size_t(r)].item != nullptr;
            if (used) break;
            ++emptyRows;
        }
        AddRows(spanR - emptyRows);
        placement.column = 0;
        placement.row = rows - emptyRows;
    }
    Write(placement, spanC, spanR);
    return {placement.column, placement.row};
}

bool GridUI::PlaceItemAt(GridCell cell, GameUi* item) {
    if (!setUp_ || !item) return false;
    const int32_t col = std::max(0, cell.column), row = std::max(0, cell.row);
    const int32_t spanC = SpanColumns(item), spanR = SpanRows(item);
    if (col + spanC > columns_) return false;
    for (int32_t c = col; c < col + spanC; ++c)
        for (int32_t r = row; r < row + spanR && r < RowCount(); ++r)
            if (cells_[size_t(c)][size_t(r)].item) return false;
    if (RowCount() < row + spanR) AddRows(row + spanR - RowCount());
    GridPlacement placement = Measure(item);
    placement.column = col;
    placement.row = row;
    Write(placement, spanC, spanR);
    return true;
}

void GridUI::RemoveItem(GameUi* item) {
    if (!setUp_ || !item) return;
    for (auto& column : cells_)
        for (GridPlacement& p : column)
            if (p.item == item) p = GridPlacement{};
    const int32_t rows = RowCount();
    int32_t last = 0;
    for (int32_t r = rows - 1; r >= 1 && last == 0; --r)
        for (int32_t c = 0; c < columns_; ++c)
            if (cells_[size_t(c)][size_t(r)].item) {
                last = r;
                break;
            }
    AddRows((last == 0 ? 2 : last + 1) - rows);
    placements_.remove_if([item](const GridPlacement& p) { return p.item == item; });
}

void GridUI::RemoveItemsNotIn(const std::vector<GameUi*>& keep) {
    std::vector<GameUi*> gone;
    for (const GridPlacement& p : placements_)
        if (std::find(keep.begin(), keep.end(), p.item) == keep.end()) gone.push_back(p.item);
    for (GameUi* item : gone) RemoveItem(item);
}

void GridUI::Clear() {
    for (const GridPlacement& p : placements_) delete p.item;
    placements_.clear();
    for (auto& column : cells_) column.clear();
    SetRange(0);
}

void GridUI::GetItems(std::vector<GameUi*>& out) const {
    for (const GridPlacement& p : placements_) out.push_back(p.item);
}

void GridUI::CopyItemsTo(std::list<GridPlacement>& out) const {
    for (const GridPlacement& p : placements_) out.push_back(p);
}

// ---- drawing ----

void GridUI::Draw(const DrawParams* params) {
    if (hidden_ || !setUp_) return;
    const int32_t position = static_cast<int32_t>(GetPosition());
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (highlight_ && rect_.Contains({mx, my})) {
        const GridCell at = PointToCell({mx, my});
        GameUi* hovered = CellExists(at.column, at.row) ? cells_[size_t(at.column)][size_t(at.row)].item : nullptr;
        auto drawAt = [&](int32_t c, int32_t r) {
            UIRect h = highlight_->GetRect();
            h.MoveToXY(rect_.left + c * PitchX(), rect_.top + (r - position) * PitchY());
            highlight_->SetRect(h);
            highlight_->Draw(params);
        };
        if (hovered) {
            const int32_t last = std::min(RowCount(), position + shownRows_);
            for (int32_t c = 0; c < columns_; ++c)
                for (int32_t r = position; r < last; ++r)
                    if (cells_[size_t(c)][size_t(r)].item == hovered) drawAt(c, r);
        } else if (GameUi* dragged = UiDrag::GetItem()) {
            GridCell anchor = DropAnchor(dragged, {mx, my});
            anchor.column = std::max(0, anchor.column);
            anchor.row = std::max(0, anchor.row);
            const int32_t spanC = SpanColumns(dragged), spanR = SpanRows(dragged);
            if (anchor.column + spanC <= columns_) {
                for (int32_t c = anchor.column; c < anchor.column + spanC; ++c)
                    for (int32_t r = anchor.row; r < anchor.row + spanR && r < position + shownRows_; ++r) drawAt(c, r);
            }
        }
    }
    ClipParams clip(rect_);
    for (const GridPlacement& p : placements_) {
        UIRect r = p.item->GetRect();
        r.MoveToXY(rect_.left + p.column * PitchX() + p.xOffset, rect_.top + (p.row - position) * PitchY() + p.yOffset);
        p.item->SetRect(r);
        p.item->Draw(clip.Get());
    }
    DrawScrollBar(params);
}

void GridUI::Update(const DrawParams* params) {
    GameUi::Update(params);
    for (const GridPlacement& p : placements_) p.item->Update(params);
}

bool GridUI::WheelDown(UIPoint) {
    ScrollBy(1);
    return true;
}

bool GridUI::WheelUp(UIPoint) {
    StepBack();
    return true;
}

// ---- mouse, drag and drop ----

bool GridUI::LeftButtonDown(UIPoint p) {
    if (ScrollButtonDown(p)) return true;
    if (UiClick::IsDoubleClick()) {
        if (UiDrag::GetItem() == UiDrag::GetPickedItem()) OnItemDoubleClick(p);
        UiDrag::SetPickedItem(nullptr);
    } else if (UiDrag::GetItem()) {
        DropDraggedItem(p, true);
    } else {
        BeginItemDrag(p);
        UiDrag::SetPickedItem(UiDrag::GetItem());
    }
    return true;
}

bool GridUI::LeftButtonUp(UIPoint p) {
    if (HitScrollBar(p) || UiClick::IsClick()) return true;
    if (UiDrag::GetItem())
        DropDraggedItem(p, true);
    else
        UiDrag::SetPickedItem(nullptr);
    return true;
}

bool GridUI::RightButtonDown(UIPoint) { return true; }

bool GridUI::RightButtonUp(UIPoint p) {
    if (!UiClick::IsClick()) return true;
    if (GameUi* item = GetItemAt(p)) {
        if (itemTooltips_) item->ShowTooltip(true, p.x, p.y);
        item->RightButtonUp(p);
    } else {
        ShowTooltip(true, p.x, p.y);
    }
    return true;
}

void GridUI::BeginItemDrag(UIPoint p) {
    if (!setUp_ || UiDrag::GetItem() || !dragEnabled_) return;
    if (GameUi* item = GetItemAt(p)) {
        if (!event_->CanDrag(item)) return;
        RemoveItem(item);
        UiDrag::Begin(item, event_, this, p);
        item->StartDragSprite(2, 2);
    }
    event_->DragBegun();
}

void GridUI::DropDraggedItem(UIPoint p, bool restoreCursor) {
    GameUi* dragged = UiDrag::GetItem();
    if (!setUp_ || !dragged) return;
    GridCell anchor = DropAnchor(dragged, p);
    anchor.column = std::max(0, anchor.column);
    anchor.row = std::max(0, anchor.row);
    const int32_t spanC = SpanColumns(dragged), spanR = SpanRows(dragged);
    if (anchor.column + spanC > columns_) return;
    GameUi* under = nullptr;
    for (int32_t c = anchor.column; c < anchor.column + spanC; ++c)
        for (int32_t r = anchor.row; r < anchor.row + spanR && r < RowCount(); ++r) {
            GameUi* item = cells_[size_t(c)][size_t(r)].item;
            if (!item || item == under) continue;
            if (under) return;  // two different items: refused
            under = item;
        }
    if (!event_->Dropped()) return;
    if (EventVisitor* source = UiDrag::GetEvent()) source->DroppedOn(event_);
    if (under) RemoveItem(under);
    if (anchor.row + spanR > RowCount()) AddRows(anchor.row + spanR - RowCount());
    GridPlacement placement = Measure(dragged);
    placement.column = anchor.column;
    placement.row = anchor.row;
    Write(placement, spanC, spanR);
    UiDrag::End();
    if (under) {
        UiDrag::Begin(under, event_, this, p);
        under->StartDragSprite(2, 2);
    } else if (restoreCursor) {
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    }
}

bool GridUI::CanDropDraggedAt(UIPoint p) const {
    GameUi* dragged = UiDrag::GetItem();
    if (!setUp_ || !dragged) return false;
    GridCell anchor = DropAnchor(dragged, p);
    anchor.column = std::max(0, anchor.column);
    anchor.row = std::max(0, anchor.row);
    const int32_t spanC = SpanColumns(dragged), spanR = SpanRows(dragged);
    if (anchor.column + spanC > columns_) return false;
    for (int32_t c = anchor.column; c < anchor.column + spanC; ++c)
        for (int32_t r = anchor.row; r < anchor.row + spanR && r < RowCount(); ++r)
            if (cells_[size_t(c)][size_t(r)].item) return false;
    return true;
}

void GridUI::OnItemDoubleClick(UIPoint p) {
    event_->LeftDoubleClicked();
    DropDraggedItem(p, true);
}

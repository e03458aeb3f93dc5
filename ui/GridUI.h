// The scrollable grid of equal cells on which the item windows lay out item icons. An item covers
// the rectangle of cells that its pixel size needs; every covered cell holds a copy of the item's
// placement. The grid finds room for new items, grows and trims its rows, draws the items centred
// in their cells with a highlight under the pointer and a preview of the drop area while dragging,
// and lifts, drops and swaps items through the one UI drag, asking its window through its event.
// The scroll position is the first shown row; the scroll range always equals the row count.
// Every cell access is checked against the cells that exist; nothing happens before Setup.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "ui/ScrollUI.h"

struct GridPlacement {
    GameUi* item = nullptr;  // null: an empty cell
    int32_t column = 0;      // the anchor (top-left) cell
    int32_t row = 0;
    int32_t xOffset = 0;  // the item's corner inside its area, which centres it
    int32_t yOffset = 0;
};

struct GridCell {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const GridCell&) const = default;
};

class GridUI : public ControlUi, public ScrollUI {
public:
    explicit GridUI(EventVisitor* event);
    // Deletes no item.
    ~GridUI() override;

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonDown(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    bool WheelDown(UIPoint p) override;
    bool WheelUp(UIPoint p) override;
    void Draw(const DrawParams* params) override;
    void Update(const DrawParams* params) override;

    void Setup(int32_t columns, int32_t rows, const UIRect& cell, const UIRect& spacing);
    bool IsSetUp() const { return setUp_; }
    void SetLayout(int32_t windowX, int32_t windowY, int32_t barWidth, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, GameUi* upArrow, GameUi* downArrow);
    void SetCellHighlight(GameUi* highlight) { highlight_ = highlight; }
    void SetDragEnabled(bool on) { dragEnabled_ = on; }
    void SetItemTooltips(bool on) { itemTooltips_ = on; }
    EventVisitor* GetEvent() const { return event_; }

    // Places the item in the first free area from the top left, growing the grid when none is free;
    // the anchor. (-1, -1) and nothing placed before Setup or for a null item.
    GridCell AddItem(GameUi* item);
    // Places the item with its anchor at the cell (negative parts taken as 0); false when the area
    // reaches past the last column or covers an item. Rows below the last one are added.
    bool PlaceItemAt(GridCell cell, GameUi* item);
    // Empties the item's cells and trims trailing rows (at least 2 rows stay); does not delete it.
    void RemoveItem(GameUi* item);
    void RemoveItemsNotIn(const std::vector<GameUi*>& keep);
    // Deletes every item and leaves no rows.
    void Clear();
    void GetItems(std::vector<GameUi*>& out) const;
    void CopyItemsTo(std::list<GridPlacement>& out) const;

    GameUi* GetItemAt(UIPoint p) const;
    bool IsPointOnCell(UIPoint p) const;
    GridCell PointToCell(UIPoint p) const;
    void AddRows(int32_t n);

    void BeginItemDrag(UIPoint p);
    void DropDraggedItem(UIPoint p, bool restoreCursor);
    bool CanDropDraggedAt(UIPoint p) const;
    void OnItemDoubleClick(UIPoint p);

    int32_t ColumnCount() const { return columns_; }
    int32_t RowCount() const { return cells_.empty() ? 0 : static_cast<int32_t>(cells_.front().size()); }
    int32_t ShownRows() const { return shownRows_; }
    // The cell's placement; an empty one for a cell that does not exist.
    GridPlacement CellAt(int32_t column, int32_t row) const;
    const std::list<GridPlacement>& Placements() const { return placements_; }

private:
    int32_t PitchX() const { return cellRect_.Width() + spacing_.Width(); }
    int32_t PitchY() const { return cellRect_.Height() + spacing_.Height(); }
    bool CellExists(int32_t column, int32_t row) const;
    // Spans and offsets of an element w x h pixels.
    GridPlacement Measure(GameUi* item) const;
    // The anchor of the dragged element at a point, before clamping to the first cell.
    GridCell DropAnchor(GameUi* item, UIPoint p) const;
    void Write(const GridPlacement& placement, int32_t spanColumns, int32_t spanRows);
    int32_t SpanColumns(GameUi* item) const;
    int32_t SpanRows(GameUi* item) const;

    std::vector<std::vector<GridPlacement>> cells_;
    std::list<GridPlacement> placements_;
    UIRect cellRect_, spacing_;
    int32_t columns_ = 0;
    int32_t shownRows_ = 0;
    GameUi* highlight_ = nullptr;
    bool dragEnabled_ = true;
    bool itemTooltips_ = true;
    bool setUp_ = false;
    EventVisitor* event_;
};

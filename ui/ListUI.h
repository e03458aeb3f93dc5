// The multi-column, vertically scrolling list of the windows. Every cell holds one element that the
// window hands over and the list owns from then on; rows share one height, columns have their own
// widths, and a click on a row selects it. Clicks go to the window's event, which asks the list
// what was clicked. The scroll position is the first row shown. The list takes no input until its
// columns give it a row pitch above 0.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/ScrollUI.h"

class ListUI : public ControlUi, public ScrollUI {
public:
    explicit ListUI(EventVisitor* event);
    // Deletes every element.
    ~ListUI() override;

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    bool WheelDown(UIPoint p) override;
    bool WheelUp(UIPoint p) override;
    bool MouseDrag(UIPoint p) override;
    void Draw(const DrawParams* params) override;
    void Update(const DrawParams* params) override;

    void SetLayout(int32_t originX, int32_t originY, int32_t barWidth, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, GameUi* upArrow, GameUi* downArrow);
    void SetColumns(int32_t count, int32_t rowHeight, const UIRect& spacing);
    void SetColumnWidth(int32_t column, int32_t width);
    void SetColumnCentered(int32_t column, bool centred);
    void SetSelectionMarker(GameUi* marker, int32_t offsetX, int32_t offsetY);

    // Appends an empty row; with `follow`, a list that showed its last row keeps showing it.
    void AddRow(bool follow);
    // Stores the element (owned from now on) in the column's cell of the last row.
    void SetLastRowCell(int32_t column, GameUi* element);
    void Clear();
    void RemoveClickedRow();
    // Makes the row the selected (clicked) row, as a click on its first column would.
    void SelectRow(int32_t row);
    void RemoveLastRow();
    int32_t RowCount() const;
    // Rows shown at once, as the range counts them: height / (pitch + 1).
    int32_t VisibleRows() const;

    GameUi* GetClickedItem() const { return clickedItem_; }
    GameUi* GetClickedCell() const { return clickedCell_; }
    int32_t GetClickedColumn() const { return clickedColumn_; }
    int32_t GetClickedRow() const { return clickedRow_; }
    int32_t GetRepeatCount() const { return repeatCount_; }
    GameUi* GetCellInClickedRow(int32_t column) const;
    GameUi* GetCell(int32_t column, int32_t row) const;
    int32_t RowAt(UIPoint p) const;
    int32_t ColumnAt(UIPoint p) const;
    GameUi* GetItemAt(UIPoint p) const;
    GameUi* CellAt(UIPoint p, int32_t column) const;
    void SelectAt(UIPoint p);
    void SelectDoubleClicked(UIPoint p);
    static void InitSounds();
    // No row selected and no click remembered.
    void ForgetClick();

private:
    struct ColumnSetting {
        int32_t width = 0;
        bool centred = false;
    };
    int32_t Pitch() const { return spacing_.Height() + rowHeight_; }
    bool TakesInput() const { return Pitch() > 0; }

    EventVisitor* event_;
    std::vector<std::vector<GameUi*>> columns_;
    UIRect spacing_;
    std::vector<ColumnSetting> settings_;
    int32_t rowHeight_ = 0;
    GameUi* marker_ = nullptr;
    int32_t markerX_ = 0, markerY_ = 0;
    GameUi* clickedItem_ = nullptr;
    GameUi* clickedCell_ = nullptr;
    int32_t clickedColumn_ = -1;
    int32_t clickedRow_ = -1;
    int32_t repeatCount_ = 0;
};

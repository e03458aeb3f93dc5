#include "Interface/items/ItemDrag.h"

#include "input/Mouse.h"
#include "ui/GridUI.h"
#include "ui/UiState.h"

namespace itemdrag {

bool ReturnDraggedItem(GameUi* dragged) {
    GameUi* source = UiDrag::GetSource();
    if (!source || !dragged) return false;
    const UIPoint start = UiDrag::GetStartPoint();
    if (auto* grid = dynamic_cast<GridUI*>(source)) {
        if (grid->CanDropDraggedAt(start)) {
            grid->DropDraggedItem(start, true);
        } else {
            grid->AddItem(dragged);
            UiDrag::End();
            MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        }
        return true;
    }
    source->LeftButtonDown(start);
    return true;
}

bool PutBackDraggedItem(GameUi* dragged, bool resetCursor) {
    GameUi* source = UiDrag::GetSource();
    if (!source || !dragged) return false;
    if (auto* grid = dynamic_cast<GridUI*>(source)) {
        const UIPoint start = UiDrag::GetStartPoint();
        if (grid->CanDropDraggedAt(start))
            grid->DropDraggedItem(start, false);
        else
            grid->AddItem(dragged);
        UiDrag::End();
        if (resetCursor) MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    }
    return true;
}

}  // namespace itemdrag

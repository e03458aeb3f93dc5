#include "Interface/chests/BorrowedInventory.h"

#include "Interface/items/V3_InvDlg.h"
#include "ui/ButtonUi.h"
#include "ui/GridUI.h"
#include "ui/StaticTextUI.h"

namespace {

template <typename Control>
void TakeControl(Control*& held, Control& now, GameUi* window) {
    if (held == &now) return;
    const bool wasTaken = held != nullptr;
    if (wasTaken && window) window->RemoveChild(held);
    held = &now;
    if (wasTaken && window) window->AddChild(held);
}

}  // namespace

void BorrowedInventory::Take(V3_InvDlg& inventory, GameUi& window) {
    TakeControl(nameLabel, inventory.NameLabel(), nullptr);
    TakeControl(grid, inventory.Grid(), &window);
    TakeControl(gridUp, inventory.GridUpArrow(), nullptr);
    TakeControl(gridDown, inventory.GridDownArrow(), nullptr);
    TakeControl(trash, inventory.TrashButton(), &window);
    TakeControl(drop, inventory.DropButton(), &window);
    TakeControl(goldSpot, inventory.GoldSpot(), &window);
    TakeControl(goldText, inventory.GoldText(), &window);
}

void BorrowedInventory::AddTo(GameUi& window) const {
    window.AddChild(grid);
    window.AddChild(trash);
    window.AddChild(drop);
    window.AddChild(goldSpot);
    window.AddChild(goldText);
}

void BorrowedInventory::Place(int32_t left, int32_t top) const {
    const UIRect::Origin at{left, top};
    nameLabel->SetRect(at(0, 0, 234, 25));
    grid->SetLayout(left, top, 20, 3, 34, 261, 265, gridUp, gridDown);
    trash->SetButtonRect(at(3, 274, 25, 296));
    drop->SetButtonRect(at(46, 274, 68, 296));
    goldText->SetRect(at(142, 274, 242, 294));
    goldSpot->SetButtonRect(at(237, 273, 261, 295));
}

#include "Interface/chests/ChestWindowTable.h"

#include <array>

#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"

namespace chests {
namespace {

template <typename Window>
ChestWindow& Accessor() {
    return Window::GetInstance();
}

// In the order in which the carried weight looks for a visible chest.
constexpr std::array<ChestWindow& (*)(), 6> kChests = {
    &Accessor<V3_ChestDlg>,    &Accessor<V3_AccountChestDlg>,    &Accessor<V3_GuildChestDlg>,
    &Accessor<V3_ChestNewDlg>, &Accessor<V3_AccountChestNewDlg>, &Accessor<V3_GuildChestNewDlg>,
};

}  // namespace

size_t Count() { return kChests.size(); }
ChestWindow& At(size_t index) { return kChests.at(index)(); }

void CreateAll() {
    for (auto accessor : kChests) accessor();
}

bool UpdateWeightOfFirstVisible() {
    for (auto accessor : kChests) {
        ChestWindow& chest = accessor();
        if (!chest.Window().IsVisible()) continue;
        chest.UpdateWeightText();
        return true;
    }
    return false;
}

void ClearAll() {
    for (auto accessor : kChests) accessor().ClearItems();
}

void BindAll() {
    for (auto accessor : kChests) accessor().BindInventory();
}

}  // namespace chests

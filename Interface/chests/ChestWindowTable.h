// The table of the storage chest windows, through which the server messages that concern all of
// them reach them: the carried weight (92) refreshes the first visible chest in the order below,
// a character reload (38) empties every chest, and entering the game (13) builds every chest and,
// after a reload, puts the remembered layouts back. A chest family joins by adding its windows to
// the table in ChestWindowTable.cpp (one line each, in weight order).
#pragma once
#include <cstddef>

#include "Interface/chests/ChestWindow.h"

namespace chests {

// Builds every chest window (the first call of each accessor), in table order.
void CreateAll();
// The weight text of the first visible chest in table order; false when none is visible.
bool UpdateWeightOfFirstVisible();
void ClearAll();
void BindAll();
// The windows in table order (built on first use).
size_t Count();
ChestWindow& At(size_t index);

}  // namespace chests

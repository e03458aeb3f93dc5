#include "Interface/chests/ChestsModule.h"

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/chests/GridChestMessages.h"
#include "Interface/chests/ListChestMessages.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/InventoryMessages.h"
#include "core/SaveGame.h"

void ChestsModule::InstallWindows() {
    V3_ChestDlg::GetInstance();
    V3_ChestNewDlg::GetInstance();
    V3_AccountChestDlg::GetInstance();
    V3_AccountChestNewDlg::GetInstance();
    V3_GuildChestDlg::GetInstance();
    V3_GuildChestNewDlg::GetInstance();
}

void ChestsModule::InstallMessages() {
    AddMessages(&RegisterGridChestHandlers);
    AddMessages(&RegisterListChestHandlers);
}

void ChestsModule::InstallHooks() {
    // The inventory's messages: the carried weight shows in the first visible chest too, and an
    // item name of a chest's kind goes to that chest.
    AddHookFields(
        "inventory messages' chests", &GetInventoryMessageHooks, &SetInventoryMessageHooks,
        [](InventoryMessageHooks& h) {
            h.chestWeight = [] { chests::UpdateWeightOfFirstVisible(); };
            h.otherKindName = [](const ItemNameMessage& m) { ApplyGridChestItemName(m); };
        },
        [](InventoryMessageHooks& h) {
            h.chestWeight = nullptr;
            h.otherKindName = nullptr;
        });
    // Each grid chest's layout goes into the character's save, in its own step.
    struct GridStore {
        const char* name;
        SaveGame::StoreStep step;
        GridChestDlg& (*window)();
    };
    const GridStore grids[] = {
        {"chest grid store", SaveGame::StoreStep::ChestGrid,
         []() -> GridChestDlg& { return V3_ChestDlg::GetInstance(); }},
        {"account chest grid store", SaveGame::StoreStep::AccountChestGrid,
         []() -> GridChestDlg& { return V3_AccountChestDlg::GetInstance(); }},
        {"guild chest grid store", SaveGame::StoreStep::GuildChestGrid,
         []() -> GridChestDlg& { return V3_GuildChestDlg::GetInstance(); }},
    };
    for (const GridStore& grid : grids) {
        AddHook(
            grid.name,
            [grid] {
                SaveGame::GetInstance().SetStoreCallback(grid.step,
                                                         [grid](SaveGame&) { grid.window().StoreGridLayout(); });
            },
            [grid] { SaveGame::GetInstance().SetStoreCallback(grid.step, nullptr); });
    }
}

void ChestsModule::OnSessionClear() { chests::ClearAll(); }

void ChestsModule::OnEnterGame(const SessionEntry& entry) {
    // The chests are built with the interface, before a character is loaded: their layouts are
    // put back on the first entry and after every reload.
    chests::CreateAll();
    if (entry.Restore()) chests::BindAll();
}

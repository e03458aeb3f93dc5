#include "Interface/items/ItemsModule.h"

#include "Interface/items/AuctionMessages.h"
#include "Interface/items/EquipmentMessages.h"
#include "Interface/items/InventoryMessages.h"
#include "Interface/items/TradeMessages.h"
#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/items/V3_VolDlg.h"
#include "core/Global.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "input/HotKeyList.h"
#include "input/WorldActions.h"

void ItemsModule::InstallWindows() {
    AddRootWindow(RootBoxUI::Window::kItemInfo, &V3_ItemInfoDlg::GetInstance());
    // The item windows exist before the frame first asks whether one is shown.
    V3_InvDlg::GetInstance();
    V3_AHDlg::GetInstance();
    V3_AHVendreDlg::GetInstance();
    V3_TradeDlg::GetInstance();
    V3_BuyDlg::GetInstance();
    V3_VolDlg::GetInstance();
}

void ItemsModule::InstallKeys() {
    AddWindowKey(UserSettings::kInventoryHotkey, [](void*) { V3_InvDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kTradeHotkey, [](void*) { V3_TradeDlg::GetInstance().OnHotkey(); });
}

void ItemsModule::InstallMessages() {
    AddMessages(&RegisterInventoryHandlers);
    AddMessages(&RegisterEquipmentHandlers);
    AddMessages(&RegisterTradeHandlers);
    AddMessages(&RegisterAuctionHandlers);
}

void ItemsModule::InstallHooks() {
    // The world mouse pass asks whether the trade window is open.
    AddHookFields(
        "world actions' trade window", &GetWorldActionWindowHooks, &SetWorldActionWindowHooks,
        [](WorldActionWindowHooks& h) { h.tradeVisible = [] { return V3_TradeDlg::GetInstance().IsVisible(); }; },
        [](WorldActionWindowHooks& h) { h.tradeVisible = nullptr; });
    // A hotkey that ran (a window key, a world key) leaves no item information shown behind it.
    AddHook(
        "hotkeys' item information",
        [] { HotKeyList::Instance().SetAfterDispatch([] { Global::GetInstance().ClearItemInfo(); }); },
        [] { HotKeyList::Instance().SetAfterDispatch(nullptr); });
    // The inventory's grid layout goes into the character's save.
    AddHook(
        "inventory grid store",
        [] {
            SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::InventoryGrid,
                                                     [](SaveGame&) { V3_InvDlg::GetInstance().StoreGridLayout(); });
        },
        [] { SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::InventoryGrid, nullptr); });
}

void ItemsModule::GiveFonts(const InterfaceFonts& fonts) { V3_ItemInfoDlg::SetTextFont(fonts.messageLong); }

void ItemsModule::OnSessionClear() { V3_InvDlg::GetInstance().ClearAll(); }

void ItemsModule::OnEnterGame(const SessionEntry& entry) {
    // The inventory is built at start-up, before a character is loaded: its saved item macros are
    // read on the first entry and again after every reload.
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    if (entry.Restore()) inventory.ReloadItemMacros();
    inventory.Refresh();
}

void ItemsModule::OnExit() { V3_InvDlg::GetInstance().JoinRefreshThreads(); }

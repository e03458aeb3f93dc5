// The items family's module: the item information as a window of the root and the item windows;
// Ctrl and the inventory and trade letters open the inventory and the trade window; the carried
// items, the equipment and the own character's values, the trade, shop, steal and auction
// messages; the item information's text font.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class ItemsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "items"; }
    void GiveFonts(const InterfaceFonts& fonts) override;

    void OnSessionClear() override;
    void OnEnterGame(const SessionEntry& entry) override;
    void OnExit() override;

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallMessages() override;
    void InstallHooks() override;
};

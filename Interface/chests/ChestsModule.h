// The chests family's module: the grid and list chest windows; the grid and list chests' messages;
// the chests' part of the inventory's messages (the carried weight, the names of their items).
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class ChestsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "chests"; }

    void OnSessionClear() override;
    void OnEnterGame(const SessionEntry& entry) override;

protected:
    void InstallWindows() override;
    void InstallMessages() override;
    void InstallHooks() override;
};

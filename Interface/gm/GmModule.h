// The game-master family's module: the game-master panel; F9, for a game master only, hides the
// panel when it is shown, else opens its map page on the player's world; the panel's messages and
// fonts.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class GmModule final : public InterfaceModule {
public:
    const char* Name() const override { return "gm"; }
    void GiveFonts(const InterfaceFonts& fonts) override;

protected:
    void InstallWindows() override;
    void InstallMessages() override;
};

// The game-master family's module: the game-master panel; F9, for a game master only, hides the
// panel when it is shown, else opens its map page on the player's world; the panel's messages and
// fonts.
#pragma once
#include <functional>

#include "Interface/windowkit/InterfaceModule.h"

class GmModule final : public InterfaceModule {
public:
    // What the panel's key asks of the game: the game-master flag and the player's world (without
    // them: not a game master, world 0).
    struct Sources {
        std::function<bool()> isGameMaster;
        std::function<int()> playerWorld;
    };

    const char* Name() const override { return "gm"; }
    void SetSources(Sources sources) { sources_ = std::move(sources); }
    void GiveFonts(const InterfaceFonts& fonts) override;

protected:
    void InstallWindows() override;
    void InstallMessages() override;

private:
    Sources sources_;
};

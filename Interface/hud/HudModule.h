// The HUD family's module: the main bar, the maps, the life, target, party and effect windows as
// HUD windows; Tab shows or hides the large map while the old radar (GRAPHIC/RADAR_OLD) is on; the
// main bar's prompts, question and effects, and the life window's messages; the quit question of
// a close in game, the paste into the prompts and the chat input, the effect window's items; the
// life window's indicator font. (Ctrl+Shift+N, the names of what is in view, is a key of the world, bound by the
// input area with the world's other keys.)
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class HudModule final : public InterfaceModule {
public:
    const char* Name() const override { return "hud"; }
    void GiveFonts(const InterfaceFonts& fonts) override;

    void OnSessionClear() override;
    void OnAfterReload() override;

protected:
    void InstallWindows() override;
    void InstallMessages() override;
    void InstallHooks() override;
};

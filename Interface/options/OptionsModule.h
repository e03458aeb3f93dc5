// The options family's module: the options, settings, picture and help windows; Ctrl and the
// options, settings and world-map letters open them; F1 opens or hides the help book, or, with
// GRAPHIC/USE_F1_TO_REFRESH on, reloads the world around the player instead. At its hooks step it
// gives the rows and the settings window their effects (the map, the music, the light maps and the
// web links, which it reaches itself, and the window mode the program hands it), the inventory its
// options and settings tabs, its quantity prompt, its confirmation and the picture viewer, and the
// settings window's refresh after a switch between window and full screen.
#pragma once
#include <functional>

#include "Interface/options/OptionCatalogue.h"
#include "Interface/windowkit/InterfaceModule.h"

class OptionsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "options"; }

    void OnAfterReload() override;
    void OnExit() override;
    // The switch between full screen and window (the program's window, which the interface cannot
    // reach); given before the hooks step.
    void SetWindowMode(std::function<void(bool toggle)> apply) { applyWindowMode_ = std::move(apply); }

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallHooks() override;

private:
    std::function<void(bool toggle)> applyWindowMode_;
};

// The options family's module: the options, settings, picture and help windows; Ctrl and the
// options, settings and world-map letters open them; F1 opens or hides the help book, or, with
// GRAPHIC/USE_F1_TO_REFRESH on, reloads the world around the player instead. At its hooks step it
// gives the rows and the settings window the effects the program hands it, the inventory its
// options and settings tabs, its quantity prompt, its confirmation and the picture viewer, and the
// settings window's refresh after a switch between window and full screen.
#pragma once
#include "Interface/options/OptionCatalogue.h"
#include "Interface/windowkit/InterfaceModule.h"

class OptionsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "options"; }

    void OnAfterReload() override;
    void OnExit() override;
    // What the rows and the settings window do outside the interface; given at the hooks step.
    void SetEffects(options::OptionEffects effects) { effects_ = std::move(effects); }

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallHooks() override;

private:
    options::OptionEffects effects_;
};

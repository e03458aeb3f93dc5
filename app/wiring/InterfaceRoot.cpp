// The windows of every family registered with the UI root (each family's module registers its own,
// with the root's hooks it fills: the HUD's the target frame's step and the wheel, the chat's its
// part of the save), and the root's prompt hook.
#include "Interface/windowkit/SharedPrompts.h"
#include "app/wiring/Wiring.h"
#include "ui/RootBoxUI.h"

namespace startup {

void RegisterInterfaceWithRoot(const InterfaceRootHooks& extra) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    // The root's own hooks first: the modules fill theirs into them as they install.
    RootBoxUI::Hooks hooks;
    hooks.promptVisible = &PromptVisible;
    root.SetHooks(std::move(hooks));
    InstallInterfaceWindows(extra);
    BuildSharedPrompts();
}

}  // namespace startup

// The windows of every family registered with the UI root (each family's module registers its own,
// with the root's hooks it fills), the root's other hooks (the prompts, the target frame's step,
// the HUD's wheel), and the chat window's part of the save.
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/windowkit/SharedPrompts.h"
#include "app/wiring/Wiring.h"
#include "core/SaveGame.h"
#include "ui/RootBoxUI.h"

namespace startup {

void RegisterInterfaceWithRoot(const InterfaceRootHooks& extra) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    // The root's own hooks first: the modules fill theirs into them as they install.
    RootBoxUI::Hooks hooks;
    hooks.promptVisible = &PromptVisible;
    hooks.drawTargetFrame = [] { DrawTargetFrameStep(); };
    hooks.hudWheel = &RouteHudWheel;
    root.SetHooks(std::move(hooks));
    InstallInterfaceWindows(extra);
    BuildSharedPrompts();
    // The chat window's settings go into the character's save with the rest of it.
    SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::ChatSettings,
                                             [](SaveGame&) { V3_ChatDlg::GetInstance().SaveSettings(); });
}

}  // namespace startup

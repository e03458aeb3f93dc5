// The windows of every family registered with the UI root (each family's module registers its own,
// with the root's hooks it fills), the root's other hooks (the prompts, the target frame's step,
// the HUD's wheel), the chat window's part of the save, and the tabs of the tabbed windows.
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/windowkit/SharedPrompts.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "app/wiring/Wiring.h"
#include "core/SaveGame.h"
#include "ui/RootBoxUI.h"

namespace startup {

void RegisterInterfaceWithRoot(const InterfaceRootHooks& extra) {
    // A tab of the tabbed windows opens the window it stands for.
    tabbed::SetTabOpener(&OpenTabbedWindow);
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

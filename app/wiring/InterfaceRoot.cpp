// The windows of every family registered with the UI root (each family's module registers its own,
// with the root's hooks it fills: the HUD's the target frame's step and the wheel), and the root's
// prompt hook; their texts written again after another language was chosen.
#include <atomic>
#include <cstdint>

#include "Interface/windowkit/SharedPrompts.h"
#include "app/wiring/Wiring.h"
#include "core/LocalizedTextTable.h"
#include "ui/RootBoxUI.h"

namespace startup {
namespace {
// The reads of the text table the windows' texts were written from.
std::atomic<uint64_t> g_windowTextsRead{0};
}  // namespace

void RegisterInterfaceWithRoot() {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    // The root's own hooks first: the modules fill theirs into them as they install.
    RootBoxUI::Hooks hooks;
    hooks.promptVisible = &PromptVisible;
    root.SetHooks(std::move(hooks));
    InstallInterfaceWindows();
    BuildSharedPrompts();
    g_windowTextsRead.store(LocalizedTextTable::Instance().Generation());
}

void RetextWindowsAfterTableChange() {
    const uint64_t read = LocalizedTextTable::Instance().Generation();
    if (g_windowTextsRead.exchange(read) == read) return;
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    root.Retext();
}

}  // namespace startup

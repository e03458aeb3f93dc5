#include "Interface/windowkit/HudOpening.h"

#include "core/SaveGame.h"
#include "ui/RootBoxUI.h"

void OpenHudWindowsAtEntry(bool afresh) {
    CriticalSectionLock saving(SaveGame::GetInstance().GetLock());
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    if (afresh) root.Reset();
    root.OpenHudWindows(true);
}

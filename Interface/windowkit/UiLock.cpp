#include "Interface/windowkit/UiLock.h"

#include "ui/RootBoxUI.h"

CriticalSectionWrapper& InterfaceUiLock() { return RootBoxUI::GetInstance().GetLock(); }

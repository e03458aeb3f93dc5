// The UI lock of the windows: the UI root's lock, held while a window's widgets are read or
// changed from another thread than the one drawing them.
#pragma once
#include "core/Locks.h"

CriticalSectionWrapper& InterfaceUiLock();

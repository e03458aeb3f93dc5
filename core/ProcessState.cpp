#include "core/ProcessState.h"

std::atomic<bool> g_boQuitApp{false};

#include "core/ProcessState.h"

std::atomic<bool> g_boQuitApp{false};

std::atomic<int8_t> g_FrontEndState{0};

ClientState& GetClientState() {
    static ClientState state;
    return state;
}

CellGrid g_pickClassGrid;
CellGrid g_pickIdGrid;
CellGrid g_pickDepthGrid;
CellGrid g_pickUnitGrid;

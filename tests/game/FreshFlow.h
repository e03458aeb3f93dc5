// What the loopback runs of the game flow share.
#pragma once
#include "game/GameFlow.h"

// The other tests of this program leave the flow's flags and counters where they ended: this run
// counts its own world messages from a fresh flow.
inline void StartFromAFreshFlow() {
    GameFlowState& f = GetGameFlow();
    f.characterChosen = false;
    f.entryComplete = false;
    f.entryFailed = false;
    f.enterAckPending = false;
    f.positionUpdate = false;
    f.enterState = 0;
    f.worldReload = 0;
    f.reentryMark = false;
    f.worldStarted = false;
    f.pickGridRefresh = false;
    f.enterWorldCount = 0;
    f.teleportCount = 0;
}


// Process-wide state flags shared by every thread.
#pragma once
#include <atomic>

// Set once when the program starts to quit, never cleared. Every long-running loop ends on it.
extern std::atomic<bool> g_boQuitApp;

#include <cstdint>

// The client's shared display state: the in-game flag, the indicator counters and the loader's
// resources-loaded flag. The indicator sprites belong to the code that draws them.
struct ClientState {
    // Set on entering the world; cleared by a world reload and by the exit request.
    std::atomic<uint8_t> inGame{0};
    std::atomic<uint16_t> diskAccessCounter{0};
    std::atomic<uint16_t> mapLoadingCounter{0};
    std::atomic<uint16_t> zoneBannerCounter{0};
    // Set by the resource loader once cursors, interface sprites and pick grids are ready.
    std::atomic<uint8_t> resourcesLoaded{0};
    // The life window's indicators: experience off, and the experience and gold scrolls, each a
    // counter of drawn frames (1 starts it, 65535 shows it once; the life window advances and
    // clears it) with the value it shows.
    std::atomic<uint16_t> experienceOff{0};
    std::atomic<uint16_t> experienceScrollCounter{0};
    std::atomic<uint16_t> experienceScrollValue{0};
    std::atomic<uint16_t> goldScrollCounter{0};
    std::atomic<uint16_t> goldScrollValue{0};
    // A reload of the character stops both scroll indicators.
    void ClearScrollIndicators() {
        experienceScrollCounter = 0;
        experienceScrollValue = 0;
        goldScrollCounter = 0;
        goldScrollValue = 0;
    }
};
ClientState& GetClientState();

// The front-end state: 0 login; 15/17 entering the character screens; 3-22 those screens;
// 25 character chosen and in game.
extern std::atomic<int8_t> g_FrontEndState;

#include "core/CellGrid.h"

// The pick grids of the world view, one cell per view cell plus one on each axis: what object
// class, id, depth and unit lies under each cell. Sized by the resource loader, freed at exit.
extern CellGrid g_pickClassGrid;
extern CellGrid g_pickIdGrid;
extern CellGrid g_pickDepthGrid;
extern CellGrid g_pickUnitGrid;

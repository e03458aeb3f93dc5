// The session from start-up to exit in one place (Session.cpp): every hook of the game flow that
// the program fills (GameFlowHooks) and the start of every step of the families' modules, in the
// order the session runs them.
#pragma once
#include <cstdint>

#include "Interface/windowkit/InterfaceModule.h"

#include "core/ExitState.h"

namespace startup {

// 1. Start-up, on the window thread (InstallExitHooks, after the mouse's wiring and before the
// render thread's part of the exit): the modules' hooks step (with `applyWindowMode`), their windows
// with the UI root and their fonts; the game flow's hooks of the character's files, the windows
// and the render thread (FillSessionFlowHooks); the exit's steps over the modules (the disconnect,
// the uninstall, the exit step before the fonts go).
void WireSession(ExitState::Hooks& exitHooks, void (*applyWindowMode)(bool toggle), void (*startWorldThreads)());
// The game flow's hooks WireSession fills: the character's files read, the windows' session steps
// (with the HUD's opening after them) and `startWorldThreads` (null: left empty) at the first world
// message.
void FillSessionFlowHooks(void (*startWorldThreads)());
// The windows' captions, rows and texts in the window fonts (made when the world is first drawn).
void GiveWindowsTheirFonts();

// 2. The window thread's start-up steps (InitializeVRKData1): the modules' window keys and key
// takers, then the world's own keys; answers how many window keys are bound.
int InstallSessionKeys();

// 3. The loader thread, with the world entry (WireWorldEntry): the game flow's hooks the world
// answers, then, given `registerHandler`, the modules' messages step through it.
void WireSessionWorldEntry(void (*registerHandler)(uint16_t, MessageHandler));
// Empties the game flow's hooks WireSessionWorldEntry filled (UnwireWorldEntry).
void UnwireSessionWorldEntry();

}  // namespace startup

// The character screens on the game thread: the pass loop over the front-end state machine
// (game/FrontEnd.h) that takes the replies from the connection's queue, turns keys and clicks into
// its input, and draws one full frame per pass.
#pragma once
#include <cstdint>

// Runs the character screens from the entry state (15 or 17) until a character is chosen (true;
// FrontEndState is then 25 and the chosen name is set) or the program quits or the window is
// closed (false).
bool RunCharacterScreens(int8_t entryState);

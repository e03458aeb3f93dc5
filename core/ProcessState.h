// Process-wide state flags shared by every thread.
#pragma once
#include <atomic>

// Set once when the program starts to quit, never cleared. Every long-running loop ends on it.
extern std::atomic<bool> g_boQuitApp;

// The chat window's refresh thread: one pass at its start and then one every period, until it is
// stopped or the program quits. There is one for the program: the first start makes it; a stop is
// final (a later start does nothing).
#pragma once
#include <cstdint>
#include <functional>

namespace chatrefresh {

// Starts the thread with its pass, unless it runs or was stopped. A pass that throws ends it.
void Start(uint32_t periodMs, std::function<void()> pass);
// Stops the thread and waits for it (not when called from the thread itself).
void Stop();

}  // namespace chatrefresh

// The reply target: the player a ".r" line pages, the last one who paged us. Guarded by the UI lock
// (re-entrant): both operations take it.
#pragma once
#include <cstdint>
#include <string>

namespace ChatReplyTarget {
inline constexpr uint32_t kChangedColour = 0x0000FF;
inline constexpr int kChangedText = 1373;

// A new reply target: when it differs (letter case counts) from the current one the chat log
// shows text 1373 with the old and the new name, then the name is stored.
void Set(const std::string& name);
std::string Get();
}  // namespace ChatReplyTarget

// The windows' notices: lines of the program, not of a player, in the chat log (refusals, hints,
// answers of a window). A notice is in the one notice colour; a window's warning line may take a
// colour of its own. The chat log is the target: it installs itself before the program's main
// starts, wherever it is part of the program; a notice without a target goes nowhere. Any thread.
#pragma once
#include <cstdint>
#include <string>

namespace Notices {

inline constexpr uint32_t kColour = 0x00E38D;

// Where the lines go: `onScreen` asks for a copy over the game view while the chat log is hidden,
// `lineBreaks` for "<>" line breaks in that copy.
using Target = void (*)(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks);
// Installs the target (null: none) and gives back the one installed before.
Target SetTarget(Target target);

// How a line shows: in the chat log only, or also as a copy over the game view while the chat log
// is hidden, that copy with or without "<>" line breaks.
enum class Style : uint8_t { kLogOnly, kOnScreen, kOnScreenWithBreaks };

// A notice, in the notice colour.
void Post(const std::string& text, Style style);
// A line of a window in a colour of its own.
void PostInColour(const std::string& text, uint32_t colour, Style style);

}  // namespace Notices

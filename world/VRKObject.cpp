#include "world/VRKObject.h"

#include "core/Clock.h"

namespace {
// A speech line stays this many ticks (about five seconds at 16 ticks per second).
constexpr int32_t kSpeechTicks = 80;
}  // namespace

void VRKObject::Say(const std::string& text, uint32_t colour, int, int) {
    speech = text;
    speechColour = colour;
    speechTicks = kSpeechTicks;
    lastSpeechTime = TimeGetTime();
}

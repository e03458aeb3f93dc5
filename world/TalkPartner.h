// The NPC the player talks to, as the world objects see it: its id comes from the world mouse
// actions through a registered source; the line count of its old-style bubble is kept here and
// sent with the talk request.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> g_talkLineCount;
// The source of the talk partner's id (0 without one).
void SetTalkPartnerSource(uint32_t (*partner)());
uint32_t TalkPartnerId();

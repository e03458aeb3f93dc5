// The ids of the server messages the HUD family handles. Each constant's comment says what its
// message does (scripts/message-index lists them in docs/messages.md).
#pragma once
#include <cstdint>

namespace hudmsg {
// The life window.
constexpr uint16_t kDeathMode = 200;         // the own character dies or lives again: the death layout on or off
constexpr uint16_t kDeathProgress = 201;     // the progress of the death's wait, and whether a restore is allowed
constexpr uint16_t kLifeAndStatus = 33;      // the own life and the status that colours the own name
constexpr uint16_t kExperienceOff = 169;     // whether experience gain is off (the life window shows it)
constexpr uint16_t kExperienceScroll = 206;  // an experience gain scrolling over the life window
constexpr uint16_t kGoldScroll = 207;        // a gold gain scrolling over the life window
// The main bar's text prompts: each opens the shared text prompt with its own title and help, and
// the answer goes back under the same id.
constexpr uint16_t kAnswerPrompt = 157;       // a text prompt "your answer", with the help of its own
constexpr uint16_t kGuildPrompt = 35;         // a text prompt for the guild's title
constexpr uint16_t kGuildSecondPrompt = 54;   // a second text prompt for the guild's title
constexpr uint16_t kAnswerSecondPrompt = 65;  // a second text prompt "your answer"
constexpr uint16_t kAnswerThirdPrompt = 91;   // a third text prompt "your answer"
constexpr uint16_t kMessagePrompt = 104;      // a text prompt "your message", with the help of its own
// The server's yes/no question (true asks, false accepts without asking).
constexpr uint16_t kServerQuestion = 47;  // the server's yes/no question, or its acceptance without asking
// The active effects window.
constexpr uint16_t kEffect = 83;     // an active effect begins or is renewed: its time bar in the effects window
constexpr uint16_t kEffectEnd = 84;  // an active effect ends: its time bar leaves the effects window
}  // namespace hudmsg

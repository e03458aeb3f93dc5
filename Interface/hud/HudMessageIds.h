// The ids of the server messages the HUD family handles.
#pragma once
#include <cstdint>

namespace hudmsg {
// The life window.
constexpr uint16_t kDeathMode = 200;
constexpr uint16_t kDeathProgress = 201;
constexpr uint16_t kLifeAndStatus = 33;
constexpr uint16_t kExperienceOff = 169;
constexpr uint16_t kExperienceScroll = 206;
constexpr uint16_t kGoldScroll = 207;
// The main bar's text prompts: each opens the shared text prompt with its own title and help, and
// the answer goes back under the same id.
constexpr uint16_t kAnswerPrompt = 157;       // "your answer", with the help of its own
constexpr uint16_t kGuildPrompt = 35;         // the guild's title
constexpr uint16_t kGuildSecondPrompt = 54;   // the guild's title
constexpr uint16_t kAnswerSecondPrompt = 65;  // "your answer"
constexpr uint16_t kAnswerThirdPrompt = 91;   // "your answer"
constexpr uint16_t kMessagePrompt = 104;      // "your message", with the help of its own
// The server's yes/no question (true asks, false accepts without asking).
constexpr uint16_t kServerQuestion = 47;
// An active effect begins or is renewed, and ends (the active effects window).
constexpr uint16_t kEffect = 83;
constexpr uint16_t kEffectEnd = 84;
}  // namespace hudmsg

// What the test server shows in the main bar's family of windows once the character is in: a few
// active effects (one lasting, one from an item, one that runs out within half a minute and one
// the server withdraws), a text prompt (157) and a yes/no question (47) at their beats (0: never),
// and the prompt or the question again when the character says "prompt" or "question". Beats of
// half a second, as the world's life.
//   83 u32 effect id, u32 duration ms (0xFFFFFFFF lasting), u32 maximum ms, u32 icon, u16 name
//      length and the name, u16 item type, u8 from-item flag
//   84 u32 effect id;  157 no fields;  47 u8 ask
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace hudplay {
constexpr uint32_t kEffectsBeat = 4;
constexpr uint32_t kWithdrawBeat = 40;
constexpr uint32_t kPromptBeat = 60;
constexpr uint32_t kQuestionBeat = 120;
constexpr uint32_t kWithdrawnEffect = 904;
}  // namespace hudplay

struct HudPlayBeats {
    uint32_t prompt = hudplay::kPromptBeat;
    uint32_t question = hudplay::kQuestionBeat;
};

std::vector<VRKPacket> HudPlayBeat(uint32_t beat, const HudPlayBeats& beats = {});
// What a line the character said opens: "prompt" the text prompt, "question" the question.
std::vector<VRKPacket> HudPlayBySaying(const std::string& line);

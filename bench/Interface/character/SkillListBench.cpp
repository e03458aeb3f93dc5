// The skill list's per-message work: a skill list message (39) read, the list replaced under the
// Player lock and the statistics window's rows rebuilt (icon, value and tooltip cells per skill).
#include <benchmark/benchmark.h>

#include <string>

#include "Interface/character/SkillMessages.h"
#include "Network/VRKPacket.h"

namespace {

VRKPacket SkillMessage(int count) {
    VRKPacket p;
    p.Put16(39).Put16(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Skill " + std::to_string(i);
        const std::string tooltip = "What skill " + std::to_string(i) + " does, in a sentence.";
        p.Put16(uint32_t(i + 1)).Put8(uint32_t(i % 4)).Put16(uint32_t(i % 50)).Put16(25);
        p.Put16(uint32_t(name.size())).PutBytes(name);
        p.Put16(uint32_t(tooltip.size())).PutBytes(tooltip);
    }
    return p;
}

void BM_SkillListMessage(benchmark::State& state) {
    const VRKPacket message = SkillMessage(int(state.range(0)));
    for (auto _ : state) {
        VRKPacket p(message.Data(), message.Size());
        p.Get16();
        HandleSkillListMessage(p);
    }
    VRKPacket empty;
    empty.Put16(0);
    HandleSkillListMessage(empty);
}
BENCHMARK(BM_SkillListMessage)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

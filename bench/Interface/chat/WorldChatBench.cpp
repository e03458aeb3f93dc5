// Decoding a line said in the world (message 27): a speaker's name and a sentence.
#include <benchmark/benchmark.h>

#include <string>

#include "Interface/chat/WorldChatMessages.h"
#include "Network/VRKPacket.h"

namespace {

VRKPacket WorldLineBody() {
    VRKPacket p;
    std::string name = "Wanderer", text = "Well met, traveller. The road north is closed until dawn.";
    p.Put8(2).Put8(0).Put32(77).Put32(0).Put32(0);
    p.Put16(static_cast<uint32_t>(name.size())).PutBytes(name);
    p.Put16(static_cast<uint32_t>(text.size())).PutBytes(text).Put8(0).Put8(0);
    return p;
}

void BM_DecodeChatLine(benchmark::State& state) {
    VRKPacket p = WorldLineBody();
    for (auto _ : state) {
        p.SetPosition(0);
        benchmark::DoNotOptimize(DecodeChatLine(p));
    }
}
BENCHMARK(BM_DecodeChatLine);

}  // namespace

// Arbitrary messages through the dispatcher with the flow handlers, and through the character
// list decoders. Nothing may escape, crash or wait.
#include <cstddef>
#include <cstdint>

#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Packet.h"

namespace {
ManualClock g_clock;
bool Setup() {
    PacketDispatcher& d = PacketDispatcher::Instance();
    d.SetBacklogSource([] { return 0; });
    d.SetReceiveStamp([] {});
    RegisterGameFlowHandlers();
    SetGameFlowClock(&g_clock);
    GameFlowHooks hooks;
    hooks.send = [](const VRKPacket&) {};
    hooks.startEntergamePart2 = [] {
        GetGameFlow().entryComplete = true;
        return true;
    };
    hooks.smoothTilesReady = [] { return true; };
    SetGameFlowHooks(hooks);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    VRKPacket packet(data, size);
    ProcessPacket(packet);
    if (size > 2) {
        VRKPacket list(data + 2, size - 2);
        try {
            AccountCharacters::Instance().SetList(DecodeCharacterList(list));
        } catch (const VRKPacketException&) {
        }
        VRKPacket looks(data + 2, size - 2);
        try {
            AccountCharacters::Instance().SetAppearance(DecodeAppearanceList(looks));
        } catch (const VRKPacketException&) {
        }
    }
    return 0;
}

// Arbitrary messages through the dispatcher with the flow handlers, the entry into the world and
// the world-message handlers over the real map view and world objects (wired as at start-up), and
// through the character list decoders. Nothing may escape, crash or wait.
#include <cstddef>
#include <cstdint>

#include "bench/display/CountingTextDevice.h"
#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/EnterWorld.h"
#include "game/Packet.h"
#include "world/VisualObjectList.h"
// The start-up wiring of the world into the game flow, built into this target.
#include "app/wiring/WorldEntry.h"

namespace {
ManualClock g_clock;
bool SetUpPacketProcessing() {
    // The chat family's lines reach the chat log, whose page measures them: without the machine's
    // fonts.
    static CountingTextDevice device;
    PacketDispatcher& d = PacketDispatcher::Instance();
    d.SetBacklogSource([] { return 0; });
    d.SetReceiveStamp([] {});
    RegisterGameFlowHandlers();
    SetGameFlowClock(&g_clock);
    GameFlowHooks hooks;
    hooks.send = [](const VRKPacket&) {};
    hooks.smoothTilesReady = [] { return true; };
    SetGameFlowHooks(hooks);
    startup::WorldEntryOptions world;
    world.chatLine = [](const std::string&, uint32_t) {};
    world.areaMusic = [] {};
    world.closeWithoutLogout = [] {};
    world.text = [](int id) { return std::to_string(id); };
    world.clock = &g_clock;
    startup::WireWorldEntry(world);
    SetEnterWorldClock(&g_clock);
    EnterWorldHooks entry;
    entry.entryFailed = [](const std::string&) {};
    SetEnterWorldHooks(entry);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUpPacketProcessing();
    (void)ready;
    VRKPacket packet(data, size);
    ProcessPacket(packet);
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.UpdateObjects(true);
        objects.Unlock();
    }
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

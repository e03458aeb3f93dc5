// What the loopback runs of the game flow share.
#pragma once
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "app/wiring/WorldEntry.h"
#include "core/ProcessState.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/Packet.h"

// The other tests of this program leave the flow's flags and counters where they ended: this run
// counts its own world messages from a fresh flow.
inline void StartFromAFreshFlow() {
    GameFlowState& f = GetGameFlow();
    f.characterChosen = false;
    f.entryComplete = false;
    f.entryFailed = false;
    f.enterAckPending = false;
    f.positionUpdate = false;
    f.enterState = 0;
    f.worldReload = 0;
    f.reentryMark = false;
    f.worldStarted = false;
    f.pickGridRefresh = false;
    f.enterWorldCount = 0;
    f.teleportCount = 0;
}

// The world's wiring for a run that looks at nothing the world says: no chat, icons or music.
inline startup::WorldEntryOptions QuietWorldEntry() {
    startup::WorldEntryOptions world;
    world.chatLine = [](const std::string&, const MixedText&, uint32_t, bool) {};
    world.iconFor = [](uint16_t) -> CV2Sprite* { return nullptr; };
    world.areaMusic = [] {};
    world.closeWithoutLogout = [] {};
    world.text = [](int id) { return "T" + std::to_string(id); };
    return world;
}

// Logs out and undoes the world's wiring, so that the next run starts from the login again.
inline void LeaveTheWorld(Comm& comm) {
    comm.SetDispatcher(nullptr);
    VRKPacket logout;
    logout.Put16(20);
    comm.SendPacket(logout);
    comm.Close();
    comm.mode = Comm::kModeLogin;
    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetReceiveStamp(nullptr);
    startup::UnwireWorldEntry();
    ResetEnterWorld();
    SetGameFlowHooks({});
    GetClientState().inGame = 0;
}

#include "game/FlowState.h"

#include <mutex>

#include "core/DebugLog.h"
#include "Network/Comm.h"

namespace {

std::mutex g_gameFlowHooksMutex;
GameFlowHooks g_gameFlowHooks;
std::atomic<IClock*> g_gameFlowClock{nullptr};
std::mutex g_chosenMutex;
std::string g_chosenName;

}  // namespace

GameFlowState& GetGameFlow() {
    static GameFlowState state;
    return state;
}

std::string GetChosenCharacterName() {
    std::lock_guard<std::mutex> l(g_chosenMutex);
    return g_chosenName;
}
void SetChosenCharacterName(const std::string& name) {
    std::lock_guard<std::mutex> l(g_chosenMutex);
    g_chosenName = name;
}

void SetGameFlowHooks(GameFlowHooks hooks) {
    std::lock_guard<std::mutex> l(g_gameFlowHooksMutex);
    g_gameFlowHooks = std::move(hooks);
}
GameFlowHooks& GetGameFlowHooks() { return g_gameFlowHooks; }

void SetGameFlowClock(IClock* clock) { g_gameFlowClock.store(clock); }
IClock& GameFlowClock() {
    IClock* c = g_gameFlowClock.load();
    return c ? *c : SystemClock();
}

void SendRequest(const VRKPacket& packet) {
    if (g_gameFlowHooks.send)
        g_gameFlowHooks.send(packet);
    else
        Comm::Get().SendPacket(packet);
}

std::optional<VRKPacket> BuildEnterGameRequest(const std::string& name, uint32_t loginValue) {
    if (name.size() > 255) return std::nullopt;
    VRKPacket p;
    p.Put16(flowmsg::kRequestEnterGame).Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put32(loginValue);
    return p;
}

bool SendEnterGameRequest(const std::string& name, uint32_t loginValue) {
    const std::optional<VRKPacket> request = BuildEnterGameRequest(name, loginValue);
    if (!request) {
        DEBUG_LOG("enter game: character name of %zu bytes not sent", name.size());
        return false;
    }
    SendRequest(*request);
    return true;
}

#include "Interface/chat/ChatRequests.h"

#include <mutex>

#include "Interface/chat/ChatMessageIds.h"
#include "Interface/chat/Smileys.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"

namespace {
std::mutex g_chatRequestsSinkLock;
std::function<void(const VRKPacket&)> g_chatRequestsSink;
}  // namespace

void SetChatPacketSink(std::function<void(const VRKPacket&)> sink) {
    std::lock_guard<std::mutex> hold(g_chatRequestsSinkLock);
    g_chatRequestsSink = std::move(sink);
}

void SendChatPacket(const VRKPacket& packet) {
    std::function<void(const VRKPacket&)> sink;
    {
        std::lock_guard<std::mutex> hold(g_chatRequestsSinkLock);
        sink = g_chatRequestsSink;
    }
    if (sink)
        sink(packet);
    else
        Comm::Get().SendPacket(packet);
}

void SendEmote(int32_t number) {
    const auto n = static_cast<int16_t>(number);
    if (n < 1 || n > kEmoteCount) return;
    VRKPacket packet;
    packet.Put16(chatmsg::kEmoteRequest).Put16(static_cast<uint16_t>(n));
    SendChatPacket(packet);
}

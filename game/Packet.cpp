#include "game/Packet.h"

#include <exception>

#include "core/DebugLog.h"
#include "Network/Comm.h"

PacketDispatcher& PacketDispatcher::Instance() {
    static PacketDispatcher dispatcher;
    return dispatcher;
}

PacketDispatcher::PacketDispatcher() {
    for (auto& h : handlers_) h.store(nullptr, std::memory_order_relaxed);
    for (auto& w : unknownLogged_) w.store(0, std::memory_order_relaxed);
    backlog_ = [] { return Comm::Get().DeliveryBacklog(); };
    stamp_ = [] { Comm::Get().StampReceiveTime(); };
}

void PacketDispatcher::Register(uint16_t id, PacketHandler handler) {
    handlers_[id].store(handler, std::memory_order_release);
}

std::vector<uint16_t> PacketDispatcher::RegisteredIds() const {
    std::vector<uint16_t> ids;
    for (uint32_t id = 0; id < 65536; ++id)
        if (handlers_[id].load(std::memory_order_acquire)) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}

void PacketDispatcher::Reset() {
    for (auto& h : handlers_) h.store(nullptr, std::memory_order_relaxed);
    for (auto& w : unknownLogged_) w.store(0, std::memory_order_relaxed);
    shed_ = 0;
    unknown_ = 0;
    failed_ = 0;
}

bool PacketDispatcher::IsTransient(uint16_t id) { return Comm::IsTransientMessage(id); }

void PacketDispatcher::SetBacklogSource(std::function<int32_t()> source) { backlog_ = std::move(source); }
void PacketDispatcher::SetReceiveStamp(std::function<void()> stamp) { stamp_ = std::move(stamp); }

bool PacketDispatcher::MarkUnknownLogged(uint16_t id) {
    const uint64_t bit = uint64_t{1} << (id & 63);
    return (unknownLogged_[id >> 6].fetch_or(bit, std::memory_order_relaxed) & bit) == 0;
}

void PacketDispatcher::Process(VRKPacket& packet) {
    try {
        if (stamp_) stamp_();
        packet.SetPosition(0);
        const uint16_t id = packet.Get16();
        if (IsTransient(id) && backlog_ && backlog_() > kBacklogLimit) {
            shed_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        PacketHandler handler = handlers_[id].load(std::memory_order_acquire);
        if (!handler) {
            unknown_.fetch_add(1, std::memory_order_relaxed);
            if (MarkUnknownLogged(id))
                DebugLog::Write(kLogSource, kUnknownIdLine, "Unhandled server message %u (%zu bytes), ignored",
                                unsigned{id}, packet.Size());
            return;
        }
        handler(packet);
    } catch (const std::exception& e) {
        failed_.fetch_add(1, std::memory_order_relaxed);
        DebugLog::Write(kLogSource, kExceptionLine, "Exception: %s", e.what());
    } catch (...) {
        failed_.fetch_add(1, std::memory_order_relaxed);
        DebugLog::Write(kLogSource, kUnknownExceptionLine, "Exception: Unknowed");
    }
}

void ProcessPacket(VRKPacket& packet) { PacketDispatcher::Instance().Process(packet); }

// The in-game server-message dispatcher.
//
// ProcessPacket handles one message that the transport delivered while the program is in game:
// it stamps the connection's last-receive time, reads the 16-bit id, sheds transient messages
// while the delivery backlog is long, and calls the handler registered for the id with the read
// position just after the id. Every message runs inside one handler of exceptions: a standard
// exception is logged as "Exception: <text>" (line 7708), anything else, among them the short-read
// VRKPacketException, as "Exception: Unknowed" (line 7712), both with source "Packet"; the rest
// of that message is dropped and ProcessPacket returns normally.
//
// Handlers decode every field of their message before they change anything, so a message cut
// short changes nothing. Areas register the handlers of their messages at start-up; an id without
// a handler is logged once per run and ignored.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "Network/VRKPacket.h"

using PacketHandler = void (*)(VRKPacket& packet);

class PacketDispatcher {
public:
    static constexpr int kExceptionLine = 7708;
    static constexpr int kUnknownExceptionLine = 7712;
    static constexpr int kUnknownIdLine = 7690;
    static constexpr const char* kLogSource = "Packet";
    // Shedding starts when more than this many received messages wait for delivery.
    static constexpr int32_t kBacklogLimit = 50;

    static PacketDispatcher& Instance();

    // Replaces the handler of an id (null removes it).
    void Register(uint16_t id, PacketHandler handler);
    PacketHandler Find(uint16_t id) const { return handlers_[id].load(std::memory_order_acquire); }
    // Ids that have a handler, in increasing order.
    std::vector<uint16_t> RegisteredIds() const;
    // Removes every handler and forgets which unknown ids were logged (tests).
    void Reset();

    // Messages that only show something passing (effects, missiles, emotes): dropped while the
    // backlog is long. Messages that carry state (gold, weight, ...) are never dropped.
    static bool IsTransient(uint16_t id);

    // Where the backlog and the receive stamp come from; the process-wide connection by default.
    void SetBacklogSource(std::function<int32_t()> source);
    void SetReceiveStamp(std::function<void()> stamp);

    // One message (id first). Never throws.
    void Process(VRKPacket& packet);

    // Counters for diagnostics.
    uint64_t Shed() const { return shed_.load(); }
    uint64_t Unknown() const { return unknown_.load(); }
    uint64_t Failed() const { return failed_.load(); }

private:
    PacketDispatcher();
    bool MarkUnknownLogged(uint16_t id);

    std::atomic<PacketHandler> handlers_[65536];
    std::atomic<uint64_t> unknownLogged_[65536 / 64];
    std::function<int32_t()> backlog_;
    std::function<void()> stamp_;
    std::atomic<uint64_t> shed_{0};
    std::atomic<uint64_t> unknown_{0};
    std::atomic<uint64_t> failed_{0};
};

// The dispatcher's entry: PacketDispatcher::Instance().Process(packet).
void ProcessPacket(VRKPacket& packet);

// The game connection: one server peer over the reliable-messaging transport.
//
// Requests go out through SendPacket, which picks the delivery class from the message id.
// Received messages arrive on the transport's delivery thread: during the login phase (mode 1)
// they are queued here for the handshake and the character screens; in game (mode 2) they are
// handed to the registered dispatcher under the dispatch lock.
//
// The process-wide connection is Comm::Get(); it holds no transport until Connect.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/Locks.h"
#include "Network/KWTransport.h"
#include "Network/VRKPacket.h"

// Makes the transport used by Connect.
using KWTransportFactory = std::function<std::unique_ptr<KWTransport>()>;

class Comm {
public:
    static constexpr int kModeLogin = 1;  // received messages are queued
    static constexpr int kModeGame = 2;   // received messages are dispatched

    static constexpr uint16_t kDefaultPort = 11677;
    static constexpr uint16_t kKeepAliveId = 10;
    static constexpr uint16_t kLogoutId = 20;
    static constexpr uint32_t kKeepAliveIdleMs = 3000;
    static constexpr uint32_t kKeepAlivePeriodMs = 250;
    static constexpr uint32_t kServerAliveMs = 120000;
    static constexpr uint32_t kReceivingRecentlyMs = 6000;

    // The in-game handler of one received message (the dispatcher registers it).
    using Dispatcher = void (*)(VRKPacket& packet);

    explicit Comm(IClock& clock = SystemClock());
    ~Comm();
    Comm(const Comm&) = delete;
    Comm& operator=(const Comm&) = delete;

    // The process-wide connection.
    static Comm& Get();

    // The delivery class of a message id.
    static KWDeliveryClass DeliveryClassFor(uint16_t messageId);
    // True for a server message that only shows something passing (effects, missiles, emotes):
    // it may be shed under load; every other message carries state and never is.
    static bool IsTransientMessage(uint16_t messageId);

    // 1 = login phase (queue), 2 = in game (dispatch).
    std::atomic<int32_t> mode{kModeLogin};

    // Shuts the transport down and deletes it; nothing when there is none.
    void Close();
    void SetHost(const std::string& host);
    void SetPort(uint16_t port);

    // Replaces any open connection: makes a transport, starts it towards host:port and records the
    // resolved address. Without a callback, ReceivePacketCallback is used with this connection as
    // context. False (logged, no transport kept) when the host does not resolve or the socket
    // cannot be opened. The receive queue starts empty.
    bool Connect(KWReceiveCallback callback = nullptr, void* context = nullptr);
    // "a.b.c.d:port" of the last successful Connect, "" otherwise.
    std::string ResolvedAddress() const;
    // Received messages not yet delivered by the transport (0 without a transport).
    int32_t DeliveryBacklog() const;

    // Sends one message (id first) with the delivery class of its id; the payload after the id is
    // copied by the transport. While the program quits, everything but the logout (20) is dropped.
    // Packets shorter than an id and sends without a transport are dropped; the latter are logged
    // and counted (a request sent before the connection exists is a fault of its sender).
    void SendPacket(const VRKPacket& packet);
    // The requests SendPacket dropped for want of a transport since the process started.
    uint64_t DroppedWithoutTransport() const { return droppedWithoutTransport_.load(); }

    // The receive queue of the login phase. Push and pop with the lock held.
    void Lock() { queueLock_.Enter(); }
    void Unlock() { queueLock_.Leave(); }
    // Appends; the queue owns the packet from then on (null is ignored).
    void PushReceived(VRKPacket* packet);
    // The oldest queued message into *packet and 1; 0 when the queue is empty. The caller owns it.
    int PopReceived(VRKPacket** packet);
    // Deletes every queued message.
    void ClearReceived();

    // The transport's delivery callback (context = the Comm): builds a packet from the message,
    // stamps the receive time, then queues it in mode 1 or dispatches it under the dispatch lock.
    static void ReceivePacketCallback(void* context, int unused1, int unused2, uint16_t messageId,
                                      const uint8_t* payload, int32_t length);
    // The handler of in-game messages (null: in-game messages are dropped).
    void SetDispatcher(Dispatcher dispatcher) { dispatcher_.store(dispatcher); }

    // Alive clocks. Until the first message after ResetReceiveTime, the server counts as alive
    // but not as receiving recently.
    void StampReceiveTime();
    void ResetReceiveTime();
    // False when more than 120000 ms passed since the last message. The transport never gives a
    // send up, so a stall or a lossy line shorter than that goes on.
    bool IsServerAlive() const;
    bool IsReceivingRecently() const;  // true when a message arrived within the last 6000 ms

    // (Re)starts the keep-alive thread: every 250 ms it sends message 10 once more than 3000 ms
    // have passed without a send.
    void StartKeepAlive();
    // Stops and joins the keep-alive thread.
    void StopKeepAlive();
    bool IsKeepAliveRunning() const {
        std::lock_guard<std::mutex> lock(keepAliveMutex_);
        return keepAliveThread_.joinable();
    }
    // One check of the keep-alive thread; true when it sent message 10.
    bool KeepAliveStep();

    // Test and tool hooks.
    void SetTransportFactory(KWTransportFactory factory);
    // The UDP transport.
    static KWTransportFactory DefaultTransportFactory();

private:
    static constexpr uint64_t kNoReceive = UINT64_MAX;

    void KeepAliveLoop();

    IClock& clock_;
    mutable std::mutex addressMutex_;
    std::string host_;
    uint16_t port_ = kDefaultPort;
    std::string resolved_;
    KWTransportFactory factory_;

    mutable std::shared_mutex transportMutex_;
    std::unique_ptr<KWTransport> transport_;

    CriticalSectionWrapper queueLock_;
    std::deque<std::unique_ptr<VRKPacket>> queue_;

    std::atomic<Dispatcher> dispatcher_{nullptr};
    std::atomic<uint64_t> lastReceiveMs_{kNoReceive};
    std::atomic<uint64_t> lastSendMs_;
    std::atomic<uint64_t> droppedWithoutTransport_{0};

    mutable std::mutex keepAliveMutex_;  // guards the thread object and the stop flag
    std::condition_variable keepAliveWake_;
    bool keepAliveStop_ = false;
    std::thread keepAliveThread_;
};

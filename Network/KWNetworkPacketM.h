// KWNetworkPacketM: the packet manager of the reliable-messaging transport over UDP.
//
// Two modes:
//  - connecting mode (the game client): one server peer at host:port, the socket connect()ed to
//    the resolved address; implements KWTransport for Comm.
//  - serving mode (the test server): a socket bound to a local address, one KWConnection per
//    peer that sends to it, peers forgotten after a silence.
//
// ----------------------------------------------------------------------------------------------
// Wire format (every peer must speak exactly this)
//
// Datagram: at most 1024 bytes = 6-byte header + body. All multi-byte fields are big-endian.
//
//   offset  size  field
//   0       2     sequence     u16, wraps. Reliable datagrams (flag 0x01) and unreliable ones
//                              are numbered in two separate series per direction; the reliable
//                              series starts at 0 for every new connection and has no gaps (each
//                              piece of a fragmented message has its own sequence number)
//   2       2     message id   the game message id (0 in an ack datagram)
//   4       1     flags        0x01 reliable: the receiver acknowledges this datagram
//                              0x02 ack: the body is a list of acknowledged sequences
//                              0x04 compressed: the message body is deflated (see below)
//                              0x08 fragment: a 14-byte fragment header starts the body
//                              0x10 keep-alive: nothing to deliver (accepted, never sent)
//                              other bits: the datagram is dropped
//   5       1     checksum     two's-complement negation of the 8-bit sum of every other byte
//                              of the datagram (header and body), so all bytes sum to 0 mod 256
//
// Scrambling: after the checksum is set, byte i of the whole datagram is XORed with T[i & 0xFF],
// T being the fixed 256-byte table in KWWire.cpp. The receiver XORs again, then checks the sum.
//
// Message datagram (flags without 0x02): body = the message, or one piece of it.
//   A message body up to 1004 bytes travels whole in one datagram. A longer body is cut into
//   1004-byte pieces (the last one shorter), each in its own datagram with flag 0x08 and:
//     offset 6   u32 serial    per-connection message counter, the same for all pieces
//     offset 10  u16 index     piece index, 0 .. count-1
//     offset 12  u16 count     number of pieces = ceil(total / 1004)
//     offset 14  u32 total     length of the whole message body, 1 .. 65535
//     offset 18  u16 reserved  0
//     offset 20  the piece     exactly min(1004, total - index * 1004) bytes
//   Every piece carries the same message id and the same 0x01 / 0x04 flags.
//
// Message body: the payload after the message id, 0 .. 65535 bytes; or, with flag 0x04,
//   u32 original length (at most 65535) followed by a zlib stream that inflates to exactly that
//   many bytes. Payloads over 2048 bytes are deflated when that makes them shorter; classes
//   that ask for it (message 14) are always deflated. A send whose body would exceed 65535
//   bytes, or whose payload exceeds 65535 bytes, is refused.
//
// Ack datagram: sequence 0, message id 0, flags exactly 0x02, body = 1 .. 509 u16 reliable
//   sequence numbers being acknowledged. Acks are never acknowledged. A receiver acknowledges a
//   reliable datagram only once it has kept it (handed it on, or stored it in its receive window)
//   and acknowledges it again whenever it comes again (the first ack may have been lost); acks
//   gathered from one burst of received datagrams share an ack datagram.
//
// Reliable delivery: the receiver hands reliable messages on in the order of their sequences.
//   It keeps up to 1024 reliable datagrams beyond the next one it waits for (the receive window);
//   one further ahead is dropped unacknowledged. A sender therefore never has a reliable datagram
//   in flight 1024 or more sequences after its oldest unacknowledged one ("KWConnection::AddPending
//   --> FAIL (max pending)" refuses the send). Each reliable datagram stays pending until acked; it
//   is resent after the class's interval, each later retry waiting a fifth longer (interval x
//   1.2^k), until the class's retries are used; from then on it is resent at the longest of those
//   waits for as long as it stays unacknowledged, never given up (nothing sent after a hole could
//   ever be delivered). The first time, "KWConnection::CollectResends --> retries used" is logged
//   and SendFailed reported. Whether the peer is gone is decided by its silence alone: the game by
//   its own alive rule, the serving side after KWServingOptions::peerTimeoutMs.
//   The pieces of a reliable message have consecutive sequences.
//
// Unreliable delivery (0 retries): sent once, never acknowledged, delivered as soon as whole and
//   never held behind a reliable one. The receiver remembers the last 1024 unreliable sequences
//   (wrap-around comparison) and drops a repeated or older one.
//
// Limits the receiver holds a peer to: datagrams 6..1024 bytes; 1024 reliable datagrams held
//   out of order; at most 32 unreliable messages being reassembled per peer (the stalest is
//   forgotten to make room, and any is forgotten after 30 s untouched); inflated output at most
//   65535 bytes. Past 64 MiB of whole messages waiting for delivery, transient messages are shed;
//   past 128 MiB no new datagram is taken (reliable ones come again). Every dropped datagram is
//   counted by reason (KWTransportStats), and so is everything kept that is given up later: the
//   pieces of a message whose joining stopped, unreliable messages forgotten unfinished, what a
//   forgotten peer still held, and messages still waiting for delivery at the shutdown. Reliable
//   sends given up without running out of retries themselves are counted as abandoned.
//
// The link is not confidential: the table and the checksum are fixed and public.
// ----------------------------------------------------------------------------------------------
//
// Threads (all started by StartConnecting / StartServing, all stopped and joined by Shutdown):
//   send          seals (checksum + scramble) and writes queued datagrams to the socket
//   delivery      hands whole messages to the receive callback, one at a time
//   events        reports connection events (peer joined / lost, a send whose retries were used)
//   maintenance   every 50 ms: resends, gives up, expires partial messages and silent peers
//   receive       reads the socket, acknowledges, joins, inflates, queues for delivery
// Each thread catches everything per step, logs "Exception: ..." and goes on.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Network/KWConnection.h"
#include "Network/KWDatagramFilter.h"
#include "Network/KWTransport.h"
#include "Network/KWUDPNetwork.h"
#include "core/Clock.h"

struct KWTransportStats {
    uint64_t datagramsSent = 0;      // including resends and acks
    uint64_t datagramsReceived = 0;  // every datagram read from the socket
    uint64_t messagesSent = 0;       // accepted by SendUDPPacket / SendTo
    uint64_t messagesDelivered = 0;  // handed to the receive callback
    uint64_t resends = 0;
    uint64_t acksSent = 0;        // ack datagrams
    uint64_t sendsFailed = 0;     // reliable datagrams whose retries were used (they stay pending)
    uint64_t sendsRefused = 0;    // too long, no room in the pending table, not started
    uint64_t sendsAbandoned = 0;  // reliable datagrams still pending when their peer was forgotten
    std::array<uint64_t, static_cast<size_t>(KWDropReason::Count)> dropped{};

    uint64_t Dropped(KWDropReason r) const { return dropped[static_cast<size_t>(r)]; }
    // Every dropped datagram except duplicates, messages shed for a full delivery queue and what was
    // forgotten.
    uint64_t HostileDropped() const;
};

// What the events thread reports (serving mode: to KWServingOptions::onPeerEvent).
enum class KWPeerEvent {
    Joined,      // first sound datagram from a new peer
    Lost,        // nothing from the peer for KWServingOptions::peerTimeoutMs; its state is gone
    SendFailed,  // a reliable datagram to the peer used its retries (messageId tells which); it
                 // goes on being resent at its longest interval
};

// Serving mode. Callbacks run on the transport's threads: onMessage on the delivery thread, one
// message at a time; onPeerEvent on the events thread. Neither may call Shutdown.
struct KWServingOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;               // 0: any free port, see LocalPort()
    uint32_t peerTimeoutMs = 30000;  // silence after which a peer is Lost
    size_t maxPeers = 64;            // datagrams from further new peers are dropped
    std::function<void(const KWPeerAddress& peer, uint16_t messageId, const uint8_t* payload, int32_t length)>
        onMessage;
    std::function<void(const KWPeerAddress& peer, KWPeerEvent event, uint16_t messageId)> onPeerEvent;
};

class KWNetworkPacketM : public KWTransport {
public:
    static constexpr uint16_t kDefaultPort = 11677;
    static constexpr uint32_t kMaintenanceMs = 50;
    // Bytes of received messages waiting for the delivery thread beyond which transient messages
    // (see SetTransientTest) are shed, logged and counted as BacklogFull. Messages that carry
    // state are still queued; at twice this the receive path takes no new datagram until the
    // delivery thread catches up (a reliable one is not acknowledged, so the sender resends it).
    static constexpr size_t kMaxQueuedDeliveryBytes = 64u * 1024 * 1024;

    // Every timing decision (resend, give-up, expiry) reads `clock`.
    explicit KWNetworkPacketM(IClock& clock = SystemClock());
    ~KWNetworkPacketM() override;
    KWNetworkPacketM(const KWNetworkPacketM&) = delete;
    KWNetworkPacketM& operator=(const KWNetworkPacketM&) = delete;

    // ---- connecting mode (KWTransport) ----
    bool StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback, void* context) override;
    void SendUDPPacket(uint16_t messageId, const uint8_t* payload, size_t length,
                       const KWDeliveryClass& delivery) override;
    void Shutdown() override;
    std::string ResolvedAddress() const override;
    int32_t DeliveryBacklog() const override { return backlog_.load(std::memory_order_relaxed); }
    int32_t GetDeliveryBacklog() const { return DeliveryBacklog(); }
    void SetTransientTest(KWTransientTest test) override;

    // ---- serving mode ----
    // Binds options.address:options.port and starts the threads. False if the bind fails or the
    // manager was started before.
    bool StartServing(const KWServingOptions& options);
    // The bound (serving) or local (connecting) port; 0 before a start.
    uint16_t LocalPort() const;
    // Queues one message (copied) for a peer. False when refused: not started, payload over
    // 65535 bytes, no room among pending sends, or (connecting mode) `peer` is not the server.
    // Sending to a peer not heard from yet creates its state.
    bool SendTo(const KWPeerAddress& peer, uint16_t messageId, const uint8_t* payload, size_t length,
                const KWDeliveryClass& delivery);
    // Peers with state, in address order.
    std::vector<KWPeerAddress> Peers() const;
    // Forgets a peer's state (pending sends, reassembly) without an event.
    void DropPeer(const KWPeerAddress& peer);

    // ---- both modes ----
    // Installs a filter on the send path; call before starting.
    void SetSendFilter(std::shared_ptr<KWDatagramFilter> filter);
    // One maintenance pass at the clock's current time (the maintenance thread calls it every
    // 50 ms; tests with a ManualClock call it after moving the clock).
    void RunMaintenance();
    KWTransportStats Stats() const;
    // Reliable datagrams waiting for an ack, over every peer.
    size_t PendingSends() const;
    // Waits until the receive thread has read the socket empty once after the call and every
    // message read so far has been handed to the receive callback (the callback has returned).
    // False when `limitMs` passes first or the manager is not running. Whoever is about to judge
    // a peer's silence calls it first: after this process was held up (stopped by a signal,
    // starved of the processor), what the peer sent meanwhile still waits in the socket. Never
    // from the transport's own callbacks.
    bool ReadWaiting(uint32_t limitMs);
    bool IsRunning() const { return running_.load(); }

    // Replaces kMaxQueuedDeliveryBytes.
    void SetDeliveryQueueLimit(size_t bytes);
    // Replaces the 50 ms maintenance period (tests with short resend timers); call before starting.
    void SetMaintenanceInterval(uint32_t ms);

    // The receive path without a socket: handles one datagram as if read from `from`, queueing
    // its message for delivery and its ack for sending. Returns what became of it (a queued
    // message's payload has moved to the delivery queue).
    KWDatagramResult ReceiveDatagram(const KWPeerAddress& from, const uint8_t* wire, size_t length);

private:
    struct SendItem {
        KWPeerAddress to;
        KWDatagram plain;
    };
    struct Delivery {
        KWPeerAddress from;
        uint16_t messageId;
        std::vector<uint8_t> payload;
    };
    struct Event {
        KWPeerAddress peer;
        KWPeerEvent kind;
        uint16_t messageId;
    };

    bool StartThreads();
    bool Queue(const KWPeerAddress& peer, uint16_t messageId, const uint8_t* payload, size_t length,
               const KWDeliveryClass& delivery);
    void Receive(const KWPeerAddress& from, const uint8_t* wire, size_t length,
                 std::map<KWPeerAddress, std::vector<uint16_t>>& acks, KWDatagramResult& result);
    void FlushAcks(std::map<KWPeerAddress, std::vector<uint16_t>>& acks);
    void Deliver(const KWPeerAddress& from, KWDatagramResult& r);
    size_t HoldBackBytes() const;
    void PushSends(std::vector<SendItem>&& items);
    void PushEvent(const Event& e);
    void Count(KWDropReason reason);
    // Adds what a connection gave up besides the datagrams' own drops (connection lock held).
    void CountGivenUp(KWConnection& connection);

    void SendLoop();
    void DeliveryLoop();
    void EventLoop();
    void MaintenanceLoop();
    void ReceiveLoop();
    void EmitDatagram(const KWPeerAddress& to, const uint8_t* data, size_t length);

    IClock& clock_;
    KWUDPNetwork socket_;
    bool serving_ = false;
    KWPeerAddress server_;
    KWReceiveCallback callback_ = nullptr;
    void* context_ = nullptr;
    KWServingOptions options_;
    std::shared_ptr<KWDatagramFilter> filter_;

    std::atomic<bool> started_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::mutex shutdownLock_;

    mutable std::mutex connLock_;
    std::map<KWPeerAddress, std::unique_ptr<KWConnection>> connections_;

    std::mutex sendLock_;
    std::condition_variable sendWake_;
    std::vector<SendItem> sendQueue_;

    std::mutex deliveryLock_;
    std::condition_variable deliveryWake_;
    std::deque<Delivery> deliveryQueue_;
    size_t deliveryBytes_ = 0;
    size_t deliveryLimit_ = kMaxQueuedDeliveryBytes;
    std::atomic<size_t> deliveryBytesNow_{0};  // deliveryBytes_, readable without the lock
    std::atomic<size_t> holdBackBytes_{2 * kMaxQueuedDeliveryBytes};
    KWTransientTest transient_ = nullptr;
    uint32_t maintenanceMs_ = kMaintenanceMs;
    std::atomic<int32_t> backlog_{0};
    std::atomic<uint64_t> socketEmptied_{0};  // the receive thread's reads that found the socket empty

    std::mutex eventLock_;
    std::condition_variable eventWake_;
    std::deque<Event> eventQueue_;

    std::mutex maintenanceLock_;
    std::condition_variable maintenanceWake_;

    struct AtomicStats {
        std::atomic<uint64_t> datagramsSent{0}, datagramsReceived{0}, messagesSent{0}, messagesDelivered{0}, resends{0},
            acksSent{0}, sendsFailed{0}, sendsRefused{0}, sendsAbandoned{0};
        std::array<std::atomic<uint64_t>, static_cast<size_t>(KWDropReason::Count)> dropped{};
    } stats_;

    std::vector<std::thread> threads_;
};

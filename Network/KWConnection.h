// Per-peer state of the reliable-messaging transport: sequence numbers, pending reliable sends
// with their resend schedule, the receive window that puts reliable datagrams back in send order,
// the recent-sequence window that drops duplicate unreliable ones and the reassembly of fragmented
// messages. Not thread-safe: KWNetworkPacketM guards it with its lock.
// No sockets and no threads here, so the whole receive path can be driven from tests and fuzzers.
#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/KWTransport.h"
#include "Network/KWWire.h"

// Why a datagram was not used, or why something kept was given up. Every reason but None and the
// benign ones is counted as hostile.
enum class KWDropReason : uint8_t {
    None = 0,
    Truncated,  // shorter than the header, or a fragment header cut short
    Oversize,   // longer than the largest datagram
    BadChecksum,
    BadFlags,         // unknown flag bits or a contradictory combination
    BadAck,           // ack body of odd length or empty
    ForeignSource,    // not from the peer this socket talks to
    Duplicate,        // sequence seen already (benign: resends and duplicated datagrams)
    BadFragment,      // index >= count, count 0, total over the limit, wrong piece size, mismatch
    FragmentOverlap,  // a piece of a message that already has it under another sequence
    InflateFailed,    // bad stream, length other than declared, or over the limit
    BacklogFull,      // the delivery queue held too much: a transient message shed, or a datagram
                      // not taken (a reliable one is then not acknowledged, so it comes again)
    OutOfWindow,      // a reliable sequence beyond what the receive window holds (not acknowledged)
    Forgotten,        // kept for a while, then given up (benign: pieces lost on the way): an unreliable
                      // message never completed (untouched for kPartialTimeoutMs, or the stalest one
                      // making room), or what a peer's state still held when it went
    Count
};
const char* KWDropReasonName(KWDropReason reason);

// One whole message, ready for delivery.
struct KWMessage {
    uint16_t messageId = 0;
    bool reliable = false;
    std::vector<uint8_t> payload;
};

// The outcome of one received datagram.
struct KWDatagramResult {
    KWDropReason drop = KWDropReason::None;
    bool ackWanted = false;  // a reliable datagram that is kept: acknowledge `ackSequence`
    uint16_t ackSequence = 0;
    bool isAck = false;
    bool isKeepAlive = false;
    // Messages this datagram completed, in the order they are to be delivered: a reliable
    // datagram that fills a gap releases every reliable message held behind it.
    std::vector<KWMessage> messages;
    bool HasMessage() const { return !messages.empty(); }
};

using KWDatagram = std::shared_ptr<const std::vector<uint8_t>>;

class KWConnection {
public:
    // Reliable sequences a receiver keeps ahead of the next one it hands on; a sender never has
    // a reliable datagram in flight this far beyond its oldest unacknowledged one.
    static constexpr size_t kReceiveWindow = 1024;
    static constexpr size_t kMaxPending = kReceiveWindow;  // reliable datagrams awaiting an ack
    static constexpr size_t kDuplicateWindow = 1024;       // recent unreliable sequences remembered
    static constexpr size_t kMaxPartialMessages = 32;      // unreliable messages being reassembled
    static constexpr uint32_t kPartialTimeoutMs = 30000;

    // `firstReliable` is the sequence of the first reliable datagram each way (both peers must
    // agree on it: the transport uses 0); `firstSerial` seeds the message-serial counter.
    KWConnection(uint32_t nowMs, uint16_t firstReliable, uint32_t firstSerial);
    // Reliable sequences from 0; the unreliable sequence and the serial counter seeded at random.
    explicit KWConnection(uint32_t nowMs);

    // --- sending ---
    // Cuts a message body into plain (unsealed) datagrams with fresh sequence numbers and, for a
    // reliable class, records each as pending. `body` is the payload or its deflated form
    // (compressed = true); at most KWWire::kMaxWireBody bytes. False (nothing produced) when the
    // pieces would reach beyond the receive window of the oldest unacknowledged datagram (the
    // pending limit).
    bool BuildDatagrams(uint16_t messageId, const uint8_t* body, size_t length, bool compressed,
                        const KWDeliveryClass& delivery, uint32_t nowMs, std::vector<KWDatagram>& out);
    // Appends the pending datagrams whose resend time has come. A datagram whose retries are used
    // is never given up (every later reliable message would wait behind the hole): it goes on
    // being resent at the longest interval of its class. The first time that happens its message
    // id is appended to `failedIds` and a line is logged.
    void CollectResends(uint32_t nowMs, std::vector<KWDatagram>& out, std::vector<uint16_t>& failedIds);
    // Reliable datagrams sent and not acknowledged yet.
    size_t PendingCount() const { return unacked_; }
    // The wait before resend number k (0-based) of a class: interval x 1.2^k, in ms.
    static uint32_t ResendWait(uint32_t intervalMs, int k);

    // --- receiving ---
    // Takes one datagram as it came off the wire (scrambled): unscrambles, verifies, applies
    // acks, drops duplicates, keeps reliable datagrams in send order (acknowledging each once it
    // is kept), joins fragments and inflates. With `holdBack` (the delivery queue is too full)
    // no new datagram is taken: a reliable one stays unacknowledged so that it comes again.
    KWDatagramResult OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs, bool holdBack = false);
    // The same into `result`, whose storage is reused (the receive thread keeps one).
    void OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs, bool holdBack, KWDatagramResult& result);
    // Forgets unreliable partial messages untouched for kPartialTimeoutMs.
    void ExpirePartials(uint32_t nowMs);
    // Counts everything still kept for delivery as Forgotten (the held reliable datagrams, a
    // reliable message being joined, the unreliable partial messages) and the pending sends as
    // abandoned: the peer's state is about to go.
    void ForgetKept();

    // What was given up besides each datagram's own drop (KWDatagramResult::drop), by reason, since
    // the last call: a reliable message whose joining stopped, further held datagrams that a filled
    // gap released and that could not be used, unreliable messages forgotten unfinished. The counts
    // start again from 0.
    using DropCounts = std::array<uint64_t, static_cast<size_t>(KWDropReason::Count)>;
    DropCounts TakeGivenUp();
    // Reliable datagrams still pending that were given up since the last call, when ForgetKept
    // dropped the peer's state.
    uint64_t TakeAbandonedSends();
    size_t PartialCount() const { return partials_.size(); }
    // Reliable datagrams kept out of order, waiting for an earlier one.
    size_t HeldCount() const { return held_; }
    uint32_t LastReceiveMs() const { return lastReceiveMs_; }

private:
    struct Pending {
        KWDatagram datagram;  // null once acknowledged
        uint16_t messageId = 0;
        uint32_t intervalMs = 0;
        uint32_t nextDueMs = 0;
        int resends = 0;  // at most retries + 1: past the retries, resent at the longest interval
        int retries = 0;
    };
    struct Partial {
        uint16_t messageId = 0;
        bool compressed = false;
        uint16_t count = 0;
        uint16_t received = 0;
        uint32_t total = 0;
        uint32_t lastTouchMs = 0;
        std::vector<uint8_t> have;  // one byte per piece
        std::vector<uint8_t> data;  // `total` bytes
    };
    // The reliable message whose pieces are being handed on in order.
    struct Assembly {
        bool active = false;
        uint32_t serial = 0;
        uint16_t messageId = 0;
        bool compressed = false;
        uint16_t count = 0;
        uint16_t next = 0;
        uint32_t total = 0;
        std::vector<uint8_t> data;
    };
    struct Slot {
        bool have = false;
        std::vector<uint8_t> datagram;  // plain
    };

    void GiveUp(KWDropReason reason, uint64_t n = 1) { givenUp_[static_cast<size_t>(reason)] += n; }
    // Records one reliable datagram (the next reliable sequence) as pending.
    void AddPending(uint16_t messageId, const KWDatagram& datagram, const KWDeliveryClass& delivery, uint32_t nowMs);
    void Acknowledge(uint16_t sequence);
    bool IsNewUnreliable(uint16_t sequence);
    KWDropReason ReceiveReliable(const KWWire::Header& header, const uint8_t* plain, size_t length, bool holdBack,
                                 KWDatagramResult& result);
    // Hands on one reliable datagram whose turn has come.
    KWDropReason Consume(const KWWire::Header& header, const uint8_t* plain, size_t length, KWDatagramResult& result);
    KWDropReason JoinFragment(const KWWire::Header& header, const uint8_t* at, size_t length, uint32_t nowMs,
                              std::vector<uint8_t>& whole, bool& complete);
    KWDropReason Finish(const KWWire::Header& header, bool compressed, std::vector<uint8_t>&& body,
                        KWDatagramResult& result);

    // Sending.
    uint16_t nextReliable_;
    uint16_t nextUnreliable_;
    uint32_t nextSerial_;
    uint16_t pendingBase_;       // the oldest unacknowledged reliable sequence (or nextReliable_)
    std::vector<Pending> ring_;  // kMaxPending entries by sequence, allocated on first use
    size_t InFlight() const { return static_cast<uint16_t>(nextReliable_ - pendingBase_); }
    size_t unacked_ = 0;
    uint64_t abandonedSends_ = 0;
    DropCounts givenUp_{};

    // Receiving, reliable.
    uint16_t expected_;         // the next reliable sequence to hand on
    std::vector<Slot> window_;  // kReceiveWindow slots by sequence, allocated on first use
    size_t held_ = 0;
    Assembly assembly_;

    // Receiving, unreliable.
    bool seenAny_ = false;
    uint16_t highest_ = 0;
    std::bitset<kDuplicateWindow> seen_;
    std::map<uint32_t, Partial> partials_;
    uint32_t lastReceiveMs_;
};

// Per-peer state of the reliable-messaging transport: sequence numbers, pending reliable sends
// with their resend schedule, the recent-sequence window that drops duplicates and the
// reassembly of fragmented messages. Not thread-safe: KWNetworkPacketM guards it with its lock.
// No sockets and no threads here, so the whole receive path can be driven from tests and fuzzers.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/KWTransport.h"
#include "Network/KWWire.h"

// Why a datagram was not used. Every reason but None and the benign ones is counted as hostile.
enum class KWDropReason : uint8_t {
    None = 0,
    Truncated,        // shorter than the header, or a fragment header cut short
    Oversize,         // longer than the largest datagram
    BadChecksum,
    BadFlags,         // unknown flag bits or a contradictory combination
    BadAck,           // ack body of odd length or empty
    ForeignSource,    // not from the peer this socket talks to
    Duplicate,        // sequence seen already (benign: resends and duplicated datagrams)
    BadFragment,      // index >= count, count 0, total over the limit, wrong piece size, mismatch
    FragmentOverlap,  // a piece of a message that already has it under another sequence
    InflateFailed,    // bad stream, length other than declared, or over the limit
    BacklogFull,      // a whole message arrived while the delivery queue held too much
    Count
};
const char* KWDropReasonName(KWDropReason reason);

// The outcome of one received datagram.
struct KWDatagramResult {
    KWDropReason drop = KWDropReason::None;
    bool ackWanted = false;   // a reliable datagram: acknowledge `ackSequence`
    uint16_t ackSequence = 0;
    bool isAck = false;
    bool isKeepAlive = false;
    bool hasMessage = false;  // a whole message is in messageId / payload
    uint16_t messageId = 0;
    std::vector<uint8_t> payload;
};

using KWDatagram = std::shared_ptr<const std::vector<uint8_t>>;

class KWConnection {
public:
    static constexpr size_t kMaxPending = 1024;        // reliable datagrams awaiting an ack
    static constexpr size_t kDuplicateWindow = 1024;   // recent sequences remembered
    static constexpr size_t kMaxPartialMessages = 32;  // messages being reassembled at once
    static constexpr uint32_t kPartialTimeoutMs = 30000;

    // `firstSequence` and `firstSerial` seed the sequence and message-serial counters.
    KWConnection(uint32_t nowMs, uint16_t firstSequence, uint32_t firstSerial);
    // Seeds the counters at random.
    explicit KWConnection(uint32_t nowMs);

    // --- sending ---
    // Cuts a message body into plain (unsealed) datagrams with fresh sequence numbers and, for a
    // reliable class, records each as pending. `body` is the payload or its deflated form
    // (compressed = true); at most KWWire::kMaxWireBody bytes. False (nothing produced) when the
    // pending table has no room for every piece.
    bool BuildDatagrams(uint16_t messageId, const uint8_t* body, size_t length, bool compressed,
                        const KWDeliveryClass& delivery, uint32_t nowMs, std::vector<KWDatagram>& out);
    // Records one reliable datagram as pending; false (and a log line) when the table is full.
    bool AddPending(uint16_t sequence, uint16_t messageId, const KWDatagram& datagram,
                    const KWDeliveryClass& delivery, uint32_t nowMs);
    // Appends the pending datagrams whose resend time has come; a datagram whose retries have
    // run out is dropped, logged, and its message id appended to `failedIds`.
    void CollectResends(uint32_t nowMs, std::vector<KWDatagram>& out, std::vector<uint16_t>& failedIds);
    size_t PendingCount() const { return pending_.size(); }
    // The wait before resend number k (0-based) of a class: interval x 1.2^k, in ms.
    static uint32_t ResendWait(uint32_t intervalMs, int k);

    // --- receiving ---
    // Takes one datagram as it came off the wire (scrambled): unscrambles, verifies, notes the
    // ack to send, drops duplicates, applies acks, joins fragments and inflates.
    KWDatagramResult OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs);
    // Forgets partial messages untouched for kPartialTimeoutMs.
    void ExpirePartials(uint32_t nowMs);
    size_t PartialCount() const { return partials_.size(); }
    uint32_t LastReceiveMs() const { return lastReceiveMs_; }

private:
    struct Pending {
        KWDatagram datagram;
        uint16_t messageId = 0;
        uint32_t intervalMs = 0;
        uint32_t nextDueMs = 0;
        int resends = 0;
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

    bool IsNewSequence(uint16_t sequence);
    KWDropReason JoinFragment(const KWWire::Header& header, const uint8_t* at, size_t length,
                              uint32_t nowMs, std::vector<uint8_t>& whole, bool& complete);
    KWDropReason Finish(const KWWire::Header& header, bool compressed, std::vector<uint8_t>&& body,
                        KWDatagramResult& result);

    uint16_t nextSequence_;
    uint32_t nextSerial_;
    std::map<uint16_t, Pending> pending_;

    bool seenAny_ = false;
    uint16_t highest_ = 0;
    std::bitset<kDuplicateWindow> seen_;
    std::map<uint32_t, Partial> partials_;
    uint32_t lastReceiveMs_;
};

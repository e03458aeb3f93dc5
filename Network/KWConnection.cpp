#include "Network/KWConnection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "core/Clock.h"
#include "core/DebugLog.h"

const char* KWDropReasonName(KWDropReason reason) {
    switch (reason) {
        case KWDropReason::None: return "none";
        case KWDropReason::Truncated: return "truncated";
        case KWDropReason::Oversize: return "oversize";
        case KWDropReason::BadChecksum: return "bad checksum";
        case KWDropReason::BadFlags: return "bad flags";
        case KWDropReason::BadAck: return "bad ack";
        case KWDropReason::ForeignSource: return "foreign source";
        case KWDropReason::Duplicate: return "duplicate";
        case KWDropReason::BadFragment: return "bad fragment";
        case KWDropReason::FragmentOverlap: return "fragment overlap";
        case KWDropReason::InflateFailed: return "inflate failed";
        case KWDropReason::BacklogFull: return "delivery backlog full";
        case KWDropReason::OutOfWindow: return "beyond the receive window";
        case KWDropReason::Forgotten: return "forgotten";
        case KWDropReason::Count: break;
    }
    return "?";
}

KWConnection::KWConnection(uint32_t nowMs, uint16_t firstReliable, uint32_t firstSerial)
    : nextReliable_(firstReliable),
      nextUnreliable_(firstReliable),
      nextSerial_(firstSerial),
      pendingBase_(firstReliable),
      expected_(firstReliable),
      lastReceiveMs_(nowMs) {}

static uint32_t RandomSeed() {
    std::random_device rd;
    return rd();
}

KWConnection::KWConnection(uint32_t nowMs) : KWConnection(nowMs, 0, RandomSeed()) {
    nextUnreliable_ = static_cast<uint16_t>(RandomSeed());
}

uint32_t KWConnection::ResendWait(uint32_t intervalMs, int k) {
    double wait = static_cast<double>(intervalMs) * std::pow(1.2, k);
    if (wait > 3600000.0) wait = 3600000.0;
    return static_cast<uint32_t>(std::llround(wait));
}

// ---------------------------------------------------------------- sending

void KWConnection::AddPending(uint16_t messageId, const KWDatagram& datagram, const KWDeliveryClass& delivery,
                              uint32_t nowMs) {
    if (ring_.empty()) ring_.resize(kMaxPending);
    Pending& p = ring_[KWWire::Get16(datagram->data()) % kMaxPending];
    p.datagram = datagram;
    p.resends = 0;
    p.messageId = messageId;
    p.intervalMs = delivery.resendMs;
    p.retries = delivery.retries;
    p.nextDueMs = nowMs + ResendWait(delivery.resendMs, 0);
    ++unacked_;
}

bool KWConnection::BuildDatagrams(uint16_t messageId, const uint8_t* body, size_t length, bool compressed,
                                  const KWDeliveryClass& delivery, uint32_t nowMs, std::vector<KWDatagram>& out) {
    if (length > KWWire::kMaxWireBody) {
        DEBUG_LOG("KWConnection::BuildDatagrams --> FAIL (too long) id %u, %zu bytes", messageId, length);
        return false;
    }
    const bool reliable = delivery.Reliable();
    const size_t pieces = length <= KWWire::kPieceSize ? 1 : (length + KWWire::kPieceSize - 1) / KWWire::kPieceSize;
    // InFlight() spans every reliable sequence from the oldest unacknowledged one on: how far
    // ahead of that one the receiver would have to hold the new pieces.
    if (reliable && InFlight() + pieces > kMaxPending) {
        DEBUG_LOG("KWConnection::AddPending --> FAIL (max pending) id %u, %zu pieces, %zu in flight", messageId, pieces,
                  InFlight());
        return false;
    }
    uint8_t flags = 0;
    if (reliable) flags |= KWWire::kFlagReliable;
    if (compressed) flags |= KWWire::kFlagCompressed;
    uint16_t& sequence = reliable ? nextReliable_ : nextUnreliable_;
    static const uint8_t kNothing = 0;
    if (!body) body = &kNothing;

    const size_t first = out.size();
    if (length <= KWWire::kPieceSize) {
        auto d = std::make_shared<std::vector<uint8_t>>(KWWire::kHeaderSize + length);
        KWWire::WriteHeader(d->data(), sequence++, messageId, flags);
        if (length) std::memcpy(d->data() + KWWire::kHeaderSize, body, length);
        out.push_back(d);
    } else {
        KWWire::FragmentHeader f;
        f.serial = nextSerial_++;
        f.count = static_cast<uint16_t>(pieces);
        f.total = static_cast<uint32_t>(length);
        for (size_t i = 0; i < pieces; ++i) {
            size_t off = i * KWWire::kPieceSize;
            size_t n = std::min(KWWire::kPieceSize, length - off);
            auto d = std::make_shared<std::vector<uint8_t>>(KWWire::kHeaderSize + KWWire::kFragmentHeaderSize + n);
            KWWire::WriteHeader(d->data(), sequence++, messageId, flags | KWWire::kFlagFragment);
            f.index = static_cast<uint16_t>(i);
            KWWire::WriteFragmentHeader(d->data() + KWWire::kHeaderSize, f);
            std::memcpy(d->data() + KWWire::kHeaderSize + KWWire::kFragmentHeaderSize, body + off, n);
            out.push_back(d);
        }
    }
    if (reliable) {
        for (size_t i = first; i < out.size(); ++i) AddPending(messageId, out[i], delivery, nowMs);
    }
    return true;
}

void KWConnection::Acknowledge(uint16_t sequence) {
    const uint16_t index = static_cast<uint16_t>(sequence - pendingBase_);
    if (index >= InFlight()) return;
    Pending& p = ring_[sequence % kMaxPending];
    if (!p.datagram) return;
    p.datagram.reset();
    --unacked_;
    while (pendingBase_ != nextReliable_ && !ring_[pendingBase_ % kMaxPending].datagram) ++pendingBase_;
}

void KWConnection::CollectResends(uint32_t nowMs, std::vector<KWDatagram>& out, std::vector<uint16_t>& failedIds) {
    const size_t inFlight = InFlight();
    for (size_t i = 0; i < inFlight; ++i) {
        Pending& p = ring_[static_cast<uint16_t>(pendingBase_ + i) % kMaxPending];
        if (!p.datagram || !TimeReached(nowMs, p.nextDueMs)) continue;
        if (p.resends == p.retries) {
            // The receiver hands reliable messages on in order, so nothing may be given up: the
            // datagram stays and goes on being resent at its longest interval, and whether the
            // peer is still there is decided by how long it has been silent.
            DEBUG_LOG("KWConnection::CollectResends --> retries used, seq %u id %u: resent every %u ms",
                      static_cast<unsigned>(static_cast<uint16_t>(pendingBase_ + i)), p.messageId,
                      ResendWait(p.intervalMs, p.retries));
            failedIds.push_back(p.messageId);
        }
        out.push_back(p.datagram);
        p.resends = std::min(p.resends + 1, p.retries + 1);  // past the retries: reported once
        const uint32_t wait = ResendWait(p.intervalMs, std::min(p.resends, p.retries));
        const uint32_t next = p.nextDueMs + wait;
        // After a stall, keep the spacing from now rather than firing a burst.
        p.nextDueMs = TimeReached(nowMs, next) ? nowMs + wait : next;
    }
}

// ---------------------------------------------------------------- receiving

bool KWConnection::IsNewUnreliable(uint16_t seq) {
    constexpr size_t W = kDuplicateWindow;
    if (!seenAny_) {
        seenAny_ = true;
        highest_ = seq;
        seen_.reset();
        seen_.set(seq % W);
        return true;
    }
    int16_t ahead = static_cast<int16_t>(static_cast<uint16_t>(seq - highest_));
    if (ahead > 0) {
        if (static_cast<size_t>(ahead) >= W) {
            seen_.reset();
        } else {
            for (int i = 1; i <= ahead; ++i) seen_.reset(static_cast<uint16_t>(highest_ + i) % W);
        }
        highest_ = seq;
        seen_.set(seq % W);
        return true;
    }
    if (static_cast<size_t>(-static_cast<int>(ahead)) >= W) return false;  // older than the window
    if (seen_.test(seq % W)) return false;
    seen_.set(seq % W);
    return true;
}

namespace {
// Checks a fragment header and its piece on their own (not against other pieces).
KWDropReason CheckFragment(const uint8_t* at, size_t length, KWWire::FragmentHeader& f) {
    if (length < KWWire::kFragmentHeaderSize) return KWDropReason::Truncated;
    f = KWWire::ReadFragmentHeader(at);
    if (f.count == 0 || f.index >= f.count || f.total == 0 || f.total > KWWire::kMaxWireBody)
        return KWDropReason::BadFragment;
    if ((f.total + KWWire::kPieceSize - 1) / KWWire::kPieceSize != f.count) return KWDropReason::BadFragment;
    const size_t offset = static_cast<size_t>(f.index) * KWWire::kPieceSize;
    const size_t expected = std::min<size_t>(KWWire::kPieceSize, f.total - offset);
    if (length - KWWire::kFragmentHeaderSize != expected) return KWDropReason::BadFragment;
    return KWDropReason::None;
}
}  // namespace

KWDatagramResult KWConnection::OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs, bool holdBack) {
    KWDatagramResult r;
    OnDatagram(wire, length, nowMs, holdBack, r);
    return r;
}

void KWConnection::OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs, bool holdBack, KWDatagramResult& r) {
    r.drop = KWDropReason::None;
    r.ackWanted = false;
    r.ackSequence = 0;
    r.isAck = false;
    r.isKeepAlive = false;
    r.messages.clear();
    if (length < KWWire::kHeaderSize) {
        r.drop = KWDropReason::Truncated;
        return;
    }
    if (length > KWWire::kMaxDatagram) {
        r.drop = KWDropReason::Oversize;
        return;
    }
    uint8_t buf[KWWire::kMaxDatagram];
    std::memcpy(buf, wire, length);
    if (!KWWire::Unseal(buf, length)) {
        r.drop = KWDropReason::BadChecksum;
        return;
    }
    const KWWire::Header h = KWWire::ReadHeader(buf);
    if (h.flags & ~KWWire::kKnownFlags) {
        r.drop = KWDropReason::BadFlags;
        return;
    }
    if (h.flags & KWWire::kFlagAck) {
        const size_t n = length - KWWire::kHeaderSize;
        if (h.flags != KWWire::kFlagAck) {
            r.drop = KWDropReason::BadFlags;
            return;
        }
        if (n == 0 || (n & 1)) {
            r.drop = KWDropReason::BadAck;
            return;
        }
        lastReceiveMs_ = nowMs;
        r.isAck = true;
        for (size_t i = 0; i < n; i += 2) Acknowledge(KWWire::Get16(buf + KWWire::kHeaderSize + i));
        return;
    }
    if ((h.flags & KWWire::kFlagKeepAlive) && h.flags != KWWire::kFlagKeepAlive &&
        h.flags != (KWWire::kFlagKeepAlive | KWWire::kFlagReliable)) {
        r.drop = KWDropReason::BadFlags;
        return;
    }
    lastReceiveMs_ = nowMs;
    if (h.flags & KWWire::kFlagReliable) {
        r.drop = ReceiveReliable(h, buf, length, holdBack, r);
        return;
    }
    if (!IsNewUnreliable(h.sequence)) {
        r.drop = KWDropReason::Duplicate;
        return;
    }
    if (h.flags & KWWire::kFlagKeepAlive) {
        r.isKeepAlive = true;
        return;
    }
    if (holdBack) {
        r.drop = KWDropReason::BacklogFull;
        return;
    }
    const bool compressed = (h.flags & KWWire::kFlagCompressed) != 0;
    if (h.flags & KWWire::kFlagFragment) {
        std::vector<uint8_t> whole;
        bool complete = false;
        r.drop = JoinFragment(h, buf + KWWire::kHeaderSize, length - KWWire::kHeaderSize, nowMs, whole, complete);
        if (r.drop != KWDropReason::None || !complete) return;
        r.drop = Finish(h, compressed, std::move(whole), r);
        return;
    }
    r.drop = Finish(h, compressed, std::vector<uint8_t>(buf + KWWire::kHeaderSize, buf + length), r);
}

KWDropReason KWConnection::ReceiveReliable(const KWWire::Header& h, const uint8_t* plain, size_t length, bool holdBack,
                                           KWDatagramResult& r) {
    constexpr size_t W = kReceiveWindow;
    const uint16_t ahead = static_cast<uint16_t>(h.sequence - expected_);
    if (ahead >= 0x8000) {
        // Handed on already: the sender missed the ack. Acknowledge again when it is recent
        // enough that the sender could still be waiting for it.
        if (0x10000u - ahead <= W) {
            r.ackWanted = true;
            r.ackSequence = h.sequence;
        }
        return KWDropReason::Duplicate;
    }
    if (ahead >= W) return KWDropReason::OutOfWindow;
    const size_t slot = h.sequence % W;
    if (ahead != 0 && !window_.empty() && window_[slot].have) {
        r.ackWanted = true;
        r.ackSequence = h.sequence;
        return KWDropReason::Duplicate;
    }
    // Only a datagram that can be used is kept, and only a kept one is acknowledged.
    if (h.flags & KWWire::kFlagFragment) {
        KWWire::FragmentHeader f;
        const KWDropReason bad = CheckFragment(plain + KWWire::kHeaderSize, length - KWWire::kHeaderSize, f);
        if (bad != KWDropReason::None) return bad;
    }
    if (holdBack) return KWDropReason::BacklogFull;
    r.ackWanted = true;
    r.ackSequence = h.sequence;
    if (ahead != 0) {
        if (window_.empty()) window_.resize(W);
        window_[slot].have = true;
        window_[slot].datagram.assign(plain, plain + length);
        ++held_;
        return KWDropReason::None;
    }
    KWDropReason drop = Consume(h, plain, length, r);
    ++expected_;
    // Hand on whatever waited behind it.
    while (held_ && window_[expected_ % W].have) {
        Slot& next = window_[expected_ % W];
        next.have = false;
        --held_;
        std::vector<uint8_t> d = std::move(next.datagram);
        next.datagram.clear();
        const KWDropReason why = Consume(KWWire::ReadHeader(d.data()), d.data(), d.size(), r);
        // The datagram that filled the gap answers for one drop; each further one is counted apart.
        if (why == KWDropReason::None) {
        } else if (drop == KWDropReason::None) {
            drop = why;
        } else {
            GiveUp(why);
        }
        ++expected_;
    }
    return drop;
}

KWDropReason KWConnection::Consume(const KWWire::Header& h, const uint8_t* plain, size_t length, KWDatagramResult& r) {
    if (h.flags & KWWire::kFlagKeepAlive) {
        r.isKeepAlive = true;
        return KWDropReason::None;
    }
    const bool compressed = (h.flags & KWWire::kFlagCompressed) != 0;
    if (!(h.flags & KWWire::kFlagFragment)) {
        if (assembly_.active) {
            // A whole message inside another one's pieces: the sender never does this. The
            // message being joined is given up; the whole one is used.
            assembly_.active = false;
            GiveUp(KWDropReason::BadFragment);
        }
        return Finish(h, compressed, std::vector<uint8_t>(plain + KWWire::kHeaderSize, plain + length), r);
    }
    // The pieces of one reliable message have consecutive sequences, so they come here in order.
    const KWWire::FragmentHeader f = KWWire::ReadFragmentHeader(plain + KWWire::kHeaderSize);
    const uint8_t* piece = plain + KWWire::kHeaderSize + KWWire::kFragmentHeaderSize;
    const size_t pieceLength = length - KWWire::kHeaderSize - KWWire::kFragmentHeaderSize;
    Assembly& a = assembly_;
    if (f.index == 0) {
        if (a.active) GiveUp(KWDropReason::BadFragment);  // the previous message never finished
        a.active = true;
        a.serial = f.serial;
        a.messageId = h.messageId;
        a.compressed = compressed;
        a.count = f.count;
        a.total = f.total;
        a.next = 0;
        a.data.resize(f.total);
    } else if (!a.active || a.serial != f.serial || a.messageId != h.messageId || a.compressed != compressed ||
               a.count != f.count || a.total != f.total || a.next != f.index) {
        // This piece is dropped, and the message it interrupts is given up.
        if (a.active) GiveUp(KWDropReason::BadFragment);
        a.active = false;
        return KWDropReason::BadFragment;
    }
    std::memcpy(a.data.data() + static_cast<size_t>(f.index) * KWWire::kPieceSize, piece, pieceLength);
    if (++a.next < a.count) return KWDropReason::None;
    a.active = false;
    const KWDropReason finished = Finish(h, compressed, std::move(a.data), r);
    a.data = {};
    return finished;
}

KWDropReason KWConnection::JoinFragment(const KWWire::Header& h, const uint8_t* at, size_t length, uint32_t nowMs,
                                        std::vector<uint8_t>& whole, bool& complete) {
    KWWire::FragmentHeader f;
    const KWDropReason bad = CheckFragment(at, length, f);
    if (bad != KWDropReason::None) return bad;
    const uint8_t* piece = at + KWWire::kFragmentHeaderSize;
    const size_t pieceLength = length - KWWire::kFragmentHeaderSize;
    const size_t offset = static_cast<size_t>(f.index) * KWWire::kPieceSize;
    const bool compressed = (h.flags & KWWire::kFlagCompressed) != 0;

    auto it = partials_.find(f.serial);
    if (it == partials_.end()) {
        if (partials_.size() >= kMaxPartialMessages) {
            // Make room by forgetting the message touched longest ago.
            auto oldest = partials_.begin();
            for (auto p = partials_.begin(); p != partials_.end(); ++p) {
                if (static_cast<int32_t>(p->second.lastTouchMs - oldest->second.lastTouchMs) < 0) oldest = p;
            }
            partials_.erase(oldest);
            GiveUp(KWDropReason::Forgotten);
        }
        Partial p;
        p.messageId = h.messageId;
        p.compressed = compressed;
        p.count = f.count;
        p.total = f.total;
        p.have.assign(f.count, 0);
        p.data.resize(f.total);
        it = partials_.emplace(f.serial, std::move(p)).first;
    } else {
        const Partial& p = it->second;
        if (p.messageId != h.messageId || p.compressed != compressed || p.count != f.count || p.total != f.total) {
            return KWDropReason::BadFragment;
        }
    }
    Partial& p = it->second;
    if (p.have[f.index]) return KWDropReason::FragmentOverlap;
    p.have[f.index] = 1;
    ++p.received;
    p.lastTouchMs = nowMs;
    std::memcpy(p.data.data() + offset, piece, pieceLength);
    if (p.received == p.count) {
        whole = std::move(p.data);
        partials_.erase(it);
        complete = true;
    }
    return KWDropReason::None;
}

KWDropReason KWConnection::Finish(const KWWire::Header& h, bool compressed, std::vector<uint8_t>&& body,
                                  KWDatagramResult& r) {
    KWMessage& m = r.messages.emplace_back();
    m.messageId = h.messageId;
    m.reliable = (h.flags & KWWire::kFlagReliable) != 0;
    if (compressed) {
        if (!KWWire::Inflate(body.data(), body.size(), KWWire::kMaxMessage, m.payload)) {
            r.messages.pop_back();
            return KWDropReason::InflateFailed;
        }
    } else {
        m.payload = std::move(body);
    }
    return KWDropReason::None;
}

void KWConnection::ExpirePartials(uint32_t nowMs) {
    for (auto it = partials_.begin(); it != partials_.end();) {
        if (TimeReached(nowMs, it->second.lastTouchMs + kPartialTimeoutMs)) {
            it = partials_.erase(it);
            GiveUp(KWDropReason::Forgotten);
        } else {
            ++it;
        }
    }
}

void KWConnection::ForgetKept() {
    GiveUp(KWDropReason::Forgotten, held_ + partials_.size() + (assembly_.active ? 1 : 0));
    held_ = 0;
    if (!window_.empty())
        for (Slot& s : window_) {
            s.have = false;
            s.datagram.clear();
        }
    partials_.clear();
    assembly_.active = false;
    assembly_.data = {};
    abandonedSends_ += unacked_;
    for (Pending& p : ring_) p.datagram.reset();
    pendingBase_ = nextReliable_;
    unacked_ = 0;
}

KWConnection::DropCounts KWConnection::TakeGivenUp() {
    const DropCounts counts = givenUp_;
    givenUp_ = {};
    return counts;
}

uint64_t KWConnection::TakeAbandonedSends() {
    const uint64_t n = abandonedSends_;
    abandonedSends_ = 0;
    return n;
}

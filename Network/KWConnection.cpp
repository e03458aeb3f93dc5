#include "Network/KWConnection.h"

#include <cmath>
#include <cstring>
#include <random>

#include "core/Clock.h"
#include "core/DebugLog.h"

using namespace KWWire;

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
        case KWDropReason::Count: break;
    }
    return "?";
}

KWConnection::KWConnection(uint32_t nowMs, uint16_t firstSequence, uint32_t firstSerial)
    : nextSequence_(firstSequence), nextSerial_(firstSerial), lastReceiveMs_(nowMs) {}

static uint32_t RandomSeed() {
    std::random_device rd;
    return rd();
}

KWConnection::KWConnection(uint32_t nowMs)
    : KWConnection(nowMs, static_cast<uint16_t>(RandomSeed()), RandomSeed()) {}

uint32_t KWConnection::ResendWait(uint32_t intervalMs, int k) {
    double wait = static_cast<double>(intervalMs) * std::pow(1.2, k);
    if (wait > 3600000.0) wait = 3600000.0;
    return static_cast<uint32_t>(std::llround(wait));
}

// ---------------------------------------------------------------- sending

bool KWConnection::AddPending(uint16_t sequence, uint16_t messageId, const KWDatagram& datagram,
                              const KWDeliveryClass& delivery, uint32_t nowMs) {
    if (pending_.size() >= kMaxPending) {
        DEBUG_LOG("KWConnection::AddPending --> FAIL (max pending) id %u", messageId);
        return false;
    }
    Pending& p = pending_[sequence];
    p.datagram = datagram;
    p.messageId = messageId;
    p.intervalMs = delivery.resendMs;
    p.retries = delivery.retries;
    p.resends = 0;
    p.nextDueMs = nowMs + ResendWait(delivery.resendMs, 0);
    return true;
}

bool KWConnection::BuildDatagrams(uint16_t messageId, const uint8_t* body, size_t length, bool compressed,
                                  const KWDeliveryClass& delivery, uint32_t nowMs, std::vector<KWDatagram>& out) {
    if (length > kMaxWireBody) {
        DEBUG_LOG("KWConnection::BuildDatagrams --> FAIL (too long) id %u, %zu bytes", messageId, length);
        return false;
    }
    const bool reliable = delivery.Reliable();
    const size_t pieces = length <= kPieceSize ? 1 : (length + kPieceSize - 1) / kPieceSize;
    if (reliable && pending_.size() + pieces > kMaxPending) {
        DEBUG_LOG("KWConnection::AddPending --> FAIL (max pending) id %u, %zu pieces, %zu pending", messageId,
                  pieces, pending_.size());
        return false;
    }
    uint8_t flags = 0;
    if (reliable) flags |= kFlagReliable;
    if (compressed) flags |= kFlagCompressed;
    static const uint8_t kNothing = 0;
    if (!body) body = &kNothing;

    const size_t first = out.size();
    if (length <= kPieceSize) {
        auto d = std::make_shared<std::vector<uint8_t>>(kHeaderSize + length);
        uint16_t seq = nextSequence_++;
        WriteHeader(d->data(), seq, messageId, flags);
        if (length) std::memcpy(d->data() + kHeaderSize, body, length);
        out.push_back(d);
    } else {
        FragmentHeader f;
        f.serial = nextSerial_++;
        f.count = static_cast<uint16_t>(pieces);
        f.total = static_cast<uint32_t>(length);
        for (size_t i = 0; i < pieces; ++i) {
            size_t off = i * kPieceSize;
            size_t n = std::min(kPieceSize, length - off);
            auto d = std::make_shared<std::vector<uint8_t>>(kHeaderSize + kFragmentHeaderSize + n);
            uint16_t seq = nextSequence_++;
            WriteHeader(d->data(), seq, messageId, flags | kFlagFragment);
            f.index = static_cast<uint16_t>(i);
            WriteFragmentHeader(d->data() + kHeaderSize, f);
            std::memcpy(d->data() + kHeaderSize + kFragmentHeaderSize, body + off, n);
            out.push_back(d);
        }
    }
    if (reliable) {
        for (size_t i = first; i < out.size(); ++i) {
            AddPending(Get16(out[i]->data()), messageId, out[i], delivery, nowMs);
        }
    }
    return true;
}

void KWConnection::CollectResends(uint32_t nowMs, std::vector<KWDatagram>& out, std::vector<uint16_t>& failedIds) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        Pending& p = it->second;
        if (!TimeReached(nowMs, p.nextDueMs)) {
            ++it;
            continue;
        }
        if (p.resends >= p.retries) {
            DEBUG_LOG("KWConnection::CollectResends --> FAIL (retries) seq %u id %u after %d resends", it->first,
                      p.messageId, p.resends);
            failedIds.push_back(p.messageId);
            it = pending_.erase(it);
            continue;
        }
        out.push_back(p.datagram);
        ++p.resends;
        uint32_t wait = ResendWait(p.intervalMs, p.resends);
        uint32_t next = p.nextDueMs + wait;
        // After a stall, keep the spacing from now rather than firing a burst.
        p.nextDueMs = TimeReached(nowMs, next) ? nowMs + wait : next;
        ++it;
    }
}

// ---------------------------------------------------------------- receiving

bool KWConnection::IsNewSequence(uint16_t seq) {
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

KWDatagramResult KWConnection::OnDatagram(const uint8_t* wire, size_t length, uint32_t nowMs) {
    KWDatagramResult r;
    if (length < kHeaderSize) {
        r.drop = KWDropReason::Truncated;
        return r;
    }
    if (length > kMaxDatagram) {
        r.drop = KWDropReason::Oversize;
        return r;
    }
    uint8_t buf[kMaxDatagram];
    std::memcpy(buf, wire, length);
    if (!Unseal(buf, length)) {
        r.drop = KWDropReason::BadChecksum;
        return r;
    }
    const Header h = ReadHeader(buf);
    if (h.flags & ~kKnownFlags) {
        r.drop = KWDropReason::BadFlags;
        return r;
    }
    if (h.flags & kFlagAck) {
        const size_t n = length - kHeaderSize;
        if (h.flags != kFlagAck) {
            r.drop = KWDropReason::BadFlags;
            return r;
        }
        if (n == 0 || (n & 1)) {
            r.drop = KWDropReason::BadAck;
            return r;
        }
        lastReceiveMs_ = nowMs;
        r.isAck = true;
        for (size_t i = 0; i < n; i += 2) pending_.erase(Get16(buf + kHeaderSize + i));
        return r;
    }
    if ((h.flags & kFlagKeepAlive) && h.flags != kFlagKeepAlive && h.flags != (kFlagKeepAlive | kFlagReliable)) {
        r.drop = KWDropReason::BadFlags;
        return r;
    }
    lastReceiveMs_ = nowMs;
    if (h.flags & kFlagReliable) {
        r.ackWanted = true;
        r.ackSequence = h.sequence;
    }
    if (!IsNewSequence(h.sequence)) {
        r.drop = KWDropReason::Duplicate;
        return r;
    }
    if (h.flags & kFlagKeepAlive) {
        r.isKeepAlive = true;
        return r;
    }
    const bool compressed = (h.flags & kFlagCompressed) != 0;
    if (h.flags & kFlagFragment) {
        std::vector<uint8_t> whole;
        bool complete = false;
        r.drop = JoinFragment(h, buf + kHeaderSize, length - kHeaderSize, nowMs, whole, complete);
        if (r.drop != KWDropReason::None || !complete) return r;
        r.drop = Finish(h, compressed, std::move(whole), r);
        return r;
    }
    r.drop = Finish(h, compressed, std::vector<uint8_t>(buf + kHeaderSize, buf + length), r);
    return r;
}

KWDropReason KWConnection::JoinFragment(const Header& h, const uint8_t* at, size_t length, uint32_t nowMs,
                                        std::vector<uint8_t>& whole, bool& complete) {
    if (length < kFragmentHeaderSize) return KWDropReason::Truncated;
    const FragmentHeader f = ReadFragmentHeader(at);
    const uint8_t* piece = at + kFragmentHeaderSize;
    const size_t pieceLength = length - kFragmentHeaderSize;
    if (f.count == 0 || f.index >= f.count || f.total == 0 || f.total > kMaxWireBody) return KWDropReason::BadFragment;
    if ((f.total + kPieceSize - 1) / kPieceSize != f.count) return KWDropReason::BadFragment;
    const size_t offset = static_cast<size_t>(f.index) * kPieceSize;
    const size_t expected = std::min<size_t>(kPieceSize, f.total - offset);
    if (pieceLength != expected) return KWDropReason::BadFragment;
    const bool compressed = (h.flags & kFlagCompressed) != 0;

    auto it = partials_.find(f.serial);
    if (it == partials_.end()) {
        if (partials_.size() >= kMaxPartialMessages) {
            // Make room by forgetting the message touched longest ago.
            auto oldest = partials_.begin();
            for (auto p = partials_.begin(); p != partials_.end(); ++p) {
                if (static_cast<int32_t>(p->second.lastTouchMs - oldest->second.lastTouchMs) < 0) oldest = p;
            }
            partials_.erase(oldest);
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

KWDropReason KWConnection::Finish(const Header& h, bool compressed, std::vector<uint8_t>&& body,
                                  KWDatagramResult& r) {
    if (compressed) {
        if (!Inflate(body.data(), body.size(), kMaxMessage, r.payload)) return KWDropReason::InflateFailed;
    } else {
        r.payload = std::move(body);
    }
    r.hasMessage = true;
    r.messageId = h.messageId;
    return KWDropReason::None;
}

void KWConnection::ExpirePartials(uint32_t nowMs) {
    for (auto it = partials_.begin(); it != partials_.end();) {
        if (TimeReached(nowMs, it->second.lastTouchMs + kPartialTimeoutMs))
            it = partials_.erase(it);
        else
            ++it;
    }
}

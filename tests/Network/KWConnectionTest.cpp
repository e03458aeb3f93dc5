#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "Network/KWConnection.h"
#include "NetTestUtil.h"

using namespace KWWire;

namespace {
const KWDeliveryClass kReliable500{500, 3, false};
const KWDeliveryClass kUnreliable{0, 0, false};

std::vector<uint8_t> SealedCopy(const KWDatagram& d) {
    std::vector<uint8_t> w(*d);
    Seal(w.data(), w.size());
    return w;
}

// A plain datagram built field by field, sealed unless asked otherwise.
std::vector<uint8_t> Datagram(uint16_t seq, uint16_t id, uint8_t flags, const std::vector<uint8_t>& body,
                              bool seal = true) {
    std::vector<uint8_t> d(kHeaderSize + body.size());
    WriteHeader(d.data(), seq, id, flags);
    if (!body.empty()) std::memcpy(d.data() + kHeaderSize, body.data(), body.size());
    if (seal) Seal(d.data(), d.size());
    return d;
}

std::vector<uint8_t> Fragment(uint32_t serial, uint16_t index, uint16_t count, uint32_t total, size_t pieceLength) {
    std::vector<uint8_t> b(kFragmentHeaderSize + pieceLength, 0x33);
    WriteFragmentHeader(b.data(), FragmentHeader{serial, index, count, total, 0});
    return b;
}

// Sends one message from `a` to `b` with every datagram delivered once, in order; acks go back.
std::vector<KWDatagramResult> Transfer(KWConnection& a, KWConnection& b, uint16_t id, const std::vector<uint8_t>& body,
                                       bool compressed, const KWDeliveryClass& cls, uint32_t now = 0) {
    std::vector<KWDatagram> out;
    EXPECT_TRUE(a.BuildDatagrams(id, body.data(), body.size(), compressed, cls, now, out));
    std::vector<KWDatagramResult> results;
    std::vector<uint16_t> acks;
    for (const auto& d : out) {
        EXPECT_LE(d->size(), kMaxDatagram);
        auto w = SealedCopy(d);
        results.push_back(b.OnDatagram(w.data(), w.size(), now));
        if (results.back().ackWanted) acks.push_back(results.back().ackSequence);
    }
    if (!acks.empty()) {
        auto ack = BuildAck(acks.data(), acks.size());
        Seal(ack.data(), ack.size());
        EXPECT_TRUE(a.OnDatagram(ack.data(), ack.size(), now).isAck);
    }
    return results;
}
}  // namespace

TEST(KWConnection, MessagesOfEveryBoundarySizeArriveWhole) {
    for (size_t size : {0u, 1u, 1004u, 1005u, 2008u, 2009u, 65535u}) {
        KWConnection a(0, 100, 7), b(0, 100, 1);
        auto payload = nettest::MakePayload(size, static_cast<uint32_t>(size), false);
        auto results = Transfer(a, b, 42, payload, false, kReliable500);
        const size_t pieces = size <= kPieceSize ? 1 : (size + kPieceSize - 1) / kPieceSize;
        ASSERT_EQ(results.size(), pieces) << size;
        for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_FALSE(results[i].HasMessage());
        ASSERT_TRUE(results.back().HasMessage()) << size;
        EXPECT_EQ(results.back().messages[0].messageId, 42);
        EXPECT_EQ(results.back().messages[0].payload, payload);
        EXPECT_EQ(a.PendingCount(), 0u) << "every piece acknowledged";
        EXPECT_EQ(b.PartialCount(), 0u);
    }
}

TEST(KWConnection, DeflatedBodyIsInflatedOnArrival) {
    KWConnection a(0), b(0);
    auto payload = nettest::MakePayload(30000, 1, true);
    auto body = Deflate(payload.data(), payload.size());
    auto results = Transfer(a, b, 14, body, true, kReliable500);
    ASSERT_TRUE(results.back().HasMessage());
    EXPECT_EQ(results.back().messages[0].payload, payload);
}

TEST(KWConnection, PiecesArrivingInAnyOrderAreJoinedOnce) {
    KWConnection a(0), b(0);
    auto payload = nettest::MakePayload(5000, 3, false);
    std::vector<KWDatagram> out;
    ASSERT_TRUE(a.BuildDatagrams(7, payload.data(), payload.size(), false, kUnreliable, 0, out));
    ASSERT_EQ(out.size(), 5u);
    int delivered = 0;
    for (int i : {4, 2, 2, 0, 3, 1, 1}) {
        auto w = SealedCopy(out[i]);
        auto r = b.OnDatagram(w.data(), w.size(), 0);
        EXPECT_FALSE(r.ackWanted) << "unreliable datagrams are not acknowledged";
        if (r.HasMessage()) {
            ++delivered;
            EXPECT_EQ(r.messages[0].payload, payload);
        }
    }
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(a.PendingCount(), 0u) << "unreliable sends are never pending";
}

TEST(KWConnection, DuplicateIsDroppedButAcknowledgedAgain) {
    KWConnection a(0), b(0);
    std::vector<KWDatagram> out;
    uint8_t one = 9;
    ASSERT_TRUE(a.BuildDatagrams(5, &one, 1, false, kReliable500, 0, out));
    auto w = SealedCopy(out[0]);
    auto first = b.OnDatagram(w.data(), w.size(), 0);
    auto second = b.OnDatagram(w.data(), w.size(), 0);
    EXPECT_TRUE(first.HasMessage());
    EXPECT_FALSE(second.HasMessage());
    EXPECT_EQ(second.drop, KWDropReason::Duplicate);
    EXPECT_TRUE(second.ackWanted);
    EXPECT_EQ(second.ackSequence, first.ackSequence);
}

TEST(KWConnection, SequenceNumbersWrapWithoutLoss) {
    KWConnection a(0, 65500, 0xFFFFFFF0u), b(0, 65500, 0);
    int delivered = 0;
    for (int i = 0; i < 100; ++i) {
        auto p = nettest::MakePayload(i % 3 ? 10 : 1500, i, false);
        auto results = Transfer(a, b, 3, p, false, kReliable500);
        for (auto& r : results) delivered += r.HasMessage();
    }
    EXPECT_EQ(delivered, 100);
}

TEST(KWConnection, UnreliableSequencesOlderThanTheWindowAreDropped) {
    KWConnection b(0);
    auto first = Datagram(10, 1, 0, {});
    EXPECT_TRUE(b.OnDatagram(first.data(), first.size(), 0).HasMessage());
    auto ahead = Datagram(10 + 1500, 1, 0, {});
    EXPECT_TRUE(b.OnDatagram(ahead.data(), ahead.size(), 0).HasMessage());
    auto late = Datagram(11, 1, 0, {});
    EXPECT_EQ(b.OnDatagram(late.data(), late.size(), 0).drop, KWDropReason::Duplicate);
    auto inWindow = Datagram(10 + 1000, 1, 0, {});
    EXPECT_TRUE(b.OnDatagram(inWindow.data(), inWindow.size(), 0).HasMessage());
}

// Resend schedule: interval, then each wait a fifth longer until the retries are used (reported
// at the resend that comes next).
TEST(KWConnection, ResendsBackOffByAFifthUntilTheRetriesAreUsed) {
    struct Case {
        KWDeliveryClass cls;
        std::vector<uint32_t> resendAt;
        uint32_t usedAt;
    };
    const Case cases[] = {
        {{500, 3, false}, {500, 1100, 1820}, 2684},
        {{1500, 5, false}, {1500, 3300, 5460, 8052, 11162}, 14894},
        {{1000, 1, false}, {1000}, 2200},
    };
    for (const Case& c : cases) {
        nettest::LogCapture log;
        KWConnection a(0);
        std::vector<KWDatagram> out;
        uint8_t byte = 1;
        ASSERT_TRUE(a.BuildDatagrams(24, &byte, 1, false, c.cls, 0, out));
        std::vector<uint32_t> sentAt;
        std::vector<uint16_t> failed;
        uint32_t failedAt = 0;
        for (uint32_t t = 0; t <= 20000 && failed.empty(); ++t) {
            std::vector<KWDatagram> resend;
            a.CollectResends(t, resend, failed);
            for (auto& d : resend) {
                EXPECT_EQ(*d, *out[0]) << "resend carries the same datagram";
                sentAt.push_back(t);
            }
            if (!failed.empty()) failedAt = t;
        }
        std::vector<uint32_t> expected = c.resendAt;
        expected.push_back(c.usedAt);
        EXPECT_EQ(sentAt, expected) << c.cls.resendMs;
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0], 24);
        EXPECT_EQ(failedAt, c.usedAt);
        EXPECT_EQ(a.PendingCount(), 1u) << "still pending";
        EXPECT_EQ(log.CountContaining("KWConnection::CollectResends --> retries used"), 1);
    }
}

TEST(KWConnection, AckStopsResends) {
    KWConnection a(0), b(0);
    auto results = Transfer(a, b, 11, {1, 2, 3}, false, kReliable500);
    ASSERT_TRUE(results[0].HasMessage());
    std::vector<KWDatagram> resend;
    std::vector<uint16_t> failed;
    a.CollectResends(100000, resend, failed);
    EXPECT_TRUE(resend.empty());
    EXPECT_TRUE(failed.empty());
}

TEST(KWConnection, PendingTableIsBoundedWithAFailLine) {
    nettest::LogCapture log;
    KWConnection a(0);
    std::vector<KWDatagram> out;
    uint8_t byte = 0;
    for (size_t i = 0; i < KWConnection::kMaxPending; ++i) {
        ASSERT_TRUE(a.BuildDatagrams(1, &byte, 1, false, kReliable500, 0, out));
    }
    out.clear();
    EXPECT_FALSE(a.BuildDatagrams(1, &byte, 1, false, kReliable500, 0, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.CountContaining("KWConnection::AddPending --> FAIL (max pending)"), 1);
    // Unreliable sends do not need room.
    EXPECT_TRUE(a.BuildDatagrams(1, &byte, 1, false, kUnreliable, 0, out));
}

// Hostile and broken datagrams: each is dropped with its reason and delivers nothing.
TEST(KWConnection, HostileDatagramsAreDroppedAndNamed) {
    const std::vector<uint8_t> piece(kPieceSize, 0x11);
    std::vector<uint8_t> badSum = Datagram(1, 1, 0, {1, 2, 3});
    badSum[7] ^= 0x40;
    std::vector<uint8_t> bombRaw(900000, 0);  // ~870 bytes deflated, 13x the limit inflated
    uLongf bound = compressBound(bombRaw.size());
    std::vector<uint8_t> bomb(4 + bound);
    Put32(bomb.data(), 65535);
    ASSERT_EQ(compress2(bomb.data() + 4, &bound, bombRaw.data(), bombRaw.size(), 9), Z_OK);
    bomb.resize(4 + bound);
    ASSERT_LT(bomb.size(), 1000u) << "the bomb fits in one datagram";
    auto overLimit = Deflate(piece.data(), 100);
    std::vector<uint8_t> cutHeader = Datagram(1, 1, 0, {});
    cutHeader.resize(5);
    Put32(overLimit.data(), 65536);

    struct Case {
        const char* name;
        std::vector<uint8_t> wire;
        KWDropReason reason;
    };
    const Case cases[] = {
        {"empty", {}, KWDropReason::Truncated},
        {"header cut short", cutHeader, KWDropReason::Truncated},
        {"over 1024 bytes", Datagram(1, 1, 0, std::vector<uint8_t>(1019, 0)), KWDropReason::Oversize},
        {"wrong checksum", badSum, KWDropReason::BadChecksum},
        {"not scrambled", Datagram(1, 1, 0, {1, 2, 3, 4}, false), KWDropReason::BadChecksum},
        {"unknown flag", Datagram(1, 1, 0x80, {}), KWDropReason::BadFlags},
        {"ack with other flags", Datagram(0, 0, kFlagAck | kFlagReliable, {0, 1}), KWDropReason::BadFlags},
        {"ack of odd length", Datagram(0, 0, kFlagAck, {0, 1, 2}), KWDropReason::BadAck},
        {"empty ack", Datagram(0, 0, kFlagAck, {}), KWDropReason::BadAck},
        {"fragment header cut short", Datagram(1, 1, kFlagFragment, {0, 0, 0, 1}), KWDropReason::Truncated},
        {"fragment index >= count", Datagram(1, 1, kFlagFragment, Fragment(1, 2, 2, 1500, 496)),
         KWDropReason::BadFragment},
        {"fragment count 0", Datagram(1, 1, kFlagFragment, Fragment(1, 0, 0, 1500, 1004)), KWDropReason::BadFragment},
        {"fragment total over 65535", Datagram(1, 1, kFlagFragment, Fragment(1, 0, 66, 65536, 1004)),
         KWDropReason::BadFragment},
        {"fragment total 0", Datagram(1, 1, kFlagFragment, Fragment(1, 0, 1, 0, 0)), KWDropReason::BadFragment},
        {"fragment count disagrees with total", Datagram(1, 1, kFlagFragment, Fragment(1, 0, 3, 1500, 1004)),
         KWDropReason::BadFragment},
        {"fragment piece of the wrong size", Datagram(1, 1, kFlagFragment, Fragment(1, 1, 2, 1500, 400)),
         KWDropReason::BadFragment},
        {"inflate output over the limit", Datagram(1, 1, kFlagCompressed, overLimit), KWDropReason::InflateFailed},
        {"inflate bomb", Datagram(1, 1, kFlagCompressed, bomb), KWDropReason::InflateFailed},
        {"compressed garbage", Datagram(1, 1, kFlagCompressed, {0, 0, 0, 9, 1, 2, 3}), KWDropReason::InflateFailed},
    };
    for (const Case& c : cases) {
        KWConnection b(0);
        auto r = b.OnDatagram(c.wire.data(), c.wire.size(), 0);
        EXPECT_EQ(r.drop, c.reason) << c.name << ": got " << KWDropReasonName(r.drop);
        EXPECT_FALSE(r.HasMessage()) << c.name;
        EXPECT_EQ(b.PartialCount(), 0u) << c.name;
    }
}

TEST(KWConnection, PiecesThatContradictAMessageInProgressAreDropped) {
    struct Case {
        const char* name;
        std::vector<uint8_t> second;
    };
    const Case cases[] = {
        {"same piece again under a new sequence", Datagram(2, 1, kFlagFragment, Fragment(5, 0, 2, 1500, 1004))},
        {"another message id", Datagram(2, 9, kFlagFragment, Fragment(5, 1, 2, 1500, 496))},
        {"another total", Datagram(2, 1, kFlagFragment, Fragment(5, 1, 2, 1600, 596))},
        {"compressed flag differs", Datagram(2, 1, kFlagFragment | kFlagCompressed, Fragment(5, 1, 2, 1500, 496))},
    };
    for (const Case& c : cases) {
        KWConnection b(0);
        auto first = Datagram(1, 1, kFlagFragment, Fragment(5, 0, 2, 1500, 1004));
        EXPECT_EQ(b.OnDatagram(first.data(), first.size(), 0).drop, KWDropReason::None);
        auto r = b.OnDatagram(c.second.data(), c.second.size(), 0);
        EXPECT_NE(r.drop, KWDropReason::None) << c.name;
        EXPECT_FALSE(r.HasMessage()) << c.name;
        // The message in progress still completes with its own last piece.
        auto last = Datagram(3, 1, kFlagFragment, Fragment(5, 1, 2, 1500, 496));
        EXPECT_TRUE(b.OnDatagram(last.data(), last.size(), 0).HasMessage()) << c.name;
    }
}

TEST(KWConnection, ReassemblyBookkeepingStaysBounded) {
    KWConnection b(0);
    for (uint32_t serial = 0; serial < 300; ++serial) {
        auto d = Datagram(static_cast<uint16_t>(serial), 1, kFlagFragment, Fragment(serial, 0, 66, 65535, 1004));
        b.OnDatagram(d.data(), d.size(), serial);
        ASSERT_LE(b.PartialCount(), KWConnection::kMaxPartialMessages);
    }
    b.ExpirePartials(300 + KWConnection::kPartialTimeoutMs);
    EXPECT_EQ(b.PartialCount(), 0u);
}

namespace {
// Reliable messages from `a`, their datagrams kept in send order for a test to replay at will.
struct ReliableStream {
    KWConnection a{0, 0, 1};
    std::vector<std::vector<uint8_t>> wire;      // sealed datagrams by sequence
    std::vector<std::vector<uint8_t>> payloads;  // message bodies in send order

    void Add(size_t size, const KWDeliveryClass& cls = kReliable500) {
        payloads.push_back(nettest::MakePayload(size, static_cast<uint32_t>(payloads.size()), false));
        std::vector<KWDatagram> out;
        ASSERT_TRUE(a.BuildDatagrams(1, payloads.back().data(), size, false, cls, 0, out));
        for (auto& d : out) wire.push_back(SealedCopy(d));
    }
};
}  // namespace

// However the datagrams of reliable messages arrive (any order, repeated), each message comes out
// once and in send order, and a datagram is acknowledged every time it arrives once kept.
TEST(KWConnection, ReliableMessagesComeOutInSendOrderWhateverTheArrivalOrder) {
    struct Case {
        const char* name;
        std::vector<int> arrival;  // datagram indexes: messages of 10, 3000 (3 pieces), 1 and 2500 bytes
    };
    const Case cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"reversed", {7, 6, 5, 4, 3, 2, 1, 0}},
        {"pieces shuffled, repeats", {2, 1, 2, 5, 0, 7, 3, 6, 1, 4, 0}},
        {"first one last", {1, 2, 3, 4, 5, 6, 7, 7, 0}},
    };
    for (const Case& c : cases) {
        ReliableStream s;
        for (size_t size : {10u, 3000u, 1u, 2500u}) s.Add(size);
        ASSERT_EQ(s.wire.size(), 8u);
        KWConnection b(0, 0, 9);
        std::vector<std::vector<uint8_t>> out;
        for (int i : c.arrival) {
            auto r = b.OnDatagram(s.wire[i].data(), s.wire[i].size(), 0);
            EXPECT_TRUE(r.ackWanted) << c.name << ": datagram " << i;
            EXPECT_EQ(r.ackSequence, i) << c.name;
            for (auto& m : r.messages) out.push_back(m.payload);
        }
        EXPECT_EQ(out, s.payloads) << c.name;
        EXPECT_EQ(b.HeldCount(), 0u) << c.name;
    }
}

// An unreliable message is handed on at once, even while reliable ones wait behind a gap.
TEST(KWConnection, UnreliableMessagesNeverWaitBehindAReliableGap) {
    ReliableStream s;
    s.Add(5);
    s.Add(6);
    KWConnection b(0, 0, 9);
    EXPECT_FALSE(b.OnDatagram(s.wire[1].data(), s.wire[1].size(), 0).HasMessage());
    std::vector<KWDatagram> out;
    uint8_t tick = 3;
    ASSERT_TRUE(s.a.BuildDatagrams(2, &tick, 1, false, kUnreliable, 0, out));
    auto u = SealedCopy(out[0]);
    auto r = b.OnDatagram(u.data(), u.size(), 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].messageId, 2);
    EXPECT_FALSE(r.messages[0].reliable);
    r = b.OnDatagram(s.wire[0].data(), s.wire[0].size(), 0);
    ASSERT_EQ(r.messages.size(), 2u) << "the gap filled releases both";
    EXPECT_EQ(r.messages[0].payload, s.payloads[0]);
    EXPECT_EQ(r.messages[1].payload, s.payloads[1]);
}

// What the receiver cannot keep it does not acknowledge, so the sender sends it again.
TEST(KWConnection, AReliableDatagramIsAcknowledgedOnlyOnceKept) {
    KWConnection b(0, 0, 9);
    const std::vector<uint8_t> one{1};
    struct Case {
        const char* name;
        uint16_t sequence;
        bool holdBack;
        KWDropReason drop;
        bool acked;
    };
    const Case cases[] = {
        {"beyond the window", static_cast<uint16_t>(KWConnection::kReceiveWindow), false, KWDropReason::OutOfWindow,
         false},
        {"far beyond the window", 30000, false, KWDropReason::OutOfWindow, false},
        {"delivery queue too full", 0, true, KWDropReason::BacklogFull, false},
        {"held back ahead of a gap", 5, true, KWDropReason::BacklogFull, false},
        {"last place in the window", static_cast<uint16_t>(KWConnection::kReceiveWindow - 1), false, KWDropReason::None,
         true},
        {"the next one", 0, false, KWDropReason::None, true},
        {"the next one again", 0, false, KWDropReason::Duplicate, true},
        {"held one again", static_cast<uint16_t>(KWConnection::kReceiveWindow - 1), false, KWDropReason::Duplicate,
         true},
        {"long gone", static_cast<uint16_t>(0 - KWConnection::kReceiveWindow - 1), false, KWDropReason::Duplicate,
         false},
    };
    for (const Case& c : cases) {
        auto d = Datagram(c.sequence, 3, kFlagReliable, one);
        auto r = b.OnDatagram(d.data(), d.size(), 0, c.holdBack);
        EXPECT_EQ(r.drop, c.drop) << c.name << ": got " << KWDropReasonName(r.drop);
        EXPECT_EQ(r.ackWanted, c.acked) << c.name;
    }
    // A malformed piece is not kept either.
    auto bad = Datagram(1, 3, kFlagReliable | kFlagFragment, Fragment(1, 0, 2, 1500, 10));
    auto r = b.OnDatagram(bad.data(), bad.size(), 0);
    EXPECT_EQ(r.drop, KWDropReason::BadFragment);
    EXPECT_FALSE(r.ackWanted);
}

// The sender's limit is the span from its oldest unacknowledged datagram, not a count: with the
// oldest one still out, acks for all the others make no room.
TEST(KWConnection, SenderNeverReachesBeyondTheReceiveWindow) {
    nettest::LogCapture log;
    KWConnection a(0, 65000, 1), b(0, 65000, 2);
    std::vector<KWDatagram> out;
    uint8_t byte = 0;
    for (size_t i = 0; i < KWConnection::kMaxPending; ++i)
        ASSERT_TRUE(a.BuildDatagrams(1, &byte, 1, false, kReliable500, 0, out));
    EXPECT_FALSE(a.BuildDatagrams(1, &byte, 1, false, kReliable500, 0, out));
    EXPECT_EQ(log.CountContaining("KWConnection::AddPending --> FAIL (max pending)"), 1);
    // Everything but the first arrives and is acknowledged.
    std::vector<uint16_t> acks;
    for (size_t i = 1; i < out.size(); ++i) {
        auto w = SealedCopy(out[i]);
        auto r = b.OnDatagram(w.data(), w.size(), 0);
        ASSERT_TRUE(r.ackWanted);
        acks.push_back(r.ackSequence);
    }
    for (size_t i = 0; i < acks.size(); i += kMaxAcksPerDatagram) {
        auto ack = BuildAck(acks.data() + i, std::min(kMaxAcksPerDatagram, acks.size() - i));
        Seal(ack.data(), ack.size());
        a.OnDatagram(ack.data(), ack.size(), 0);
    }
    EXPECT_EQ(a.PendingCount(), 1u);
    EXPECT_FALSE(a.BuildDatagrams(1, &byte, 1, false, kReliable500, 0, out)) << "the window is still spanned";
    EXPECT_TRUE(a.BuildDatagrams(1, &byte, 1, false, kUnreliable, 0, out)) << "unreliable sends need no room";
    EXPECT_EQ(b.HeldCount(), KWConnection::kMaxPending - 1);
    // The first one arrives: everything comes out and the whole window is free again.
    auto w = SealedCopy(out[0]);
    auto r = b.OnDatagram(w.data(), w.size(), 0);
    EXPECT_EQ(r.messages.size(), KWConnection::kMaxPending);
    auto ack = BuildAck(&r.ackSequence, 1);
    Seal(ack.data(), ack.size());
    a.OnDatagram(ack.data(), ack.size(), 0);
    EXPECT_EQ(a.PendingCount(), 0u);
    out.clear();
    EXPECT_TRUE(a.BuildDatagrams(1, std::vector<uint8_t>(60000, 1).data(), 60000, false, kReliable500, 0, out));
}

// A message whose retries are used would leave a hole nothing after it could pass: it stays
// pending, resent at the longest wait of its class, and whatever is sent later queues behind it.
TEST(KWConnection, ADatagramWhoseRetriesAreUsedIsResentAtItsLongestWait) {
    nettest::LogCapture log;
    KWConnection a(0), b(0);
    std::vector<KWDatagram> out;
    uint8_t byte = 0;
    ASSERT_TRUE(a.BuildDatagrams(24, &byte, 1, false, {100, 1, false}, 0, out));
    ASSERT_TRUE(a.BuildDatagrams(25, &byte, 1, false, {100, 5, false}, 0, out));
    std::vector<KWDatagram> resend;
    std::vector<uint16_t> failed;
    struct Step {
        uint32_t at;
        size_t resent;  // datagrams resent at this step
    };
    // 24 waits 100 then 120 ms, and 120 ms from then on; 25 waits 100, 120, 144, 173 ms.
    const Step steps[] = {{99, 0}, {100, 2}, {219, 0}, {220, 2}, {339, 0}, {340, 1}, {364, 1}, {460, 1}, {537, 1}};
    for (const Step& s : steps) {
        resend.clear();
        a.CollectResends(s.at, resend, failed);
        EXPECT_EQ(resend.size(), s.resent) << "at " << s.at;
    }
    EXPECT_EQ(failed, std::vector<uint16_t>{24}) << "reported once";
    EXPECT_EQ(log.CountContaining("KWConnection::CollectResends --> retries used"), 1);
    EXPECT_EQ(a.PendingCount(), 2u);
    ASSERT_TRUE(a.BuildDatagrams(26, &byte, 1, false, {100, 1, false}, 600, out));
    // The line comes back: everything arrives once, in order, and is acknowledged.
    std::vector<uint16_t> delivered;
    for (const KWDatagram& d : out) {
        auto w = SealedCopy(d);
        auto r = b.OnDatagram(w.data(), w.size(), 700);
        for (const KWMessage& m : r.messages) delivered.push_back(m.messageId);
        ASSERT_TRUE(r.ackWanted);
        auto ack = BuildAck(&r.ackSequence, 1);
        Seal(ack.data(), ack.size());
        a.OnDatagram(ack.data(), ack.size(), 700);
    }
    EXPECT_EQ(delivered, (std::vector<uint16_t>{24, 25, 26}));
    EXPECT_EQ(a.PendingCount(), 0u);
    EXPECT_EQ(a.TakeAbandonedSends(), 0u);
}

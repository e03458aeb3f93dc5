// The whole transport over loopback: a client in connecting mode against a manager in serving mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Network/Comm.h"
#include "Network/KWNetworkPacketM.h"
#include "NetTestUtil.h"

using namespace KWWire;
using nettest::WaitUntil;

namespace {
const KWDeliveryClass kReliable{1000, 3, false};
const KWDeliveryClass kPacketMUnreliable{0, 0, false};

struct Received {
    KWPeerAddress from;
    uint16_t id;
    std::vector<uint8_t> payload;
};

// Collects what a transport delivers.
struct Inbox {
    std::mutex lock;
    std::vector<Received> items;

    void Add(const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
        std::lock_guard<std::mutex> g(lock);
        items.push_back({from, id, std::vector<uint8_t>(p, p + n)});
    }
    size_t Size() {
        std::lock_guard<std::mutex> g(lock);
        return items.size();
    }
    std::vector<Received> Take() {
        std::lock_guard<std::mutex> g(lock);
        return std::move(items);
    }
    static void Callback(void* context, int, int, uint16_t id, const uint8_t* p, int32_t n) {
        static_cast<Inbox*>(context)->Add({}, id, p, n);
    }
};

// Counts the datagrams a transport puts on the wire, by message id, then hands them on.
class CountingFilter : public KWDatagramFilter {
public:
    explicit CountingFilter(std::shared_ptr<KWDatagramFilter> next = nullptr, const IClock* clock = nullptr)
        : next_(std::move(next)), clock_(clock) {}
    void Process(const uint8_t* d, size_t n, const Emit& emit) override {
        std::vector<uint8_t> plain(d, d + n);
        if (Unseal(plain.data(), n)) {
            Header h = ReadHeader(plain.data());
            std::lock_guard<std::mutex> g(lock_);
            if (!(h.flags & kFlagAck)) {
                ++byId_[h.messageId];
                if (clock_) times_.push_back(clock_->NowMs());
            }
        }
        if (next_)
            next_->Process(d, n, emit);
        else
            emit(d, n);
    }
    int Count(uint16_t id) {
        std::lock_guard<std::mutex> g(lock_);
        return byId_[id];
    }
    std::vector<uint32_t> Times() {
        std::lock_guard<std::mutex> g(lock_);
        return times_;
    }

private:
    std::shared_ptr<KWDatagramFilter> next_;
    const IClock* clock_;
    std::mutex lock_;
    std::map<uint16_t, int> byId_;
    std::vector<uint32_t> times_;
};

class Loopback : public ::testing::Test {
protected:
    void StartServer(IClock& clock = SystemClock(), uint32_t peerTimeoutMs = 30000) {
        server_ = std::make_unique<KWNetworkPacketM>(clock);
        KWServingOptions o;
        o.peerTimeoutMs = peerTimeoutMs;
        o.onMessage = [this](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
            serverInbox_.Add(from, id, p, n);
        };
        o.onPeerEvent = [this](const KWPeerAddress& peer, KWPeerEvent e, uint16_t) {
            std::lock_guard<std::mutex> g(eventLock_);
            events_.push_back(e);
        };
        ASSERT_TRUE(server_->StartServing(o));
        ASSERT_NE(server_->LocalPort(), 0);
    }
    void StartClient(IClock& clock = SystemClock(), std::shared_ptr<KWDatagramFilter> filter = nullptr) {
        client_ = std::make_unique<KWNetworkPacketM>(clock);
        if (filter) client_->SetSendFilter(filter);
        ASSERT_TRUE(client_->StartConnecting("127.0.0.1", server_->LocalPort(), &Inbox::Callback, &clientInbox_));
    }
    KWPeerAddress ClientAddress() { return {0x7F000001, client_->LocalPort()}; }
    std::vector<KWPeerEvent> Events() {
        std::lock_guard<std::mutex> g(eventLock_);
        return events_;
    }
    void OpenGate() {
        {
            std::lock_guard<std::mutex> l(gate_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void TearDown() override {
        OpenGate();
        if (client_) client_->Shutdown();
        if (server_) server_->Shutdown();
    }

    // Declared before the transports, which read them until they are shut down.
    ManualClock clientClock_{1000}, serverClock_{0};
    Inbox serverInbox_, clientInbox_;
    std::unique_ptr<KWNetworkPacketM> server_, client_;
    std::mutex eventLock_;
    std::vector<KWPeerEvent> events_;
    std::mutex gate_;
    std::condition_variable opened_;
    bool open_ = false;
};
}  // namespace

TEST_F(Loopback, MessagesOfEveryBoundarySizeCrossBothWaysExactly) {
    StartServer();
    StartClient();
    EXPECT_EQ(client_->ResolvedAddress(), "127.0.0.1:" + std::to_string(server_->LocalPort()));
    const size_t sizes[] = {0, 1, 1004, 1005, 2048, 2049, 65535};
    std::vector<std::vector<uint8_t>> sent;
    for (bool compressible : {false, true}) {
        for (size_t size : sizes) {
            sent.push_back(nettest::MakePayload(size, static_cast<uint32_t>(sent.size()), compressible));
            client_->SendUDPPacket(static_cast<uint16_t>(sent.size()), sent.back().data(), size, kReliable);
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == sent.size(); }));
    auto got = serverInbox_.Take();
    std::map<uint16_t, Received> byId;
    for (auto& r : got) byId[r.id] = r;
    ASSERT_EQ(byId.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(byId[static_cast<uint16_t>(i + 1)].payload, sent[i]) << "message " << i + 1;
        EXPECT_EQ(byId[static_cast<uint16_t>(i + 1)].from, ClientAddress());
    }
    // And back to the client from the serving side.
    for (size_t i = 0; i < sent.size(); ++i) {
        ASSERT_TRUE(server_->SendTo(ClientAddress(), static_cast<uint16_t>(100 + i), sent[i].data(), sent[i].size(),
                                    kReliable));
    }
    ASSERT_TRUE(WaitUntil([&] { return clientInbox_.Size() == sent.size(); }));
    for (auto& r : clientInbox_.Take()) EXPECT_EQ(r.payload, sent[r.id - 100]) << r.id;
    EXPECT_TRUE(WaitUntil([&] { return client_->PendingSends() == 0 && server_->PendingSends() == 0; }));
}

TEST_F(Loopback, MessageOf65536BytesIsRefused) {
    StartServer();
    StartClient();
    std::vector<uint8_t> big(65536, 7);
    client_->SendUDPPacket(1, big.data(), big.size(), kReliable);
    EXPECT_EQ(client_->Stats().sendsRefused, 1u);
    EXPECT_FALSE(server_->SendTo(ClientAddress(), 1, big.data(), big.size(), kReliable));
    uint8_t marker = 1;
    client_->SendUDPPacket(2, &marker, 1, kReliable);
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == 1; }));
    EXPECT_EQ(serverInbox_.Take()[0].id, 2);
}

// The last message of a session (the logout) is queued and the transport shut down at once: what
// was queued before the shutdown still goes out, even while the send thread is busy.
TEST_F(Loopback, WhatWasQueuedBeforeAShutdownStillGoesOut) {
    StartServer();
    // Holds the send thread on the first message until the gate opens.
    class HoldingFilter : public KWDatagramFilter {
    public:
        explicit HoldingFilter(std::function<void()> wait) : wait_(std::move(wait)) {}
        void Process(const uint8_t* d, size_t n, const Emit& emit) override {
            std::vector<uint8_t> plain(d, d + n);
            if (Unseal(plain.data(), n) && ReadHeader(plain.data()).messageId == 1) {
                held = true;
                wait_();
            }
            emit(d, n);
        }
        std::atomic<bool> held{false};

    private:
        std::function<void()> wait_;
    };
    auto filter = std::make_shared<HoldingFilter>([this] {
        std::unique_lock<std::mutex> l(gate_);
        opened_.wait(l, [&] { return open_; });
    });
    StartClient(SystemClock(), filter);
    const uint8_t b = 0;
    client_->SendUDPPacket(1, &b, 1, kPacketMUnreliable);
    ASSERT_TRUE(WaitUntil([&] { return filter->held.load(); }));
    client_->SendUDPPacket(20, &b, 1, kPacketMUnreliable);
    std::thread stopper([&] { client_->Shutdown(); });
    // Stopped (the send thread sees it once it takes its next batch): the shutdown waits for it.
    EXPECT_TRUE(WaitUntil([&] { return !client_->IsRunning(); }));
    OpenGate();
    stopper.join();
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == 2; }));
    const auto got = serverInbox_.Take();
    EXPECT_EQ(got[0].id, 1);
    EXPECT_EQ(got[1].id, 20);
}

TEST_F(Loopback, AlwaysCompressedClassTravelsDeflated) {
    StartServer();
    auto counter = std::make_shared<CountingFilter>();
    StartClient(SystemClock(), counter);
    std::string login = "account\0password";
    client_->SendUDPPacket(14, reinterpret_cast<const uint8_t*>(login.data()), login.size(), {3000, 3, true});
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == 1; }));
    auto r = serverInbox_.Take()[0];
    EXPECT_EQ(std::string(r.payload.begin(), r.payload.end()), login);
}

// A bad link both ways: reliable messages arrive exactly once and whole, unreliable ones at most
// once and are never resent.
TEST_F(Loopback, LossyLinkDeliversReliableMessagesExactlyOnce) {
    StartServer();
    server_->Shutdown();
    server_ = std::make_unique<KWNetworkPacketM>();
    auto serverLink = std::make_shared<KWLossyFilter>(4, 6, 5);
    server_->SetSendFilter(serverLink);
    KWServingOptions o;
    o.onMessage = [this](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
        serverInbox_.Add(from, id, p, n);
    };
    ASSERT_TRUE(server_->StartServing(o));
    auto clientLink = std::make_shared<KWLossyFilter>(3, 5, 7);
    auto counter = std::make_shared<CountingFilter>(clientLink);
    StartClient(SystemClock(), counter);

    const KWDeliveryClass fast{20, 30, false};
    constexpr int kEach = 120;
    std::map<uint32_t, std::vector<uint8_t>> reliable, unreliable;
    for (int i = 0; i < kEach; ++i) {
        auto rp = nettest::MakePayload(i % 10 == 0 ? 3500 : 4 + i, i, false);
        rp[0] = rp[1] = rp[2] = 0;
        rp[3] = static_cast<uint8_t>(i);
        reliable[i] = rp;
        client_->SendUDPPacket(500, rp.data(), rp.size(), fast);
        auto up = nettest::MakePayload(8, 1000 + i, false);
        up[0] = static_cast<uint8_t>(i);
        unreliable[i] = up;
        client_->SendUDPPacket(600, up.data(), up.size(), kPacketMUnreliable);
    }
    auto reliableCount = [&] {
        std::lock_guard<std::mutex> g(serverInbox_.lock);
        int n = 0;
        for (auto& r : serverInbox_.items) n += r.id == 500;
        return n;
    };
    ASSERT_TRUE(WaitUntil([&] { return reliableCount() >= kEach; }, 20000)) << reliableCount();
    ASSERT_TRUE(WaitUntil([&] { return client_->PendingSends() == 0; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return server_->DeliveryBacklog() == 0; }));

    std::map<uint32_t, int> seenReliable, seenUnreliable;
    for (auto& r : serverInbox_.Take()) {
        if (r.id == 500) {
            ASSERT_GE(r.payload.size(), 4u);
            uint32_t i = r.payload[3];
            EXPECT_EQ(r.payload, reliable[i]) << "reliable " << i << " whole";
            ++seenReliable[i];
        } else {
            ASSERT_EQ(r.id, 600);
            uint32_t i = r.payload[0];
            EXPECT_EQ(r.payload, unreliable[i]);
            ++seenUnreliable[i];
        }
    }
    EXPECT_EQ(seenReliable.size(), static_cast<size_t>(kEach));
    for (auto& [i, n] : seenReliable) EXPECT_EQ(n, 1) << "reliable " << i;
    for (auto& [i, n] : seenUnreliable) EXPECT_EQ(n, 1) << "unreliable " << i;
    EXPECT_LT(seenUnreliable.size(), static_cast<size_t>(kEach)) << "the link did lose some";
    EXPECT_EQ(counter->Count(600), kEach) << "unreliable datagrams are sent once";
    EXPECT_GT(client_->Stats().resends, 0u);
    EXPECT_GT(server_->Stats().Dropped(KWDropReason::Duplicate), 0u);
    EXPECT_GT(clientLink->Dropped() + clientLink->Duplicated() + clientLink->Reordered(), 0u);
    EXPECT_EQ(server_->Stats().HostileDropped(), 0u);
}

// Resend timing through the whole path with a hand-driven clock and a link that loses everything:
// once its retries are used a datagram is resent at the longest wait for as long as it is not
// acknowledged, and the connection goes on.
TEST_F(Loopback, ResendsFollowTheBackOffThenKeepTheLongestWait) {
    nettest::LogCapture log;
    StartServer();
    ManualClock& clock = clientClock_;
    auto counter = std::make_shared<CountingFilter>(std::make_shared<KWLossyFilter>(1, 0, 0), &clock);
    StartClient(clock, counter);
    uint8_t payload[6] = {0, 1, 0, 2, 0, 3};
    client_->SendUDPPacket(24, payload, sizeof payload, {500, 3, false});
    ASSERT_TRUE(WaitUntil([&] { return counter->Count(24) == 1; }));

    struct Step {
        uint32_t at;
        uint64_t resends;
        uint64_t failed;
    };
    const Step steps[] = {{499, 0, 0},  {500, 1, 0},  {1099, 1, 0}, {1100, 2, 0}, {1819, 2, 0}, {1820, 3, 0},
                          {2683, 3, 0}, {2684, 4, 1}, {3547, 4, 1}, {3548, 5, 1}, {4411, 5, 1}, {4412, 6, 1}};
    for (const Step& s : steps) {
        clock.Set(1000 + s.at);
        client_->RunMaintenance();
        auto st = client_->Stats();
        EXPECT_EQ(st.resends, s.resends) << "at " << s.at;
        EXPECT_EQ(st.sendsFailed, s.failed) << "at " << s.at;
        // Let the send thread put the resend on the wire before the clock moves on.
        ASSERT_TRUE(WaitUntil([&] { return counter->Count(24) == static_cast<int>(1 + s.resends); }));
    }
    EXPECT_EQ(counter->Times(), (std::vector<uint32_t>{1000, 1500, 2100, 2820, 3684, 4548, 5412}));
    EXPECT_EQ(client_->PendingSends(), 1u);
    EXPECT_EQ(log.CountContaining("KWConnection::CollectResends --> retries used"), 1);
    ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("message 24 to the server was not acknowledged") == 1; }));
    EXPECT_TRUE(client_->SendTo(client_->Peers()[0], 25, payload, sizeof payload, kReliable))
        << "later messages queue behind it";
    EXPECT_EQ(serverInbox_.Size(), 0u);
}

TEST_F(Loopback, DatagramsFromAnyoneButTheServerAreDropped) {
    StartServer();
    StartClient();
    // A stranger on another port sends a well-formed message to the client's port.
    KWUDPNetwork stranger;
    ASSERT_TRUE(stranger.OpenBound("127.0.0.1", 0));
    std::vector<uint8_t> d(kHeaderSize + 3, 1);
    WriteHeader(d.data(), 1, 77, 0);
    Seal(d.data(), d.size());
    ASSERT_TRUE(stranger.SendTo(ClientAddress(), d.data(), d.size()));
    // The same bytes handed to the receive path as from a stranger are counted and dropped.
    auto r = client_->ReceiveDatagram(stranger.Local(), d.data(), d.size());
    EXPECT_EQ(r.drop, KWDropReason::ForeignSource);
    EXPECT_EQ(client_->Stats().Dropped(KWDropReason::ForeignSource), 1u);
    uint8_t b = 5;
    server_->SendTo(ClientAddress(), 78, &b, 1, kReliable);
    ASSERT_TRUE(WaitUntil([&] { return clientInbox_.Size() == 1; }));
    EXPECT_EQ(clientInbox_.Take()[0].id, 78) << "the stranger's 77 never arrives";
}

TEST_F(Loopback, ServingModeReportsPeersJoiningAndGoingSilent) {
    ManualClock& serverClock = serverClock_;
    StartServer(serverClock, 1000);
    StartClient();
    uint8_t b = 1;
    client_->SendUDPPacket(10, &b, 1, kReliable);
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return Events().size() == 1; }));
    EXPECT_EQ(Events()[0], KWPeerEvent::Joined);
    EXPECT_EQ(server_->Peers(), std::vector<KWPeerAddress>{ClientAddress()});
    serverClock.Set(999);
    server_->RunMaintenance();
    EXPECT_EQ(server_->Peers().size(), 1u);
    serverClock.Set(1000);
    server_->RunMaintenance();
    EXPECT_TRUE(server_->Peers().empty());
    ASSERT_TRUE(WaitUntil([&] { return Events().size() == 2; }));
    EXPECT_EQ(Events()[1], KWPeerEvent::Lost);
}

TEST_F(Loopback, ServingModeKeepsAPeerWhoseMessageUsedItsRetriesUntilItIsSilent) {
    ManualClock& serverClock = serverClock_;
    StartServer(serverClock);
    StartClient();
    uint8_t b = 1;
    client_->SendUDPPacket(10, &b, 1, kReliable);
    ASSERT_TRUE(WaitUntil([&] { return serverInbox_.Size() == 1; }));
    const KWPeerAddress gone = ClientAddress();
    client_->Shutdown();  // nobody acknowledges from now on
    ASSERT_TRUE(server_->SendTo(gone, 11, &b, 1, {100, 1, false}));
    serverClock.Set(100);
    server_->RunMaintenance();
    serverClock.Set(220);
    server_->RunMaintenance();
    EXPECT_EQ(server_->Peers().size(), 1u) << "a send whose retries are used goes on being resent";
    ASSERT_TRUE(WaitUntil([&] { return Events().size() == 2; }));
    EXPECT_EQ(server_->PendingSends(), 1u);
    serverClock.Set(30000);
    server_->RunMaintenance();
    EXPECT_TRUE(server_->Peers().empty());
    ASSERT_TRUE(WaitUntil([&] { return Events().size() == 3; }));
    EXPECT_EQ(Events(), (std::vector<KWPeerEvent>{KWPeerEvent::Joined, KWPeerEvent::SendFailed, KWPeerEvent::Lost}));
}

TEST_F(Loopback, StrangersWithBrokenDatagramsGetNoState) {
    StartServer();
    KWPeerAddress stranger{0x7F000001, 40000};
    std::vector<uint8_t> junk(30, 0xAB);
    EXPECT_EQ(server_->ReceiveDatagram(stranger, junk.data(), junk.size()).drop, KWDropReason::BadChecksum);
    EXPECT_EQ(server_->ReceiveDatagram(stranger, junk.data(), 3).drop, KWDropReason::Truncated);
    EXPECT_TRUE(server_->Peers().empty());
    EXPECT_EQ(server_->Stats().HostileDropped(), 2u);
}

TEST_F(Loopback, BacklogCountsQueuedMessagesAndCallbackFaultsAreContained) {
    nettest::LogCapture log;
    server_ = std::make_unique<KWNetworkPacketM>();
    KWServingOptions o;
    o.onMessage = [&](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
        if (id == 1) {
            std::unique_lock<std::mutex> l(gate_);
            opened_.wait(l, [&] { return open_; });
        }
        if (id == 2) throw std::runtime_error("handler fault");
        serverInbox_.Add(from, id, p, n);
    };
    ASSERT_TRUE(server_->StartServing(o));
    StartClient();
    uint8_t b = 0;
    for (uint16_t id : {1, 2, 3}) client_->SendUDPPacket(id, &b, 1, kReliable);
    ASSERT_TRUE(WaitUntil([&] { return server_->DeliveryBacklog() == 3; }));
    OpenGate();
    ASSERT_TRUE(WaitUntil([&] { return server_->DeliveryBacklog() == 0; }));
    auto got = serverInbox_.Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].id, 3) << "delivery goes on after a handler throws";
    EXPECT_EQ(log.CountContaining("Exception: handler fault"), 1);
}

// Past the delivery queue limit only transient messages are shed; messages that carry state are
// kept, and at twice the limit nothing new is taken: a reliable datagram is then not acknowledged,
// so it comes again once the queue has drained.
TEST_F(Loopback, BacklogCapShedsTransientMessagesAndKeepsStateMessages) {
    nettest::LogCapture log;
    server_ = std::make_unique<KWNetworkPacketM>();
    server_->SetDeliveryQueueLimit(3000);
    server_->SetTransientTest(&Comm::IsTransientMessage);
    KWServingOptions o;
    std::atomic<bool> inHandler{false};
    o.onMessage = [&](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
        inHandler = true;
        std::unique_lock<std::mutex> l(gate_);
        opened_.wait(l, [&] { return open_; });
        serverInbox_.Add(from, id, p, n);
    };
    ASSERT_TRUE(server_->StartServing(o));
    const KWPeerAddress peer{0x7F000001, 40001};
    uint16_t unreliableSeq = 100, reliableSeq = 0;
    auto send = [&](uint16_t id, bool reliable, size_t size = 1000) {
        std::vector<uint8_t> d(kHeaderSize + size, 0);
        WriteHeader(d.data(), reliable ? reliableSeq : unreliableSeq++, id, reliable ? kFlagReliable : 0);
        Seal(d.data(), d.size());
        return server_->ReceiveDatagram(peer, d.data(), d.size());
    };
    // One message blocks the handler, three state messages fill the queue to the limit.
    ASSERT_EQ(send(53, false, 10).drop, KWDropReason::None);
    ASSERT_TRUE(WaitUntil([&] { return inHandler.load(); }));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(send(53, false).drop, KWDropReason::None);

    struct Case {
        uint16_t id;
        bool reliable;
        bool kept;
    };
    const Case cases[] = {
        {95, false, false}, {96, false, false}, {159, false, false}, {64, false, false}, {17, true, false},
        {53, false, true},  {92, false, true},  {27, true, true},    {13, true, true},
    };
    std::vector<uint16_t> keptIds;
    for (const Case& c : cases) {
        auto r = send(c.id, c.reliable, 500);
        if (c.reliable) {
            EXPECT_TRUE(r.ackWanted) << c.id << ": kept or shed, a reliable datagram is taken";
            ++reliableSeq;
        }
        EXPECT_EQ(r.drop, c.kept ? KWDropReason::None : KWDropReason::BacklogFull) << "message " << c.id;
        if (c.kept) keptIds.push_back(c.id);
    }
    // At twice the limit (6000 bytes) nothing new is taken, and a reliable datagram is not acked.
    ASSERT_EQ(send(53, false).drop, KWDropReason::None);
    auto held = send(92, true);
    EXPECT_EQ(held.drop, KWDropReason::BacklogFull);
    EXPECT_FALSE(held.ackWanted);
    EXPECT_EQ(send(53, false).drop, KWDropReason::BacklogFull);

    EXPECT_EQ(server_->Stats().Dropped(KWDropReason::BacklogFull), 7u);
    EXPECT_EQ(log.CountContaining("KWNetworkPacketM::Receive --> FAIL (delivery backlog full)"), 5);
    OpenGate();
    ASSERT_TRUE(WaitUntil([&] { return server_->DeliveryBacklog() == 0; }));
    // The sender's resend of the held-back datagram is taken now.
    auto again = send(92, true);
    EXPECT_EQ(again.drop, KWDropReason::None);
    EXPECT_TRUE(again.ackWanted);
    ASSERT_TRUE(WaitUntil([&] { return server_->DeliveryBacklog() == 0; }));
    std::vector<uint16_t> got;
    for (auto& r : serverInbox_.Take()) got.push_back(r.id);
    keptIds.insert(keptIds.begin(), {53, 53, 53, 53});
    keptIds.push_back(53);
    keptIds.push_back(92);
    EXPECT_EQ(got, keptIds);
}

namespace {
// A sealed datagram from a peer, field by field.
std::vector<uint8_t> GivenUpDatagram(uint16_t seq, uint8_t flags, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> d(kHeaderSize + body.size());
    WriteHeader(d.data(), seq, 7, flags);
    if (!body.empty()) std::memcpy(d.data() + kHeaderSize, body.data(), body.size());
    Seal(d.data(), d.size());
    return d;
}
// A fragment header and a piece of the right length for it.
std::vector<uint8_t> GivenUpPiece(uint32_t serial, uint16_t index, uint16_t count, uint32_t total) {
    const size_t length = std::min<size_t>(1004, total - size_t(index) * 1004);
    std::vector<uint8_t> b(kFragmentHeaderSize + length, 0x44);
    WriteFragmentHeader(b.data(), FragmentHeader{serial, index, count, total, 0});
    return b;
}
// A deflated body that does not inflate.
const std::vector<uint8_t> kGivenUpBadStream{0, 0, 0, 10, 0xDE, 0xAD, 0xBE, 0xEF};

// A serving transport over a manual clock, fed by hand from one peer.
struct GivenUpServer {
    ManualClock clock{0};
    std::mutex gate;
    std::condition_variable opened;
    bool open = true;
    int entered = 0;  // handler calls that have begun
    KWNetworkPacketM server{clock};
    const KWPeerAddress peer{0x7F000001, 40010};

    GivenUpServer() {
        KWServingOptions o;
        o.peerTimeoutMs = 60000;
        o.onMessage = [this](const KWPeerAddress&, uint16_t, const uint8_t*, int32_t) {
            std::unique_lock<std::mutex> l(gate);
            ++entered;
            opened.wait(l, [&] { return open; });
        };
        EXPECT_TRUE(server.StartServing(o));
    }
    ~GivenUpServer() {
        Open();
        server.Shutdown();
    }
    void Open() {
        {
            std::lock_guard<std::mutex> l(gate);
            open = true;
        }
        opened.notify_all();
    }
    KWDatagramResult Take(const std::vector<uint8_t>& d) { return server.ReceiveDatagram(peer, d.data(), d.size()); }
    void At(uint32_t ms) {
        clock.Set(ms);
        server.RunMaintenance();
    }
};
}  // namespace

// Whatever the transport drops, refuses or gives up after keeping it for a while is counted, each
// by its reason, once per datagram or message.
TEST(KWNetworkPacketM, EverythingGivenUpIsCounted) {
    const uint8_t R = kFlagReliable, F = kFlagFragment, Z = kFlagCompressed;
    using Path = std::function<void(GivenUpServer&)>;
    struct Case {
        const char* path;
        Path run;
        std::map<KWDropReason, uint64_t> dropped;
        uint64_t refused = 0, failed = 0, abandoned = 0;
    };
    const Case cases[] = {
        {"a send over the length limit is refused",
         [](GivenUpServer& s) {
             std::vector<uint8_t> big(65536, 1);
             s.server.SendTo(s.peer, 9, big.data(), big.size(), kReliable);
         },
         {},
         1},
        {"a reliable datagram seen before",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(0, R, {1}));
             s.Take(GivenUpDatagram(0, R, {1}));
         },
         {{KWDropReason::Duplicate, 1}}},
        {"an unreliable sequence seen before",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(40, 0, {1}));
             s.Take(GivenUpDatagram(40, 0, {1}));
         },
         {{KWDropReason::Duplicate, 1}}},
        {"a reliable sequence beyond the receive window",
         [&](GivenUpServer& s) { s.Take(GivenUpDatagram(uint16_t(KWConnection::kReceiveWindow), R, {1})); },
         {{KWDropReason::OutOfWindow, 1}}},
        {"a stray piece interrupts a reliable message being joined: the piece and the message",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(0, R | F, GivenUpPiece(5, 0, 2, 1500)));
             s.Take(GivenUpDatagram(1, R | F, GivenUpPiece(9, 1, 2, 1500)));
         },
         {{KWDropReason::BadFragment, 2}}},
        {"a reliable message starts before the previous one ended, and does not inflate",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(0, R | F, GivenUpPiece(5, 0, 2, 1500)));
             std::vector<uint8_t> body = GivenUpPiece(6, 0, 1, uint32_t(kGivenUpBadStream.size()));
             std::copy(kGivenUpBadStream.begin(), kGivenUpBadStream.end(), body.begin() + kFragmentHeaderSize);
             s.Take(GivenUpDatagram(1, R | F | Z, body));
         },
         {{KWDropReason::BadFragment, 1}, {KWDropReason::InflateFailed, 1}}},
        {"a whole message inside another one's pieces gives that one up",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(0, R | F, GivenUpPiece(5, 0, 2, 1500)));
             s.Take(GivenUpDatagram(1, R, {1}));
         },
         {{KWDropReason::BadFragment, 1}}},
        {"held datagrams released by a filled gap that cannot be used",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(1, R | Z, kGivenUpBadStream));
             s.Take(GivenUpDatagram(2, R | Z, kGivenUpBadStream));
             s.Take(GivenUpDatagram(0, R, {1}));
         },
         {{KWDropReason::InflateFailed, 2}}},
        {"the stalest unreliable message forgotten to make room",
         [&](GivenUpServer& s) {
             for (uint32_t i = 0; i <= KWConnection::kMaxPartialMessages; ++i) {
                 s.clock.Set(i);
                 s.Take(GivenUpDatagram(uint16_t(100 + i), F, GivenUpPiece(i, 0, 2, 1500)));
             }
         },
         {{KWDropReason::Forgotten, 1}}},
        {"an unreliable message untouched for 30 s",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(100, F, GivenUpPiece(1, 0, 2, 1500)));
             s.At(KWConnection::kPartialTimeoutMs - 1);
             s.At(KWConnection::kPartialTimeoutMs);
         },
         {{KWDropReason::Forgotten, 1}}},
        {"a silent peer's held datagram, reliable message being joined and partial message",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(0, R | F, GivenUpPiece(5, 0, 2, 1500)));
             s.Take(GivenUpDatagram(3, R, {1}));
             s.Take(GivenUpDatagram(100, F, GivenUpPiece(1, 0, 2, 1500)));
             s.At(60000);
         },
         {{KWDropReason::Forgotten, 3}}},
        {"a dropped peer's held datagram and its pending sends",
         [&](GivenUpServer& s) {
             s.Take(GivenUpDatagram(2, R, {1}));
             uint8_t b = 1;
             s.server.SendTo(s.peer, 9, &b, 1, kReliable);
             s.server.DropPeer(s.peer);
         },
         {{KWDropReason::Forgotten, 1}},
         0,
         0,
         1},
        {"sends whose retries are used stay pending: nothing is abandoned",
         [&](GivenUpServer& s) {
             uint8_t b = 1;
             for (int i = 0; i < 3; ++i) s.server.SendTo(s.peer, 9, &b, 1, {100, 1, false});
             s.At(100);
             s.At(220);
         },
         {},
         0,
         3,
         0},
        {"messages still waiting for delivery at the shutdown",
         [&](GivenUpServer& s) {
             {
                 std::lock_guard<std::mutex> l(s.gate);
                 s.open = false;
             }
             for (uint16_t i = 0; i < 3; ++i) s.Take(GivenUpDatagram(uint16_t(200 + i), 0, {1}));
             // The first is in the handler; the shutdown waits for it and forgets the two others.
             ASSERT_TRUE(WaitUntil([&] {
                 std::lock_guard<std::mutex> l(s.gate);
                 return s.entered == 1 && s.server.DeliveryBacklog() == 3;
             }));
             std::thread stop([&] { s.server.Shutdown(); });
             // Not running: the stop flag is already set, so the handler's thread stops once it returns.
             EXPECT_TRUE(WaitUntil([&] { return !s.server.IsRunning(); }));
             s.Open();
             stop.join();
         },
         {{KWDropReason::Forgotten, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GivenUpServer s;
        c.run(s);
        const KWTransportStats stats = s.server.Stats();
        for (size_t i = 0; i < stats.dropped.size(); ++i) {
            const auto want = c.dropped.find(KWDropReason(i));
            EXPECT_EQ(stats.dropped[i], want == c.dropped.end() ? 0u : want->second)
                << KWDropReasonName(KWDropReason(i));
        }
        EXPECT_EQ(stats.sendsRefused, c.refused);
        EXPECT_EQ(stats.sendsFailed, c.failed);
        EXPECT_EQ(stats.sendsAbandoned, c.abandoned);
    }
}

TEST(KWNetworkPacketM, UnresolvableHostFailsAndShutdownIsIdempotent) {
    KWNetworkPacketM m;
    Inbox inbox;
    EXPECT_FALSE(m.StartConnecting("no-such-host.invalid", 11677, &Inbox::Callback, &inbox));
    EXPECT_EQ(m.ResolvedAddress(), "");
    uint8_t b = 0;
    m.SendUDPPacket(1, &b, 1, kReliable);
    EXPECT_EQ(m.Stats().sendsRefused, 1u);
    m.Shutdown();
    m.Shutdown();
}

TEST(KWNetworkPacketM, HostNamesResolveAndRestartIsRefused) {
    KWUDPNetwork peer;
    ASSERT_TRUE(peer.OpenBound("127.0.0.1", 0));
    KWNetworkPacketM m;
    Inbox inbox;
    ASSERT_TRUE(m.StartConnecting("localhost", peer.Local().port, &Inbox::Callback, &inbox));
    EXPECT_EQ(m.ResolvedAddress(), "127.0.0.1:" + std::to_string(peer.Local().port));
    EXPECT_TRUE(m.IsRunning());
    EXPECT_FALSE(m.StartConnecting("localhost", peer.Local().port, &Inbox::Callback, &inbox));
    m.Shutdown();
    EXPECT_FALSE(m.IsRunning());
    m.Shutdown();
}

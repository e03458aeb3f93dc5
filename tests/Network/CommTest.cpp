#include "Network/Comm.h"

#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ProcessState.h"

namespace {

struct SentMessage {
    uint16_t id;
    std::vector<uint8_t> payload;
    KWDeliveryClass delivery;
};

// What the recording transport saw; shared with the test because Comm owns the transport.
struct Recording {
    std::mutex mutex;
    std::vector<SentMessage> sent;
    std::string host;
    uint16_t port = 0;
    KWReceiveCallback callback = nullptr;
    void* context = nullptr;
    int starts = 0;
    int shutdowns = 0;
    bool startResult = true;
    KWTransientTest transient = nullptr;

    std::vector<SentMessage> Sent() {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
};

class RecordingTransport : public KWTransport {
public:
    explicit RecordingTransport(Recording& r) : r_(r) {}
    bool StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback, void* context) override {
        std::lock_guard<std::mutex> lock(r_.mutex);
        ++r_.starts;
        r_.host = host;
        r_.port = port;
        r_.callback = callback;
        r_.context = context;
        return r_.startResult;
    }
    void SendUDPPacket(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& d) override {
        std::lock_guard<std::mutex> lock(r_.mutex);
        r_.sent.push_back({id, std::vector<uint8_t>(payload, payload + length), d});
    }
    void Shutdown() override {
        std::lock_guard<std::mutex> lock(r_.mutex);
        ++r_.shutdowns;
    }
    std::string ResolvedAddress() const override { return "127.0.0.1:" + std::to_string(r_.port); }
    int32_t DeliveryBacklog() const override { return 7; }
    void SetTransientTest(KWTransientTest test) override { r_.transient = test; }

private:
    Recording& r_;
};

class CommTest : public ::testing::Test {
protected:
    CommTest() : comm(clock) {
        comm.SetTransportFactory([this] { return std::make_unique<RecordingTransport>(rec); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
    }
    ~CommTest() override { g_boQuitApp.store(false); }

    static VRKPacket Message(uint16_t id, std::initializer_list<uint8_t> payload = {}) {
        VRKPacket p;
        p.Put16(id);
        for (uint8_t b : payload) p.Put8(b);
        return p;
    }
    void Deliver(uint16_t id, std::vector<uint8_t> payload) {
        Comm::ReceivePacketCallback(&comm, 0, 0, id, payload.data(), static_cast<int32_t>(payload.size()));
    }

    ManualClock clock{1000000};
    Recording rec;
    Comm comm;
};

// ---- Delivery classes ----

struct ClassCase {
    uint16_t id;
    uint32_t resendMs;
    int retries;
    bool alwaysCompress;
};

class DeliveryClassTest : public CommTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(DeliveryClassTest, SendPacketHandsThePayloadWithTheClassOfItsId) {
    const ClassCase c = GetParam();
    ASSERT_TRUE(comm.Connect());
    comm.SendPacket(Message(c.id, {0xAB, 0x01}));
    const auto sent = rec.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, c.id);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xAB, 0x01}));
    EXPECT_EQ(sent[0].delivery.resendMs, c.resendMs);
    EXPECT_EQ(sent[0].delivery.retries, c.retries);
    EXPECT_EQ(sent[0].delivery.alwaysCompress, c.alwaysCompress);
    EXPECT_EQ(sent[0].delivery.Reliable(), c.retries > 0);
}

std::vector<ClassCase> AllClassCases() {
    std::vector<ClassCase> cases;
    for (int id : {1, 2, 5, 9, 17, 33, 44, 45, 53, 64, 67, 71, 77, 95, 96, 124, 125, 211, 214, 218, 10002})
        cases.push_back({static_cast<uint16_t>(id), 0, 0, false});
    for (int id : {11, 16, 23, 24, 32, 42, 93, 94, 155}) cases.push_back({static_cast<uint16_t>(id), 500, 3, false});
    for (int id : {13, 15, 20, 25, 31, 38, 46, 90, 101, 153})
        cases.push_back({static_cast<uint16_t>(id), 1500, 5, false});
    cases.push_back({14, 3000, 3, true});
    for (int id : {18, 26, 66, 99}) cases.push_back({static_cast<uint16_t>(id), 3000, 3, false});
    // The default class, the neighbours of every range among them.
    for (int id : {0, 10, 12, 21, 22, 43, 48, 154, 156, 210, 219, 304, 10001, 10003, 65535})
        cases.push_back({static_cast<uint16_t>(id), 1000, 3, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ByMessageId, DeliveryClassTest, ::testing::ValuesIn(AllClassCases()),
                         [](const ::testing::TestParamInfo<ClassCase>& info) {
                             return "id" + std::to_string(info.param.id);
                         });

// ---- Sending rules ----

TEST_F(CommTest, WhileQuittingOnlyTheLogoutPasses) {
    ASSERT_TRUE(comm.Connect());
    g_boQuitApp.store(true);
    comm.SendPacket(Message(24, {1}));
    comm.SendPacket(Message(10));
    comm.SendPacket(Message(20));
    const auto sent = rec.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 20);
}

TEST_F(CommTest, MalformedOrUnconnectedSendsAreDropped) {
    comm.SendPacket(Message(24));  // no transport yet
    ASSERT_TRUE(comm.Connect());
    VRKPacket empty, oneByte;
    oneByte.Put8(24);
    comm.SendPacket(empty);
    comm.SendPacket(oneByte);
    comm.SendPacket(Message(24));  // an id alone is a valid message
    const auto sent = rec.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].payload.empty());
    comm.Close();
    comm.SendPacket(Message(24));
    EXPECT_EQ(rec.Sent().size(), 1u);
}

// ---- Connecting ----

TEST_F(CommTest, ConnectPassesTheAddressAndRecordsTheResolvedOne) {
    comm.SetHost("localhost");
    comm.SetPort(11677);
    ASSERT_TRUE(comm.Connect());
    EXPECT_EQ(rec.host, "localhost");
    EXPECT_EQ(rec.port, 11677);
    EXPECT_EQ(rec.callback, &Comm::ReceivePacketCallback);
    EXPECT_EQ(rec.context, &comm);
    EXPECT_EQ(comm.ResolvedAddress(), "127.0.0.1:11677");
    EXPECT_EQ(comm.DeliveryBacklog(), 7);
    comm.Close();
    comm.Close();
    EXPECT_EQ(rec.shutdowns, 1);
    EXPECT_EQ(comm.DeliveryBacklog(), 0);
}

TEST_F(CommTest, ConnectReportsFailure) {
    rec.startResult = false;
    EXPECT_FALSE(comm.Connect());
    EXPECT_EQ(comm.ResolvedAddress(), "");
    EXPECT_EQ(rec.shutdowns, 1);  // the failed transport was shut down and dropped
    comm.SendPacket(Message(24));
    EXPECT_TRUE(rec.Sent().empty());

    comm.SetTransportFactory([] { return std::unique_ptr<KWTransport>(); });
    EXPECT_FALSE(comm.Connect());
}

TEST_F(CommTest, ReconnectingReplacesTheTransportAndEmptiesTheQueue) {
    ASSERT_TRUE(comm.Connect());
    Deliver(18, {1, 2});
    ASSERT_TRUE(comm.Connect());
    EXPECT_EQ(rec.starts, 2);
    EXPECT_EQ(rec.shutdowns, 1);
    VRKPacket* p = nullptr;
    comm.Lock();
    EXPECT_EQ(comm.PopReceived(&p), 0);
    comm.Unlock();
}

// ---- Receiving ----

TEST_F(CommTest, LoginPhaseQueuesMessagesInArrivalOrder) {
    ASSERT_EQ(comm.mode.load(), Comm::kModeLogin);
    Deliver(18, {0, 0, 7, 23, 0, 1});
    Deliver(66, {});
    Deliver(14, {9});
    const uint16_t expectedIds[] = {18, 66, 14};
    for (uint16_t id : expectedIds) {
        VRKPacket* p = nullptr;
        comm.Lock();
        ASSERT_EQ(comm.PopReceived(&p), 1);
        comm.Unlock();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Position(), 0u);
        EXPECT_EQ(p->Get16(), id);
        if (id == 18) {
            EXPECT_EQ(p->Get32(), 0x00000717u);
            EXPECT_EQ(p->Get16(), 1);
        }
        delete p;
    }
    VRKPacket* none = nullptr;
    comm.Lock();
    EXPECT_EQ(comm.PopReceived(&none), 0);
    comm.Unlock();
    EXPECT_EQ(none, nullptr);
}

VRKPacket* g_dispatched = nullptr;
bool g_dispatchLockHeld = false;

TEST_F(CommTest, InGameMessagesGoToTheDispatcherUnderTheDispatchLock) {
    comm.mode.store(Comm::kModeGame);
    comm.SetDispatcher([](VRKPacket& p) {
        g_dispatchLockHeld = GetDispatchLock().IsHeldByCurrentThread();
        g_dispatched = new VRKPacket(p);
    });
    Deliver(53, {0, 0, 0, 5});
    ASSERT_NE(g_dispatched, nullptr);
    EXPECT_TRUE(g_dispatchLockHeld);
    EXPECT_EQ(g_dispatched->Get16(), 53);
    EXPECT_EQ(g_dispatched->Get32(), 5u);
    delete g_dispatched;
    g_dispatched = nullptr;
    EXPECT_FALSE(GetDispatchLock().IsLocked());
    VRKPacket* p = nullptr;
    EXPECT_EQ(comm.PopReceived(&p), 0);
}

TEST_F(CommTest, AShortMessageInTheDispatcherDoesNotEscapeTheDeliveryThread) {
    comm.mode.store(Comm::kModeGame);
    comm.SetDispatcher([](VRKPacket& p) {
        p.Get16();
        p.Get32();  // the message holds one byte: throws
    });
    EXPECT_NO_THROW(Deliver(53, {1}));
    EXPECT_FALSE(GetDispatchLock().IsLocked());
    comm.SetDispatcher([](VRKPacket&) { throw std::runtime_error("bad"); });
    EXPECT_NO_THROW(Deliver(53, {1}));
    EXPECT_FALSE(GetDispatchLock().IsLocked());
}

// ---- Alive clocks ----

TEST_F(CommTest, ServerAliveAndReceivingRecentlyEdges) {
    comm.ResetReceiveTime();
    clock.Advance(10'000'000);
    EXPECT_TRUE(comm.IsServerAlive());  // no time-out before the first message
    EXPECT_FALSE(comm.IsReceivingRecently());

    Deliver(10, {});
    EXPECT_TRUE(comm.IsServerAlive());
    EXPECT_TRUE(comm.IsReceivingRecently());
    clock.Advance(6000);
    EXPECT_TRUE(comm.IsReceivingRecently());
    clock.Advance(1);
    EXPECT_FALSE(comm.IsReceivingRecently());
    clock.Advance(120000 - 6001);
    EXPECT_TRUE(comm.IsServerAlive());
    clock.Advance(1);
    EXPECT_FALSE(comm.IsServerAlive());

    comm.StampReceiveTime();
    EXPECT_TRUE(comm.IsServerAlive());
    comm.ResetReceiveTime();
    EXPECT_TRUE(comm.IsServerAlive());
    EXPECT_FALSE(comm.IsReceivingRecently());
}

TEST_F(CommTest, QueuedLoginMessagesAlsoCountAsReceived) {
    comm.ResetReceiveTime();
    Deliver(66, {0, 0});
    clock.Advance(120001);
    EXPECT_FALSE(comm.IsServerAlive());
}

// Only messages that show something passing may be shed under load; state messages never.
TEST_F(CommTest, OnlyTransientMessagesMayBeShed) {
    ASSERT_TRUE(comm.Connect());
    EXPECT_EQ(rec.transient, &Comm::IsTransientMessage);
    for (uint16_t id : {17, 44, 64, 95, 96, 124, 125, 159}) EXPECT_TRUE(Comm::IsTransientMessage(id)) << id;
    for (uint16_t id : {13, 27, 53, 92, 90, 0, 65535}) EXPECT_FALSE(Comm::IsTransientMessage(id)) << id;
}

// ---- Keep-alive ----

TEST_F(CommTest, KeepAliveSendsTenAfterThreeIdleSeconds) {
    ASSERT_TRUE(comm.Connect());
    comm.SendPacket(Message(24));
    clock.Advance(3000);
    EXPECT_FALSE(comm.KeepAliveStep());
    clock.Advance(1);
    EXPECT_TRUE(comm.KeepAliveStep());
    EXPECT_FALSE(comm.KeepAliveStep());  // the keep-alive itself is a send
    clock.Advance(2000);
    comm.SendPacket(Message(23));  // traffic postpones it
    clock.Advance(2000);
    EXPECT_FALSE(comm.KeepAliveStep());
    clock.Advance(1001);
    EXPECT_TRUE(comm.KeepAliveStep());

    const auto sent = rec.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].id, 10);
    EXPECT_TRUE(sent[1].payload.empty());
    EXPECT_EQ(sent[1].delivery.resendMs, 1000u);
    EXPECT_EQ(sent[3].id, 10);
}

TEST_F(CommTest, KeepAliveThreadSendsAndStops) {
    ASSERT_TRUE(comm.Connect());
    clock.Advance(3001);
    comm.StartKeepAlive();
    comm.StartKeepAlive();  // a restart replaces the running thread
    EXPECT_TRUE(comm.IsKeepAliveRunning());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rec.Sent().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    comm.StopKeepAlive();
    EXPECT_FALSE(comm.IsKeepAliveRunning());
    const auto sent = rec.Sent();
    ASSERT_EQ(sent.size(), 1u);  // the manual clock stands still: one send, then idle again
    EXPECT_EQ(sent[0].id, 10);
    comm.StopKeepAlive();
}

TEST_F(CommTest, KeepAliveThreadEndsWhenQuitting) {
    comm.StartKeepAlive();
    g_boQuitApp.store(true);
    comm.StopKeepAlive();  // joins promptly even though the flag already ended the loop
    EXPECT_FALSE(comm.IsKeepAliveRunning());
}

}  // namespace

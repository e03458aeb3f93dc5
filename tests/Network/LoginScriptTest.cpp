#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

VRKPacket LoginRequest(const std::string& account, const std::string& password) {
    VRKPacket p = VRKPacket::Bare(14);
    p.Put8(account.size()).PutBytes(account).Put8(password.size()).PutBytes(password);
    p.Put16(1815).Put16(0).Put16(21).Put16(12);
    return p;
}

// The single reply to `request`, read position after its id.
VRKPacket OnlyReply(LoginScript& script, const VRKPacket& request, uint16_t expectedId) {
    std::vector<VRKPacket> replies = script.Handle(request);
    EXPECT_EQ(replies.size(), 1u);
    if (replies.empty()) return VRKPacket();
    VRKPacket r = replies[0];
    EXPECT_EQ(r.Get16(), expectedId);
    return r;
}

TEST(LoginScript, AnswersTheHandshakeAsTheClientReadsIt) {
    LoginScriptOptions options;
    options.motd = "a\r\nb";
    options.loginValue = 0x01020304;
    LoginScript script(options);

    VRKPacket greeting = OnlyReply(script, VRKPacket::Bare(18), 18);
    greeting.Get32();
    greeting.Get16();
    EXPECT_EQ(greeting.GetRemaining(), 0u);

    VRKPacket motd = OnlyReply(script, VRKPacket::Bare(66), 66);
    EXPECT_EQ(motd.GetString(), "a\r\nb");
    EXPECT_EQ(motd.GetRemaining(), 0u);

    VRKPacket login = OnlyReply(script, LoginRequest("Ann", "secret"), 14);
    EXPECT_EQ(login.Get8(), 0);
    login.GetString();
    EXPECT_EQ(login.Get32(), 0x01020304u);
    EXPECT_EQ(login.GetRemaining(), 0u);
    EXPECT_TRUE(script.LoggedIn());
    EXPECT_EQ(script.Account(), "Ann");

    VRKPacket version = VRKPacket::Bare(99);
    version.Put32(1815);
    VRKPacket accepted = OnlyReply(script, version, 99);
    EXPECT_EQ(accepted.Get32(), 1u);

    EXPECT_FALSE(script.ClientLeft());
    EXPECT_TRUE(script.Handle(VRKPacket::Bare(20)).empty());
    EXPECT_TRUE(script.ClientLeft());
    EXPECT_EQ(script.MessagesSeen(), 5u);
}

TEST(LoginScript, RefusalsAndForcedResults) {
    LoginScriptOptions options;
    options.password = "right";
    LoginScript script(options);
    VRKPacket refused = OnlyReply(script, LoginRequest("Ann", "wrong"), 14);
    EXPECT_EQ(refused.Get8(), 1);
    EXPECT_EQ(refused.GetString(), "Wrong password.");
    EXPECT_FALSE(script.LoggedIn());

    VRKPacket ok = OnlyReply(script, LoginRequest("Ann", "right"), 14);
    EXPECT_EQ(ok.Get8(), 0);

    struct Forced {
        int result;
        size_t fieldsAfterResult;  // bytes after the result byte
    };
    for (const Forced f : {Forced{2, 0}, Forced{3, 2 + 11 + 4}, Forced{7, 0}}) {
        LoginScriptOptions o;
        o.forcedLoginResult = f.result;
        LoginScript forced(o);
        VRKPacket r = OnlyReply(forced, LoginRequest("x", "y"), 14);
        EXPECT_EQ(r.Get8(), f.result);
        EXPECT_EQ(r.GetRemaining(), f.fieldsAfterResult);
    }

    VRKPacket oldVersion = VRKPacket::Bare(99);
    oldVersion.Put32(1700);
    EXPECT_EQ(OnlyReply(script, oldVersion, 99).Get32(), 2u);
}

TEST(LoginScript, MalformedAndUnscriptedRequestsGetNoReply) {
    LoginScript script;
    VRKPacket truncatedLogin = VRKPacket::Bare(14);
    truncatedLogin.Put8(10).PutBytes(std::string("abc"));
    VRKPacket truncatedVersion = VRKPacket::Bare(99);
    truncatedVersion.Put16(1);
    const VRKPacket cases[] = {truncatedLogin, truncatedVersion, VRKPacket::Bare(10), VRKPacket::Bare(24), VRKPacket()};
    for (const VRKPacket& c : cases) EXPECT_TRUE(script.Handle(c).empty());
    EXPECT_FALSE(script.LoggedIn());
    EXPECT_FALSE(script.ClientLeft());
}

}  // namespace

namespace {

struct ServerHarness {
    explicit ServerHarness(TestServerOptions options)
        : server(
              std::move(options),
              [this](uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& d) {
                  sent.push_back({id, std::vector<uint8_t>(payload, payload + length), d});
              },
              clock) {}
    void Deliver(uint16_t id, std::vector<uint8_t> payload = {}) {
        TestServer::OnMessage(&server, 0, 0, id, payload.data(), static_cast<int32_t>(payload.size()));
    }
    struct Sent {
        uint16_t id;
        std::vector<uint8_t> payload;
        KWDeliveryClass delivery;
    };
    ManualClock clock{5000};
    std::vector<Sent> sent;
    TestServer server;
};

TEST(TestServerLoop, RepliesThroughTheSendHookAndEndsOnLogout) {
    ServerHarness h({});
    h.Deliver(18);
    h.Deliver(66);
    EXPECT_FALSE(h.server.Step(0).has_value());
    ASSERT_EQ(h.sent.size(), 2u);
    EXPECT_EQ(h.sent[0].id, 18);
    EXPECT_EQ(h.sent[0].payload.size(), 6u);
    EXPECT_EQ(h.sent[0].delivery.resendMs, 3000u);
    EXPECT_EQ(h.sent[1].id, 66);
    h.Deliver(20);
    EXPECT_EQ(h.server.Step(0), TestServer::StopReason::ClientLeft);
}

TEST(TestServerLoop, StopsWhenTheClientGoesQuietOrTheTimeIsUp) {
    TestServerOptions options;
    options.idleLimitMs = 1000;
    options.timeLimitMs = 2500;
    ServerHarness h(options);
    h.clock.Advance(1000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.Deliver(10);  // any message keeps it alive
    h.clock.Advance(1);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(1000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(1);
    EXPECT_EQ(h.server.Step(0), TestServer::StopReason::Idle);

    ServerHarness busy(options);
    for (int i = 0; i < 5; ++i) {
        busy.clock.Advance(500);
        busy.Deliver(10);
        EXPECT_FALSE(busy.server.Step(0).has_value()) << i;
    }
    busy.clock.Advance(1);
    busy.Deliver(10);
    EXPECT_EQ(busy.server.Step(0), TestServer::StopReason::TimeLimit);
    EXPECT_TRUE(busy.sent.empty());
}

// A client that starts slowly (a loaded machine, a sanitizer build) may speak long after the server
// began: the idle limit counts from its first message, never from the server's own start.
TEST(TestServerLoop, TheIdleLimitCountsFromTheClientsFirstMessage) {
    TestServerOptions options;
    options.idleLimitMs = 1000;
    options.timeLimitMs = 120 * 1000;
    ServerHarness h(options);
    for (int ms = 0; ms < 60000; ms += 500) {
        h.clock.Advance(500);
        ASSERT_FALSE(h.server.Step(0).has_value()) << "stopped " << ms + 500 << " ms after its start, no client yet";
    }
    h.Deliver(18);  // the greeting that begins the login
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(1000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(1);
    EXPECT_EQ(h.server.Step(0), TestServer::StopReason::Idle);
}

// Logs the harness's client in (login 14 then version 99) and forgets what the server sent.
void LogIn(ServerHarness& h) {
    const VRKPacket login = LoginRequest("demo", "demo");
    h.Deliver(14, std::vector<uint8_t>(login.Data() + 2, login.Data() + login.Size()));
    ASSERT_FALSE(h.server.Step(0).has_value());
    h.sent.clear();
}

size_t KeepAlivesSent(const ServerHarness& h) {
    size_t n = 0;
    for (const auto& s : h.sent) n += s.id == 10 && s.payload.empty();
    return n;
}

TEST(TestServerLoop, KeepsAQuietClientAliveBeforeTheWorld) {
    TestServerOptions options;
    options.idleLimitMs = 200 * 1000;
    options.quietLimitMs = 4500;
    options.keepAliveMs = 1500;
    ServerHarness h(options);
    LogIn(h);
    // The client's keep-alive is answered at once.
    h.Deliver(10);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_EQ(KeepAlivesSent(h), 1u);
    // The client's answer to it comes back at once: not answered again (no endless echo).
    h.clock.Advance(20);
    h.Deliver(10);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_EQ(KeepAlivesSent(h), 1u);
    // A character list left alone for 100 s: the server keeps sending, the client keeps answering,
    // and neither side is ever silent past its limit.
    for (int ms = 0; ms < 100000; ms += 250) {
        h.clock.Advance(250);
        const size_t before = KeepAlivesSent(h);
        EXPECT_FALSE(h.server.Step(0).has_value()) << "at " << ms << " ms";
        if (KeepAlivesSent(h) > before) h.Deliver(10);  // the client answers each one
    }
    EXPECT_GE(KeepAlivesSent(h), 100000u / 1500 - 2);
    EXPECT_LE(KeepAlivesSent(h), 100000u / 1000 + 2);
}

TEST(TestServerLoop, AClientWhoseKeepAliveStopsIsGoneWithinTheQuietLimit) {
    TestServerOptions options;
    options.idleLimitMs = 200 * 1000;
    options.quietLimitMs = 4500;
    ServerHarness h(options);
    LogIn(h);
    // Before its keep-alive begins, a silent client is only bound by the idle limit.
    h.clock.Advance(10000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.Deliver(10);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(4500);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(1);
    EXPECT_EQ(h.server.Step(0), TestServer::StopReason::ClientGone);

    options.quietLimitMs = 0;  // turned off
    ServerHarness patient(options);
    LogIn(patient);
    patient.Deliver(10);
    patient.clock.Advance(60000);
    EXPECT_FALSE(patient.server.Step(0).has_value());
}

// A server held up past the quiet limit (stopped and resumed) reads what the client sent meanwhile
// before it judges the silence, and only then; with nothing waiting the client is gone.
TEST(TestServerLoop, WhatTheClientSentMeanwhileIsReadBeforeItsSilenceIsJudged) {
    TestServerOptions options;
    options.idleLimitMs = 200 * 1000;
    options.quietLimitMs = 4500;
    ServerHarness h(options);
    LogIn(h);
    int reads = 0;
    bool waiting = true;  // the client's keep-alive of the pause, still in the socket
    h.server.SetReadWaiting([&] {
        ++reads;
        if (waiting) h.Deliver(10);
        waiting = false;
    });
    h.Deliver(10);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_EQ(reads, 0) << "nothing read while the client talks";
    h.clock.Advance(10000);
    EXPECT_FALSE(h.server.Step(0).has_value()) << "the keep-alive of the pause was waiting";
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.clock.Advance(4501);
    EXPECT_EQ(h.server.Step(0), TestServer::StopReason::ClientGone);
    EXPECT_EQ(reads, 2);
}

TEST(TestServerLoop, SendsNoKeepAliveBeforeLoginButKeepsTheWorldAlive) {
    TestServerOptions options;
    options.quietLimitMs = 0;
    ServerHarness h(options);
    h.Deliver(10);
    h.clock.Advance(5000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_EQ(KeepAlivesSent(h), 0u);

    LogIn(h);
    VRKPacket enter;
    enter.Put8(3).PutBytes(std::string("Ann")).Put32(0);
    h.Deliver(13, std::vector<uint8_t>(enter.Data(), enter.Data() + enter.Size()));
    EXPECT_FALSE(h.server.Step(0).has_value());
    h.sent.clear();
    // In the world the client ends a connection silent for two minutes: the keep-alive is answered.
    h.Deliver(10);
    h.clock.Advance(5000);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_GE(KeepAlivesSent(h), 1u);
}

TEST(TestServerLoop, InTheWorldTheClockGoesOutEveryThirtySeconds) {
    TestServerOptions options;
    options.quietLimitMs = 0;
    ServerHarness h(options);
    LogIn(h);
    VRKPacket enter;
    enter.Put8(3).PutBytes(std::string("Ann")).Put32(0);
    h.Deliver(13, std::vector<uint8_t>(enter.Data(), enter.Data() + enter.Size()));
    EXPECT_FALSE(h.server.Step(0).has_value());
    const auto clocks = [&] {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& s : h.sent)
            if (s.id == 45) out.push_back(s.payload);
        return out;
    };
    ASSERT_EQ(clocks().size(), 1u) << "the entry's own";
    h.clock.Advance(29999);
    EXPECT_FALSE(h.server.Step(0).has_value());
    EXPECT_EQ(clocks().size(), 1u);
    h.clock.Advance(1);
    EXPECT_FALSE(h.server.Step(0).has_value());
    ASSERT_EQ(clocks().size(), 2u);
    // 30 s are 600 game seconds: 18:58:00 became 19:08:00.
    EXPECT_EQ(clocks()[1], (std::vector<uint8_t>{0, 8, 19, 0, 0, 0, 0x04, 0xB3}));
}

TEST(TestServerLoop, StopEndsRunFromAnotherThread) {
    ServerHarness h({});
    std::thread stopper([&] { h.server.Stop(); });
    EXPECT_EQ(h.server.Run(), TestServer::StopReason::Stopped);
    stopper.join();
}

}  // namespace

// The login handshake against the test server's script, with a hand-driven clock, and the login
// screen's address and text rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "Network/Comm.h"
#include "tools/testserver/LoginScript.h"

namespace {

using Server = std::function<std::vector<VRKPacket>(const VRKPacket&)>;

class HandshakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetLogin().state = kLoginWaiting;
        GetLogin().handshakePhase = 1;
        GetLogin().wrongPassword = false;
        GetLogin().SetLines({});
        GetLogin().TakeMessageOfTheDay();
        GetPlayer().SetAccount("Ann");
        GetPlayer().SetPassword("secret");
        GetPlayer().loginReplyValue = 0;
        server = [this](const VRKPacket& p) { return script.Handle(p); };
    }
    int Run() {
        HandshakeEnvironment env;
        env.comm = &comm;
        env.clock = &clock;
        env.text = [](int id) { return "T" + std::to_string(id); };
        env.send = [this](const VRKPacket& p) {
            sent.push_back(p);
            for (VRKPacket& r : server(p)) {
                comm.Lock();
                comm.PushReceived(new VRKPacket(r));
                comm.Unlock();
            }
        };
        env.anotherClientLoggedIn = [this] { return anotherHoldsMarker; };
        env.markLoggedIn = [this] {
            ++markerTaken;
            return true;
        };
        env.language = 2;
        env.halfViewCellsX = 12;
        env.halfViewCellsY = 20;
        return Handshake(env).Run();
    }
    std::vector<uint16_t> SentIds() const {
        std::vector<uint16_t> ids;
        for (const auto& p : sent) ids.push_back(p.PeekId());
        return ids;
    }

    ManualClock clock{1000};
    Comm comm{clock};
    LoginScriptOptions options;
    LoginScript script{options};
    Server server;
    std::vector<VRKPacket> sent;
    bool anotherHoldsMarker = false;
    int markerTaken = 0;
};

TEST_F(HandshakeTest, SucceedsThroughTheFourPhases) {
    script = LoginScript(LoginScriptOptions{.motd = "a\r\nb", .loginValue = 0xABCD0123});
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(GetLogin().state.load(), kLoginDone);
    EXPECT_EQ(GetLogin().handshakePhase.load(), 5);
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{18, 66, 14, 99}));
    EXPECT_EQ(GetPlayer().loginReplyValue.load(), 0xABCD0123u);
    EXPECT_EQ(markerTaken, 1);
    EXPECT_EQ(GetLogin().TakeMessageOfTheDay().value_or("?"), "a <>b");
    EXPECT_EQ(GetLogin().Lines()[0], "T593");
    const std::vector<uint8_t> login = {0,   14,  3,    'A',  'n', 'n', 6, 's', 'e', 'c', 'r',
                                        'e', 't', 0x07, 0x17, 0,   2,   0, 13,  0,   21};
    EXPECT_EQ(sent[2].Bytes(), login);
    const std::vector<uint8_t> version = {0, 99, 0, 0, 0x07, 0x17};
    EXPECT_EQ(sent[3].Bytes(), version);
    EXPECT_FALSE(Handshake::IsRunning());
}

TEST_F(HandshakeTest, LoginResultAndMarkerTable) {
    struct Case {
        int result;
        bool anotherHolds;
        int answer;
        int32_t state;
        const char* firstLine;
        int markers;
        bool logoutSent;
        bool wrongPassword;
    };
    const Case cases[] = {
        {0, false, 1, kLoginDone, "T593", 1, false, false},
        {0, true, 1, kLoginDone, "T593", 1, false, false},
        {1, false, 0, kLoginFailed, "Wrong password.", 0, false, true},
        {2, false, 0, kLoginFailed, "T591", 0, false, false},
        {3, true, 0, kLoginFailed, "T405", 0, true, false},
        {3, false, 1, kLoginDone, "T593", 1, false, false},
        {7, false, 0, kLoginFailed, "T83", 0, false, false},  // ignored: phase 3 times out
    };
    for (const Case& c : cases) {
        SetUp();
        sent.clear();
        markerTaken = 0;
        anotherHoldsMarker = c.anotherHolds;
        LoginScriptOptions o;
        o.forcedLoginResult = c.result;
        script = LoginScript(o);
        const uint64_t before = clock.NowMs64();
        EXPECT_EQ(Run(), c.answer) << "result " << c.result;
        EXPECT_EQ(GetLogin().state.load(), c.state) << "result " << c.result;
        EXPECT_EQ(GetLogin().Lines()[0], c.firstLine) << "result " << c.result;
        EXPECT_EQ(markerTaken, c.markers) << "result " << c.result;
        const auto ids = SentIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 20), c.logoutSent ? 1 : 0) << "result " << c.result;
        EXPECT_EQ(GetLogin().wrongPassword.load(), c.wrongPassword) << "result " << c.result;
        if (c.logoutSent) {
            EXPECT_GE(clock.NowMs64() - before, 1000u);
        }
    }
}

TEST_F(HandshakeTest, SilentServerTimesOutAfterTenTicksWithThePhaseText) {
    struct Case {
        int silentFrom;  // the first request left unanswered
        const char* text;
    };
    for (const Case& c : {Case{18, "T430"}, Case{66, "T430"}, Case{14, "T83"}, Case{99, "T83"}}) {
        SetUp();
        sent.clear();
        server = [&](const VRKPacket& p) {
            if (p.PeekId() == c.silentFrom) return std::vector<VRKPacket>{};
            return script.Handle(p);
        };
        const uint64_t before = clock.NowMs64();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(GetLogin().state.load(), kLoginFailed);
        EXPECT_EQ(GetLogin().Lines()[0], c.text) << c.silentFrom;
        EXPECT_GE(clock.NowMs64() - before, 10000u);
        EXPECT_LT(clock.NowMs64() - before, 25000u);
    }
}

TEST_F(HandshakeTest, WrongVersionFails) {
    LoginScriptOptions o;
    o.version = 1900;
    script = LoginScript(o);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(GetLogin().Lines()[0], "T542");
    EXPECT_EQ(GetLogin().state.load(), kLoginFailed);
}

TEST_F(HandshakeTest, KeepAliveIsAnsweredOnlyOnceLoggingIn) {
    server = [&](const VRKPacket& p) {
        std::vector<VRKPacket> out;
        VRKPacket ten;
        ten.Put16(10);
        if (p.PeekId() == 18 || p.PeekId() == 14) out.push_back(ten);  // before reply 18, before reply 14
        for (auto& r : script.Handle(p)) out.push_back(r);
        return out;
    };
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{18, 66, 14, 10, 99}));
}

// The payload of a message of the day of `n` letters x.
std::vector<uint8_t> LongText(size_t n) {
    std::vector<uint8_t> payload = {uint8_t(n >> 8), uint8_t(n & 0xFF)};
    payload.insert(payload.end(), n, 'x');
    return payload;
}

TEST_F(HandshakeTest, MessageOfTheDayLengthRules) {
    struct Case {
        std::vector<uint8_t> payload;  // after the id
        std::string expected;
    };
    const Case cases[] = {
        {{0, 4, 'a', '\r', '\n', 'b'}, "a <>b"},      {{0, 0}, ""},
        {LongText(0x8000), std::string(0x8000, 'x')},  // a length of 32768 or more is a length too
        {LongText(0xFFFF), std::string(0xFFFF, 'x')}, {{0, 3, '\r', '\r', 'z'}, " <> <>z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.size());
        SetUp();
        server = [&](const VRKPacket& p) {
            if (p.PeekId() != 66) return script.Handle(p);
            VRKPacket r;
            r.Put16(66);
            for (uint8_t b : c.payload) r.Put8(b);
            return std::vector<VRKPacket>{r};
        };
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(GetLogin().TakeMessageOfTheDay().value_or("?"), c.expected);
    }
}

TEST_F(HandshakeTest, MalformedReplyEndsInTheFailurePathNotInAHang) {
    server = [&](const VRKPacket& p) {
        if (p.PeekId() != 14) return script.Handle(p);
        VRKPacket r;
        r.Put16(14).Put8(0).Put16(40);  // a string that is not there
        return std::vector<VRKPacket>{r};
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(GetLogin().state.load(), kLoginFailed);
    EXPECT_EQ(GetLogin().Lines()[0], "T84");
    EXPECT_FALSE(Handshake::IsRunning());
    // A later attempt runs again.
    server = [this](const VRKPacket& p) { return script.Handle(p); };
    GetLogin().handshakePhase = 1;
    EXPECT_EQ(Run(), 1);
}

TEST(WrongPasswordText, PhrasesInAnyCase) {
    EXPECT_TRUE(NamesWrongPassword("Sorry: WRONG PASSWORD"));
    EXPECT_TRUE(NamesWrongPassword("Mot De Passe Incorrect."));
    EXPECT_TRUE(NamesWrongPassword("falsches passwort VIELLEICHT"));
    EXPECT_FALSE(NamesWrongPassword("Account banned"));
}

TEST(ServerAddressRules, PortTable) {
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"play.example:7777", "play.example", 7777},
        {"h:0", "h", 11677},
        {"h:", "h", 11677},
        {"h:abc", "h", 11677},
        {"h:70000", "h", 4464},
        {"h:  123x", "h", 123},
        {"h:99999999999", "h", 11677},
        {"h:4294967295", "h", 65535},
        {"12345", "12345", 12345},
        {"host", "host", 11677},
        {"a:1:2", "a", 1},
    };
    for (const Case& c : cases) {
        const ServerAddress a = ParseServerAddress(c.text);
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
}

TEST(WrapToLength, BreaksAtBlanksAndMarks) {
    EXPECT_EQ(WrapToLength("one two three", 7), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(WrapToLength("a<>b", 50), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(WrapToLength("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    EXPECT_TRUE(WrapToLength("", 50).empty());
}

TEST(WorldMaps, RegistrationOrder) {
    EXPECT_STREQ(kWorldMaps[0], "v2_WorldMap.Map");
    EXPECT_STREQ(kWorldMaps[4], "v2_VexWorld.Map");
    EXPECT_STREQ(kWorldMaps[7], "v2_Extension03.Map");
}

}  // namespace

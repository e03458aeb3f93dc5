// The local test server's loop, independent of sockets: client messages come in through
// OnMessage (the transport's delivery callback), the script answers them through a send hook,
// and the loop ends when the client logs out, goes quiet once it has spoken, or the time limit
// passes.
//
// Keep-alive, as a game server does it before the world: the client's keep-alive 10 is answered
// with 10 (at most one answer a second, so the client's own answer to it is not answered again),
// and the server sends 10 itself when it has sent nothing for a while. The client answers each at
// once, so a client that is still there is never silent for long: once its keep-alive has begun,
// a silence past the quiet limit means it has gone (closed on any screen, without a logout).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "core/Clock.h"
#include "Network/KWTransport.h"
#include "tools/testserver/Arena.h"
#include "tools/testserver/GameMasterDesk.h"
#include "tools/testserver/Hostile.h"
#include "tools/testserver/HudPlay.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/Social.h"
#include "tools/testserver/Trade.h"
#include "tools/testserver/Trainers.h"
#include "tools/testserver/WorldLife.h"
#include "tools/testserver/WorldPlay.h"

struct TestServerOptions {
    LoginScriptOptions script;
    uint32_t timeLimitMs = 3600 * 1000;  // the whole run
    uint32_t idleLimitMs = 300 * 1000;   // without a message from the client, once it has sent one
    // Once the client's first keep-alive came: the silence after which it is gone (0: no limit).
    uint32_t quietLimitMs = 4500;
    // Before the world: the server's own keep-alive after this long without sending anything.
    uint32_t keepAliveMs = 1500;
    // In the world: the game clock (message 45) this often, as a game server sends it; it also
    // keeps the client's connection check, which wants a message at least every two minutes.
    uint32_t clockEveryMs = 30000;
    // In the world: monsters that wander, a guide, an item and a door (WorldLife), one beat every
    // half second.
    bool worldLife = false;
    WorldLifeOptions life;
    // What the world life plays beyond its beats (the passer-by, the sword's pick-up, the door's
    // use) follows this seed.
    uint32_t seed = 1;
    // In the world: the character is a game master and the panel's requests are answered.
    bool gameMaster = false;
    // In the world: the beat at which Mira opens a trade and the merchant his wares (0: never).
    uint32_t tradeBeat = testtrade::kDefaultTradeBeat;
    // In the world: the beat at which the tailor opens the appearance change window (0: never).
    uint32_t reskinBeat = testtrainers::kReskinBeat;
    // In the world: the beat at which Mira invites the character into her party (0: never; the
    // role-play questions follow it). Off unless asked: its questions hold the other windows back.
    uint32_t socialBeat = 0;
    // In the world: the arena flow runs once at the entry (else only when the character says "arena").
    bool openArena = false;
    // In the world: the beats of the text prompt and of the question (0: never).
    HudPlayBeats hud;
    // From the world entry on: this many hostile messages a second besides the world (0: none),
    // their ids and fields following `seed` (Hostile.h).
    uint32_t hostilePerSecond = 0;
};

// The tour: the server opens its windows, asks its questions and lets the character die at
// their beats after the world entry (the defaults above). A waiting world keeps its life going
// (creatures, the passer-by, the clock, levels, life and mana) but opens nothing and takes no
// life by itself: each of those comes when the character says its word (party, roleplay,
// roleplay invite, merchant, trade, steal, reskin, prompt, question, die and the others).
TestServerOptions WaitingWorld(TestServerOptions options);

class TestServer {
public:
    enum class StopReason { ClientLeft, ClientLost, ClientGone, Idle, TimeLimit, Stopped };
    using SendFn =
        std::function<void(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& delivery)>;

    TestServer(TestServerOptions options, SendFn send, IClock& clock = SystemClock());

    // A KWReceiveCallback; the context is the TestServer.
    static void OnMessage(void* context, int, int, uint16_t id, const uint8_t* payload, int32_t length);

    // Handles what has arrived, waiting up to waitMs for something; a reason once the run is over.
    std::optional<StopReason> Step(uint32_t waitMs);
    // Steps until the run is over.
    StopReason Run();
    // Ends Run from another thread.
    void Stop();
    // The transport lost the client (ends Run from another thread).
    void ClientLost();
    // How the server reads what the client sent that has not reached OnMessage yet (the socket and
    // the transport's queue), before it judges the client silent: after the server itself was held
    // up, the client's messages of that time wait there.
    void SetReadWaiting(std::function<void()> read) { readWaiting_ = std::move(read); }

    const LoginScript& Script() const { return script_; }
    const testtrainers::TrainerDesk& Trainers() const { return trainers_; }
    const testsocial::SocialDesk& Social() const { return social_; }
    const testarena::ArenaDesk& Arena() const { return arena_; }
    static const char* ReasonText(StopReason reason);
    // The hostile messages sent so far. While they flow, the running total also goes to standard
    // error at most once a second ("testserver: hostile messages sent: N").
    uint64_t HostileSent() const { return hostileSent_.load(); }

private:
    void Send(const VRKPacket& packet);
    void KeepAlive(bool answer);
    void SendClock();
    void SendWorldLife();
    void SendHostile();
    // Reads what waits for the server; true when messages came of it.
    bool ReadWaiting();

    TestServerOptions options_;
    SendFn send_;
    std::function<void()> readWaiting_;
    IClock& clock_;
    LoginScript script_;
    WorldPlay play_;
    GameMasterDesk desk_;
    testtrade::TradeDesk trade_;
    testtrainers::TrainerDesk trainers_;
    testsocial::SocialDesk social_;
    testarena::ArenaDesk arena_;
    testhostile::HostileMessages hostile_;
    testhostile::HostilePace hostilePace_;
    bool gameMasterSent_ = false;
    uint64_t startMs_;
    uint64_t lastMessageMs_;
    uint64_t lastSendMs_;
    uint64_t lastKeepAliveMs_ = 0;
    uint64_t worldEntryMs_ = 0;  // 0 until the character is in the world
    uint64_t lastClockMs_ = 0;
    std::atomic<uint64_t> hostileSent_{0};
    uint64_t hostileReportedMs_ = 0;
    uint64_t lifeStartMs_ = 0;  // 0 until the character is in the world
    uint32_t nextBeat_ = 0;
    bool keepAliveSeen_ = false;  // the client's keep-alive has begun
    bool heardClient_ = false;    // the client has sent a message
    bool keptAlive_ = false;      // the server has sent a keep-alive

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VRKPacket> inbox_;
    bool stop_ = false;
    bool clientLost_ = false;
};

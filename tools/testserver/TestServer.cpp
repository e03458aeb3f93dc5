#include "tools/testserver/TestServer.h"

#include <chrono>
#include <cstdio>

#include "Network/Comm.h"
#include "tools/testserver/CharacterExperience.h"
#include "tools/testserver/CharacterSheet.h"
#include "tools/testserver/HudPlay.h"
#include "tools/testserver/Party.h"

TestServer::TestServer(TestServerOptions options, SendFn send, IClock& clock)
    : options_(std::move(options)),
      send_(std::move(send)),
      clock_(clock),
      script_(options_.script),
      play_(WorldPlayOptions{options_.life, options_.seed}),
      trade_(options_.tradeBeat),
      trainers_(options_.reskinBeat),
      social_(options_.socialBeat),
      arena_(options_.openArena),
      hostile_(options_.seed),
      hostilePace_(options_.hostilePerSecond),
      startMs_(clock.NowMs64()),
      lastMessageMs_(startMs_),
      lastSendMs_(startMs_) {
    script_.Life().SetFirstDeathBeat(options_.life.firstDeathBeat);
}

TestServerOptions WaitingWorld(TestServerOptions options) {
    options.tradeBeat = 0;
    options.reskinBeat = 0;
    options.socialBeat = 0;
    options.life.firstDeathBeat = 0;
    options.hud = {0, 0};
    options.openArena = false;
    options.script.openChest = options.script.openListChest = options.script.openAuction = false;
    return options;
}

namespace {
constexpr uint16_t kKeepAlive = 10;
constexpr uint32_t kKeepAliveAnswerGapMs = 1000;
}  // namespace

void TestServer::Send(const VRKPacket& packet) {
    const uint16_t id = packet.PeekId();
    send_(id, packet.Data() + 2, packet.Size() - 2, Comm::DeliveryClassFor(id));
    lastSendMs_ = clock_.NowMs64();
}

void TestServer::KeepAlive(bool answer) {
    // Before login the client drops it. From the login on, the client ends a connection that has
    // said nothing for two minutes, on the character screens and in the world alike.
    if (!script_.LoggedIn() || script_.ClientLeft()) return;
    const uint64_t now = clock_.NowMs64();
    if (answer) {
        if (keptAlive_ && now - lastKeepAliveMs_ < kKeepAliveAnswerGapMs) return;
    } else if (now - lastSendMs_ < options_.keepAliveMs) {
        return;
    }
    VRKPacket packet;
    packet.Put16(kKeepAlive);
    Send(packet);
    lastKeepAliveMs_ = now;
    keptAlive_ = true;
}

void TestServer::SendClock() {
    if (script_.Entered().empty() || script_.ClientLeft() || options_.clockEveryMs == 0) {
        worldEntryMs_ = 0;
        return;
    }
    const uint64_t now = clock_.NowMs64();
    if (worldEntryMs_ == 0) worldEntryMs_ = lastClockMs_ = now;  // the entry itself sent the clock
    if (now - lastClockMs_ < options_.clockEveryMs) return;
    Send(script_.ClockMessage(now - worldEntryMs_));
    lastClockMs_ = now;
}

void TestServer::SendWorldLife() {
    if (!options_.worldLife || script_.Entered().empty() || script_.ClientLeft()) {
        lifeStartMs_ = 0;
        nextBeat_ = 0;
        return;
    }
    const uint64_t now = clock_.NowMs64();
    if (lifeStartMs_ == 0) lifeStartMs_ = now;
    while (now - lifeStartMs_ >= uint64_t{nextBeat_} * worldlife::kBeatMs) {
        const std::vector<VRKPacket> played = play_.Beat(nextBeat_);
        std::vector<VRKPacket> life = WorldLifeBeat(options_.life, nextBeat_);
        play_.ShapeWorldLife(life);
        for (const VRKPacket& message : life) Send(message);
        for (const VRKPacket& message : script_.LifeCycleBeat(nextBeat_)) Send(message);
        for (const VRKPacket& message : script_.WhisperBeat(nextBeat_)) Send(message);
        for (const VRKPacket& message : script_.ChannelBeat(nextBeat_)) Send(message);
        for (const VRKPacket& message : played) Send(message);
        for (const VRKPacket& message : HudPlayBeat(nextBeat_, options_.hud)) Send(message);
        for (const VRKPacket& message : testserver::ExperienceBeat(script_.Life().Level(), nextBeat_)) Send(message);
        for (const VRKPacket& message : PartyBeat(nextBeat_, {LoginScript::kOwnId, script_.Entered()},
                                                  {worldplay::kPasserbyId, WorldPlayOptions{}.passerbyName}))
            Send(message);
        for (const VRKPacket& message : trade_.Beat(nextBeat_)) Send(message);
        social_.SetOwnName(script_.Entered());
        for (const VRKPacket& message : social_.Beat(nextBeat_)) Send(message);
        for (const VRKPacket& message : trainers_.Beat(nextBeat_)) Send(message);
        for (const VRKPacket& message : charsheet::Beat(nextBeat_)) Send(message);
        ++nextBeat_;
    }
}

void TestServer::SendHostile() {
    if (options_.hostilePerSecond == 0) return;
    if (script_.Entered().empty() || script_.ClientLeft()) {
        hostilePace_.Pause();
        return;
    }
    const uint64_t now = clock_.NowMs64();
    const uint32_t due = hostilePace_.Due(now);
    for (uint32_t n = due; n > 0; --n) Send(hostile_.Next());
    if (due == 0) return;
    hostileSent_ += due;
    if (now - hostileReportedMs_ >= 1000) {
        hostileReportedMs_ = now;
        std::fprintf(stderr, "testserver: hostile messages sent: %llu\n",
                     static_cast<unsigned long long>(hostileSent_.load()));
    }
}

void TestServer::OnMessage(void* context, int, int, uint16_t id, const uint8_t* payload, int32_t length) {
    auto* server = static_cast<TestServer*>(context);
    if (!server) return;
    VRKPacket packet;
    packet.SetFromReceived(id, payload, length > 0 ? static_cast<size_t>(length) : 0);
    {
        std::lock_guard<std::mutex> lock(server->mutex_);
        server->inbox_.push_back(std::move(packet));
    }
    server->wake_.notify_one();
}

std::optional<TestServer::StopReason> TestServer::Step(uint32_t waitMs) {
    std::deque<VRKPacket> batch;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (inbox_.empty() && !stop_ && waitMs > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(waitMs),
                           [this] { return stop_ || clientLost_ || !inbox_.empty(); });
        if (stop_) return StopReason::Stopped;
        if (clientLost_) return StopReason::ClientLost;
        batch.swap(inbox_);
    }
    for (const VRKPacket& message : batch) {
        lastMessageMs_ = clock_.NowMs64();
        heardClient_ = true;
        // Ids only: the login request carries the password.
        std::fprintf(stderr, "testserver: message %u\n", unsigned{message.PeekId()});
        std::optional<std::vector<VRKPacket>> played;
        script_.NoteAuctionRequest(message.PeekId());
        if (options_.gameMaster && !script_.Entered().empty()) played = desk_.Handle(message);
        if (!played && options_.worldLife && !script_.Entered().empty()) played = play_.Handle(message);
        if (!played && !script_.Entered().empty()) played = trainers_.Handle(message);
        if (!played && !script_.Entered().empty()) played = arena_.Handle(message, clock_.NowMs64());
        if (!played && !script_.Entered().empty()) played = trade_.Handle(message);
        if (!played && !script_.Entered().empty()) played = social_.Handle(message);
        for (const VRKPacket& reply : played ? *played : script_.Handle(message)) Send(reply);
        if (options_.gameMaster && !script_.Entered().empty())
            for (const VRKPacket& reply : desk_.Heard(message)) Send(reply);
        const std::string said = script_.TakeSaid();
        for (const VRKPacket& opened : trade_.OpenBySaying(said)) Send(opened);
        for (const VRKPacket& opened : trainers_.OpenBySaying(said)) Send(opened);
        for (const VRKPacket& opened : arena_.OpenBySaying(said, clock_.NowMs64())) Send(opened);
        for (const VRKPacket& opened : social_.OpenBySaying(said)) Send(opened);
        for (const VRKPacket& opened : HudPlayBySaying(said)) Send(opened);
        if (said == "die") script_.Life().AskDeath();
        if (said == "fall") play_.Fall(script_.Position().first, script_.Position().second);
        if (script_.ClientLeft()) return StopReason::ClientLeft;
        if (message.PeekId() == kKeepAlive) {
            keepAliveSeen_ = true;
            KeepAlive(true);
        }
    }
    KeepAlive(false);
    if (options_.gameMaster && !gameMasterSent_ && !script_.Entered().empty() && !script_.ClientLeft()) {
        for (const VRKPacket& message : desk_.Enter()) Send(message);
        gameMasterSent_ = true;
    }
    SendClock();
    SendWorldLife();
    SendHostile();
    for (const VRKPacket& message : arena_.Due(clock_.NowMs64(), !script_.Entered().empty() && !script_.ClientLeft()))
        Send(message);
    const uint64_t now = clock_.NowMs64();
    if (now - startMs_ > options_.timeLimitMs) return StopReason::TimeLimit;
    // The idle limit counts from the client's first message: a client that starts slowly (a loaded
    // machine, a sanitizer build) is waited for as long as the time limit allows.
    const bool idle = heardClient_ && now - lastMessageMs_ > options_.idleLimitMs;
    const bool quiet = keepAliveSeen_ && options_.quietLimitMs > 0 && now - lastMessageMs_ > options_.quietLimitMs;
    // Silence is judged on everything the client sent: what still waits is taken at the next step.
    if ((idle || quiet) && ReadWaiting()) return std::nullopt;
    if (idle) return StopReason::Idle;
    if (quiet) return StopReason::ClientGone;
    return std::nullopt;
}

bool TestServer::ReadWaiting() {
    if (!readWaiting_) return false;
    readWaiting_();
    std::lock_guard<std::mutex> lock(mutex_);
    return !inbox_.empty();
}

TestServer::StopReason TestServer::Run() {
    for (;;) {
        if (auto reason = Step(50)) return *reason;
    }
}

void TestServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void TestServer::ClientLost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clientLost_ = true;
    }
    wake_.notify_all();
}

const char* TestServer::ReasonText(StopReason reason) {
    switch (reason) {
        case StopReason::ClientLeft: return "the client logged out";
        case StopReason::ClientLost: return "the client went away";
        case StopReason::ClientGone: return "the client's keep-alive stopped (it closed)";
        case StopReason::Idle: return "the client went quiet";
        case StopReason::TimeLimit: return "the time limit passed";
        case StopReason::Stopped: return "stopped";
    }
    return "?";
}

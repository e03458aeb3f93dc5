// The dispatcher's frame: handler table, receive stamp, exception lines, backlog shedding,
// unknown ids, and the flow messages it handles.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "game/AccountCharacters.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/Packet.h"
#include "game/Placement.h"
#include "game/VRKSocket.h"
#include "tests/game/HeldEntry.h"

namespace {

struct Snapshot {
    bool chosen, entryComplete, ack, posUpdate, worldStarted, pickGrid, gm;
    int32_t enterState, reload;
    uint32_t enterWorlds, teleports, ownId, mask;
    int16_t x, y;
    uint16_t world;
    uint8_t inGame;
    std::string chosenName;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    GameFlowState& f = GetGameFlow();
    PlayerRecord& p = GetPlayer();
    return {f.characterChosen,
            f.entryComplete,
            f.enterAckPending,
            f.positionUpdate,
            f.worldStarted,
            f.pickGridRefresh,
            p.gameMaster,
            f.enterState,
            f.worldReload,
            f.enterWorldCount,
            f.teleportCount,
            p.ownId,
            p.maskIndex,
            p.x,
            p.y,
            p.world,
            GetClientState().inGame,
            GetChosenCharacterName()};
}

// A hand-driven clock that tells the test of each wait.
class WatchedClock : public ManualClock {
public:
    void SleepMs(uint32_t ms) const override {
        ManualClock::SleepMs(ms);
        if (onSleep) onSleep(ms);
    }
    std::function<void(uint32_t ms)> onSleep;
};

// The map view of the placements: in game as the client state says.
class InGamePlacement : public PlacementWorld {
public:
    bool InGame() const override { return GetClientState().inGame.load() != 0; }
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLog::SetEnabled(true);
        DebugLog::SetFolder("");
        DebugLog::SetSink([this](const std::string& line) { lines.push_back(line); });
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource([this] { return backlog; });
        d.SetReceiveStamp([this] { ++stamps; });
        RegisterGameFlowHandlers();
        SetGameFlowClock(&clock);
        // The flow's own steps run on the test's world: the entry thread places the character on
        // `entry`, the render thread is taken as parked, the teleport and enter world see
        // `placement`.
        ResetEnterWorld();
        SetEntryWorld(&entry);
        SetPlacementWorld(&placement);
        SetEnterWorldClock(&clock);
        EnterWorldHooks enterHooks;
        enterHooks.renderParkedOrAbsent = [] { return true; };
        SetEnterWorldHooks(enterHooks);
        GameFlowHooks hooks;
        hooks.send = [this](const VRKPacket& p) { sent.push_back(p); };
        hooks.smoothTilesReady = [] { return true; };
        hooks.startWorldThreads = [this] {
            ++hookCalls;
            ++worldThreads;
        };
        hooks.removeWorldObjects = [this] { ++hookCalls; };
        hooks.clearWindows = [this] { ++hookCalls; };
        hooks.loadCharacter = [this] { ++hookCalls; };
        hooks.afterReload = [this] { ++hookCalls; };
        SetGameFlowHooks(hooks);
        // Out of the world: a reply met in the world is taken only after a switch.
        GetClientState().inGame = 0;
        GameFlowState& f = GetGameFlow();
        f.characterChosen = true;
        f.entryComplete = false;
        f.worldStarted = false;
        f.worldReload = 0;
        f.enterState = 0;
    }
    void TearDown() override {
        // The entry thread ends (and logs its last line) before the log is taken back.
        entry.Hold(false);
        ResetEnterWorld();
        DebugLog::SetSink(nullptr);
        DebugLog::SetEnabled(false);
        SetPlacementWorld(nullptr);
        SetGameFlowHooks({});
        SetGameFlowClock(nullptr);
        PacketDispatcher::Instance().Reset();
        PacketDispatcher::Instance().SetBacklogSource(nullptr);
        PacketDispatcher::Instance().SetReceiveStamp(nullptr);
    }
    int CountLines(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    // What the flow did beyond its flags: the hooks it called and the placement's steps.
    int Calls() const { return hookCalls + entry.steps.load(); }

    WatchedClock clock;
    HeldEntry entry;
    InGamePlacement placement;
    std::vector<std::string> lines;
    std::vector<VRKPacket> sent;
    int32_t backlog = 0;
    int stamps = 0;
    int hookCalls = 0;
    int worldThreads = 0;
};

VRKPacket PacketMessage(uint16_t id, std::initializer_list<uint8_t> payload = {}) {
    VRKPacket p;
    p.Put16(id);
    for (uint8_t b : payload) p.Put8(b);
    return p;
}

int g_seen = 0;
size_t g_position = 0;
void Probe(VRKPacket& p) {
    ++g_seen;
    g_position = p.Position();
}
void ThrowsStd(VRKPacket&) { throw std::runtime_error("bad field"); }

TEST_F(DispatcherTest, HandlerRunsWithThePositionAfterTheIdAndEveryMessageIsStamped) {
    PacketDispatcher::Instance().Register(500, &Probe);
    g_seen = 0;
    VRKPacket p = PacketMessage(500, {1, 2, 3});
    p.SetPosition(3);  // whatever the caller left, decoding starts after the id
    ProcessPacket(p);
    EXPECT_EQ(g_seen, 1);
    EXPECT_EQ(g_position, 2u);
    VRKPacket unknown = PacketMessage(501);
    ProcessPacket(unknown);
    VRKPacket empty;
    ProcessPacket(empty);
    EXPECT_EQ(stamps, 3);
}

TEST_F(DispatcherTest, UnknownIdsAreLoggedOnceAndIgnored) {
    for (int i = 0; i < 3; ++i) {
        VRKPacket p = PacketMessage(4321, {9});
        ProcessPacket(p);
    }
    VRKPacket other = PacketMessage(4322);
    ProcessPacket(other);
    EXPECT_EQ(CountLines("4321"), 1);
    EXPECT_EQ(CountLines("4322"), 1);
    EXPECT_EQ(PacketDispatcher::Instance().Unknown(), 4u);
    EXPECT_EQ(CountLines("Exception"), 0);
}

TEST_F(DispatcherTest, ExceptionsAreLoggedWithTheirLinesAndDoNotEscape) {
    PacketDispatcher::Instance().Register(600, &ThrowsStd);
    VRKPacket p = PacketMessage(600);
    EXPECT_NO_THROW(ProcessPacket(p));
    EXPECT_EQ(CountLines("File: Packet Line: 7708 Message: Exception: bad field"), 1);

    VRKPacket shortOne;
    shortOne.Put8(1);  // not even an id
    EXPECT_NO_THROW(ProcessPacket(shortOne));
    EXPECT_EQ(CountLines("File: Packet Line: 7712 Message: Exception: Unknowed"), 1);
}

TEST_F(DispatcherTest, LongBacklogShedsOnlyTransientMessages) {
    struct Case {
        uint16_t id;
        bool transient;
    };
    const Case cases[] = {{17, true}, {44, true},  {53, false}, {64, true},  {92, false}, {95, true},
                          {96, true}, {124, true}, {125, true}, {159, true}, {13, false}};
    for (const Case& c : cases) {
        PacketDispatcher::Instance().Register(c.id, &Probe);
        for (int32_t level : {50, 51}) {
            backlog = level;
            g_seen = 0;
            VRKPacket p = PacketMessage(c.id);
            ProcessPacket(p);
            const bool dropped = level > 50 && c.transient;
            EXPECT_EQ(g_seen, dropped ? 0 : 1) << "id " << c.id << " backlog " << level;
        }
    }
}

// (Except the enter-game reply, which enters with the values that came whole: EnterWorldTest.)
TEST_F(DispatcherTest, EveryHandlerFedAMessageOneByteShortChangesNothingAndLogs7712) {
    const auto ids = PacketDispatcher::Instance().RegisteredIds();
    const auto samples = GameFlowSampleMessages();
    ASSERT_EQ(ids.size(), samples.size()) << "every registered handler has a sample message";
    for (const SampleMessage& s : samples) {
        ASSERT_NE(PacketDispatcher::Instance().Find(s.id), nullptr);
        if (s.id == 13) continue;
        lines.clear();
        sent.clear();
        hookCalls = 0;
        entry.steps = 0;
        const Snapshot before = Take();
        VRKPacket cut(s.packet.Data(), s.packet.Size() - 1);
        ProcessPacket(cut);
        EXPECT_EQ(Take(), before) << "message " << s.id;
        EXPECT_EQ(Calls(), 0) << "message " << s.id;
        EXPECT_TRUE(sent.empty()) << "message " << s.id;
        EXPECT_EQ(CountLines("File: Packet Line: 7712 Message: Exception: Unknowed"), 1) << "message " << s.id;
    }
}

TEST_F(DispatcherTest, AnEnterGameReplyInTheWorldThatNothingAskedForChangesNothing) {
    // In the world the render thread draws and never parks for an entry: a reply that no entry
    // and no reload asked for would start an entry that can only fail and end the program.
    GetClientState().inGame = 1;
    GetGameFlow().characterChosen = false;
    GetGameFlow().entryComplete = true;
    const Snapshot before = Take();
    VRKPacket p = GameFlowSampleMessages()[0].packet;
    ASSERT_EQ(p.PeekId(), 13);
    ProcessPacket(p);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Calls(), 0) << "no entry started";
    // A character switch's reload clears the in-game flag and asks for the reply: it is taken.
    GetClientState().inGame = 0;
    GetGameFlow().worldReload = 1;
    p.SetPosition(0);
    ProcessPacket(p);
    EXPECT_GT(Calls(), 0);
    EXPECT_EQ(GetPlayer().ownId.load(), 777u);
}

TEST_F(DispatcherTest, EnterGameReplyFillsThePlayerAndWaitsForTheEntry) {
    // The loading screen is drawn on a display of the test's.
    IDirectXDraw display;
    ASSERT_EQ(display.Init(nullptr, 320, 240), DD_OK);
    SetDirectXDraw(&display);
    const VRKSocketHooks savedSocketHooks = VRKSocket::Instance().Hooks();
    // The previous entry thread still places a character: the new one can start only once it is
    // done, on the third attempt.
    entry.Hold(true);
    ASSERT_TRUE(StartEntergamePart2Thread());
    int tries = 1;
    clock.onSleep = [&](uint32_t ms) {
        if (ms != 100 || ++tries != 3) return;
        entry.Place();
        GetGameFlow().entryComplete = false;  // that was the earlier entry's placement, not this one's
    };
    int frames = 0;
    VRKSocketHooks socket;
    socket.text = [](int id) { return "T" + std::to_string(id); };
    socket.drawLoadingText = [&](const std::string&) {
        if (++frames == 4) entry.Place();  // the entry thread places the character
    };
    VRKSocket::Instance().SetHooks(socket);
    GameFlowHooks& hooks = GetGameFlowHooks();
    int historyCleared = 0;
    hooks.characterChosen = [&] { ++historyCleared; };
    const uint64_t start = clock.NowMs64();
    VRKPacket p = GameFlowSampleMessages()[0].packet;
    ProcessPacket(p);
    EXPECT_FALSE(GetGameFlow().characterChosen.load());
    EXPECT_EQ(historyCleared, 1) << "the chosen character enters: the chat history starts empty";
    EXPECT_EQ(GetPlayer().ownId.load(), 777u);
    EXPECT_EQ(GetPlayer().x.load(), 120);
    EXPECT_EQ(GetPlayer().y.load(), 340);
    EXPECT_EQ(GetPlayer().world.load(), 1);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(clock.NowMs64() - start, 2 * 100u + 4 * 50u);
    EXPECT_TRUE(sent.empty()) << "request 60 only follows a reload";
    clock.onSleep = nullptr;
    VRKSocket::Instance().SetHooks(savedSocketHooks);
    SetDirectXDraw(nullptr);
    entry.Hold(false);
    VRKPacket again = GameFlowSampleMessages()[0].packet;
    ProcessPacket(again);
    EXPECT_EQ(historyCleared, 1) << "no character was chosen for the second reply";
}

TEST_F(DispatcherTest, ReloadAsksToEnterAgainWithTheSwitchedCharacterAndTheReplySends60) {
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[0].name = "Ann";
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    AccountCharacters::Instance().SetSwitchIndex(1);
    GetPlayer().loginReplyValue = 0x01020304;
    GetClientState().inGame = 1;
    GetClientState().goldScrollCounter = 5;
    GetClientState().experienceScrollCounter = 1;

    VRKPacket ignored = PacketMessage(38, {1});
    ProcessPacket(ignored);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GetClientState().goldScrollCounter.load(), 5) << "only a reload stops the scroll indicators";

    VRKPacket reload = PacketMessage(38, {0});
    ProcessPacket(reload);
    EXPECT_EQ(GetClientState().inGame.load(), 0);
    EXPECT_EQ(GetClientState().goldScrollCounter.load(), 0);
    EXPECT_EQ(GetClientState().experienceScrollCounter.load(), 0);
    EXPECT_EQ(GetGameFlow().enterState.load(), 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> expected = {0, 13, 3, 'B', 'o', 'b', 1, 2, 3, 4};
    EXPECT_EQ(sent[0].Bytes(), expected);

    VRKPacket reply = GameFlowSampleMessages()[0].packet;
    ProcessPacket(reply);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].PeekId(), 60);
    EXPECT_EQ(GetGameFlow().worldReload.load(), 0);
}

TEST_F(DispatcherTest, ASwitchAnswerCutShortOrWithoutAChosenCharacterChangesNothing) {
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[0].name = "Ann";
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    SetChosenCharacterName("Ann");
    GetPlayer().SetCharacterInPlay("Ann");
    GetClientState().inGame = 1;
    for (int8_t index : {int8_t(-1), int8_t(2), int8_t(49), int8_t(100)}) {
        for (bool cut : {true, false}) {
            // A cut answer with a chosen character of the list; a whole one without.
            AccountCharacters::Instance().SetSwitchIndex(cut ? 1 : index);
            VRKPacket answer = cut ? PacketMessage(38) : PacketMessage(38, {0});
            const int calls = Calls();
            ProcessPacket(answer);
            EXPECT_TRUE(sent.empty()) << int(index) << (cut ? " cut" : "");
            EXPECT_EQ(Calls(), calls);
            EXPECT_EQ(GetGameFlow().worldReload.load(), 0);
            EXPECT_EQ(GetClientState().inGame.load(), 1);
            EXPECT_EQ(GetChosenCharacterName(), "Ann");
        }
    }
}

TEST_F(DispatcherTest, TheOptionsAreReappliedOnlyAfterASwitch) {
    int reapplied = 0;
    GameFlowHooks& hooks = GetGameFlowHooks();
    hooks.afterReload = [&] { ++reapplied; };
    VRKPacket first = GameFlowSampleMessages()[0].packet;
    ProcessPacket(first);
    EXPECT_EQ(reapplied, 0) << "a first entry";
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    AccountCharacters::Instance().SetSwitchIndex(1);
    VRKPacket reload = PacketMessage(38, {0});
    ProcessPacket(reload);
    VRKPacket reply = GameFlowSampleMessages()[0].packet;
    ProcessPacket(reply);
    EXPECT_EQ(reapplied, 1);
    VRKPacket again = GameFlowSampleMessages()[0].packet;
    ProcessPacket(again);
    EXPECT_EQ(reapplied, 1) << "once";
}

TEST_F(DispatcherTest, FirstWorldMessageStartsTheThreadsOnce) {
    for (uint16_t id : {16, 60, 16}) {
        VRKPacket p = PacketMessage(id);
        ProcessPacket(p);
    }
    EXPECT_EQ(worldThreads, 1);
    EXPECT_TRUE(GetGameFlow().pickGridRefresh.load());
}

TEST_F(DispatcherTest, EnterWorldAndTeleportMoveThePositionUpdateFlag) {
    GetClientState().inGame = 1;  // a teleport of a character in the world
    VRKPacket tp = PacketMessage(57, {0, 5, 0, 6, 0, 1});
    ProcessPacket(tp);
    EXPECT_TRUE(GetGameFlow().positionUpdate.load());
    VRKPacket enter = PacketMessage(46);
    ProcessPacket(enter);
    EXPECT_FALSE(GetGameFlow().positionUpdate.load());
    EXPECT_EQ(GetClientState().inGame.load(), 1);
}

TEST(EnterGameRequest, NamesOver255BytesAreNeverSentWithAnEightBitLength) {
    std::vector<VRKPacket> sent;
    GameFlowHooks hooks;
    hooks.send = [&](const VRKPacket& p) { sent.push_back(p); };
    SetGameFlowHooks(hooks);
    EXPECT_TRUE(SendEnterGameRequest(std::string(255, 'a'), 7));
    EXPECT_FALSE(SendEnterGameRequest(std::string(256, 'a'), 7));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Size(), 2u + 1 + 255 + 4);
    SetGameFlowHooks({});
}

}  // namespace

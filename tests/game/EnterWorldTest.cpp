// Entering the world: the entry thread's lock order and its failures, the request streams of the
// world reload and the teleport, and the teleport bounds through the dispatcher.
#include "game/EnterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/ConversationPartner.h"
#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "game/GameFlow.h"
#include "game/Packet.h"
#include "game/Placement.h"
#include "game/Walking.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A map view that records the placements and checks that World is taken before Objects.
class FakePlacement : public PlacementWorld {
public:
    void LockWorld() override { ++world; }
    void UnlockWorld() override { --world; }
    void LockObjects() override {
        if (world == 0) violations.push_back("Objects without World");
        ++objects;
    }
    void UnlockObjects() override { --objects; }
    int LoadedWorlds() const override { return 2; }
    bool InGame() const override { return GetClientState().inGame.load() != 0; }
    void SetPlayerPosition(uint16_t w, int32_t x, int32_t y) override {
        placed.push_back({w, x, y});
        GetPlayer().x = static_cast<int16_t>(x);
        GetPlayer().y = static_cast<int16_t>(y);
        GetPlayer().world = w;
    }
    void SpawnAndJump(uint16_t w, int32_t x, int32_t y) override { jumps.push_back({w, x, y}); }
    void ReportBadPlacement() override { ++reports; }

    struct Cell {
        int32_t w, x, y;
        bool operator==(const Cell&) const = default;
    };
    int world = 0, objects = 0, reports = 0;
    std::vector<Cell> placed, jumps;
    std::vector<std::string> violations;
};

// The entry's view of the world: records the lock events and whether the Player lock is held.
class FakeEntry : public EntryWorld {
public:
    void LockPlayer() override {
        player.Enter();
        events.push_back("Player+");
    }
    void UnlockPlayer() override {
        player.Leave();
        events.push_back("Player-");
    }
    void LockObjects() override { events.push_back(PlayerHeld() + "Objects+"); }
    void UnlockObjects() override { events.push_back("Objects-"); }
    void LockWorld() override { events.push_back(PlayerHeld() + "World+"); }
    void UnlockWorld() override { events.push_back("World-"); }
    void UpdateOwnSkin() override { events.push_back("skin"); }
    void JumpTo(int32_t x, int32_t y, uint16_t w) override {
        if (throwInJump) throw std::runtime_error("map window unreadable");
        events.push_back("jump " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w));
    }
    void SetOwnPlaced(uint8_t facing) override { events.push_back("placed " + std::to_string(facing)); }
    void LoadLights() override { events.push_back("lights"); }
    void UpdateLightLevel() override { events.push_back("light level"); }

    std::string PlayerHeld() { return player.IsHeldByCurrentThread() ? "P:" : ""; }
    CriticalSectionWrapper player;
    bool throwInJump = false;
    std::vector<std::string> events;
};

class EnterWorldTest : public ::testing::Test {
protected:
    EnterWorldTest() {
        ResetWalking();
        ResetEnterWorld();
        GameFlowState& f = GetGameFlow();
        f.entryComplete = f.entryFailed = f.enterAckPending = f.positionUpdate = false;
        f.enterState = 0;
        f.worldReload = 0;
        GetClientState().inGame = 1;
        PlayerRecord& p = GetPlayer();
        p.x = 100;
        p.y = 200;
        p.world = 1;
        p.ownId = 77;

        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource([] { return 0; });
        d.SetReceiveStamp([] {});
        RegisterGameFlowHandlers();
        GameFlowHooks hooks;
        hooks.send = [this](const VRKPacket& p) { sent.push_back(p.Bytes()); };
        hooks.smoothTilesReady = [this] { return smoothReady; };
        SetGameFlowHooks(hooks);
        SetGameFlowClock(&clock);
        SetEnterWorldClock(&clock);
        EnterWorldHooks ew;
        ew.entryFailed = [this](const std::string& reason) { failures.push_back(reason); };
        ew.clearSelectedTarget = [this] { ++selectionCleared; };
        ew.renderParkedOrAbsent = [this] { return renderParked; };
        SetEnterWorldHooks(ew);
        SetPlacementWorld(&placement);
        SetEntryWorld(&entry);
    }
    ~EnterWorldTest() override {
        ResetEnterWorld();
        SetPlacementWorld(nullptr);
        SetGameFlowHooks({});
        SetGameFlowClock(nullptr);
        PacketDispatcher::Instance().Reset();
        PacketDispatcher::Instance().SetBacklogSource(nullptr);
        PacketDispatcher::Instance().SetReceiveStamp(nullptr);
        GetClientState().inGame = 0;
        GetGameFlow().enterState = 0;
        ResetWalking();
    }

    void Dispatch(uint16_t id, const Bytes& payload = {}) {
        VRKPacket p;
        p.Put16(id);
        for (uint8_t b : payload) p.Put8(b);
        ProcessPacket(p);
    }
    static Bytes Teleport(int16_t x, int16_t y, int16_t w) {
        auto be = [](int16_t v) { return Bytes{uint8_t(uint16_t(v) >> 8), uint8_t(v & 0xFF)}; };
        Bytes out;
        for (int16_t v : {x, y, w}) {
            Bytes b = be(v);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }

    ManualClock clock{1000000};
    FakePlacement placement;
    FakeEntry entry;
    std::vector<Bytes> sent;
    std::vector<std::string> failures;
    int selectionCleared = 0;
    bool smoothReady = true;
    bool renderParked = true;
};

// ---- The entry thread ----

TEST_F(EnterWorldTest, EntryTakesPlayerWorldObjectsAndReleasesInReverse) {
    EXPECT_EQ(EntergamePart2(nullptr), 0);
    EXPECT_EQ(entry.events, (std::vector<std::string>{"Player+", "P:World+", "P:Objects+", "skin", "jump 100,200,1",
                                                      "placed 1", "Objects-", "World-", "Player-"}));
    EXPECT_TRUE(GetGameFlow().entryComplete.load());
    EXPECT_FALSE(GetGameFlow().entryFailed.load());
    EXPECT_EQ(GetTargetFollowState().ownFacing.load(), 1);
    EXPECT_FALSE(entry.player.IsLocked());
    EXPECT_FALSE(InEntergamePart2());
}

TEST_F(EnterWorldTest, FailedEntryReleasesEveryLockAndReportsOnce) {
    entry.throwInJump = true;
    EntergamePart2(nullptr);
    EXPECT_EQ(entry.events,
              (std::vector<std::string>{"Player+", "P:World+", "P:Objects+", "skin", "Objects-", "World-", "Player-"}));
    EXPECT_FALSE(GetGameFlow().entryComplete.load());
    EXPECT_TRUE(GetGameFlow().entryFailed.load());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("map window unreadable"), std::string::npos);
    // The Player lock is free for another thread.
    bool took = false;
    std::thread([&] {
        took = entry.player.TryEnter();
        if (took) entry.player.Leave();
    }).join();
    EXPECT_TRUE(took);
}

TEST_F(EnterWorldTest, EntryGivesUpAfterBoundedWaits) {
    struct Case {
        bool smooth, parked;
        const char* reason;
    } cases[] = {{false, true, "smooth tiles"}, {true, false, "render thread"}};
    for (const Case& c : cases) {
        failures.clear();
        entry.events.clear();
        GetGameFlow().entryFailed = false;
        smoothReady = c.smooth;
        renderParked = c.parked;
        const uint64_t start = clock.NowMs64();
        EntergamePart2(nullptr);
        ASSERT_EQ(failures.size(), 1u) << c.reason;
        EXPECT_NE(failures[0].find(c.reason), std::string::npos);
        EXPECT_TRUE(entry.events.empty()) << "no lock is taken";
        EXPECT_TRUE(GetGameFlow().entryFailed.load());
        const uint64_t waited = clock.NowMs64() - start;
        EXPECT_GE(waited, c.smooth ? enterworld::kRenderParkLimitMs : enterworld::kSmoothTilesLimitMs);
        EXPECT_LE(waited, enterworld::kSmoothTilesLimitMs + enterworld::kRenderParkLimitMs + 100);
    }
}

// The enter-game reply starts the entry thread and waits with the loading screen; a failed entry
// ends that wait instead of holding the dispatcher for ever.
TEST_F(EnterWorldTest, EnterGameReplyReturnsWhenTheEntryFails) {
    entry.throwInJump = true;
    GetClientState().inGame = 0;  // the reply to the character list's choice comes before the world
    Dispatch(13, {0, 0, 0, 3, 0, 0, 0, 77, 0, 10, 0, 20, 0, 1});
    JoinEntergamePart2Thread();
    EXPECT_TRUE(GetGameFlow().entryFailed.load());
    EXPECT_FALSE(GetGameFlow().entryComplete.load());
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(sent.empty()) << "no view request after a failed entry";
}

TEST_F(EnterWorldTest, EnterGameReplyPlacesOnTheEntryThread) {
    GetGameFlow().worldReload = 1;
    Dispatch(13, {0, 0, 0, 3, 0, 0, 0, 77, 0, 10, 0, 20, 0, 1});
    JoinEntergamePart2Thread();
    EXPECT_TRUE(GetGameFlow().entryComplete.load());
    EXPECT_EQ(entry.events[4], "jump 10,20,1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0, 60}));
    EXPECT_TRUE(failures.empty());
}

// The help book's first page: a new character (experience 0) once per run, or the installation's
// first connection, which is then turned off.
TEST_F(EnterWorldTest, TheEnterGameReplyOpensTheHelpBookForANewCharacterOncePerRun) {
    UserSettings& settings = UserSettings::Instance();
    const bool firstConnection = settings.GetFirstTimeConnection();
    std::vector<int> pages;
    GetGameFlowHooks().showHelpPage = [&](int page) { pages.push_back(page); };
    const Bytes head{0, 0, 0, 3, 0, 0, 0, 77, 0, 10, 0, 20, 0, 1};
    auto withExperience = [&](uint32_t high, uint32_t low) {
        Bytes b = head;
        for (uint32_t v : {high, low})
            for (int shift : {24, 16, 8, 0}) b.push_back(uint8_t(v >> shift));
        return b;
    };
    const Bytes cut = withExperience(0, 0);
    struct Step {
        const char* what;
        Bytes reply;
        bool firstConnection;
        size_t opened;  // pages opened so far
        int64_t experience;
    } steps[] = {
        {"an old character", withExperience(0, 900), false, 0, 900},
        {"a reply without the experience", head, false, 0, -1},
        {"a new character", withExperience(0, 0), false, 1, 0},
        {"the same run again", withExperience(0, 0), false, 1, 0},
        {"the first connection", withExperience(1, 5), true, 2, (int64_t(1) << 32) + 5},
        {"and no more", withExperience(1, 5), false, 2, (int64_t(1) << 32) + 5},
        {"a reply cut inside the experience enters without it", Bytes(cut.begin(), cut.end() - 3), false, 2, -1},
    };
    ResetHelpOnEntryMark();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        settings.SetFirstTimeConnection(s.firstConnection);
        GetClientState().inGame = 0;  // each reply answers a choice on the character list
        Dispatch(13, s.reply);
        JoinEntergamePart2Thread();
        EXPECT_EQ(GetPlayer().experience.load(), s.experience);
        EXPECT_EQ(pages.size(), s.opened);
        EXPECT_FALSE(settings.GetFirstTimeConnection());
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 0}));
    GetGameFlowHooks().showHelpPage = nullptr;
    settings.SetFirstTimeConnection(firstConnection);
    ResetHelpOnEntryMark();
}

// A reply that ends early still enters the world: every value that came whole is used, the
// others keep their defaults (the experience and the clock each count only whole), and the cut is
// logged once.
TEST_F(EnterWorldTest, AnEnterGameReplyCutShortEntersWithTheValuesThatCameWhole) {
    std::vector<EnterGameWorldState> worldStates;
    GetGameFlowHooks().enterGameWorldState = [&](const EnterGameWorldState& w) { worldStates.push_back(w); };
    // Mask 3, id 77, (10, 20) in world 1, experience 2^32 + 5, winter, 19:30:10 on day 3 of week 2
    // of month 5, year 812.
    const Bytes full{0, 0, 0, 3, 0, 0, 0, 77, 0,  10, 0, 20, 0, 1,    0,   0,
                     0, 1, 0, 0, 0, 5, 1, 10, 30, 19, 3, 2,  5, 0x03, 0x2C};
    ASSERT_EQ(full.size(), 31u);
    const EnterGameWorldState clock{
        .winter = 1, .second = 10, .minute = 30, .hour = 19, .day = 3, .week = 2, .month = 5, .year = 812};
    const int64_t experience = (int64_t(1) << 32) + 5;
    struct Cut {
        size_t length;
        uint32_t mask, id;
        int16_t x, y;
        uint16_t world;
        int64_t experience;
        int worldState;  // 0 none, 1 the winter flag only, 2 all
        bool logged;
    } cuts[] = {
        {0, 0, 0, 0, 0, 0, -1, 0, true},
        {2, 0, 0, 0, 0, 0, -1, 0, true},
        {4, 3, 0, 0, 0, 0, -1, 0, true},
        {8, 3, 77, 0, 0, 0, -1, 0, true},
        {10, 3, 77, 10, 0, 0, -1, 0, true},
        {12, 3, 77, 10, 20, 0, -1, 0, true},
        {13, 3, 77, 10, 20, 0, -1, 0, true},
        {14, 3, 77, 10, 20, 1, -1, 0, false},
        {18, 3, 77, 10, 20, 1, -1, 0, true},
        {21, 3, 77, 10, 20, 1, -1, 0, true},
        {22, 3, 77, 10, 20, 1, experience, 0, false},
        {23, 3, 77, 10, 20, 1, experience, 1, true},
        {26, 3, 77, 10, 20, 1, experience, 1, true},
        {30, 3, 77, 10, 20, 1, experience, 1, true},
        {31, 3, 77, 10, 20, 1, experience, 2, false},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(c.length) + " bytes");
        PlayerRecord& p = GetPlayer();
        p.maskIndex = 99;
        p.ownId = 99;
        p.experience = 99;
        worldStates.clear();
        entry.events.clear();
        GetGameFlow().entryComplete = false;
        GetClientState().inGame = 0;
        std::vector<std::string> logged;
        DebugLog::SetFolder("");
        DebugLog::SetEnabled(true);
        DebugLog::SetSink([&](const std::string& line) {
            if (line.find("enter-game reply cut short") != std::string::npos) logged.push_back(line);
        });
        Dispatch(13, Bytes(full.begin(), full.begin() + std::ptrdiff_t(c.length)));
        DebugLog::SetSink(nullptr);
        DebugLog::SetEnabled(false);
        JoinEntergamePart2Thread();
        EXPECT_TRUE(GetGameFlow().entryComplete.load()) << "the character enters";
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(p.maskIndex.load(), c.mask);
        EXPECT_EQ(p.ownId.load(), c.id);
        EXPECT_EQ(p.experience.load(), c.experience);
        const std::string jump =
            "jump " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.world);
        EXPECT_NE(std::find(entry.events.begin(), entry.events.end(), jump), entry.events.end()) << jump;
        if (c.worldState == 0) {
            EXPECT_TRUE(worldStates.empty());
        } else {
            ASSERT_EQ(worldStates.size(), 1u);
            EXPECT_EQ(worldStates[0].winter, 1);
            EXPECT_EQ(worldStates[0].clockSent, c.worldState == 2);
            if (c.worldState == 2) {
                EXPECT_EQ(worldStates[0], clock);
            }
        }
        EXPECT_EQ(logged.size(), c.logged ? 1u : 0u);
    }
    GetGameFlowHooks().enterGameWorldState = nullptr;
}

// ---- Message 46 ----

TEST_F(EnterWorldTest, ReloadRequestStreamAndTheTwoPlacements) {
    GetGameFlow().enterState = 1;
    Dispatch(46);
    EXPECT_EQ(sent, (std::vector<Bytes>{{0, 39}, {0, 62, 1}, {0, 154}, {0, 60}}));
    EXPECT_EQ(GetGameFlow().enterState.load(), 2);
    EXPECT_TRUE(GetGameFlow().enterAckPending.load());
    EXPECT_TRUE(GetGameFlow().positionUpdate.load());
    EXPECT_EQ(placement.placed, (std::vector<FakePlacement::Cell>{{1, 100, 200}}));
    EXPECT_EQ(entry.events, (std::vector<std::string>{"lights", "Objects+", "light level", "Objects-"}));

    sent.clear();
    Dispatch(46);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GetGameFlow().enterState.load(), 0) << "the render thread resumes";
    EXPECT_EQ(placement.placed.size(), 2u);
    EXPECT_TRUE(GetGameFlow().enterAckPending.load());
    EXPECT_TRUE(placement.violations.empty());
}

TEST_F(EnterWorldTest, PeriodicRequestAtMostOncePerTenSeconds) {
    struct Step {
        uint64_t advanceMs;
        bool sends;
    } steps[] = {{0, true}, {0, false}, {9999, false}, {1, false}, {1, true}, {10001, true}};
    for (const Step& s : steps) {
        clock.Advance(s.advanceMs);
        sent.clear();
        Dispatch(46);
        EXPECT_EQ(sent == (std::vector<Bytes>{{0, 75}}), s.sends) << "after +" << s.advanceMs;
        EXPECT_TRUE(placement.placed.empty()) << "no placement in the world";
    }
}

// ---- Message 57 ----

TEST_F(EnterWorldTest, TeleportReportsTheTalkTargetThenAsksForTheView) {
    ConversationPartner::Set({0x01020304, 0x0105, 0x0206, 1, 3});
    Dispatch(57, Teleport(300, 400, 0));
    EXPECT_EQ(sent, (std::vector<Bytes>{{0, 36, 1, 2, 3, 4, 1, 5, 2, 6}, {0, 60}}));
    const ConversationPartnerRecord after = ConversationPartner::Get();
    EXPECT_EQ(after.objectId, 0u);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.lineCount, 0) << "the whole record goes";
    EXPECT_EQ(selectionCleared, 1);
    EXPECT_EQ(placement.placed, (std::vector<FakePlacement::Cell>{{0, 300, 400}}));
    EXPECT_TRUE(GetGameFlow().positionUpdate.load());
    EXPECT_TRUE(GetGameFlow().enterAckPending.load());

    // Without a talk target only the view is asked for.
    sent.clear();
    Dispatch(57, Teleport(1, 2, 0));
    EXPECT_EQ(sent, (std::vector<Bytes>{{0, 60}}));
}

// After each placement the next world update (16 or 60) is acknowledged with request 46, once.
TEST_F(EnterWorldTest, TheWorldUpdateAfterAPlacementIsAcknowledgedOnce) {
    struct Case {
        const char* placement;
        uint16_t update;
    } cases[] = {{"teleport", 16}, {"teleport", 60}, {"reload", 16}, {"reload", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + ", update " + std::to_string(c.update));
        GetGameFlow().enterAckPending = false;
        GetGameFlow().enterState = 0;
        Dispatch(c.update);
        sent.clear();
        Dispatch(c.update);
        EXPECT_TRUE(sent.empty()) << "nothing placed: nothing to acknowledge";

        if (std::string(c.placement) == "teleport") {
            Dispatch(57, Teleport(300, 400, 0));
        } else {
            GetGameFlow().enterState = 1;
            Dispatch(46);  // the first step of a reload asks for the view
        }
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), (Bytes{0, 60}));
        sent.clear();
        Dispatch(c.update);
        EXPECT_EQ(sent, (std::vector<Bytes>{{0, 46}}));
        sent.clear();
        Dispatch(c.update);
        EXPECT_TRUE(sent.empty()) << "one acknowledgement per placement";
    }
}

TEST_F(EnterWorldTest, TeleportBounds) {
    struct Case {
        int16_t x, y, w;
        bool placed;
    } cases[] = {{3072, 3072, 1, true}, {0, 0, 0, true},  {3073, 5, 0, false}, {-1, 5, 0, false},
                 {5, -1, 0, false},     {5, 5, 2, false}, {5, 5, -1, false}};
    for (const Case& c : cases) {
        sent.clear();
        placement.placed.clear();
        placement.jumps.clear();
        placement.reports = 0;
        Dispatch(57, Teleport(c.x, c.y, c.w));
        EXPECT_EQ(placement.placed.size(), c.placed ? 1u : 0u) << c.x << "," << c.y << "," << c.w;
        EXPECT_EQ(placement.reports, c.placed ? 0 : 1);
        EXPECT_EQ(sent.size(), c.placed ? 1u : 0u) << "the view only after a placement";
        if (c.placed && c.x == 3072) {
            EXPECT_EQ(placement.placed[0], (FakePlacement::Cell{1, 3072, 3072})) << "accepted as sent";
            EXPECT_EQ(placement.jumps[0], (FakePlacement::Cell{1, 3071, 3071})) << "clamped downstream";
        }
    }
    EXPECT_EQ(placement.world, 0);
    EXPECT_TRUE(placement.violations.empty());
}

TEST_F(EnterWorldTest, TeleportOutsideTheGameOnlyForcesAutoWalkOff) {
    GetClientState().inGame = 0;
    GetKeyboardWalkState().mode = 1;
    ConversationPartner::Set({7, 5, 0, 0, 0});
    Dispatch(57, Teleport(10, 10, 0));
    EXPECT_EQ(GetKeyboardWalkState().forceOff.load(), 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(placement.placed.empty());
    EXPECT_FALSE(GetGameFlow().positionUpdate.load());
    EXPECT_EQ(ConversationPartner::Get().x, 5) << "the conversation partner is kept";
}

TEST_F(EnterWorldTest, ShortTeleportChangesNothing) {
    Dispatch(57, {0, 10, 0, 10});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(placement.placed.empty());
    EXPECT_FALSE(GetGameFlow().positionUpdate.load());
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 1u);
}

}  // namespace

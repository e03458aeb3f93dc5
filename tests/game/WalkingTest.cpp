#include "game/Walking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <stdexcept>
#include <vector>

#include "Network/Comm.h"
#include "Network/KWTransport.h"
#include "tests/Network/RecordingTransport.h"

namespace {

using nettest::RecordingTransport;
using nettest::Sent;

struct FakeObject {
    int16_t dx, dy;
    bool dying;
};

class FakeWorld : public WalkWorld {
public:
    int32_t PlayerX() const override { return px; }
    int32_t PlayerY() const override { return py; }
    void PointerPosition(int32_t& x, int32_t& y) const override { x = mx, y = my; }
    int CursorIndex() const override { return cursor; }
    int32_t ViewWidth() const override { return vw; }
    int32_t ViewHeight() const override { return vh; }
    bool ClickToMove() const override { return clickToMove; }
    bool WasdAllowed() const override { return wasd; }
    bool ChatTyping() const override { return typing; }
    bool NumLockOn() const override { return numLock; }
    void SystemLine(int id) override { lines.push_back(id); }
    int TicksPerTile() const override { return 8; }
    void LockWorld() override {
        if (objectsHeld) violations.push_back("World inside Objects");
        ++worldHeld;
    }
    void UnlockWorld() override { --worldHeld; }
    void LockObjects() override { ++objectsHeld; }
    void UnlockObjects() override { --objectsHeld; }
    void CompleteMove(uint8_t facing) override {
        if (!worldHeld || !objectsHeld) violations.push_back("move completed without World and Objects");
        if (throwOnMove) throw std::runtime_error("scroll failed");
        completedFacings.push_back(facing);
    }
    void RequestFullRedraw() override {
        if (worldHeld || objectsHeld) violations.push_back("redraw request under a lock");
        ++redraws;
    }
    bool IsPartyMember(uint32_t id) const override { return party.count(id) != 0; }
    uint32_t SelectedTarget() const override { return selected; }
    bool ObjectPosAndDying(uint32_t id, int16_t& dx, int16_t& dy, bool& dying) const override {
        if (!objectsHeld) violations.push_back("object read without Objects");
        auto it = objects.find(id);
        if (it == objects.end()) return false;
        dx = it->second.dx, dy = it->second.dy, dying = it->second.dying;
        return true;
    }

    int32_t px = 100, py = 200, mx = 0, my = 0, vw = 1024, vh = 768;
    int cursor = 0;
    bool clickToMove = true, wasd = false, typing = false, numLock = false;
    uint32_t selected = 0;
    std::vector<int> lines;
    std::vector<uint8_t> completedFacings;
    int worldHeld = 0, objectsHeld = 0, redraws = 0;
    bool throwOnMove = false;
    mutable std::vector<std::string> violations;
    std::map<uint32_t, int> party;
    std::map<uint32_t, FakeObject> objects;
};

int64_t g_wall = 0;
int64_t Wall() { return g_wall; }

class WalkingTest : public ::testing::Test {
protected:
    WalkingTest() : comm(clock) {
        comm.SetTransportFactory([this] { return std::make_unique<RecordingTransport>(sent); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
        comm.Connect();
        ResetWalking();
        SetWalkWorld(&world);
        SetWalkComm(&comm);
        SetWalkClock(&clock);
        SetWalkWallClock(&Wall);
        g_wall = 1000000;
    }
    ~WalkingTest() override {
        EXPECT_TRUE(world.violations.empty()) << world.violations.front();
        EXPECT_EQ(world.worldHeld + world.objectsHeld, 0);
        ResetWalking();
        SetWalkWorld(nullptr);
        SetWalkComm(nullptr);
        SetWalkClock(nullptr);
        SetWalkWallClock(nullptr);
        comm.Close();
    }

    ManualClock clock{5000};
    std::vector<Sent> sent;
    Comm comm;
    FakeWorld world;
};

// ---- Walk targets ----

TEST_F(WalkingTest, StartWalkToNeedsTwoCellsAndClickToMoveOrForce) {
    StartWalkTo(101, 201, false);  // one step away
    EXPECT_TRUE(HasReachedWalkTarget(0));
    StartWalkTo(100, 200, true);  // own cell
    EXPECT_EQ(GetWalkState().stopped.load(), 1);
    world.clickToMove = false;
    StartWalkTo(102, 200, false);
    EXPECT_EQ(GetWalkState().stopped.load(), 1);
    StartWalkTo(102, 200, true);
    EXPECT_EQ(GetWalkState().stopped.load(), 0);
    EXPECT_EQ(GetWalkState().originX.load(), 100);
    EXPECT_FALSE(HasReachedWalkTarget(1));
    EXPECT_TRUE(HasReachedWalkTarget(2));
    StopWalking();
    EXPECT_TRUE(HasReachedWalkTarget(0));
}

TEST_F(WalkingTest, DirectionToWalkTargetTable) {
    struct Case {
        int dx, dy, want;
    } cases[] = {
        {0, 0, 0},   {0, -3, 1}, {0, 3, 5}, {3, 0, 3}, {-3, 0, 7}, {2, -1, 2}, {2, 1, 4},   {-2, 1, 6},
        {-2, -1, 8}, {1, -3, 1}, {1, 3, 5}, {3, 1, 3}, {-3, 1, 7}, {1, -2, 2}, {-1, -2, 8}, {5, 5, 4},
    };
    for (const Case& c : cases) {
        GetWalkState().originX = 10;
        GetWalkState().originY = 10;
        GetWalkState().targetX = 10 + c.dx;
        GetWalkState().targetY = 10 + c.dy;
        EXPECT_EQ(DirectionToWalkTarget(), c.want) << c.dx << "," << c.dy;
    }
}

TEST_F(WalkingTest, StepWalkOriginMovesBothAxesTowardTarget) {
    StartWalkTo(97, 205, true);
    StepWalkOrigin();
    EXPECT_EQ(GetWalkState().originX.load(), 99);
    EXPECT_EQ(GetWalkState().originY.load(), 201);
    GetWalkState().originX = 97;
    StepWalkOrigin();
    EXPECT_EQ(GetWalkState().originX.load(), 97);
    EXPECT_EQ(GetWalkState().originY.load(), 202);
}

TEST(PointerDirection, QuadrantTable) {
    struct Case {
        int x, y, want;
    } cases[] = {
        {512, 384, 8},   // exact centre: upper-left rules, a = b = 0
        {1000, 384, 3},  // right of centre
        {10, 384, 7},    // left
        {512, 10, 1},    // top
        {512, 760, 5},   // bottom
        {900, 700, 4},   // down-right
        {100, 700, 6},   // down-left
        {900, 60, 2},    // up-right
        {100, 60, 8},    // up-left
        {513, 385, 4},   // just past the centre on both axes
    };
    for (const Case& c : cases) EXPECT_EQ(PointerDirection(c.x, c.y, 1024, 768), c.want) << c.x << "," << c.y;
    // Another view size scales to the same reference.
    EXPECT_EQ(PointerDirection(2000, 700, 2048, 1536), 3);
    EXPECT_EQ(PointerDirection(10, 10, 0, 768), 0);
}

TEST_F(WalkingTest, NextWalkDirectionWaitsForTheStepAndSteers) {
    EXPECT_EQ(NextWalkDirection(), 0);  // stopped
    StartWalkTo(103, 198, true);
    EXPECT_EQ(NextWalkDirection(), 2);
    EXPECT_EQ(GetWalkState().lastDirection.load(), 2);
    // Player has not moved: wait.
    EXPECT_EQ(NextWalkDirection(), 0);
    // Moved by a different step: still wait.
    world.px = 101;
    EXPECT_EQ(NextWalkDirection(), 0);
    world.py = 199;  // the north-east step arrived
    EXPECT_EQ(NextWalkDirection(), 2);
    world.px = 102, world.py = 198;
    EXPECT_EQ(NextWalkDirection(), 3);
    world.px = 103;
    EXPECT_EQ(NextWalkDirection(), 0);  // on target
}

TEST_F(WalkingTest, NextWalkDirectionFollowsTheDirectionCursorWithoutRememberingIt) {
    StartWalkTo(110, 200, true);
    world.cursor = 3;
    world.mx = 512, world.my = 760;
    EXPECT_EQ(NextWalkDirection(), 5);
    EXPECT_EQ(GetWalkState().lastDirection.load(), 0);
    EXPECT_EQ(GetWalkState().pointerY.load(), 760);
    world.cursor = 15;  // no-direction cursor: toward the target
    EXPECT_EQ(NextWalkDirection(), 3);
}

// ---- Keyboard auto-walk ----

class AutoWalk : public WalkingTest {
protected:
    std::array<uint8_t, 256> Pass(std::initializer_list<uint8_t> down) {
        std::array<uint8_t, 256> keys{};
        for (uint8_t k : down) keys[k] = 0x80;
        UpdateKeyboardWalk(keys.data());
        return keys;
    }
    static bool Pressed(const std::array<uint8_t, 256>& k, uint8_t code) { return k[code] != 0; }
};

TEST_F(AutoWalk, InsertTogglesOncePerPress) {
    Pass({walk::kKeyInsert});
    EXPECT_EQ(GetKeyboardWalkState().mode.load(), 1);
    for (int i = 0; i < 5; ++i) Pass({walk::kKeyInsert});
    EXPECT_EQ(GetKeyboardWalkState().mode.load(), 1);
    Pass({});
    Pass({walk::kKeyInsert});
    EXPECT_EQ(GetKeyboardWalkState().mode.load(), 0);
    EXPECT_EQ(world.lines, (std::vector<int>{842, 843}));
}

// Shift+Insert pastes and Ctrl+Insert copies: neither is the auto-walk's key, and Insert still
// held once the modifier is let go does not count as a new press.
TEST_F(AutoWalk, InsertWithShiftOrCtrlDoesNotToggle) {
    for (uint8_t modifier : {uint8_t(0x2A), uint8_t(0x36), uint8_t(0x1D), uint8_t(0x9D)}) {
        SCOPED_TRACE(int(modifier));
        Pass({modifier, walk::kKeyInsert});
        Pass({walk::kKeyInsert});
        Pass({});
        EXPECT_EQ(GetKeyboardWalkState().mode.load(), 0);
    }
    EXPECT_TRUE(world.lines.empty());
    Pass({walk::kKeyInsert});
    EXPECT_EQ(GetKeyboardWalkState().mode.load(), 1) << "Insert alone";
}

TEST_F(AutoWalk, DirectionPersistsAndPressesArrows) {
    Pass({walk::kKeyInsert});
    auto k = Pass({walk::kKeyRight});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 2);
    clock.Advance(1000);
    k = Pass({});  // released: keeps walking right
    EXPECT_TRUE(Pressed(k, walk::kKeyRight));
    EXPECT_FALSE(Pressed(k, walk::kKeyUp));
    k = Pass({walk::kPad5});  // keypad 5 stops
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 0);
    EXPECT_FALSE(Pressed(k, walk::kKeyRight));
}

TEST_F(AutoWalk, ReleasingADiagonalQuicklyKeepsIt) {
    Pass({walk::kKeyInsert});
    Pass({walk::kKeyUp, walk::kKeyRight});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 8);
    clock.Advance(1000);
    Pass({walk::kKeyRight});  // Up released first: direction would become right
    clock.Advance(50);
    auto k = Pass({});  // Right released 50 ms later: back to the diagonal
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 8);
    EXPECT_TRUE(Pressed(k, walk::kKeyUp));
    EXPECT_TRUE(Pressed(k, walk::kKeyRight));
}

TEST_F(AutoWalk, SlowReleaseTakesTheLastKey) {
    Pass({walk::kKeyInsert});
    Pass({walk::kKeyUp, walk::kKeyRight});
    clock.Advance(1000);
    Pass({walk::kKeyRight});
    clock.Advance(500);
    Pass({});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 2);
}

TEST_F(AutoWalk, WasdAndKeypadConditions) {
    Pass({walk::kKeyInsert});
    Pass({walk::kKeyW});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 0);  // WASD not allowed
    world.wasd = true;
    Pass({walk::kKeyS, walk::kKeyD});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 6);
    world.typing = true;
    Pass({walk::kKeyA});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 6);
    world.numLock = true;
    Pass({walk::kPad4});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 6);
    world.numLock = false;
    Pass({walk::kPad7});
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 7);
}

TEST_F(AutoWalk, ForceOffStopsOnNextPass) {
    Pass({walk::kKeyInsert});
    Pass({walk::kKeyLeft});
    GetKeyboardWalkState().forceOff = 1;
    auto k = Pass({});
    EXPECT_EQ(GetKeyboardWalkState().mode.load(), 0);
    EXPECT_EQ(GetKeyboardWalkState().direction.load(), 0);
    EXPECT_FALSE(Pressed(k, walk::kKeyLeft));
    EXPECT_EQ(world.lines.back(), 843);
}

// ---- Target follow ----

class Follow : public WalkingTest {
protected:
    void Arm(uint32_t id, bool attack) {
        auto& f = GetTargetFollowState();
        f.targetId = id;
        f.follow = 1;
        f.attackOnReach = attack ? 1 : 0;
        f.lastPassMs = 0;
        world.selected = id;
    }
};

TEST_F(Follow, FirstPassWaitsForACompletedMove) {
    world.objects[7] = {1, 0, false};
    auto& f = GetTargetFollowState();
    f.targetId = 7;
    f.attackOnReach = 1;
    world.selected = 7;
    UpdateTargetFollow();
    EXPECT_TRUE(sent.empty());
    f.moveCompletionRequest = 1;
    UpdateTargetFollow();
    EXPECT_EQ(world.completedFacings.size(), 1u);
    EXPECT_EQ(world.redraws, 1);
    EXPECT_EQ(f.moveCountdown.load(), 8);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 24);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 101, 0, 200, 0, 0, 0, 7}));
    EXPECT_EQ(f.moveCompletionRequest.load(), 0);
}

TEST_F(Follow, FarTargetStartsAWalkThenAttacksWhenAdjacent) {
    world.objects[0x01020304] = {5, -3, false};
    Arm(0x01020304, true);
    UpdateTargetFollow();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GetWalkState().stopped.load(), 0);
    EXPECT_EQ(GetWalkState().targetX.load(), 105);
    // Paced: a pass within 500 ms does nothing.
    world.objects[0x01020304] = {1, -1, false};
    g_wall += 500;
    UpdateTargetFollow();
    EXPECT_TRUE(sent.empty());
    g_wall += 1;
    world.px = 104, world.py = 198;
    ResetWalkOrigin();  // the game loop's steps moved the origin along
    UpdateTargetFollow();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 24);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 105, 0, 197, 1, 2, 3, 4}));
    EXPECT_EQ(GetTargetFollowState().follow.load(), 0);
    EXPECT_EQ(GetWalkState().stopped.load(), 1);
}

TEST_F(Follow, DyingOrVanishedTargetEndsFollowingSilently) {
    world.objects[9] = {1, 0, true};
    Arm(9, true);
    UpdateTargetFollow();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GetTargetFollowState().targetId.load(), 0);
    EXPECT_EQ(GetTargetFollowState().attackOnReach.load(), 0);
}

TEST_F(Follow, PartyMemberAndChangedSelectionStopIt) {
    world.objects[4] = {1, 0, false};
    world.party[4] = 1;
    Arm(4, true);
    UpdateTargetFollow();
    EXPECT_EQ(GetTargetFollowState().targetId.load(), 0);
    EXPECT_TRUE(sent.empty());

    world.party.clear();
    Arm(4, true);
    world.selected = 5;
    UpdateTargetFollow();
    EXPECT_EQ(GetTargetFollowState().attackOnReach.load(), 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Follow, UseAndActOnReachSendTheirCells) {
    struct Case {
        bool use;
        uint16_t id;
    } cases[] = {{true, 23}, {false, 11}};
    for (const Case& c : cases) {
        sent.clear();
        world.objects[3] = {3, 0, false};
        Arm(3, false);
        auto& f = GetTargetFollowState();
        if (c.use)
            f.useOnReach = 1, f.useX = 0x1234, f.useY = 0x0506;
        else
            f.actOnReach = 1, f.actX = 0x1234, f.actY = 0x0506;
        UpdateTargetFollow();
        ASSERT_EQ(sent.size(), 1u) << c.id;  // walk target three cells away is within range 3
        EXPECT_EQ(sent[0].id, c.id);
        EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x12, 0x34, 0x05, 0x06, 0, 0, 0, 3}));
        EXPECT_EQ(f.useOnReach.load() + f.actOnReach.load(), 0);
        EXPECT_EQ(f.follow.load(), 0);
    }
}

TEST_F(Follow, PositionReportSends9Then16Then60) {
    auto& f = GetTargetFollowState();
    f.moveCompletionRequest = 1;
    f.positionReportRequest = 1;
    f.ownFacing = 6;
    world.px = 0x0A0B, world.py = 0x0C0D;
    UpdateTargetFollow();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].id, 9);
    EXPECT_TRUE(sent[0].payload.empty());
    EXPECT_EQ(sent[1].id, 16);
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 6}));
    EXPECT_EQ(sent[2].id, 60);
    EXPECT_EQ(f.stepAllowed.load(), 0);
    EXPECT_EQ(f.lastStepTime.load(), clock.NowMs());
    EXPECT_EQ(f.positionReportRequest.load(), 0);
}

TEST_F(Follow, AFailedMoveReleasesBothLocksAndStaysRequested) {
    auto& f = GetTargetFollowState();
    f.moveCompletionRequest = 1;
    f.positionReportRequest = 1;
    world.throwOnMove = true;
    UpdateTargetFollow();
    EXPECT_EQ(world.worldHeld + world.objectsHeld, 0);
    EXPECT_EQ(f.moveCompletionRequest.load(), 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Follow, CountdownHoldsEverything) {
    auto& f = GetTargetFollowState();
    f.moveCountdown = 2;
    f.moveCompletionRequest = 1;
    f.positionReportRequest = 1;
    UpdateTargetFollow();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(f.moveCompletionRequest.load(), 1);
}

}  // namespace

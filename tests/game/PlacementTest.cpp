#include "game/Placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFlow.h"
#include "game/Walking.h"
#include "Network/VRKPacket.h"

namespace {

// Records every lock and call and checks that World is always taken before Objects.
class RecordingWorld : public PlacementWorld {
public:
    void LockWorld() override {
        if (objectsHeld > 0) violations.push_back("World taken inside Objects");
        ++worldHeld;
        events.push_back("World+");
    }
    void UnlockWorld() override {
        --worldHeld;
        events.push_back("World-");
    }
    void LockObjects() override {
        if (worldHeld == 0) violations.push_back("Objects taken without World");
        ++objectsHeld;
        events.push_back("Objects+");
    }
    void UnlockObjects() override {
        --objectsHeld;
        events.push_back("Objects-");
    }
    int LoadedWorlds() const override { return worlds; }
    bool InGame() const override { return inGame; }
    void SetPlayerPosition(uint16_t w, int32_t x, int32_t y) override {
        placed.push_back({w, x, y});
        events.push_back("place");
    }
    void RemoveAllObjects() override { RequireBoth("remove"); }
    void ResetScroll() override { events.push_back("scroll"); }
    void LoadZone(uint16_t w, int32_t x, int32_t y) override { zones.push_back({w, x, y}); }
    void SpawnAndJump(uint16_t w, int32_t x, int32_t y) override {
        RequireBoth("jump");
        jumps.push_back({w, x, y});
    }
    void FinishPlacement() override { events.push_back("finish"); }
    void JumpOwn(int32_t x, int32_t y) override {
        RequireBoth("jump own");
        jumps.push_back({-1, x, y});
    }
    uint8_t StepOwn(int32_t x, int32_t y) override {
        RequireBoth("step own");
        steps.push_back({-1, x, y});
        return 6;
    }
    void ReportBadPlacement() override {
        if (worldHeld || objectsHeld) violations.push_back("report with a lock held");
        ++reports;
    }

    void RequireBoth(const char* what) {
        if (!worldHeld || !objectsHeld) violations.push_back(std::string(what) + " outside World+Objects");
        events.push_back(what);
    }

    struct Cell {
        int32_t w, x, y;
        bool operator==(const Cell&) const = default;
    };
    int worlds = 3;
    bool inGame = true;
    int worldHeld = 0, objectsHeld = 0, reports = 0;
    std::vector<std::string> events, violations;
    std::vector<Cell> placed, zones, jumps, steps;
};

class PlacementTest : public ::testing::Test {
protected:
    PlacementTest() {
        ResetWalking();
        SetPlacementWorld(&world);
    }
    ~PlacementTest() override {
        SetPlacementWorld(nullptr);
        ResetWalking();
    }
    RecordingWorld world;
};

TEST(PlacementBounds, Table) {
    struct Case {
        int32_t world, x, y;
        bool ok;
    } cases[] = {
        {0, 0, 0, true},    {2, 3072, 3072, true}, {0, 3073, 10, false}, {0, 10, 3073, false}, {0, -1, 10, false},
        {0, 10, -1, false}, {3, 10, 10, false},    {-1, 10, 10, false},  {2, 3071, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPlacement(c.world, c.x, c.y, 3), c.ok) << c.world << "/" << c.x << "/" << c.y;
    EXPECT_FALSE(IsValidPlacement(0, 0, 0, 0));  // no world loaded
}

TEST_F(PlacementTest, EdgeCellIsAcceptedAndClampedDownstream) {
    EXPECT_TRUE(TeleportPlayer(3072, 5, 1));
    EXPECT_EQ(world.placed, (std::vector<RecordingWorld::Cell>{{1, 3072, 5}}));
    EXPECT_EQ(world.zones, (std::vector<RecordingWorld::Cell>{{1, 3071, 5}}));
    EXPECT_EQ(world.jumps, (std::vector<RecordingWorld::Cell>{{1, 3071, 5}}));
    EXPECT_EQ(world.reports, 0);
    EXPECT_TRUE(SetPlayerWorldPosition(2, 7, 3072));
    EXPECT_EQ(world.jumps.back(), (RecordingWorld::Cell{2, 7, 3071}));
}

TEST_F(PlacementTest, OutOfRangeIsRefusedWithTheReport) {
    EXPECT_FALSE(TeleportPlayer(3073, 5, 0));
    EXPECT_FALSE(TeleportPlayer(-1, 5, 0));
    EXPECT_FALSE(TeleportPlayer(5, 5, 3));
    EXPECT_FALSE(SetPlayerWorldPosition(0, 3073, 0));
    EXPECT_FALSE(SetPlayerWorldPosition(0, 0xFFFF, 0));  // -1 as an unsigned cell
    EXPECT_TRUE(world.placed.empty());
    EXPECT_EQ(world.reports, 5);
    EXPECT_EQ(world.worldHeld, 0);
    EXPECT_TRUE(world.violations.empty());
}

TEST_F(PlacementTest, NotInGameOnlyForcesAutoWalkOff) {
    GetKeyboardWalkState().mode = 1;
    world.inGame = false;
    EXPECT_FALSE(TeleportPlayer(10, 10, 0));
    EXPECT_TRUE(world.events.empty());
    EXPECT_EQ(GetKeyboardWalkState().forceOff.load(), 1);
}

TEST_F(PlacementTest, PlacementStopsWalkingAndTakesWorldBeforeObjects) {
    GetWalkState().stopped = 0;
    GetTargetFollowState().moveCountdown = 5;
    ASSERT_TRUE(SetPlayerWorldPosition(1, 100, 200));
    EXPECT_EQ(GetWalkState().stopped.load(), 1);
    EXPECT_EQ(GetTargetFollowState().moveCountdown.load(), 0);
    EXPECT_TRUE(world.violations.empty());
    EXPECT_EQ(world.events, (std::vector<std::string>{"World+", "place", "Objects+", "remove", "Objects-", "scroll",
                                                      "Objects+", "jump", "Objects-", "finish", "World-"}));
}

}  // namespace

namespace {

// The own position from the server: one tile is a step that the walk step commits, more is a
// jump; message 1 asks for the view after a jump; positions off the map are ignored.
TEST_F(PlacementTest, OwnPositionMessagesStepOrJump) {
    std::vector<std::vector<uint8_t>> sent;
    GameFlowHooks saved = GetGameFlowHooks();
    GetGameFlowHooks().send = [&](const VRKPacket& p) { sent.emplace_back(p.Data(), p.Data() + p.Size()); };
    PlayerRecord& player = GetPlayer();
    player.x = 100;
    player.y = 200;
    const auto message = [](uint16_t id, int16_t x, int16_t y) {
        VRKPacket p;
        p.Put16(id).Put16(uint16_t(x)).Put16(uint16_t(y));
        p.SetPosition(2);
        return p;
    };
    VRKPacket step = message(9, 101, 200);
    HandleOwnPositionMessage(step);
    EXPECT_EQ(world.steps, (std::vector<RecordingWorld::Cell>{{-1, 101, 200}}));
    EXPECT_EQ(GetTargetFollowState().ownFacing.load(), 6);
    EXPECT_EQ(GetTargetFollowState().moveCompletionRequest.load(), 1);
    EXPECT_EQ(player.x.load(), 101);

    VRKPacket far = message(9, 105, 200);
    HandleOwnPositionMessage(far);
    EXPECT_EQ(world.jumps, (std::vector<RecordingWorld::Cell>{{-1, 105, 200}}));
    EXPECT_TRUE(sent.empty()) << "message 9 does not ask for the view";
    VRKPacket farAndView = message(1, 300, 300);
    HandleOwnPositionMessage(farAndView);
    EXPECT_EQ(world.jumps.back(), (RecordingWorld::Cell{-1, 300, 300}));
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x00, 0x3C}}));
    EXPECT_EQ(player.x.load(), 300);

    for (auto [x, y] : {std::pair{-1, 300}, std::pair{300, 3072}, std::pair{300, 300}}) {
        VRKPacket off = message(9, int16_t(x), int16_t(y));
        HandleOwnPositionMessage(off);
    }
    EXPECT_EQ(world.jumps.size(), 2u) << "off the map, or where the player already is: nothing";
    EXPECT_EQ(world.steps.size(), 1u);
    EXPECT_TRUE(world.violations.empty()) << world.violations.front();
    GetGameFlowHooks() = saved;
}

}  // namespace

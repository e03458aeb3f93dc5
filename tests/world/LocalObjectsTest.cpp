// Local objects: "CliItmPD.bin" and its fallbacks, the built-in list, short and oversized files,
// their entry into the list; the near light of the objects around the own character; the view
// shift.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "world/NTime.h"
#include "world/VRKPlayer.h"
#include "world/ObjectServices.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> File(uint32_t count, const std::vector<std::array<uint16_t, 4>>& records, uint8_t light = 7) {
    std::vector<uint8_t> b = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    for (const auto& r : records) {
        for (uint16_t v : r) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});  // type, x, y, world
        b.push_back(light);
    }
    return b;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The player stands at (px, py) in a world; restored afterwards.
struct PlayerAt {
    PlayerAt(int16_t x, int16_t y, int16_t world) {
        VRKPlayer& p = VRKPlayer::Instance();
        saved = {p.m_x.load(), p.m_y.load(), p.m_world.load()};
        p.m_x = x, p.m_y = y, p.m_world = world;
    }
    ~PlayerAt() {
        VRKPlayer& p = VRKPlayer::Instance();
        p.m_x = saved[0], p.m_y = saved[1], p.m_world = saved[2];
    }
    std::array<int16_t, 3> saved;
};

class LocalObjects : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/morvane-local-objects-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        list_.SetLocalObjectsPath([this](const std::string& server) {
            return server.empty() ? folder_ + "/Game Files/CliItmPD.bin"
                                  : folder_ + "/Server Files/" + server + "/CliItmPD.bin";
        });
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string GamePath() const { return folder_ + "/Game Files/CliItmPD.bin"; }
    std::string ServerPath(const std::string& s) const { return folder_ + "/Server Files/" + s + "/CliItmPD.bin"; }

    std::string folder_;
    VisualObjectList list_;
};

TEST_F(LocalObjects, WithoutAFileTheBuiltInListIsUsed) {
    EXPECT_EQ(list_.LoadLocalObjects("Alpha"), 0);
    const auto& l = list_.LocalObjects();
    ASSERT_EQ(l.size(), 823u);
    std::map<uint16_t, int> types;
    std::map<int16_t, int> worlds;
    int twins = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].id, -int16_t(i + 1));
        EXPECT_EQ(l[i].light, 100);
        EXPECT_EQ(l[i].status, 0);
        ++types[l[i].type];
        ++worlds[l[i].world];
        twins += l[i].x == 2850 && l[i].y == 205 && l[i].world == 4 && l[i].type == 214;
        const auto within = [&](int x0, int x1, int y0, int y1) {
            return l[i].x >= x0 && l[i].x <= x1 && l[i].y >= y0 && l[i].y <= y1;
        };
        if (l[i].world == 1) {
            EXPECT_TRUE(within(11, 2876, 24, 2901)) << i;
        }
        if (l[i].world == 0) {
            EXPECT_TRUE(within(1335, 2594, 2305, 2427)) << i;
        }
        if (l[i].world == 4) {
            EXPECT_TRUE(within(2808, 2911, 155, 275)) << i;
        }
    }
    EXPECT_EQ(types, (std::map<uint16_t, int>{{214, 353}, {215, 470}}));
    EXPECT_EQ(worlds, (std::map<int16_t, int>{{0, 30}, {1, 774}, {4, 19}}));
    EXPECT_EQ(twins, 2) << "one record stands in the list twice";
    EXPECT_EQ(std::tuple(l.front().x, l.front().y, l.front().world, l.front().type), std::tuple(291, 24, 1, 215));
    EXPECT_EQ(std::tuple(l.back().x, l.back().y, l.back().world, l.back().type), std::tuple(2545, 941, 1, 214));
    EXPECT_EQ(l[769].world, 1);
    EXPECT_EQ(l[770].world, 0);
    EXPECT_EQ(l[798].world, 4);
}

TEST_F(LocalObjects, TheServersFileComesFirstThenTheGameFolders) {
    Write(GamePath(), File(1, {{214, 10, 20, 0}}));
    EXPECT_EQ(list_.LoadLocalObjects("Alpha"), 1) << "the server's folder has none";
    ASSERT_EQ(list_.LocalObjects().size(), 1u);
    EXPECT_EQ(list_.LocalObjects()[0].x, 10);

    Write(ServerPath("Alpha"), File(2, {{215, 30, 40, 2}, {216, 50, 60, 3}}, 9));
    EXPECT_EQ(list_.LoadLocalObjects("Alpha"), 2);
    const auto& l = list_.LocalObjects();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].type, 216);
    EXPECT_EQ(l[1].x, 50);
    EXPECT_EQ(l[1].y, 60);
    EXPECT_EQ(l[1].world, 3);
    EXPECT_EQ(l[1].light, 9);
    EXPECT_EQ(l[1].id, -2);

    EXPECT_EQ(list_.LoadLocalObjects(""), 1) << "an empty server name reads the game folder's copy";
    EXPECT_EQ(list_.LocalObjects().size(), 1u);
}

TEST_F(LocalObjects, ACountOfZeroReplacesTheBuiltInList) {
    Write(GamePath(), File(0, {}));
    EXPECT_EQ(list_.LoadLocalObjects("Alpha"), 1);
    EXPECT_TRUE(list_.LocalObjects().empty());
    Write(GamePath(), {});
    EXPECT_EQ(list_.LoadLocalObjects("Alpha"), 1);
    EXPECT_TRUE(list_.LocalObjects().empty()) << "an empty file too";
}

TEST_F(LocalObjects, TheCountIsBoundedByTheRecordsTheFileHolds) {
    const struct {
        std::vector<uint8_t> bytes;
        size_t records;
    } cases[] = {
        {{0x05}, 0},  // shorter than the count
        {{0x05, 0x00, 0x00}, 0},
        {[] {
             auto b = File(5, {{1, 2, 3, 0}, {4, 5, 6, 0}});
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         2},
        {File(0xFFFFFFFFu, {{1, 2, 3, 0}}), 1},      // a count far beyond the file
        {File(1, {{1, 2, 3, 0}, {4, 5, 6, 0}}), 1},  // records beyond the count
    };
    for (const auto& c : cases) {
        list_.ClearLocalObjects();
        EXPECT_EQ(list_.ReadLocalObjects(c.bytes.data(), c.bytes.size()), c.records);
        EXPECT_EQ(list_.LocalObjects().size(), c.records);
    }
}

TEST_F(LocalObjects, LocalIdsStopBeforeTheMapAnimationIds) {
    std::vector<std::array<uint16_t, 4>> records(9005, {214, 1, 1, 0});
    Write(GamePath(), File(uint32_t(records.size()), records));
    list_.LoadLocalObjects("");
    ASSERT_EQ(list_.LocalObjects().size(), 8999u);
    EXPECT_EQ(list_.LocalObjects().back().id, VisualObjectList::kLastLocalObjectId);
    EXPECT_GT(list_.LocalObjects().back().id, VisualObjectList::kFirstMapAnimationId);
    list_.ClearLocalObjects();
    EXPECT_TRUE(list_.AddLocalObject(1, 2, 0, 0, 214, 0));
    EXPECT_EQ(list_.LocalObjects()[0].id, -1) << "a clear restarts the ids";
}

TEST_F(LocalObjects, AResetForgetsTheLoginAndLoadsAgain) {
    Write(GamePath(), File(2, {{214, 10, 20, 0}, {215, 11, 20, 0}}));
    list_.Reset();
    list_.SetPendingOwnType(10012);
    list_.AddLocalObject(1, 1, 0, 0, 214, 0);
    list_.AddObject({5, 20001, 10, 10});
    list_.Reset();
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_FALSE(list_.PendingOwnTypeSet());
    EXPECT_EQ(list_.PendingOwnType(), 10011);
    ASSERT_EQ(list_.LocalObjects().size(), 2u);
    EXPECT_EQ(list_.LocalObjects()[0].id, -1);
    EXPECT_EQ(list_.MapAnimationCount(), 0);
}

// ---- Entry into the list and the near light ----

TEST(NearLight, FullWithinFourCellsNoneFromTwenty) {
    const struct {
        int8_t light;
        double distance;
        int32_t expected;
    } cases[] = {{32, 0, 32}, {32, 4, 32},   {32, 4.5, 30}, {32, 19, 2},   {32, 19.5, 0},
                 {32, 20, 0}, {100, 10, 62}, {-40, 2, -40}, {127, 500, 0}, {-128, 0, -128}};
    for (const auto& c : cases)
        EXPECT_EQ(VisualObjectList::NearLightAt(c.light, c.distance), c.expected) << int(c.light) << " " << c.distance;
    EXPECT_EQ(VisualObjectList::NearLight(32, 3, 3), 30) << "4.24 cells";
    EXPECT_EQ(VisualObjectList::NearLight(32, -4, 0), 32);
}

class Entry : public ::testing::Test {
protected:
    Entry() : player_(1000, 1000, 1) {
        list_.SetViewRange(31, 47);
        list_.SetObjectRange(40, 38);  // kept within 41 x 39
        list_.SetCentre(1000, 1000);
        list_.SetServices(&services_);  // no sound engine, map view or sending here
        // Items enter the list only with a catalogue graphic.
        for (uint16_t type : {214, 215, 15, 858, 1065, 1066}) list_.GetGraphic(objtables::ItemGraphicId(type));
    }
    VRKObject* Local(int16_t id) { return list_.Find(uint32_t(int32_t(id))); }
    PlayerAt player_;
    DetachedObjectServices services_;
    VisualObjectList list_;
};

TEST_F(Entry, LocalObjectsOfThePlayersWorldWithinRangeComeInOnce) {
    list_.AddLocalObject(1010, 1005, 1, 100, 214, 0);  // -1
    list_.AddLocalObject(1010, 1005, 2, 100, 214, 0);  // -2 another world
    list_.AddLocalObject(1041, 1000, 1, 100, 214, 0);  // -3 out of range
    list_.AddLocalObject(1040, 962, 1, 100, 215, 0);   // -4 at the range's corner
    list_.AddLocalObject(1010, 1005, 1, 50, 215, 0);   // -5 the same cell as -1
    list_.SpawnLocalObjectsInView();
    EXPECT_EQ(list_.Count(), 3);
    ASSERT_NE(Local(-1), nullptr);
    EXPECT_EQ(Local(-1)->m_type, 214);
    EXPECT_EQ(Local(-1)->m_light, 100);
    EXPECT_EQ(Local(-1)->m_viewX, 10);
    EXPECT_EQ(Local(-1)->m_viewY, 5);
    EXPECT_EQ(Local(-1)->m_direction, 2);
    EXPECT_EQ(Local(-2), nullptr);
    EXPECT_EQ(Local(-3), nullptr);
    EXPECT_NE(Local(-4), nullptr);
    EXPECT_NE(Local(-5), nullptr) << "two local objects at one cell are both added";
    Local(-1)->m_frame = 42;
    list_.SpawnLocalObjectsInView();
    EXPECT_EQ(list_.Count(), 3) << "no duplicates";
    EXPECT_EQ(Local(-1)->m_frame, 42) << "a listed id is only refreshed";

    // The player walks toward the object out of range: the next spawn adds it.
    PlayerAt nearer(1002, 1000, 1);
    list_.SpawnLocalObjectsInView();
    EXPECT_NE(Local(-3), nullptr);
}

TEST_F(Entry, TheLightLevelTakesTheStrongestAndWeakestNearLight) {
    list_.AddObject({1, 20001, 1004, 1000});
    list_.Find(1)->m_light = 32;
    list_.AddObject({2, 20001, 1000, 1002});
    list_.Find(2)->m_light = -40;
    list_.AddObject({3, 20001, 1018, 1008});  // 19.7 cells
    list_.Find(3)->m_light = 120;
    list_.UpdateLightLevel(1, 100);
    EXPECT_EQ(list_.NearLightHigh(), 32);
    EXPECT_EQ(list_.NearLightLow(), -40);
    EXPECT_EQ(NTime::Instance().m_nearLightHigh.load(), 32);
    EXPECT_EQ(NTime::Instance().m_nearLightLow.load(), -40);
}

// ---- The view shift ----

TEST_F(Entry, AShiftKeepsObjectsWithinTheRangeAndDropsTheOthers) {
    list_.AddObject({1, 20001, 1041, 1000});
    list_.AddObject({2, 20001, 1042, 1000});
    list_.AddObject({3, 20001, 1042, 1001});
    list_.Find(3)->m_keepOutOfView = 1;
    list_.AddObject({4, 20001, 1000, 1039});
    list_.ShiftObjects(1, 0);
    EXPECT_NE(list_.Find(1), nullptr) << "40 cells right stays";
    EXPECT_EQ(list_.Find(1)->m_viewX, 40);
    EXPECT_EQ(list_.Find(2), nullptr) << "41 cells right goes";
    EXPECT_NE(list_.Find(3), nullptr) << "kept out of view";
    EXPECT_EQ(list_.Find(4), nullptr) << "39 rows down goes";
    EXPECT_EQ(list_.Count(), 2);
}

TEST_F(Entry, LocalObjectsComingOntoTheRangesEdgeAreAddedByTheShift) {
    PlayerAt moved(1001, 1000, 1);
    list_.AddLocalObject(1041, 1038, 1, 100, 214, 0);  // -1: 40 right, 38 down after the step
    list_.AddLocalObject(1041, 1038, 0, 100, 214, 0);  // -2: another world
    list_.AddLocalObject(1021, 1000, 1, 100, 214, 0);  // -3: well inside: not on the edge
    list_.AddLocalObject(1001, 962, 1, 100, 215, 0);   // -4: 38 up
    list_.ShiftObjects(1, 0);
    ASSERT_NE(Local(-1), nullptr);
    EXPECT_EQ(Local(-1)->m_viewX, 40);
    EXPECT_EQ(Local(-1)->m_viewY, 38);
    EXPECT_EQ(Local(-2), nullptr);
    EXPECT_EQ(Local(-3), nullptr) << "inside the range only a spawn adds";
    EXPECT_NE(Local(-4), nullptr);
    // A shift of nothing still drops, re-lights and adds what lies on the edge.
    list_.AddObject({9, 20001, 1100, 1000});
    list_.AddLocalObject(961, 1000, 1, 100, 214, 0);  // -5: 40 left
    list_.ShiftObjects(0, 0);
    EXPECT_EQ(list_.Find(9), nullptr);
    EXPECT_NE(Local(-5), nullptr);
}

// Local objects and map animations come in with relation code 0: their kind is 4, and like every
// item they keep the class of their item type (the torch's 0 walks there on a click; the glove
// and the use request are for class 4).
TEST_F(Entry, LocalObjectsAndMapAnimationsKeepTheirItemClass) {
    list_.SetItemClass(VisualObjectList::BaseItemId(215), 1);
    list_.SetItemClass(VisualObjectList::BaseItemId(2000), 3);
    list_.GetGraphic(objtables::ItemGraphicId(2000));
    list_.AddLocalObject(1010, 1005, 1, 100, 214, 0);  // -1: spawned
    list_.AddLocalObject(1000, 1039, 1, 100, 215, 0);  // -2: reaches the edge with a step down
    list_.AddMapAnimation(990, 1000, 1, 100, 2000, 0);
    list_.SpawnLocalObjectsInView();
    list_.SpawnMapAnimationsInView();
    PlayerAt moved(1000, 1001, 1);
    list_.ShiftObjects(0, 1);
    const struct {
        const char* what;
        const VRKObject* o;
        uint8_t itemClass;
    } cases[] = {{"spawned torch", Local(-1), 0},
                 {"shifted in", Local(-2), 1},
                 {"map animation", Local(list_.MapAnimationAt(0)->id), 3}};
    for (const auto& c : cases) {
        ASSERT_NE(c.o, nullptr) << c.what;
        EXPECT_EQ(c.o->m_kind, 4) << c.what;
        EXPECT_EQ(c.o->m_relation, c.itemClass) << c.what;
    }
}

TEST_F(Entry, NearLightFollowsTheShift) {
    list_.AddObject({1, 20001, 1011, 1000});
    list_.Find(1)->m_light = 100;
    list_.AddObject({2, 20001, 1001, 1002});
    list_.Find(2)->m_light = -40;
    list_.ShiftObjects(1, 0);  // 10 cells and 2 cells away
    EXPECT_EQ(list_.NearLightHigh(), 62);
    EXPECT_EQ(list_.NearLightLow(), -40);
}

// Where the own character and another object claim one cell, the later mark wins: the own
// character goes into the grid before the first object at or below its row, unless that object
// is a door on its row or one or two rows below.
TEST_F(Entry, TheOwnCharacterTakesItsPlaceInThePickOrder) {
    list_.SetOwnId(777);
    const struct {
        uint16_t type;
        uint32_t winner;
    } cases[] = {{20001, 5}, {15, 777}, {1066, 777}, {1065, 5}, {858, 777}};
    for (const auto& c : cases) {
        list_.RemoveAll();
        list_.AddObject({5, c.type, 1000, 1000});
        list_.ShiftObjects(0, 0);
        EXPECT_EQ(list_.PickIdGrid().At(list_.HalfRangeX(), list_.HalfRangeY()), c.winner) << c.type;
    }
    // A door three rows below no longer goes first: the own character is marked before it.
    list_.RemoveAll();
    list_.AddObject({6, 15, 1000, 1003});
    list_.ShiftObjects(0, 0);
    EXPECT_EQ(list_.PickIdGrid().At(list_.HalfRangeX(), list_.HalfRangeY()), 777u);
    EXPECT_EQ(list_.PickIdGrid().At(list_.HalfRangeX(), list_.HalfRangeY() + 3), 6u);
}

}  // namespace

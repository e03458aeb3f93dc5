// The world frame's own steps: the draw order, the zoom and its inverse, the range ellipse.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "world/DrawOrder.h"
#include "world/ObjectServices.h"
#include "world/ObjectTypeTables.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
#include "world/Zoom.h"

namespace {

// The four exchange passes over the whole table, pair by pair, as the game orders its objects.
void ReferenceOrder(std::vector<DrawSortEntry>& e) {
    const size_t n = e.size();
    for (int pass = 0; pass < 4; ++pass)
        for (size_t j = 0; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k) {
                bool swap = false;
                switch (pass) {
                    case 0: swap = e[k].k1 < e[j].k1; break;
                    case 1: swap = e[k].k1 == e[j].k1 && e[k].k2 < e[j].k2; break;
                    case 2: swap = e[k].k1 == e[j].k1 && e[k].k3 < e[j].k3; break;
                    default: swap = e[k].k1 == e[j].k1 && e[k].k4 < e[j].k4; break;
                }
                if (swap) std::swap(e[j], e[k]);
            }
}

TEST(DrawOrder, MatchesTheFourExchangePassesOnRandomKeys) {
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        const size_t n = random() % 60;
        std::vector<DrawSortEntry> entries(n);
        std::vector<VRKObject> tags(n);
        for (size_t i = 0; i < n; ++i) {
            // Few distinct values, so that ties are common.
            entries[i].k1 = int16_t(int(random() % 7) - 3);
            entries[i].k2 = int16_t(random() % 3);
            entries[i].k3 = int16_t(int(random() % 5) - 2);
            entries[i].k4 = random() % 3 == 0 ? 1u : uint32_t(random() % 4);
            entries[i].object = &tags[i];
        }
        std::vector<DrawSortEntry> expected = entries;
        ReferenceOrder(expected);
        OrderForDrawing(entries);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(entries[i].object, expected[i].object) << round << ":" << i;
    }
}

struct SortFixture {
    DetachedObjectServices services;  // no sound engine, map view or sending here
    VisualObjectList list;
    SortFixture() {
        list.SetViewRange(31, 47);
        list.SetObjectRange(20, 20);
        list.SetCentre(100, 100);
        list.SetServices(&services);
        list.GetGraphic(objtables::ItemGraphicId(100));  // items enter the list only with a graphic
    }
    VRKObject& Add(uint32_t id, uint16_t type, int x, int y) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = x;
        s.y = y;
        // Character decorations take the next local id (their server id kept apart).
        const int32_t local = list.PeekLocalObjectId();
        list.AddObject(s);
        if (VRKObject* o = list.Find(id)) return *o;
        return *list.Find(static_cast<uint32_t>(local));
    }
    std::vector<uint32_t> Order() {
        std::vector<uint32_t> ids;
        for (const VRKObject* o : list.DrawOrder()) ids.push_back(o->m_id);
        return ids;
    }
};

TEST(DrawOrder, BackRowsFirstThenStandHeight) {
    SortFixture f;
    f.list.SortForDrawing();
    EXPECT_TRUE(f.Order().empty());
    f.Add(1, 100, 100, 102);
    f.Add(2, 100, 99, 101);
    VRKObject& raised = f.Add(3, 100, 100, 99);
    raised.m_standHeight = 3;  // row -1 plus 3: in row 2, after the object standing there
    f.Add(4, 100, 105, 95);
    f.list.SortForDrawing();
    EXPECT_EQ(f.Order(), (std::vector<uint32_t>{4, 2, 1, 3}));
}

TEST(DrawOrder, DropsFinishedAndDistantObjectsAndSpawnsFollowUps) {
    SortFixture f;
    f.Add(1, 100, 100, 101);
    f.Add(2, 100, 121, 100);  // beyond the keep range
    VRKObject& kept = f.Add(3, 100, 130, 100);
    kept.m_keepOutOfView = 1;
    VRKObject& done = f.Add(4, 30100, 101, 101);
    done.m_removePending = 1;
    done.m_effectValue = 30200;  // its follow-up
    VRKObject& waiting = f.Add(5, 30100, 102, 101);
    waiting.m_removePending = 1;
    waiting.m_linkedId = 77;
    f.Add(6, 100, 103, 101).m_effectArg = 77;  // object 5 waits for it
    f.list.SortForDrawing();
    EXPECT_EQ(f.list.Find(2), nullptr);
    EXPECT_EQ(f.list.Find(4), nullptr);
    EXPECT_NE(f.list.Find(3), nullptr);
    EXPECT_NE(f.list.Find(5), nullptr);
    const int32_t followUp = VisualObjectList::kFirstLocalId;
    const VRKObject* spawned = f.list.Find(static_cast<uint32_t>(followUp));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->m_type, 30200);
    EXPECT_EQ(f.list.Count(), 5);
    EXPECT_EQ(f.list.DrawOrder().size(), 5u);
}

TEST(DrawOrder, ATransformationEffectHidesTheOwnFigureUntilItRunsOut) {
    SortFixture f;
    g_boOwnFigureVisible = false;
    g_boOwnMovementAllowed = false;
    VRKObject& effect = f.Add(1, 30128, 100, 100);
    effect.m_frame = 10;
    f.list.SortForDrawing();
    EXPECT_FALSE(g_boOwnFigureVisible);
    effect.m_frame = 25;
    f.list.SortForDrawing();
    EXPECT_TRUE(g_boOwnFigureVisible);
    EXPECT_FALSE(g_boOwnMovementAllowed);
    effect.m_frame = 89;
    f.list.SortForDrawing();
    EXPECT_TRUE(g_boOwnMovementAllowed);
}

// The frame of an in-place follow-up is not ordered: it draws the list as it stands, the last
// order followed by the objects added since and, last, the follow-up itself.
TEST(DrawOrder, AnInPlaceFollowUpWaitsOneFrameForItsOrder) {
    SortFixture f;
    f.Add(1, 100, 100, 101);
    VRKObject& effect = f.Add(2, 30126, 100, 100);
    effect.m_serverId = 900;
    effect.m_effectValue = objtype::kWoman;
    f.list.SortForDrawing();
    std::vector<uint32_t> expected = f.Order();
    ASSERT_EQ(expected.size(), 2u);
    f.Add(3, 100, 100, 99);  // added since: ordered before both at the next ordering
    effect.m_frame = 25;
    f.list.SortForDrawing();
    ASSERT_NE(f.list.Find(900), nullptr);
    EXPECT_EQ(f.list.Find(900)->m_type, objtype::kWoman);
    EXPECT_EQ(effect.m_effectValue, 0u);
    expected.insert(expected.end(), {3, 900});
    EXPECT_EQ(f.Order(), expected);
    f.list.SortForDrawing();
    std::vector<uint32_t> order = f.Order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), 3u);
}

TEST(WorldZoom, SourceRectangleAndInverse) {
    const ZoomSource s = ZoomSourceRect(1280, 720, 110);
    EXPECT_EQ(s.left, 58);
    EXPECT_EQ(s.top, 33);
    EXPECT_EQ(s.right, 1221);
    EXPECT_EQ(s.bottom, 687);
    const ZoomSource none = ZoomSourceRect(1280, 720, 100);
    EXPECT_EQ(none.right, 0);
    Zoom& zoom = Zoom::Instance();
    zoom.ZoomIn();
    zoom.Reset();
    EXPECT_EQ(zoom.Get(), 100);
}

TEST(RangeEllipse, BlendsEachChannelAndSkipsPointsOutsideThePixels) {
    std::vector<uint16_t> pixels(4 * 3, 0x0000);
    const int pitch = 4 * 2;
    std::vector<RangeEllipsePoint> points = {
        {1, 1, 0xFFFF, 255},   // full: the colour
        {2, 1, 0xF800, 128},   // half red: (31 x 128) / 255 = 15
        {0, 3, 0xFFFF, 255},   // below the last row
        {-1, 0, 0xFFFF, 255},  // before the first pixel
        {4, 0, 0x001F, 255},   // past the row end: the next row's first pixel (offset 8)
    };
    BlendRangePoints(reinterpret_cast<uint8_t*>(pixels.data()), pitch, 3, points);
    EXPECT_EQ(pixels[5], 0xFFFF);
    EXPECT_EQ(pixels[6], uint16_t(15 << 11));
    EXPECT_EQ(pixels[4], 0x001F);
    int touched = 0;
    for (uint16_t p : pixels) touched += p != 0;
    EXPECT_EQ(touched, 3);
}

}  // namespace

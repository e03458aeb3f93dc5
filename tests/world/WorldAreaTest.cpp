// The map view and the world objects on their own: steps and facings, objects moving and
// expiring, the status setters, the pick grid and the drawn frame.
#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <vector>

#include "core/ProcessState.h"
#include "tests/world/ViewFixture.h"
#include "world/IdGrid.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

TEST(Tileset, MovePlayerFacingsAndScroll) {
    VisualObjectList objects;
    Tileset tiles(&objects);
    tiles.JumpTo(50, 60, 0, false);
    struct Case {
        int32_t dx, dy;
        uint8_t facing;
    } cases[] = {{1, 0, 6},  {-1, 0, 4}, {0, 1, 2},   {0, -1, 8}, {1, 1, 3},
                 {1, -1, 9}, {-1, 1, 1}, {-1, -1, 7}, {0, 0, 0},  {5, 0, 6}};
    int32_t x = 50, y = 60;
    for (const Case& c : cases) {
        EXPECT_EQ(tiles.MovePlayer(x + c.dx, y + c.dy), c.facing) << c.dx << "," << c.dy;
        EXPECT_EQ(tiles.Scrolling(), 1);
        x += c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0;
        y += c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0;
        EXPECT_EQ(tiles.X(), x);
        EXPECT_EQ(tiles.Y(), y);
        tiles.FinishScroll();
        EXPECT_EQ(tiles.Scrolling(), 0);
    }
    tiles.ResetScrollState();
    EXPECT_EQ(tiles.ScrollSteps(), 0);
}

// One frame of the object pass: the objects take their steps and move.
void DrawnFrame(VisualObjectList& list) {
    list.SortForDrawing();
    list.CreateDrawParams();
    list.DrawObjects(0, 0, false, nullptr, true, false, true);
    list.DeleteDrawParams();
}

TEST(VisualObjectList, MissileFliesToItsCellAndIsRemoved) {
    VisualObjectList list;
    list.SetViewRange(31, 47);
    list.SetCentre(100, 100);
    const int32_t id = list.TakeLocalObjectId();
    EXPECT_EQ(id, VisualObjectList::kFirstLocalId);
    EXPECT_EQ(list.PeekLocalObjectId(), VisualObjectList::kFirstLocalId - 1);
    list.AddObject({static_cast<uint32_t>(id), objtype::kMissile, 100, 100, 6, 100, 5, 6});
    list.Find(static_cast<uint32_t>(id))->m_removePending = 1;  // it ends at its target
    ASSERT_TRUE(list.MoveObject(static_cast<uint32_t>(id), 103, 101));
    EXPECT_FALSE(list.MoveObject(12345, 0, 0));
    for (int i = 0; i < 2; ++i) list.UpdateObjects(true);
    int16_t dx = 0, dy = 0;
    ASSERT_TRUE(list.GetObjectPos(dx, dy, static_cast<uint32_t>(id)));
    EXPECT_EQ(dx, 0) << "the game loop's update does not move objects";
    DrawnFrame(list);
    ASSERT_TRUE(list.GetObjectPos(dx, dy, static_cast<uint32_t>(id)));
    EXPECT_EQ(dx, 3) << "the step takes the cell at once; the pixels follow";
    EXPECT_EQ(dy, 1);
    EXPECT_NE(list.Find(static_cast<uint32_t>(id))->m_offsetX, 0);
    int frames = 1;
    while (list.Count() > 0 && frames < 100) {
        DrawnFrame(list);
        ++frames;
    }
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(frames, 5) << "three cells at 28 pixels a frame, then its removal";
}

TEST(VisualObjectList, LightKindsBecomeRelationStates) {
    VisualObjectList list;
    list.SetOwnId(1);
    list.AddObject({2, 20001, 0, 0});
    // The relation code gives the kind; a change to kind 2 or 4 recolours (kind 2: talk, 4: hostile).
    struct Case {
        uint8_t code;
        int8_t kind;
        uint8_t colour;
    } cases[] = {{3, 5, 2}, {2, 1, 2}, {1, 2, 3}, {7, 3, 3}, {0, 4, 2}};
    for (const Case& c : cases) {
        list.SetObjectLight(2, 9, c.code, 1, 2, 3, true);
        EXPECT_EQ(list.Find(2)->m_kind, c.kind) << int(c.code);
        EXPECT_EQ(list.Find(2)->m_relation, c.colour) << int(c.code);
    }
    EXPECT_EQ(list.Find(2)->m_light, 9);
    EXPECT_EQ(list.Find(2)->m_healthPercent, 1);
    EXPECT_EQ(list.Find(2)->m_markerKind, 2);
    EXPECT_EQ(list.Find(2)->m_visibility, 3);
    list.SetObjectLight(1, 42, 3, 0, 0, 0, true);
    EXPECT_EQ(list.BaseLight(), 42) << "the own character sets the base light";
    list.UpdateLightLevel(1, 100);
    EXPECT_EQ(list.LightLevel(), 42);

    list.SetObjectValue(2, 136, 32);
    EXPECT_EQ(list.Find(2)->m_emoteIndex, 136);
    EXPECT_EQ(list.Find(2)->m_emoteTicks, 8 * 32);
    list.SetObjectValue(2, 7, 8000);
    EXPECT_EQ(list.Find(2)->m_emoteTicks, INT16_MAX) << "a countdown too long for its field is cut";
    list.SetObjectValue(99, 1, 32);  // not in view: nothing
}

TEST(VisualObjectList, SpeechFacingsAttacksAndTypes) {
    VisualObjectList list;
    list.SetOwnId(1);
    list.SetCentre(10, 10);
    list.AddObject({7, 20028, 12, 10});
    list.AddObject({5, 20028, 9, 10});
    list.AddObject({8, 14000, 10, 13});
    list.Find(7)->m_kind = 2;
    list.Find(8)->m_kind = 4;
    EXPECT_EQ(list.FindIdOfType(20028), 7u) << "the first in list order";
    EXPECT_EQ(list.FindIdOfType(1), 0u);
    EXPECT_TRUE(list.IsMonster(8));
    EXPECT_FALSE(list.IsMonster(7));
    EXPECT_EQ(list.GetDirection(7, 1, true), 4);  // from (12,10) to the player at (10,10): left
    EXPECT_EQ(list.Find(7)->m_direction, 4);
    EXPECT_EQ(list.GetDirection(1, 8, false), 2);
    std::string replacement = "x";
    EXPECT_TRUE(list.ObjectSays(7, "hello", 0xC0C000, 6, replacement, 0));
    EXPECT_EQ(replacement, "hello") << "a character that talks gives the text as its box shows it";
    EXPECT_EQ(list.Find(7)->GetTalkText(), "hello");
    ASSERT_NE(list.Find(7)->m_actions.Peek(), nullptr);
    EXPECT_EQ(list.Find(7)->m_actions.Peek()->kind, ObjectAction::Turn) << "the speaker turns in its turn";
    EXPECT_EQ(list.Find(7)->m_actions.Peek()->direction, 6);
    EXPECT_FALSE(list.ObjectSays(99, "nobody", 0, 0, replacement, 0));
    for (int i = 0; i < 40; ++i) list.QueueAttack(7, 1, 50, 3);
    EXPECT_EQ(list.Find(7)->m_actions.GetCount(), 17) << "the attacks bounded, the turn kept";
    list.SetHealthPercent(1, 5);
    EXPECT_EQ(list.GetOwnObject()->m_healthPercent, 0) << "not for the own character";
    list.SetHealthPercent(7, 250);
    EXPECT_EQ(list.Find(7)->m_healthPercent, 100);
}

TEST(VisualObjectList, ShiftDropsObjectsThatLeftTheViewAndPickGridFollows) {
    VisualObjectList list;
    list.SetViewRange(7, 7);    // half range 4
    list.SetObjectRange(7, 7);  // kept while less than 8 cells away
    list.SetCentre(100, 100);
    for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(10, 10);
    list.AddObject({1, 20001, 102, 100});
    list.AddObject({2, 20001, 97, 100});
    list.AddObject({3, 20001, 92, 100});
    ASSERT_EQ(g_pickIdGrid.At(2 + 4, 0 + 4), 1u) << "an added unit claims its cells";
    ASSERT_EQ(g_pickIdGrid.At(-3 + 4, 0 + 4), 2u);
    list.ShiftObjects(1, 0);
    EXPECT_EQ(list.Count(), 2) << "(92, 100) is 9 cells away after the step";
    // The shift alone moves the claims: a unit one cell right of the player claims its column,
    // rows -1 and 0 (grid row = view row + 5), and the cells it and the unit on the left left
    // behind are free.
    EXPECT_EQ(g_pickIdGrid.At(1 + 4, 0 + 4), 1u);
    EXPECT_EQ(g_pickIdGrid.At(1 + 4, 0 + 5), 1u);
    EXPECT_EQ(g_pickUnitGrid.At(1 + 4 - 1, 0 + 4 - 1), 1u);
    EXPECT_EQ(g_pickIdGrid.At(2 + 4, 0 + 4), 0u);
    EXPECT_EQ(g_pickUnitGrid.At(2 + 4 - 1, 0 + 4 - 1), 0u);
    EXPECT_EQ(g_pickIdGrid.At(-4 + 4, 0 + 4), 2u);
    EXPECT_EQ(g_pickIdGrid.At(-3 + 4, 0 + 4), 0u);
    EXPECT_EQ(g_pickIdGrid.At(-1, 0), 0u);
    for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(0, 0);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST(IdGrid, OutsideCellsReadZero) {
    IdGrid grid(3, 2);
    grid.At(2, 1) = 9;
    grid.At(5, 5) = 7;
    EXPECT_EQ(grid.At(2, 1), 9u);
    EXPECT_EQ(grid.At(-1, 0), 0u) << "the dummy cell is handed out at 0";
    EXPECT_EQ(static_cast<const IdGrid&>(grid).At(-1, 0), 0u);
    EXPECT_EQ(grid.Width(), 3);
}

TEST(Tileset, FrameDrawsGroundOverEveryPixel) {
    VisualObjectList objects;
    objects.SetViewRange(15, 15);
    objects.SetCentre(10, 10);
    objects.AddObject({3, 20001, 11, 10});
    Tileset tiles(&objects);
    tiles.JumpTo(10, 10, 0, false);
    EXPECT_TRUE(DrawWorldFrame(tiles, objects).empty()) << "without a display nothing is drawn";

    constexpr int32_t w = 320, h = 240;
    HeadlessView view(w, h);
    ASSERT_TRUE(view.Ok());
    // A frame surface that starts white: a pixel still white afterwards was not drawn.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = w;
    desc.dwHeight = h;
    DDrawSurface* frame = nullptr;
    ASSERT_EQ(view.Display().CreateSurface(&desc, &frame), DD_OK);
    ASSERT_EQ(frame->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        auto* row = static_cast<uint16_t*>(desc.lpSurface) + size_t(y) * size_t(desc.lPitch / 2);
        std::fill(row, row + desc.dwWidth, uint16_t(0xFFFF));
    }
    frame->Unlock(nullptr);
    tiles.FrameSurface() = frame;
    const std::vector<uint16_t> pixels = DrawWorldFrame(tiles, objects);
    ASSERT_EQ(pixels.size(), size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) ASSERT_NE(pixels[size_t(y) * w + x], 0xFFFF) << x << "," << y;
    EXPECT_TRUE(objects.ObjectsSorted()) << "the frame ran the object pass";
}

}  // namespace

namespace {

TEST(VisualObjectList, FloodsAreBoundedAndFlyingOffTheViewDrops) {
    VisualObjectList list;
    list.SetViewRange(7, 7);    // half range 4
    list.SetObjectRange(7, 7);  // kept while less than 8 cells away
    list.SetCentre(100, 100);
    for (uint32_t id = 1; id <= VisualObjectList::kMaxObjects; ++id) ASSERT_TRUE(list.AddObject({id, 20001, 100, 100}));
    EXPECT_FALSE(list.AddObject({999999, 20001, 100, 100}));
    EXPECT_TRUE(list.AddObject({5, 20002, 101, 101})) << "an existing id is refreshed";
    EXPECT_EQ(list.Find(5)->m_type, 20001) << "a refresh keeps the type";
    list.RemoveAll();
    list.AddObject({1, objtype::kMissile, 100, 100});
    list.MoveObject(1, 60000, 100);
    DrawnFrame(list);
    EXPECT_EQ(list.Count(), 1);
    DrawnFrame(list);
    EXPECT_EQ(list.Count(), 0) << "far beyond the keep range";
}

}  // namespace

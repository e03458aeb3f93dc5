// Objects behind map graphics: the overlap image built from a synthetic object layer, the
// foreground redraw over a decoration, and the lift of objects standing on tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "world/GraphicDrawTable.h"
#include "tests/sprites/DrawTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/Tileset.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

namespace {

struct DrawCall {
    int32_t x, y, id;
    int32_t cellX, cellY;
    DDrawSurface* target;
    uint8_t overlapMode = 0;
    int32_t ownerId = 0;
    bool operator==(const DrawCall&) const = default;
};
std::vector<DrawCall>* g_calls = nullptr;

// A view of 21 x 31 tiles whose object layer the tests fill cell by cell; the world-graphic
// drawer records its calls.
class Overlaps : public ::testing::Test {
protected:
    static constexpr int VX = 21, VY = 31, kStride = VX + 72;
    void SetUp() override {
        ASSERT_TRUE(view_.Ok());
        tiles_ = std::make_unique<Tileset>(&objects_);
        SizeMapView(*tiles_, VX - 1, VY - 1);
        g_calls = &calls_;
        Tileset::SetGraphicDrawer([](Tileset& t, int32_t x, int32_t y, int32_t id, const RECT*, const RECT*,
                                     DDrawSurface* target, uint8_t overlapMode, int32_t ownerId) {
            g_calls->push_back({x, y, id, t.m_drawCellX, t.m_drawCellY, target, overlapMode, ownerId});
        });
        image_.Create(64, 96, 1, kKey, 0, 0, 0, 0);
    }
    void TearDown() override {
        Tileset::SetGraphicDrawer(nullptr);
        g_calls = nullptr;
        g_boHideDecors = false;
        image_.FreeSurface();
        tiles_.reset();
    }
    // Cell (x, y) of the layer (margin included).
    void Put(int x, int y, uint16_t id) { tiles_->ViewObjects().cells[size_t(y) * kStride + size_t(x)] = id; }
    bool ImageAllKey() {
        const uint16_t* p = image_.Lock();
        bool all = p != nullptr;
        for (int y = 0; all && y < image_.GetHeight(); ++y)
            for (int x = 0; x < image_.GetWidth(); ++x) all = all && p[size_t(y) * image_.GetPitch() + x] == kKey;
        image_.Unlock();
        return all;
    }
    void Scribble() {
        uint16_t* p = image_.Lock();
        for (int i = 0; i < image_.GetPitch() * image_.GetHeight(); ++i) p[i] = 0x1234;
        image_.Unlock();
    }
    static constexpr uint16_t kKey = 0x07E0;
    HeadlessView view_{640, 480};
    VisualObjectList objects_;
    std::unique_ptr<Tileset> tiles_;
    SurfaceSprite image_;
    std::vector<DrawCall> calls_;
};

TEST_F(Overlaps, WithoutForegroundTheImageIsAllColourKey) {
    Put(10 + 36, 10 + 38, 1300);  // below the foreground ids
    Scribble();
    FrameBounds bounds;
    bounds.overlap = 7;
    tiles_->DrawOverlap(10, 10, 0, 0, 100, 100, &image_, 30, &bounds, 5);
    EXPECT_EQ(bounds.overlap, 0);
    EXPECT_TRUE(ImageAllKey());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(Overlaps, ForegroundBelowIsDrawnRightToLeftAndTopToBottom) {
    const int ux = 10 + 36, uy = 12 + 36;
    Put(ux + 15, uy + 2, 1301);
    Put(ux - 15, uy + 2, 9999);
    Put(ux + 16, uy + 2, 5000);  // beyond the 15 columns
    Put(ux, uy + 39, 4000);      // the last row scanned
    Put(ux, uy + 40, 4001);      // beyond it
    Put(ux, uy + 1, 4002);       // above the scan
    FrameBounds bounds;
    const int posX = 300, posY = 200, originX = 5, originY = -3;
    tiles_->DrawOverlap(10, 12, originX, originY, posX, posY, &image_, 30, &bounds, 99999999);
    EXPECT_EQ(bounds.overlap, 1);
    // Drawn into the mask of the object, in overlap mode.
    const auto at = [&](int x, int y, int id) {
        return DrawCall{originX + (x - 37) * 32 - 16 - posX,
                        originY + (y - 37) * 16 - 8 - posY,
                        id,
                        x,
                        y,
                        image_.GetSurface(),
                        1,
                        99999999};
    };
    EXPECT_EQ(calls_,
              (std::vector<DrawCall>{at(ux + 15, uy + 2, 1301), at(ux - 15, uy + 2, 9999), at(ux, uy + 39, 4000)}));
}

// A wall running down from the object's cell (to the right, or to the left): in the first row
// scanned only the columns on the object's side of it are drawn.
TEST_F(Overlaps, AWallFromTheObjectsCellLimitsTheFirstRow) {
    const int ux = 20 + 36, uy = 10 + 36;
    const struct {
        std::vector<std::tuple<int, int>> wall;
        std::vector<int> firstRowDrawn;  // columns relative to the object's
    } cases[] = {
        {{{0, 1}, {1, 2}}, {-3}},   // down-right: from the own column leftward
        {{{0, 1}, {-1, 2}}, {3}},   // down-left: rightward to the own column
        {{{-2, 3}, {-1, 2}}, {3}},  // down-left without the cell below
        {{{0, 1}}, {3, -3}},        // no wall: the whole row
    };
    for (const auto& c : cases) {
        std::fill(tiles_->ViewObjects().cells.get(), tiles_->ViewObjects().cells.get() + tiles_->ViewObjects().count,
                  uint16_t(0));
        for (auto [dx, dy] : c.wall) Put(ux + dx, uy + dy, 2000);
        Put(ux + 3, uy + 2, 3000);
        Put(ux - 3, uy + 2, 3000);
        calls_.clear();
        FrameBounds bounds;
        tiles_->DrawOverlap(20, 10, 0, 0, 0, 0, &image_, 30, &bounds, 1);
        std::vector<int> firstRow;
        for (const DrawCall& d : calls_)
            if (d.cellY == uy + 2) firstRow.push_back(d.cellX - ux);
        EXPECT_EQ(firstRow, c.firstRowDrawn) << c.wall.size();
    }
}

TEST_F(Overlaps, ProbesOutsideTheViewCountAsNoForegroundAndHiddenDecorsDrawNothing) {
    // An object at the left edge: U.x = 0, its probe cells to the left lie outside.
    Put(0, 36 + 1, 2000);
    Put(1, 36 + 2, 2000);
    Put(0, 36 + 2, 3000);
    FrameBounds bounds;
    tiles_->DrawOverlap(-36, 0, 0, 0, 0, 0, &image_, 30, &bounds, 1);
    ASSERT_EQ(calls_.size(), 1u) << "column 0 is outside the drawn area too";
    EXPECT_EQ(calls_[0].cellX, 1);

    g_boHideDecors = true;
    calls_.clear();
    Scribble();
    bounds.overlap = 7;
    tiles_->DrawOverlap(-36, 0, 0, 0, 0, 0, &image_, 30, &bounds, 1);
    EXPECT_EQ(bounds.overlap, 7) << "left as it was";
    EXPECT_FALSE(ImageAllKey()) << "the image is not rebuilt";
    tiles_->RedrawForegroundInRect(0, 0, 0, 0, 0, 0, view_.Display().GetBackBuffer(), nullptr);
    RECT r{0, 0, 100, 100};
    tiles_->RedrawForegroundInRect(5, 5, 0, 0, 0, 0, view_.Display().GetBackBuffer(), &r);
    EXPECT_TRUE(calls_.empty());

    // Without a surface nothing happens either.
    g_boHideDecors = false;
    SurfaceSprite empty;
    tiles_->DrawOverlap(5, 5, 0, 0, 0, 0, &empty, 30, &bounds, 1);
    EXPECT_EQ(bounds.overlap, 7);
}

TEST_F(Overlaps, TheForegroundRedrawCoversEightColumnsEachSideUpTo9998) {
    const int col = 8, row = 4, ux = col + 36, uy = row + 36;
    Put(ux + 8, uy + 2, 1301);
    Put(ux - 8, uy + 2, 9998);
    Put(ux, uy + 3, 9999);      // counts only for the overlap image
    Put(ux + 9, uy + 2, 4000);  // beyond the columns
    DDrawSurface* target = view_.Display().GetBackBuffer();
    RECT r{-10, -10, 5000, 5000};
    const int originX = 2, originY = 1, posX = 200, posY = 90;
    tiles_->RedrawForegroundInRect(col, row, originX, originY, posX, posY, target, &r);
    // Drawn onto the frame: no overlap mode, no owner.
    const auto at = [&](int x, int y, int id) {
        return DrawCall{originX + (col + x - 37) * 32 - posX + 32,
                        originY + (row + y - 37) * 16 - posY - 21,
                        id,
                        x,
                        y,
                        target,
                        0,
                        0};
    };
    EXPECT_EQ(calls_, (std::vector<DrawCall>{at(ux + 8, uy + 2, 1301), at(ux - 8, uy + 2, 9998)}));
    calls_.clear();
    RECT off{700, 0, 800, 10};  // right of the view
    tiles_->RedrawForegroundInRect(col, row, 0, 0, 0, 0, target, &off);
    EXPECT_TRUE(calls_.empty());
}

// Sees the sprites the program's world-graphic drawer would draw, and whether they were drawn as
// parts of an overlap mask.
struct MaskObserver : GraphicDrawObserver {
    struct Seen {
        const CV2Sprite* sprite;
        int32_t x, y;
        uint8_t overlapMark;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    void OnSprite(const CV2Sprite* sprite, int32_t x, int32_t y, uint8_t, const CV2Sprite*) override {
        seen.push_back({sprite, x, y, g_boOverlapMode});
    }
    void OnPlaceholder(int32_t, int32_t) override { ADD_FAILURE() << "no placeholder expected"; }
    void OnWallSet(int32_t, int32_t, int32_t, int32_t) override { ADD_FAILURE() << "no wall set expected"; }
};

// The overlap image through the program's own world-graphic drawer: the foreground is drawn in
// overlap mode for the object, so the pieces that stay out of masks are left out, and an animated
// decoration in front of the object is recorded for it, where the world frame finds it.
TEST_F(Overlaps, TheProgramsDrawerBuildsTheMaskInOverlapModeForItsObject) {
    startup::WireCatalogue();
    const bool decorsBefore = CharacterOptions::Instance().GetAnimatedDecors();
    CV2Sprite upper, lower, firStill;
    constexpr int32_t kPillar = 5100, kFir = 3826, kFirLights = 2055;
    GraphicDrawStep upperStep, lowerStep;
    upperStep.sprite = &upper;
    lowerStep.sprite = &lower;
    lowerStep.skipInOverlap = true;
    tiles_->DrawCases().Set(kPillar, GraphicDrawCase{{upperStep, lowerStep}, 0});
    GraphicDrawStep firStep;
    firStep.sprite = &firStill;
    tiles_->DrawCases().Set(kFir, GraphicDrawCase{{firStep}, kFirLights});
    tiles_->SetGraphicLoaded(kPillar, true);
    tiles_->SetGraphicLoaded(kFir, true);
    MaskObserver observer;
    tiles_->SetDrawObserver(&observer);

    const int col = 10, row = 12, ux = col + 36, uy = row + 36, posX = 300, posY = 200;
    Put(ux + 2, uy + 3, kPillar);
    Put(ux - 1, uy + 4, kFir);
    const auto x = [&](int cx) { return (cx - 37) * 32 - 16 - posX; };
    const auto y = [&](int cy) { return (cy - 37) * 16 - 8 - posY; };
    constexpr int32_t own = VisualObjectList::kOwnOverlapId;

    CharacterOptions::Instance().SetAnimatedDecors(1);
    FrameBounds bounds;
    tiles_->DrawOverlap(col, row, 0, 0, posX, posY, &image_, 30, &bounds, own);
    EXPECT_EQ(bounds.overlap, 1);
    EXPECT_EQ(observer.seen, (std::vector<MaskObserver::Seen>{{&upper, x(ux + 2), y(uy + 3), 1}}))
        << "the pillar's lower part stays out of the mask, the fir is recorded, not drawn";
    const OverlapAnimation* record = objects_.FindOverlap(own);
    ASSERT_NE(record, nullptr) << "the fir in front of the character is recorded for it";
    EXPECT_EQ(record->baseId, kFirLights);
    EXPECT_EQ(std::tuple(record->x, record->y), std::tuple(int16_t(x(ux - 1)), int16_t(y(uy + 4))));
    int32_t clip[4];
    std::memcpy(clip, record->drawBlock.data(), sizeof clip);
    EXPECT_EQ(std::tuple(clip[0], clip[1], clip[2], clip[3]), std::tuple(0, 0, 64, 96)) << "the image's rectangle";
    EXPECT_EQ(objects_.FindOverlap(0), nullptr) << "no record under another id";
    std::vector<int32_t> ids;
    objects_.CollectOverlapIds(own, ids);
    EXPECT_EQ(ids, std::vector<int32_t>{own}) << "the world frame's redraw over the character finds it";

    // With animated decorations off the fir's still goes into the mask like any piece.
    objects_.ForgetOverlap(-1);
    observer.seen.clear();
    CharacterOptions::Instance().SetAnimatedDecors(0);
    tiles_->DrawOverlap(col, row, 0, 0, posX, posY, &image_, 30, &bounds, 7);
    EXPECT_EQ(observer.seen, (std::vector<MaskObserver::Seen>{{&upper, x(ux + 2), y(uy + 3), 1},
                                                              {&firStill, x(ux - 1), y(uy + 4), 1}}));
    EXPECT_EQ(objects_.FindOverlap(7), nullptr);
    EXPECT_EQ(g_boOverlapMode, 0) << "the mark ends with the draw";

    CharacterOptions::Instance().SetAnimatedDecors(decorsBefore ? 1 : 0);
    tiles_->SetDrawObserver(nullptr);
    startup::UnwireCatalogue();
}

// An object list whose map view is the fixture's: a moved object's cover comes from its layer.
class CoverOfTheCellServices : public DetachedObjectServices {
public:
    explicit CoverOfTheCellServices(Tileset& tiles) : tiles_(tiles) {}
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* image, FrameBounds& bounds,
                     int32_t ownerId) override {
        tiles_.DrawOverlap(column, row, 0, 0, x, y, image, 30, &bounds, ownerId);
    }

private:
    Tileset& tiles_;
};

// Records the piece and paints an 8 x 8 block where it lands on its target.
void PaintCoverPiece(Tileset& t, int32_t x, int32_t y, int32_t id, const RECT*, const RECT*, DDrawSurface* target,
                     uint8_t overlapMode, int32_t ownerId) {
    g_calls->push_back({x, y, id, t.m_drawCellX, t.m_drawCellY, target, overlapMode, ownerId});
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (!target || target->Lock(nullptr, &desc) != DD_OK || !desc.lpSurface) return;
    const int32_t w = int32_t(desc.dwWidth), h = int32_t(desc.dwHeight);
    for (int32_t py = std::max(y, 0); py < std::min(y + 8, h); ++py)
        for (int32_t px = std::max(x, 0); px < std::min(x + 8, w); ++px)
            static_cast<uint16_t*>(desc.lpSurface)[size_t(py) * size_t(desc.lPitch / 2) + size_t(px)] = 0xF800;
    target->Unlock(nullptr);
}

// A creature walking behind a wall piece takes the piece into its cover at the cell it steps into,
// and loses it again when it walks out in front; with its skin not loaded the cover stays.
TEST_F(Overlaps, AWalkingCreatureIsCoveredByTheForegroundOfTheCellItStepsInto) {
    Tileset::SetGraphicDrawer(&PaintCoverPiece);
    CoverOfTheCellServices services(*tiles_);
    objects_.SetServices(&services);
    objects_.SetSkinCatalogue(nullptr);
    objects_.SetViewRange(20, 20);  // half range 11
    objects_.SetCentre(100, 100);
    constexpr uint32_t kWalker = 7;
    constexpr int32_t kSkin = 3;
    ObjectSpawn spawn;
    spawn.id = kWalker;
    spawn.type = 20001;
    spawn.x = 100;
    spawn.y = 105;  // in front of the wall
    ASSERT_TRUE(objects_.AddObject(spawn));
    VRKObject& walker = *objects_.Find(kWalker);
    walker.m_skinIndex = kSkin;
    objects_.SkinLoaded(kSkin) = 1;
    walker.m_surface.FreeSurface();
    walker.m_surface.Create(64, 96, 1, kKey, 0, 0, 0, 0);
    walker.m_overlapped = 0;
    // A wall piece two rows below the cell (100, 100): column 11 + 36, row 11 + 36 + 2.
    const int wallX = 11 + 36, wallY = 11 + 36 + 2;
    Put(wallX, wallY, 3000);
    const auto coverBlank = [&] {
        const uint16_t* p = walker.m_surface.Lock();
        bool blank = p != nullptr;
        for (int y = 0; blank && y < walker.m_surface.GetHeight(); ++y)
            for (int x = 0; x < walker.m_surface.GetWidth(); ++x)
                blank = blank && p[size_t(y) * size_t(walker.m_surface.GetPitch()) + size_t(x)] == kKey;
        walker.m_surface.Unlock();
        return blank;
    };
    const auto walkTo = [&](uint16_t x, uint16_t y) {
        VisualObjectList::MoveArgs move;
        move.id = kWalker;
        move.x = x;
        move.y = y;
        objects_.MoveObject(move);
        ObjectAction* action = walker.m_actions.Pop();
        ASSERT_NE(action, nullptr);
        objects_.StartNextAction(walker, *action);
        delete action;
    };

    calls_.clear();
    walkTo(100, 100);
    EXPECT_EQ(walker.m_overlapped, 1) << "behind the wall";
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(std::tuple(calls_[0].id, calls_[0].cellX, calls_[0].cellY, calls_[0].target, calls_[0].ownerId),
              std::tuple(3000, wallX, wallY, walker.m_surface.GetSurface(), int32_t(kWalker)));
    EXPECT_FALSE(coverBlank()) << "the wall's pixels are in the cover";

    calls_.clear();
    walkTo(100, 105);
    EXPECT_EQ(walker.m_overlapped, 0) << "in front of the wall again";
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(coverBlank()) << "the old cell's cover is gone";

    objects_.SkinLoaded(kSkin) = 0;
    walkTo(100, 100);
    EXPECT_TRUE(calls_.empty()) << "no cover is drawn without the skin";
    EXPECT_EQ(walker.m_overlapped, 0);

    walker.m_surface.FreeSurface();
    objects_.SetServices(nullptr);
}

TEST_F(Overlaps, ObjectsOnTablesAreLiftedByTheFirstTableFound) {
    const int col = 10, row = 10, X = col + 36, R = row + 38;
    const struct {
        int dx, dy;
        uint16_t id;
        int16_t height;
    } cells[] = {
        {0, 0, 3037, 3},  {0, 1, 3037, 4},  {1, 1, 3037, 4},  {-1, 1, 3037, 4}, {0, 2, 3037, 5},  {0, 0, 1401, 3},
        {0, 1, 1401, 4},  {-1, 1, 1401, 4}, {1, 1, 1401, 4},  {0, 2, 1401, 5},  {1, 2, 1401, 5},  {2, 2, 1401, 5},
        {1, 3, 1401, 6},  {0, 0, 1302, 3},  {0, 1, 1302, 4},  {-1, 1, 1302, 4}, {1, 1, 1302, 4},  {0, 2, 1302, 5},
        {-1, 2, 1302, 5}, {-2, 2, 1302, 5}, {-1, 3, 1302, 6}, {0, 0, 3041, 3},  {0, 1, 3041, 4},  {1, 1, 3041, 4},
        {-1, 1, 3041, 4}, {0, 2, 3041, 5},  {0, 0, 3040, 3},  {0, 0, 3038, 3},  {1, 0, 3038, 3},  {1, 1, 3038, 4},
        {2, 1, 3038, 4},  {0, 0, 3039, 3},  {-1, 0, 3039, 3}, {-1, 1, 3039, 4}, {-2, 1, 3039, 4},
    };
    const auto clear = [&] {
        std::fill(tiles_->ViewObjects().cells.get(), tiles_->ViewObjects().cells.get() + tiles_->ViewObjects().count,
                  uint16_t(0));
    };
    for (const auto& c : cells) {
        clear();
        Put(X + c.dx, R + c.dy, c.id);
        int16_t ox = 9, oy = 9, h = 9;
        tiles_->GetStandOffset(col, row, &ox, &oy, &h);
        EXPECT_EQ(std::tuple(ox, oy, h), std::tuple(int16_t(0), int16_t(-3), c.height))
            << c.id << " " << c.dx << "," << c.dy;
    }
    // A table cell that belongs to another id's list lifts nothing: 3040 only counts on (X, R).
    clear();
    Put(X, R + 1, 3040);
    int16_t ox = 9, oy = 9, h = 9;
    tiles_->GetStandOffset(col, row, &ox, &oy, &h);
    EXPECT_EQ(std::tuple(ox, oy, h), std::tuple(int16_t(0), int16_t(0), int16_t(0)));
    // The first test in order wins: a medium circular table one row down beats a large table
    // on the cell itself.
    Put(X, R, 1401);
    Put(X, R + 1, 3037);
    tiles_->GetStandOffset(col, row, &ox, &oy, &h);
    EXPECT_EQ(h, 4);
    // Tables beyond the tested area: at the view's edges nothing is looked at.
    clear();
    Put(2, 2 + 38, 3037);
    tiles_->GetStandOffset(-34, 2, &ox, &oy, &h);
    EXPECT_EQ(std::tuple(ox, oy, h), std::tuple(int16_t(0), int16_t(0), int16_t(0)));
    tiles_->GetStandOffset(VX + 33, 0, &ox, &oy, &h);
    EXPECT_EQ(h, 0);
    tiles_->GetStandOffset(0, int16_t(32767), &ox, &oy, &h);
    EXPECT_EQ(h, 0) << "the row wraps as a 16-bit value";
}

}  // namespace

// Steps, jumps, reloads and the shown view window of the map view: the rectangles a step moves
// at each frame rate, the ring's wrap pieces, the copy into the terrain surface, the frames of
// the smooth scroll and the view-refresh request.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "Network/VRKPacket.h"
#include "tests/sprites/DrawTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/LockOrder.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace qyx::platform {
std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace qyx::platform

namespace {

// Every pixel of the ring tells where it lies: its column and row, mixed.
void FillWithPositions(DDrawSurface* s) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    auto* p = static_cast<uint16_t*>(d.lpSurface);
    for (uint32_t y = 0; y < d.dwHeight; ++y)
        for (uint32_t x = 0; x < d.dwWidth; ++x) p[size_t(y) * size_t(d.lPitch / 2) + x] = uint16_t(x + y * 1000);
    s->Unlock(nullptr);
}

// A view of 21 x 31 tiles (20 x 30 cells) over a window of 256 x 256 cells, with the terrain ring
// and the terrain surface.
class Scrolling : public ::testing::Test {
protected:
    static constexpr int W = 21, H = 31, SW = (W + 2) * 32, SH = (H + 2) * 16;
    void SetUp() override {
        ASSERT_TRUE(view_.Ok());
        tiles_ = std::make_unique<Tileset>(&objects_);
        SizeMapView(*tiles_, W - 1, H - 1);
        ring_ = NewSurface(SW, SH);
        g_terrainBackSurface = ring_;
        tiles_->TerrainSurface() = NewSurface(SW, SH);
        Tileset::ScrollHooks hooks;
        hooks.sendRequest = [this](const VRKPacket& p) { sent_.emplace_back(p.Data(), p.Data() + p.Size()); };
        hooks.stopWalking = [this] { ++stops_; };
        tiles_->SetScrollHooks(std::move(hooks));
        tiles_->JumpTo(1000, 1000, 0, false);
        tiles_->FinishScroll();
    }
    void TearDown() override {
        tiles_->SetTickTimer(nullptr);
        if (tiles_->TerrainSurface()) tiles_->TerrainSurface()->Release();
        tiles_->TerrainSurface() = nullptr;
        g_terrainBackSurface = nullptr;
        ring_->Release();
        tiles_.reset();
    }

    HeadlessView view_{640, 480};
    VisualObjectList objects_;
    std::unique_ptr<Tileset> tiles_;
    DDrawSurface* ring_ = nullptr;
    std::vector<std::vector<uint8_t>> sent_;
    int stops_ = 0;
};

TEST_F(Scrolling, AJumpLeavesTheViewAtRestWithItsRectangles) {
    EXPECT_EQ(tiles_->m_frameDestRect, (RECT{0, 0, 640, 480}));
    EXPECT_EQ(tiles_->m_terrainBaseRect, (RECT{48, 24, 21 * 32 + 16, 31 * 16 + 8}));
    EXPECT_EQ(tiles_->m_scrollSourceRect, tiles_->m_terrainBaseRect);
    EXPECT_EQ(tiles_->m_ringOffsetX, 0);
    EXPECT_EQ(tiles_->Scrolling(), 0);
    EXPECT_EQ(tiles_->m_wrapDestRects[0], (RECT{0, 0, SW, SH})) << "origin 0: one piece is the whole ring";
}

// A step right and a step down at each frame rate: the frames, the pixels per frame, the
// rectangle one tile behind after the commit and at rest after the last frame.
TEST_F(Scrolling, AStepScrollsOneTileOverTheFramesOfItsRate) {
    const struct { int rate, frames, px, py; } cases[] = {{16, 4, 8, 4}, {32, 8, 4, 2}, {64, 16, 2, 1}};
    for (const auto& c : cases) {
        TickTimer timer(SystemClock(), c.rate);
        tiles_->SetTickTimer(&timer);
        for (const auto& [dx, dy, code] : {std::tuple{1, 0, 6}, std::tuple{0, 1, 2}}) {
            const RECT rest = tiles_->m_terrainBaseRect;
            EXPECT_EQ(tiles_->MovePlayer(tiles_->X() + dx, tiles_->Y() + dy), code);
            EXPECT_EQ(tiles_->m_stepFramesLeft, c.frames);
            EXPECT_EQ(tiles_->m_terrainBaseRect.left, rest.left - dx * 32);
            EXPECT_EQ(tiles_->m_terrainBaseRect.top, rest.top - dy * 16);
            tiles_->FinishScroll();
            EXPECT_EQ(tiles_->m_terrainBaseRect, rest);
            EXPECT_EQ(tiles_->m_scrollFramesLeft, c.frames);
            for (int f = 1; f <= c.frames; ++f) {
                tiles_->AdvanceScroll();
                EXPECT_EQ(tiles_->m_scrollSourceRect.left, rest.left - dx * 32 + dx * c.px * f) << c.rate << " " << f;
                EXPECT_EQ(tiles_->m_scrollSourceRect.top, rest.top - dy * 16 + dy * c.py * f) << c.rate << " " << f;
            }
            EXPECT_EQ(tiles_->m_scrollSourceRect, rest);
            EXPECT_EQ(tiles_->m_scrollFramesLeft, 0);
            tiles_->AdvanceScroll();
            EXPECT_EQ(tiles_->m_scrollSourceRect, rest) << "at rest nothing moves";
        }
    }
}

TEST_F(Scrolling, StepDirectionsFollowTheKeypad) {
    const struct {
        int dx, dy, code;
    } cases[] = {{-1, -1, 7}, {0, -1, 8}, {1, -1, 9}, {-1, 0, 4}, {1, 0, 6},
                 {-1, 1, 1},  {0, 1, 2},  {1, 1, 3},  {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(tiles_->MovePlayer(tiles_->X() + c.dx, tiles_->Y() + c.dy), c.code) << c.dx << "," << c.dy;
        EXPECT_EQ(tiles_->Scrolling(), 1) << "even a step to the same tile counts as prepared";
        tiles_->FinishScroll();
    }
    EXPECT_EQ(Tileset::StepDirection(2, 0), 0);
}

TEST_F(Scrolling, ALeftStepFromOriginZeroWrapsTheRingAndTheCommitUnwrapsIt) {
    EXPECT_EQ(tiles_->MovePlayer(999, 1000), 4);
    EXPECT_EQ(tiles_->m_ringOffsetX, SW - 32);
    EXPECT_EQ(tiles_->m_savedRingOffsetX, 0);
    EXPECT_EQ(tiles_->m_ringOffsetY, 0);
    EXPECT_EQ(tiles_->m_wrapDestRects[0], (RECT{0, 0, 32, SH}));
    EXPECT_EQ(tiles_->m_wrapSourceRects[0], (RECT{SW - 32, 0, SW, SH}));
    EXPECT_EQ(tiles_->m_wrapDestRects[2], (RECT{32, 0, SW, SH}));
    EXPECT_EQ(tiles_->m_wrapSourceRects[2], (RECT{0, 0, SW - 32, SH}));
    EXPECT_EQ(tiles_->m_wrapDestRects[1].bottom - tiles_->m_wrapDestRects[1].top, 0) << "empty pieces";
    // The terrain surface shows the ring from its new origin.
    FillWithPositions(ring_);
    tiles_->FinishScroll();
    DDrawSurface* terrain = tiles_->TerrainSurface();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{31, 5}, std::pair{32, 5}, std::pair{SW - 1, SH - 1}})
        EXPECT_EQ(PixelAt(terrain, x, y), PixelAt(ring_, (x + SW - 32) % SW, y)) << x << "," << y;
    // A diagonal step up and left from there: both strips, both wraps.
    EXPECT_EQ(tiles_->MovePlayer(998, 999), 7);
    EXPECT_EQ(tiles_->m_ringOffsetX, SW - 64);
    EXPECT_EQ(tiles_->m_ringOffsetY, SH - 16);
    FillWithPositions(ring_);
    tiles_->FinishScroll();
    EXPECT_EQ(PixelAt(terrain, 0, 0), PixelAt(ring_, SW - 64, SH - 16));
    EXPECT_EQ(PixelAt(terrain, 64, 16), PixelAt(ring_, 0, 0));
}

TEST_F(Scrolling, ASecondMoveBeforeTheCommitChangesNothing) {
    EXPECT_EQ(tiles_->MovePlayer(1001, 1000), 6);
    const int32_t origin = tiles_->m_ringOffsetX, windowX = tiles_->m_playerWindowX;
    const RECT base = tiles_->m_terrainBaseRect;
    EXPECT_EQ(tiles_->MovePlayer(1002, 1001), 6) << "the prepared step's code";
    EXPECT_EQ(tiles_->X(), 1001);
    EXPECT_EQ(tiles_->Y(), 1000);
    EXPECT_EQ(tiles_->m_ringOffsetX, origin);
    EXPECT_EQ(tiles_->m_playerWindowX, windowX);
    EXPECT_EQ(tiles_->m_terrainBaseRect, base);
    tiles_->FinishScroll();
    EXPECT_EQ(tiles_->MovePlayer(1003, 1000), 6) << "a farther target counts as one tile";
    EXPECT_EQ(tiles_->X(), 1002);
}

TEST_F(Scrolling, TheFrameCopiesTheMovingSourceRectangle) {
    TickTimer timer(SystemClock(), 16);
    tiles_->SetTickTimer(&timer);
    FillWithPositions(tiles_->TerrainSurface());
    tiles_->MovePlayer(1001, 1000);
    // The commit copies the ring over the terrain surface; the frames read it.
    tiles_->FinishScroll();
    DDrawSurface* terrain = tiles_->TerrainSurface();
    for (int f = 1; f <= 4; ++f) {
        const std::vector<uint16_t> frame = DrawWorldFrame(*tiles_, objects_);
        ASSERT_EQ(frame.size(), size_t(640) * 480);
        const RECT& s = tiles_->m_scrollSourceRect;
        EXPECT_EQ(s.left, 16 + 8 * f);
        EXPECT_EQ(frame[size_t(10) * 640 + 20], PixelAt(terrain, s.left + 20, s.top + 10)) << f;
    }
    EXPECT_EQ(tiles_->m_scrollSourceRect, tiles_->m_terrainBaseRect);
}

TEST_F(Scrolling, AShownWindowIsCentredInTheTerrain) {
    tiles_->SetViewWindow(10, 20);
    EXPECT_EQ(tiles_->GetShownTilesX(), 11);
    EXPECT_EQ(tiles_->GetShownTilesY(), 21);
    const int dx = (W - 11) * 16, dy = (H - 21) * 8;
    EXPECT_EQ(tiles_->m_terrainBaseRect, (RECT{32 + dx + 16, 16 + dy + 8, 11 * 32 + dx + 16, 21 * 16 + dy + 8}));
    EXPECT_EQ(tiles_->m_frameDestRect, (RECT{0, 0, 320, 320}));
    EXPECT_EQ(tiles_->m_scrollSourceRect, tiles_->m_terrainBaseRect);
    EXPECT_EQ(objects_.HalfRangeX(), 11 / 2 + 1) << "the objects get the shown size";
    // The whole view gives the jump's rectangles; more than the view is the view.
    tiles_->SetViewWindow(W - 1, H - 1);
    EXPECT_EQ(tiles_->m_terrainBaseRect, (RECT{48, 24, 21 * 32 + 16, 31 * 16 + 8}));
    tiles_->SetViewWindow(500, 500);
    EXPECT_EQ(tiles_->GetShownTilesX(), W);
}

std::vector<std::pair<WorldLockId, bool>>* g_lockEvents = nullptr;

TEST_F(Scrolling, AReloadDropsTheObjectsRebuildsUnderBothLocksAndAsksForTheView) {
    {
        ObjectsHold hold(objects_);
        objects_.AddObject({7, 20001, 1001, 1000});
    }
    tiles_->MovePlayer(1001, 1001);
    std::vector<std::pair<WorldLockId, bool>> events;
    g_lockEvents = &events;
    SetWorldLockObserver([](WorldLockId id, bool taken) { g_lockEvents->push_back({id, taken}); });
    const uint32_t jumps = tiles_->Jumps();
    tiles_->ReloadAroundPlayer();
    SetWorldLockObserver(nullptr);
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(objects_.Count(), 0);
    EXPECT_EQ(tiles_->Jumps(), jumps + 1);
    EXPECT_EQ(tiles_->X(), 1001) << "around the own tile";
    EXPECT_EQ(tiles_->Scrolling(), 0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], (std::vector<uint8_t>{0x00, 0x3C})) << "only the id 60";
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(WorldLockId::World, true));
    EXPECT_EQ(events[1], std::make_pair(WorldLockId::Objects, true));
}

}  // namespace

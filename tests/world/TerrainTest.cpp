// The terrain: ground patterns anchored to the world, the blended transition tiles, the strips a
// step draws into the terrain ring, and the position-variant table.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "tests/sprites/DrawTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/SmoothTile.h"
#include "world/Tileset.h"
#include "world/VariantTable.h"
#include "world/VisualObjectList.h"

namespace {

void Fill(DDrawSurface* s, uint16_t v) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    auto* p = static_cast<uint16_t*>(d.lpSurface);
    std::fill(p, p + size_t(d.lPitch / 2) * d.dwHeight, v);
    s->Unlock(nullptr);
}

// A view of 640 x 480 pixels (20 x 30 cells, 21 x 31 tiles with the extra one) over a map window
// of 256 x 256 cells, with a terrain ring and solid-colour ground patterns.
class Terrain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view_.Ok());
        tiles_ = std::make_unique<Tileset>(&objects_);
        SizeMapView(*tiles_, 20, 30);
        ring_ = NewSurface(SW, SH);
        g_terrainBackSurface = ring_;
        for (int i = 0; i < 768; ++i) palette_[size_t(i)] = 0;
        const uint8_t colours[8][3] = {{0, 0, 0},      {255, 0, 0},   {0, 0, 255},   {0, 255, 0},
                                       {200, 120, 40}, {40, 80, 160}, {90, 200, 90}, {255, 255, 0}};
        for (int i = 0; i < 8; ++i)
            for (int ch = 0; ch < 3; ++ch) palette_[size_t(3 * i + ch)] = colours[i][ch];
        // "Black Tile" counts as loaded: a black piece.
        Solid(tiles_->FurtherSprite(0), 0);
        tiles_->MarkGroundPatternLoaded(Tileset::kGroundArrays);
    }
    void TearDown() override {
        g_terrainBackSurface = nullptr;
        ring_->Release();
        tiles_.reset();
        g_smoothTiles.clear();
        g_boWinterMode = false;
    }

    void Solid(CV2Sprite& s, uint8_t colour) {
        const std::vector<uint8_t> image(32 * 16, colour);
        s.LoadSpriteData(image.data(), palette_, 32, 16, 0);
    }
    // Every piece of a ground's pattern in one palette colour.
    void SolidPattern(uint16_t ground, uint8_t colour) {
        int index = 0, columns = 0, rows = 0, first = 0;
        ASSERT_TRUE(Tileset::GroundPatternOf(ground, index, columns, rows, first));
        for (int i = 0; i < columns * rows; ++i) Solid(*tiles_->GroundPattern(index).At(first * columns + i), colour);
        tiles_->MarkGroundPatternLoaded(index);
    }
    uint16_t ColourOf(uint16_t ground) {
        tiles_->m_drawCellX = tiles_->m_drawCellY = 50;
        CV2Sprite* s = tiles_->TerrainSprite(ground);
        const uint16_t v = s->Lock()[0];
        s->Unlock();
        return v;
    }
    void FillLayer(int k, uint16_t v) {
        CellBuffer& l = tiles_->Layer(k);
        std::fill(l.cells.get(), l.cells.get() + l.count, v);
    }
    size_t ViewIndex(int c, int r) const { return size_t(r) * size_t(kStride) + size_t(c); }

    static constexpr int W = 21, H = 31, SW = (W + 2) * 32, SH = (H + 2) * 16, kStride = W + 72;
    static constexpr int hx = 10, hy = 15;
    HeadlessView view_{640, 480};
    VisualObjectList objects_;
    std::unique_ptr<Tileset> tiles_;
    DDrawSurface* ring_ = nullptr;
    uint8_t palette_[768];
};

TEST_F(Terrain, PatternsStayAnchoredToTheWorldWhileThePlayerMoves) {
    int index = 0, columns = 0, rows = 0, first = 0;
    ASSERT_TRUE(Tileset::GroundPatternOf(5, index, columns, rows, first));
    tiles_->MarkGroundPatternLoaded(index);
    const int X = 140, Y = 90;  // one world cell
    for (int px : {100, 101, 116, 130})
        for (int py : {60, 61, 77}) {
            tiles_->JumpTo(px, py, 0, false);
            tiles_->m_drawCellX = X - px + hx + 37;
            tiles_->m_drawCellY = Y - py + hy + 38;
            const CV2Sprite* expected = tiles_->GroundPattern(index).At(((Y + 74) % 16) * 16 + (X + 73) % 16);
            EXPECT_EQ(tiles_->TerrainSprite(5), expected) << px << "," << py;
        }
    // The piece of a cell whose position is (100, 37) in the drawer's terms: column 8, row 9.
    tiles_->JumpTo(100, 37, 0, false);
    tiles_->m_drawCellX = hx;
    tiles_->m_drawCellY = hy;
    EXPECT_EQ(tiles_->TerrainSprite(5), tiles_->GroundPattern(index).At(9 * 16 + 8));
}

// Which window cell a view cell takes is decided by its window index wy x 256 + wx: 65535 and
// above lie outside (ground 20), so the window's last cell never shows. The rebuild of a jump
// looks at nothing else (a negative index is outside too); the rebuild of a step also puts a
// column or row below 0 or above 3071 outside.
TEST_F(Terrain, TheViewRebuildsTakeWindowCellsByTheirIndex) {
    CellBuffer& ground = tiles_->Layer(0);
    for (uint32_t i = 0; i < ground.count; ++i) ground.cells[i] = uint16_t(i + 1000);
    constexpr int kOutside = -1;
    struct Case {
        const char* what;
        int wx, wy;
        int afterJump, afterStep;  // the window index shown, or kOutside
    } cases[] = {
        {"the window's last cell", 255, 255, kOutside, kOutside},
        {"the cell before it", 254, 255, 65534, 65534},
        {"the window's first cell", 0, 0, 0, 0},
        {"right of the window: the next row's first cells", 256, 10, 11 * 256, 11 * 256},
        {"left of the window", -1, 10, 10 * 256 - 1, kOutside},
        {"above the window", 10, -1, kOutside, kOutside},
        {"below the window", 10, 256, kOutside, kOutside},
    };
    // View cell (50, 60) lies at window column m_playerWindowX + 50 - 10 - 37 and row
    // m_playerWindowY + 60 - 15 - 38.
    const size_t at = ViewIndex(50, 60);
    for (const Case& c : cases) {
        tiles_->m_playerWindowX = c.wx - 3;
        tiles_->m_playerWindowY = c.wy - 7;
        tiles_->RedrawTerrain();
        EXPECT_EQ(tiles_->ViewGround().cells[at], c.afterJump == kOutside ? 20 : uint16_t(c.afterJump + 1000))
            << c.what << " (jump)";
        tiles_->ViewGround().cells[at] = 7;
        tiles_->RenderTerrain(0);
        EXPECT_EQ(tiles_->ViewGround().cells[at], c.afterStep == kOutside ? 20 : uint16_t(c.afterStep + 1000))
            << c.what << " (step)";
    }
}

TEST_F(Terrain, SeasonsAndGroundsWithoutAPattern) {
    SolidPattern(65, 1);
    SolidPattern(77, 2);
    SolidPattern(68, 3);
    SolidPattern(79, 4);
    EXPECT_EQ(ColourOf(84), ColourOf(65)) << "summer grass";
    EXPECT_EQ(ColourOf(86), ColourOf(68));
    g_boWinterMode = true;
    EXPECT_EQ(ColourOf(84), ColourOf(77)) << "winter snow";
    EXPECT_EQ(ColourOf(86), ColourOf(79));
    EXPECT_NE(ColourOf(77), ColourOf(65));
    for (uint16_t ground : {0, 3, 20, 57, 132, 999})
        EXPECT_EQ(tiles_->TerrainSprite(ground), &tiles_->FurtherSprite(0)) << ground;
}

TEST_F(Terrain, ATransitionBlendsTheNeighboursGroundsByTheirMasks) {
    SolidPattern(5, 1);  // red
    SolidPattern(6, 2);  // blue
    SolidPattern(7, 3);  // green
    const int c = 50, r = 50;
    tiles_->ViewGround().cells[ViewIndex(c, r)] = 5;
    tiles_->ViewGround().cells[ViewIndex(c + 1, r)] = 6;
    tiles_->ViewGround().cells[ViewIndex(c, r + 1)] = 7;
    tiles_->ViewGround().cells[ViewIndex(0, r)] = 6;
    g_smoothTiles.resize(6);
    SmoothTile& two = g_smoothTiles[1];
    two.m_layers = {BlendMask(0, 128), BlendMask(0, 127)};
    two.m_offsets = {{0, 0}, {1, 0}};
    SmoothTile& seven = g_smoothTiles[2];
    seven.m_layers.assign(7, BlendMask(0, 36));
    seven.m_offsets.assign(7, {0, 0});
    SmoothTile& greens = g_smoothTiles[3];  // two full masks of green: more than 255 in one channel
    greens.m_layers = {BlendMask(0, 255), BlendMask(0, 255)};
    greens.m_offsets = {{0, 1}, {0, 1}};
    SmoothTile& far = g_smoothTiles[4];  // a neighbour beyond the view layers takes the border cell
    far.m_layers = {BlendMask(0, 255)};
    far.m_offsets = {{-100, 0}};
    // g_smoothTiles[5] has no masks.

    DDrawSurface* target = NewSurface(64, 32);
    const uint16_t background = 0x1234;
    const auto draw = [&](uint16_t id) {
        Fill(target, background);
        tiles_->m_drawCellX = c;
        tiles_->m_drawCellY = r;
        return tiles_->DrawTerrainTile(8, 4, id, nullptr, nullptr, target, c, r, kStride);
    };
    const auto widened = [](float v, uint8_t alpha) { return uint16_t(v * (float(alpha) / 255.0f)); };

    ASSERT_TRUE(draw(1));
    const unsigned red = widened(255, 128), blue = widened(255, 127);
    EXPECT_EQ(PixelAt(target, 8, 4), uint16_t((red >> 3) << 11 | (blue >> 3)));
    EXPECT_EQ(PixelAt(target, 8 + 31, 4 + 15), uint16_t((red >> 3) << 11 | (blue >> 3)));
    EXPECT_EQ(PixelAt(target, 7, 4), background) << "one tile only";

    EXPECT_FALSE(draw(2)) << "seven masks: the plain ground instead";
    EXPECT_EQ(PixelAt(target, 8, 4), background);
    for (uint16_t skipped : {20, 21, 38, 43, 66, 6, 600}) EXPECT_FALSE(draw(skipped)) << skipped;

    ASSERT_TRUE(draw(3));
    EXPECT_EQ(PixelAt(target, 10, 10), uint16_t(63 << 5)) << "each channel's sum is kept within the channel";

    ASSERT_TRUE(draw(4));
    EXPECT_EQ(PixelAt(target, 10, 10), uint16_t(31)) << "the view layers' border cell: blue";

    ASSERT_TRUE(draw(5));
    EXPECT_EQ(PixelAt(target, 10, 10), 0) << "no masks: a black tile that counts as drawn";
    target->Release();
}

TEST_F(Terrain, AStepDrawsOnlyTheExposedStripIntoTheRing) {
    SolidPattern(5, 1);
    SolidPattern(6, 2);
    SolidPattern(7, 3);
    SolidPattern(8, 4);
    tiles_->JumpTo(1000, 1000, 0, false);
    FillLayer(0, 5);
    tiles_->RedrawTerrain();
    ASSERT_TRUE(tiles_->TerrainReady());
    const uint16_t c5 = ColourOf(5), c6 = ColourOf(6), c7 = ColourOf(7), c8 = ColourOf(8);
    EXPECT_EQ(PixelAt(ring_, 100, 0), c5);
    EXPECT_EQ(PixelAt(ring_, SW - 1, SH - 1), c5);

    // Down: view row H + 37 goes to the old ring row 0; the ring's origin moves one row down.
    FillLayer(0, 6);
    tiles_->MovePlayer(1000, 1001);
    EXPECT_EQ(tiles_->m_ringOffsetY, 16);
    EXPECT_EQ(tiles_->m_savedRingOffsetY, 0);
    EXPECT_EQ(PixelAt(ring_, 100, 0), c6);
    EXPECT_EQ(PixelAt(ring_, 100, 15), c6);
    EXPECT_EQ(PixelAt(ring_, 100, 16), c5) << "the rest of the ring is kept";

    // Up: view row 37 goes to the old ring row (16).
    tiles_->FinishScroll();
    FillLayer(0, 7);
    tiles_->MovePlayer(1000, 1000);
    EXPECT_EQ(tiles_->m_ringOffsetY, 0);
    EXPECT_EQ(PixelAt(ring_, 100, 16), c7);
    EXPECT_EQ(PixelAt(ring_, 100, 0), c6);
    EXPECT_EQ(PixelAt(ring_, 100, 32), c5);

    // Left from origin 0: the origin wraps to SW - 32 and the column strip lands there.
    tiles_->FinishScroll();
    FillLayer(0, 8);
    tiles_->MovePlayer(999, 1000);
    EXPECT_EQ(tiles_->m_ringOffsetX, SW - 32);
    EXPECT_EQ(PixelAt(ring_, 0, 100), c8) << "view column 37 at the old ring column 0";
    EXPECT_EQ(PixelAt(ring_, 32, 100), c5);

    // Once the step has scrolled, the frame shows the ring from its new origin, one and a half
    // cells in.
    TickTimer timer(SystemClock(), 32);
    tiles_->SetTickTimer(&timer);
    std::vector<uint16_t> frame;
    tiles_->FinishScroll();
    for (int f = 0; f < timer.GetTicksPerTile(); ++f) frame = DrawWorldFrame(*tiles_, objects_);
    tiles_->SetTickTimer(nullptr);
    ASSERT_EQ(frame.size(), size_t(640) * 480);
    EXPECT_EQ(frame[0], PixelAt(ring_, (48 + SW - 32) % SW, 24));
    EXPECT_EQ(frame[size_t(100) * 640 + 300], PixelAt(ring_, (348 + SW - 32) % SW, 124));
}

TEST_F(Terrain, ObjectsGoIntoTheRingByKindUnlessDecorsAreHidden) {
    std::vector<int32_t> drawn;
    static std::vector<int32_t>* sink = nullptr;
    sink = &drawn;
    Tileset::SetGraphicDrawer([](Tileset&, int32_t, int32_t, int32_t id, const RECT*, const RECT*, DDrawSurface*,
                                 uint8_t overlapMode, int32_t objectId) {
        EXPECT_EQ(std::tuple(overlapMode, objectId), std::tuple(uint8_t(0), 0)) << "the terrain is no overlap mask";
        sink->push_back(id);
    });
    tiles_->JumpTo(1000, 1000, 0, false);
    FillLayer(0, 5);
    drawn.clear();  // the jump drew the empty window's ground 0, a world graphic
    CellBuffer& objects = tiles_->Layer(1);
    // The player's window cell is (128, 128); objects on its row.
    const uint16_t ids[] = {498, 499, 500, 14999, 15000, 15001};
    for (int i = 0; i < 6; ++i) objects.cells[size_t(128) * 256 + size_t(120 + i)] = ids[i];
    tiles_->RedrawTerrain();
    EXPECT_EQ(drawn, (std::vector<int32_t>{14999, 498, 15001, 500})) << "flat pass, then tall pass; right to left";
    drawn.clear();
    g_boHideDecors = true;
    tiles_->RedrawTerrain();
    g_boHideDecors = false;
    EXPECT_TRUE(drawn.empty());
    Tileset::SetGraphicDrawer(nullptr);
}

// A ground id without a pattern of its own (the area marks 1 and 2, the graphics above 131) is the
// world-graphic drawer's to draw, at its cell; a ground with a pattern is drawn from that pattern.
TEST_F(Terrain, GroundsWithoutAPatternGoToTheWorldGraphicDrawer) {
    struct Drawn {
        int32_t id, x, y, cellX, cellY;
    };
    std::vector<Drawn> drawn;
    static std::vector<Drawn>* sink = nullptr;
    sink = &drawn;
    Tileset::SetGraphicDrawer(
        [](Tileset& t, int32_t x, int32_t y, int32_t id, const RECT*, const RECT*, DDrawSurface*, uint8_t, int32_t) {
            sink->push_back({id, x, y, t.m_drawCellX, t.m_drawCellY});
        });
    SolidPattern(5, 1);
    tiles_->JumpTo(1000, 1000, 0, false);
    FillLayer(0, 5);
    drawn.clear();
    CellBuffer& ground = tiles_->Layer(0);
    // The player's window cell is (128, 128); grounds on its row.
    const uint16_t ids[] = {1, 2, 132, 3000};
    for (int i = 0; i < 4; ++i) ground.cells[size_t(128) * 256 + size_t(120 + i)] = ids[i];
    tiles_->RedrawTerrain();
    std::vector<int32_t> grounds;
    for (const Drawn& d : drawn)
        if (d.id != 20) grounds.push_back(d.id);
    std::sort(grounds.begin(), grounds.end());
    EXPECT_EQ(grounds, (std::vector<int32_t>{1, 2, 132, 3000})) << "ground 5 has its pattern";
    for (const Drawn& d : drawn)
        if (d.id == 1) {
            // View cell (120 - 128 + hx + 37, hy + 38), drawn where the ring holds that cell.
            EXPECT_EQ(d.cellX, 120 - 128 + hx + 37);
            EXPECT_EQ(d.cellY, hy + 38);
        }
    Tileset::SetGraphicDrawer(nullptr);
}

TEST(VariantTable, TheTerrainsTableFromItsFixedSeed) {
    VisualObjectList objects;
    Tileset tiles(&objects);
    const uint16_t first[] = {10, 11, 6, 2, 9, 9, 2, 5};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tiles.Variants().Pick(i), first[i]) << i;
    for (int i = 0; i < VariantTable::kEntries; ++i) {
        EXPECT_GE(tiles.Variants().Pick(i), 1);
        EXPECT_LE(tiles.Variants().Pick(i), 11);
    }
    EXPECT_EQ(tiles.Variants().Pick(-1), tiles.Variants().Pick(int32_t(0xFFFFFFFFu % 215))) << "taken as unsigned";
    EXPECT_EQ(tiles.Variants().Pick(215), first[0]);
}

}  // namespace

// Wall sets: registration on the map view, the names they load and the pieces they draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/WallSet.h"

namespace {

std::vector<std::string> FenceNames() {
    std::vector<std::string> n;
    for (const char* s :
         {"Corner",           "Corner2",          "CornerN",      "CornerV",      "Border1 1",    "Border2 1",
          "Border1Dark 1",    "Border2Dark 1",    " 1",           " 2",           " 3",           "Dark 1",
          "Dark 2",           "Dark 3",           "Exception1 1", "Exception1 2", "Exception1 3", "Exception1Dark 1",
          "Exception1Dark 2", "Exception1Dark 3", "Exception2 1", "Exception2 2", "Exception2 3", "Exception2Dark 1",
          "Exception2Dark 2", "Exception2Dark 3"})
        n.push_back(std::string("Fence") + s);
    return n;
}

TEST(WallSetRegistration, FenceIdsSlotsAndItsOwnPrefix) {
    Tileset tiles;
    std::string prefix = "Fence";
    ASSERT_TRUE(tiles.RegisterWallSet(3184, prefix.c_str(), 3, 2));
    prefix = "Changed";
    WallSet* fence = tiles.GetWallSet(3184);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->Prefix(), "Fence") << "the set keeps its own copy";
    EXPECT_EQ(fence->FirstId(), 3184);
    EXPECT_EQ(fence->VariantCount(), 3);
    EXPECT_EQ(fence->ExceptionCount(), 2);
    for (int g = 0; g < WallSet::kGroups; ++g) {
        EXPECT_EQ(fence->GroupSlot(g), 0);
        EXPECT_EQ(tiles.WallSetSpriteCount(g), 1);
    }
    for (int32_t id = 3180; id <= 3210; ++id) {
        const bool member = (id >= 3184 && id <= 3193) || (id >= 3198 && id <= 3201);
        EXPECT_EQ(tiles.GetWallSet(id), member ? fence : nullptr) << id;
    }
    EXPECT_EQ(fence->SpriteNames(), FenceNames());
    // Group sizes: 4 corners, 4 borders, 3 per numbered group, none for exceptions 3 to 5.
    EXPECT_NE(fence->Sprite(WallSet::kCorner, 3), nullptr);
    EXPECT_EQ(fence->Sprite(WallSet::kCorner, 4), nullptr);
    EXPECT_NE(fence->Sprite(WallSet::kPlain, 2), nullptr);
    EXPECT_EQ(fence->Sprite(WallSet::kPlain, 3), nullptr);
    EXPECT_NE(fence->Sprite(7, 2), nullptr) << "exception 2 dark";
    EXPECT_EQ(fence->Sprite(8, 0), nullptr) << "exception 3";

    // With no exceptions only F to F + 9 map; a second set takes the next slot.
    ASSERT_TRUE(tiles.RegisterWallSet(100, "Wall", 1, 0));
    EXPECT_EQ(tiles.GetWallSet(109)->GroupSlot(WallSet::kDark), 1);
    EXPECT_EQ(tiles.GetWallSet(114), nullptr);
}

TEST(WallSetRegistration, RefusedRegistrationsAreLoggedAndChangeNothing) {
    LogCapture log;
    Tileset tiles;
    struct Case {
        int32_t first;
        const char* prefix;
        int32_t variants, exceptions;
    };
    const std::string longPrefix(84, 'x');
    const Case refused[] = {{10, "A", 0, 0},    {10, "A", -3, 0},    {10, "A", 3, 6},
                            {10, "A", 3, -1},   {10, nullptr, 3, 0}, {10, longPrefix.c_str(), 3, 0},
                            {16380, "A", 3, 0}, {-5, "A", 3, 0}};
    for (const Case& c : refused) EXPECT_FALSE(tiles.RegisterWallSet(c.first, c.prefix, c.variants, c.exceptions));
    EXPECT_EQ(tiles.WallSetCount(), 0);
    EXPECT_EQ(tiles.WallSetSpriteCount(0), 0);
    EXPECT_EQ(tiles.GetWallSet(10), nullptr);
    EXPECT_TRUE(log.Contains("Tileset::RegisterWallSet --> refused"));
    // Nine sets fit; the tenth is refused and the program goes on.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(tiles.RegisterWallSet(1000 + 30 * i, "Set", 3, 5)) << i;
    EXPECT_FALSE(tiles.RegisterWallSet(2000, "Set", 3, 5));
    EXPECT_EQ(tiles.WallSetCount(), 9);
    EXPECT_EQ(tiles.GetWallSet(2000), nullptr);
    EXPECT_EQ(tiles.GetWallSet(1000 + 30 * 8 + 23)->GroupSlot(13), 8);
}

TEST(WallSetLoading, LoadsItsNamesOnceAndMissingOnesAsBlackTile) {
    LogCapture log;
    std::vector<std::string> names = FenceNames();
    names.erase(names.begin() + 5);  // "FenceBorder2 1" is missing
    NamedSprites sprites(names);
    Tileset tiles;
    ASSERT_TRUE(tiles.RegisterWallSet(3184, "Fence", 3, 2));
    WallSet* fence = tiles.GetWallSet(3184);
    fence->Load();
    EXPECT_EQ(fence->Sprite(WallSet::kCorner, 0)->GetName(), "FenceCorner");
    EXPECT_EQ(fence->Sprite(WallSet::kBorder, 1)->GetName(), "Black Tile");
    EXPECT_TRUE(log.Contains("SPRITE ERROR1 [ FenceBorder2 1 ]"));
    EXPECT_EQ(fence->Sprite(7, 2)->GetName(), "FenceException2Dark 3");
    const V2SpriteRecord* record = fence->Sprite(WallSet::kPlain, 1)->GetRecord();
    fence->Load();  // another id of the set: nothing new
    EXPECT_EQ(fence->Sprite(WallSet::kPlain, 1)->GetRecord(), record);

    // One variant: only " 1" forms. Two variants: variant 1 is never loaded.
    ASSERT_TRUE(tiles.RegisterWallSet(200, "Fence", 1, 1));
    ASSERT_TRUE(tiles.RegisterWallSet(300, "Fence", 2, 1));
    EXPECT_EQ(tiles.GetWallSet(200)->SpriteNames().size(), 8u + 4u);
    EXPECT_EQ(tiles.GetWallSet(300)->SpriteNames().size(), 8u + 4u);
    tiles.GetWallSet(300)->Load();
    EXPECT_TRUE(tiles.GetWallSet(300)->Sprite(WallSet::kPlain, 0)->IsLoaded());
    EXPECT_FALSE(tiles.GetWallSet(300)->Sprite(WallSet::kPlain, 1)->IsLoaded());
}

TEST(WallSetDrawing, VariantFormulaKeepsNegativeSumsInRange) {
    Tileset tiles;
    ASSERT_TRUE(tiles.RegisterWallSet(3184, "Fence", 3, 2));
    ASSERT_TRUE(tiles.RegisterWallSet(200, "One", 1, 0));
    ASSERT_TRUE(tiles.RegisterWallSet(300, "Two", 2, 0));
    const WallSet& fence = *tiles.GetWallSet(3184);
    struct Case {
        int32_t playerX, column, half, variant;
    };
    const Case cases[] = {
        {0, 0, 17, 1},                       // -53 mod 3
        {0, 36, 0, 0},                       // 0
        {1, 36, 0, 1},    {100, 10, 21, 2},  // 53 mod 3
        {-400, 0, 60, 2},                    // -496 mod 3
    };
    for (const Case& c : cases) EXPECT_EQ(fence.VariantAt(c.playerX, c.column, c.half), c.variant);
    for (int x = -50; x < 50; ++x) {
        EXPECT_EQ(tiles.GetWallSet(200)->VariantAt(x, 3, 17), 0);
        const int32_t v = tiles.GetWallSet(300)->VariantAt(x, 3, 17);
        EXPECT_TRUE(v == 0 || v == 1);
    }
}

// The piece table: each piece draws its sprite at its offset (3 variants: one tile of shift).
TEST(WallSetDrawing, PiecesDrawAtTheirPositions) {
    HeadlessDisplay display(256, 128);
    std::vector<std::string> names = FenceNames();
    NamedSprites sprites(names);
    Global::GetInstance().SetViewSize(1024, 768);
    VRKPlayer::Set(VRKPlayer::Instance().m_x, 53);  // variant (53 + 0 - 36 - 16) mod 3 = 1
    Tileset tiles;
    ASSERT_TRUE(tiles.RegisterWallSet(3184, "Fence", 3, 2));
    WallSet& fence = *tiles.GetWallSet(3184);
    fence.Load();
    ASSERT_EQ(fence.VariantAt(53, 0, Global::GetInstance().GetHalfViewTilesX()), 1);

    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = 7;
    d.ddsCaps.dwCaps = 0x840;
    d.dwWidth = 256;
    d.dwHeight = 128;
    DDrawSurface* target = nullptr;
    ASSERT_EQ(display.Get().CreateSurface(&d, &target), DD_OK);
    const RECT clip{0, 0, 256, 128};
    struct Case {
        int piece;
        int dx, dy;  // where the 4 x 2 sprite lands relative to (100, 60); no sprite: -1000
    };
    const Case cases[] = {{0, -32, 16}, {1, 0, -16}, {2, -32, -16},  {3, -32, -16}, {4, 0, 0},      {5, 0, 0},
                          {6, 0, 0},    {7, 0, 0},   {8, 0, 0},      {9, 0, 0},     {10, -1000, 0}, {13, -1000, 0},
                          {14, 0, 0},   {17, 0, 0},  {18, -1000, 0}, {24, -1000, 0}};
    for (const Case& c : cases) {
        std::vector<uint16_t> px = ReadPixels(target);
        std::fill(px.begin(), px.end(), 0);
        DDSURFACEDESC2 l{};
        l.dwSize = sizeof l;
        ASSERT_EQ(target->Lock(nullptr, &l, 1, nullptr), DD_OK);
        for (uint32_t y = 0; y < l.dwHeight; ++y)
            std::fill_n(static_cast<uint16_t*>(l.lpSurface) + y * (l.lPitch / 2), l.dwWidth, uint16_t(0));
        target->Unlock(nullptr);
        fence.Draw(3184 + c.piece, 100, 60, &clip, nullptr, target, 0);
        px = ReadPixels(target);
        int minX = 1000, minY = 1000;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                if (px[size_t(y) * 256 + x] != 0) minX = std::min(minX, x), minY = std::min(minY, y);
        if (c.dx == -1000) {
            EXPECT_EQ(minX, 1000) << "piece " << c.piece << " draws nothing";
        } else {
            EXPECT_EQ(minX - 100, c.dx) << "piece " << c.piece;
            EXPECT_EQ(minY - 60, c.dy) << "piece " << c.piece;
        }
    }
    target->Release();
    VRKPlayer::Set(VRKPlayer::Instance().m_x, 0);
}

}  // namespace

// The catalogue set-up: the set-up thread's order and failure path, the catalogue driver, and the
// map view's graphics set-up.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/CatalogueSetUp.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "core/LoadingThreads.h"
#include "display/DDraw.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// The set-up thread's steps recorded by a spy; the Objects lock is a real lock whose state the
// spy reads.
class SetUpOrder : public ::testing::Test {
protected:
    void SetUp() override {
        g_boCatalogueReady = 0;
        g_boCatalogueFailed = 0;
    }
    void TearDown() override {
        SetSecondInitSteps({});
        SetCatalogueSteps({});
        g_boCatalogueReady = 0;
        g_boCatalogueFailed = 0;
        Global::GetInstance().SetViewSize(0, 0);
    }
    // Wires the set-up as start-up does, on a list of this test's own.
    void Wire(VisualObjectList& objects, std::vector<std::string>& calls) {
        SecondInitSteps s;
        s.initGraphics = [&calls] { calls.push_back("graphics"); };
        s.lockObjects = [&objects, &calls] {
            objects.Lock();
            calls.push_back("lock");
        };
        s.initCatalogue = [&objects] { InitObjectCatalogue(objects); };
        s.unlockObjects = [&objects, &calls] {
            calls.push_back("unlock");
            objects.Unlock();
        };
        SetSecondInitSteps(s);
    }
    static CatalogueSteps Spy(std::vector<std::string>& calls, const std::string& throwing = "") {
        CatalogueSteps c;
        auto step = [&calls, throwing](const char* name) {
            return [&calls, throwing, name](VisualObjectList&) {
                calls.push_back(name);
                if (name == throwing) throw std::runtime_error(std::string(name) + " failed");
            };
        };
        c.itemClasses = step("classes");
        c.itemGraphics = step("itemGraphics");
        c.objectGraphics = step("objectGraphics");
        c.animations = step("animations");
        c.itemIcons = step("itemIcons");
        c.inventoryIcons = step("inventoryIcons");
        c.skillIcons = step("skillIcons");
        c.itemSounds = step("sounds");
        return c;
    }
    static bool LockIsFree(VisualObjectList& objects) {
        bool free = false;
        std::thread t([&] {
            free = objects.LockObject().TryEnter();
            if (free) objects.LockObject().Leave();
        });
        t.join();
        return free;
    }
};

TEST_F(SetUpOrder, StepsRunInOrderUnderTheLockAndRaiseTheFlag) {
    LogCapture log;
    VisualObjectList objects;
    std::vector<std::string> calls;
    Wire(objects, calls);
    SetCatalogueSteps(Spy(calls));
    ASSERT_TRUE(StartSecondInitObject());
    ASSERT_TRUE(SecondInitObjectThread().Join(10000));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"graphics", "lock", "classes", "itemGraphics", "objectGraphics", "animations",
                                        "itemIcons", "inventoryIcons", "skillIcons", "sounds", "unlock"}));
    EXPECT_EQ(g_boCatalogueReady.load(), 1);
    EXPECT_EQ(g_boCatalogueFailed.load(), 0);
    EXPECT_FALSE(SecondInitObjectThread().IsRunning()) << "the record is clear";
    EXPECT_TRUE(LockIsFree(objects));
    EXPECT_TRUE(log.Contains("File: main2 Line:"));
    EXPECT_TRUE(log.Contains("SecondInitObject: start"));
    EXPECT_TRUE(log.Contains("SecondInitObject: complete"));
}

TEST_F(SetUpOrder, AThrowingStepLeavesTheFlagClearTheLockFreeAndTheRecordClear) {
    LogCapture log;
    VisualObjectList objects;
    std::vector<std::string> calls;
    Wire(objects, calls);
    SetCatalogueSteps(Spy(calls, "objectGraphics"));
    ASSERT_TRUE(StartSecondInitObject());
    ASSERT_TRUE(SecondInitObjectThread().Join(10000));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"graphics", "lock", "classes", "itemGraphics", "objectGraphics", "unlock"}));
    EXPECT_EQ(g_boCatalogueReady.load(), 0);
    EXPECT_EQ(g_boCatalogueFailed.load(), 1) << "the loading screen stops waiting";
    EXPECT_FALSE(SecondInitObjectThread().IsRunning());
    EXPECT_TRUE(LockIsFree(objects));
    EXPECT_TRUE(log.Contains("File: main2 Line:"));
    EXPECT_TRUE(log.Contains("Message: Exception: objectGraphics failed"));
    EXPECT_FALSE(log.Contains("SecondInitObject: complete"));

    // A new start clears the failure.
    calls.clear();
    SetCatalogueSteps({});
    ASSERT_TRUE(StartSecondInitObject());
    ASSERT_TRUE(SecondInitObjectThread().Join(10000));
    EXPECT_EQ(g_boCatalogueFailed.load(), 0);
    EXPECT_EQ(g_boCatalogueReady.load(), 1);
}

TEST_F(SetUpOrder, EmptyStepsStillSetTheKeepRangeMarksAndOwnAnimation) {
    struct Case {
        int width, height;
        uint8_t columns, rows;
    };
    for (const Case& c : {Case{1024, 768, 33, 49}, Case{1600, 900, 51, 57}}) {
        Global::GetInstance().SetViewSize(c.width, c.height);
        VisualObjectList objects;
        for (int slot = 0; slot < VisualObjectList::kSkinSlots; ++slot) objects.SkinLoaded(slot) = 1;
        VRKObject& own = *objects.GetOwnObject();
        own.m_frame = own.m_frameTick = own.m_attackFrame = own.m_attacking = 9;
        objects.Lock();
        InitObjectCatalogue(objects);
        objects.Unlock();
        EXPECT_EQ(objects.ObjectRangeX(), c.columns) << c.width;
        EXPECT_EQ(objects.ObjectRangeY(), c.rows) << c.height;
        for (int slot = 0; slot < VisualObjectList::kSkinSlots; ++slot) ASSERT_EQ(objects.SkinLoaded(slot), 0);
        EXPECT_EQ(own.m_frame, 1);
        EXPECT_EQ(own.m_frameStep, 1);
        EXPECT_EQ(own.m_frameTick, 0);
        EXPECT_EQ(own.m_attackFrame, 0);
        EXPECT_EQ(own.m_direction, 1);
        EXPECT_EQ(own.m_attacking, 0);
        EXPECT_EQ(own.m_overlapped, 1);
        EXPECT_EQ(own.m_frameDelay, 1);
        EXPECT_EQ(own.m_attackDelay, 1);
    }
}

// The map view's graphics set-up at a view size, as start-up sizes it.
class MapGraphics : public ::testing::Test {
protected:
    MapGraphics()
        : sprites_({"Weather_Rain01", "Weather_Rain01Mask", "Weather_Rain02", "Weather_Rain02Mask", "Weather_Rain03",
                    "Weather_Rain03Mask", "Weather_Rain", "lightning1", "lightning2", "Weather_Snow", "Weather_Snow2",
                    "Weather_Fog"}) {}
    ~MapGraphics() override {
        tiles_.ReleaseSurfaces();
        Global::GetInstance().SetViewSize(0, 0);
    }
    void Size(int width, int height) {
        Global& g = Global::GetInstance();
        g.SetViewSize(width, height);
        tiles_.SetTileSize(32, 16);
        tiles_.SetViewTiles(static_cast<int8_t>(g.GetViewCellsX()), static_cast<int8_t>(g.GetViewCellsY()));
        tiles_.SetWindowSize(256, 256);
    }
    static std::pair<int, int> SizeOf(DDrawSurface* s) {
        if (!s) return {0, 0};
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        s->GetSurfaceDesc(&d);
        return {static_cast<int>(d.dwWidth), static_cast<int>(d.dwHeight)};
    }

    LogCapture log_;
    HeadlessDisplay display_{64, 48};
    NamedSprites sprites_;
    Tileset tiles_;
};

TEST_F(MapGraphics, At1024x768) {
    Size(1024, 768);
    ASSERT_EQ(tiles_.GetViewTilesX(), 33);
    InitWorldGraphics(tiles_);
    EXPECT_EQ(tiles_.ViewGround().count, 12705u);
    EXPECT_EQ(tiles_.ViewObjects().count, 12705u);
    EXPECT_EQ(tiles_.ViewLayerA().count, 12705u);
    for (int k = 0; k < Tileset::kLayers; ++k) EXPECT_EQ(tiles_.Layer(k).count, 65536u);
    EXPECT_EQ(SizeOf(tiles_.TerrainSurface()), std::make_pair(1120, 816));
    EXPECT_EQ(SizeOf(g_terrainBackSurface), std::make_pair(1120, 816));
    EXPECT_EQ(SizeOf(tiles_.FrameSurface()), std::make_pair(1024, 768));
    EXPECT_EQ(SizeOf(g_zoomSurface), std::make_pair(1024, 768));
    EXPECT_TRUE(tiles_.CopyRangeEllipse().empty()) << "smaller than 1600 x 800";
    // The loader table and the fence are in place, the weather sprites loaded in order.
    EXPECT_EQ(tiles_.GetGraphicLoader(3343), WorldGraphicLoaderAt(BoundLoaderIndex(3343)));
    EXPECT_NE(tiles_.GetWallSet(3184), nullptr);
    EXPECT_EQ(tiles_.WeatherArray(0).At(0)->GetName(), "Weather_Rain01");
    EXPECT_EQ(tiles_.WeatherArray(0).At(1)->GetName(), "Weather_Rain01Mask");
    EXPECT_EQ(tiles_.WeatherArray(2).At(1)->GetName(), "Weather_Rain03Mask");
    EXPECT_EQ(tiles_.WeatherArray(Tileset::kRainPair).At(0)->GetName(), "Weather_Rain");
    EXPECT_FALSE(tiles_.WeatherArray(Tileset::kRainPair).At(1)->IsLoaded());
    EXPECT_EQ(tiles_.WeatherArray(Tileset::kLightningPair).At(1)->GetName(), "lightning2");
    EXPECT_EQ(tiles_.WeatherSprite(Tileset::kSnowSprite).GetName(), "Weather_Snow");
    EXPECT_EQ(tiles_.WeatherSprite(Tileset::kSecondSnowSprite).GetName(), "Weather_Snow2");
    EXPECT_EQ(tiles_.WeatherSprite(Tileset::kFogSprite).GetName(), "Weather_Fog");
    EXPECT_FALSE(log_.Contains("SPRITE ERROR1"));

    // The colour tables of the display.
    IDirectXDraw& d = display_.Get();
    EXPECT_EQ(d.redTo8Bit[0x0800], 8);
    EXPECT_EQ(d.redTo8Bit[0xF800], 255);
    EXPECT_EQ(d.greenTo8Bit[0x20], 4);
    EXPECT_EQ(d.greenTo8Bit[0x07E0], 255);
    EXPECT_EQ(d.blueTo8Bit[1], 8);
    EXPECT_EQ(d.blueTo8Bit[0x1F], 255);
    EXPECT_EQ(d.inverseLevel[0], 255);
    EXPECT_EQ(d.inverseLevel[254], 1);
}

TEST_F(MapGraphics, At1920x1080TheRingIsBuilt) {
    Size(1920, 1080);
    InitWorldGraphics(tiles_);
    EXPECT_EQ(SizeOf(tiles_.FrameSurface()), std::make_pair(1920, 1072));
    const std::vector<RangeEllipsePoint> ring = tiles_.CopyRangeEllipse();
    ASSERT_FALSE(ring.empty());
    bool onAxis = false;
    for (const RangeEllipsePoint& p : ring)
        if (p.x == 960 + 800 && p.y == 536) onAxis = p.opacity == 64;
    EXPECT_TRUE(onAxis) << "800 pixels right of the centre: full alpha";
}

TEST_F(MapGraphics, AZeroSizeSetsUpNothing) {
    // No view size yet; then a window width of 0; then a window height of 0.
    for (int which = 0; which < 3; ++which) {
        Tileset tiles;
        tiles.SetTileSize(32, 16);
        if (which > 0) tiles.SetViewTiles(32, 48);
        tiles.SetWindowSize(which == 1 ? 0 : 256, which == 2 ? 0 : 256);
        InitWorldGraphics(tiles);
        EXPECT_EQ(tiles.ViewGround().count, 0u) << which;
        EXPECT_EQ(tiles.Layer(0).count, 1u) << "the placeholder stays";
        EXPECT_EQ(tiles.FrameSurface(), nullptr);
        EXPECT_EQ(tiles.TerrainSurface(), nullptr);
        EXPECT_EQ(tiles.GetGraphicLoader(3343), nullptr);
        EXPECT_EQ(tiles.GetWallSet(3184), nullptr);
        EXPECT_FALSE(tiles.WeatherSprite(Tileset::kFogSprite).IsLoaded());
    }
}

}  // namespace

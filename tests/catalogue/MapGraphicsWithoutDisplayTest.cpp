// The graphics set-up equips the map view from the sizes start-up gave it, and the object list
// gets its range and the own object's drawing values.
#include <gtest/gtest.h>

#include "catalogue/CatalogueSetUp.h"
#include "core/Global.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

TEST(MapGraphicsWithoutDisplay, LayersAndViewBuffersFollowTheSizes) {
    Global::GetInstance().SetViewSize(640, 480);
    VisualObjectList objects;
    Tileset tiles(&objects);
    EXPECT_EQ(tiles.Layer(0).count, 1u) << "a one-cell placeholder until the set-up";
    tiles.SetTileSize(32, 16);
    tiles.SetViewTiles(20, 30);
    tiles.SetWindowSize(256, 256);
    InitWorldGraphics(tiles);
    for (int k = 0; k < Tileset::kLayers; ++k) EXPECT_EQ(tiles.Layer(k).count, 256u * 256u) << k;
    EXPECT_EQ(tiles.ViewGround().count, uint32_t((21 + 72) * (31 + 72)));
    EXPECT_EQ(tiles.ViewLayerA().count, tiles.ViewGround().count);
    EXPECT_EQ(tiles.FrameSurface(), nullptr) << "no display: no surfaces";
    EXPECT_TRUE(tiles.CopyRangeEllipse().empty()) << "a view below 1600 x 800 has no range ellipse";
    InitWorldGraphics(tiles);  // again: made anew
    EXPECT_EQ(tiles.Layer(5).count, 256u * 256u);

    objects.Lock();
    InitObjectCatalogue(objects);
    objects.Unlock();
    EXPECT_EQ(objects.ObjectRangeX(), 21);
    EXPECT_EQ(objects.ObjectRangeY(), 31);
    EXPECT_EQ(objects.GetOwnObject()->m_frameDelay, 1);
    EXPECT_EQ(objects.GetOwnObject()->m_overlapped, 1);
    Global::GetInstance().SetViewSize(0, 0);
}

}  // namespace

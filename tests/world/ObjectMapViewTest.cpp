// The map view as the world objects ask it: a map view hands its list its view of itself, the
// process-wide map view registers it for the program's object services, and the services and
// the list hand each question to the registered view.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "sprites/BasicSprite.h"
#include "world/ObjectMapView.h"
#include "world/ObjectServices.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// A map view that answers with set values and records the overlaps asked of it.
class RecordingMapView final : public ObjectMapView {
public:
    bool StepInProgress(int16_t& x, int16_t& y) override {
        x = -1;
        y = 1;
        return true;
    }
    void GetStandOffset(int16_t column, int16_t row, int16_t& offsetX, int16_t& offsetY, int16_t& height) override {
        standAsked.emplace_back(column, row);
        offsetX = 0;
        offsetY = -3;
        height = 5;
    }
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite*, FrameBounds& bounds,
                     int32_t ownerId) override {
        overlaps.push_back({column, row, x, y, ownerId});
        bounds.overlap = 1;
    }
    CV2Sprite* FirBase() override { return nullptr; }
    uint16_t GroundId(int32_t x, int32_t y) override { return x == 40 && y == 50 ? 51 : 0; }
    std::vector<std::tuple<int16_t, int16_t>> standAsked;
    std::vector<std::vector<int32_t>> overlaps;
};

// Puts a view in place for one test and the one before it back after.
class ObjectMapViewSwap {
public:
    explicit ObjectMapViewSwap(ObjectMapView* view) : before_(GetObjectMapView()) { SetObjectMapView(view); }
    ~ObjectMapViewSwap() { SetObjectMapView(before_); }

private:
    ObjectMapView* before_;
};

TEST(ObjectMapView, TheProgramsServicesSeeTheStepOfTheProcessWideMapView) {
    Tileset::Create();
    ASSERT_NE(GetObjectMapView(), nullptr) << "the map view registers itself when it is made";
    Tileset& tiles = Tileset::Instance();
    WorldHold hold(tiles);
    const auto saved = std::tuple(tiles.m_stepX, tiles.m_stepY, tiles.m_stepFramesLeft);
    ObjectServices& services = ProgramObjectServices();

    tiles.m_stepX = 1;
    tiles.m_stepY = -1;
    tiles.m_stepFramesLeft = 4;  // a step scrolls
    int16_t x = 0, y = 0;
    EXPECT_TRUE(services.StepInProgress(x, y));
    EXPECT_EQ(std::tuple(x, y), std::tuple(int16_t(1), int16_t(-1)));

    tiles.m_stepFramesLeft = 0;  // at rest
    EXPECT_FALSE(services.StepInProgress(x, y));

    std::tie(tiles.m_stepX, tiles.m_stepY, tiles.m_stepFramesLeft) = saved;
}

TEST(ObjectMapView, TheProgramsServicesHandEachQuestionToTheRegisteredView) {
    RecordingMapView view;
    ObjectMapViewSwap swap(&view);
    ObjectServices& services = ProgramObjectServices();

    int16_t x = 0, y = 0;
    EXPECT_TRUE(services.StepInProgress(x, y));
    EXPECT_EQ(std::tuple(x, y), std::tuple(int16_t(-1), int16_t(1)));

    int16_t offsetX = 9, offsetY = 9, height = 9;
    services.GetStandOffset(12, 7, offsetX, offsetY, height);
    EXPECT_EQ(std::tuple(offsetX, offsetY, height), std::tuple(int16_t(0), int16_t(-3), int16_t(5)));
    EXPECT_EQ(view.standAsked, (std::vector<std::tuple<int16_t, int16_t>>{{12, 7}}));

    FrameBounds bounds{};
    services.DrawOverlap(3, 4, 100, 200, nullptr, bounds, 77);
    EXPECT_EQ(bounds.overlap, 1);
    EXPECT_EQ(view.overlaps, (std::vector<std::vector<int32_t>>{{3, 4, 100, 200, 77}}));

    VisualObjectList list;
    EXPECT_EQ(list.GraphicForGround(40, 50), VisualObjectList::GraphicForGroundId(51)) << "the ground under a cell";
    EXPECT_EQ(list.GraphicForGround(41, 50), VisualObjectList::GraphicForGroundId(0));
}

TEST(ObjectMapView, AMapViewHandsItsListItsViewWhileItLives) {
    VisualObjectList list;
    {
        Tileset tiles(&list);
        ASSERT_NE(list.MapView(), nullptr);
        tiles.m_stepX = -1;
        tiles.m_stepY = 1;
        tiles.m_stepFramesLeft = 2;
        int16_t x = 0, y = 0;
        EXPECT_TRUE(list.MapView()->StepInProgress(x, y));
        EXPECT_EQ(std::tuple(x, y), std::tuple(int16_t(-1), int16_t(1)));
        EXPECT_EQ(list.MapView()->FirBase(), nullptr) << "no fir's base loaded";
    }
    EXPECT_EQ(list.MapView(), nullptr) << "gone with its map view";
}

TEST(ObjectMapView, WithoutAViewTheObjectsStandInNone) {
    ObjectMapViewSwap swap(nullptr);
    ObjectServices& services = ProgramObjectServices();

    int16_t x = 5, y = 5;
    EXPECT_FALSE(services.StepInProgress(x, y));
    EXPECT_EQ(std::tuple(x, y), std::tuple(int16_t(0), int16_t(0)));

    int16_t offsetX = 9, offsetY = 9, height = 9;
    services.GetStandOffset(12, 7, offsetX, offsetY, height);
    EXPECT_EQ(std::tuple(offsetX, offsetY, height), std::tuple(int16_t(0), int16_t(0), int16_t(0)));

    FrameBounds bounds{};
    services.DrawOverlap(3, 4, 100, 200, nullptr, bounds, 77);
    EXPECT_EQ(bounds.overlap, 0) << "nothing drawn in front";
}

}  // namespace

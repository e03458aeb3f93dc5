#include <gtest/gtest.h>

#include "world/Zoom.h"

namespace {

TEST(WorldZoom, StartsAt100AndMovesInStepsOf10BetweenItsLimits) {
    Zoom& zoom = Zoom::Instance();
    while (zoom.ZoomOut()) {
    }
    EXPECT_EQ(zoom.Get(), 100);
    EXPECT_FALSE(zoom.ZoomOut());
    EXPECT_TRUE(zoom.ZoomIn());
    EXPECT_EQ(zoom.Get(), 110);
    int steps = 1;
    while (zoom.ZoomIn()) ++steps;
    EXPECT_EQ(zoom.Get(), 500);
    EXPECT_EQ(steps, 40);
    EXPECT_FALSE(zoom.ZoomIn());
    EXPECT_TRUE(zoom.ZoomOut());
    EXPECT_EQ(zoom.Get(), 490);
    while (zoom.ZoomOut()) {
    }
    EXPECT_EQ(zoom.Get(), 100);
}

}  // namespace

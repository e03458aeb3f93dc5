// The world frame in its steps, on a headless display: their order, the way out without a back
// buffer, and a small scene drawn to a known picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "world/DrawPasses.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

struct StepLog : ObjectPassObserver {
    std::vector<std::string> steps;
    void FrameStep(const char* step) override { steps.push_back(step); }
};

class WorldFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display_.Init(nullptr, 320, 240), DD_OK);
        SetDirectXDraw(&display_);
        Global& g = Global::GetInstance();
        savedW_ = g.GetViewWidth();
        savedH_ = g.GetViewHeight();
        g.SetViewSize(320, 240);
        objects_.SetViewRange(10, 15);
        objects_.SetCentre(100, 100);
        tiles_ = std::make_unique<Tileset>(&objects_);
        tiles_->SetTileSize(32, 16);
        tiles_->SetViewTiles(10, 15);
        SetObjectPassObserver(&log_);
    }
    void TearDown() override {
        SetObjectPassObserver(nullptr);
        tiles_->ReleaseSurfaces();
        tiles_.reset();
        Global::GetInstance().SetViewSize(savedW_, savedH_);
        SetDirectXDraw(nullptr);
    }
    void Frame() {
        tiles_->Lock();
        objects_.Lock();
        tiles_->DrawFrame(false, 0, 0, true);
        objects_.Unlock();
        tiles_->Unlock();
    }

    IDirectXDraw display_;
    VisualObjectList objects_;
    std::unique_ptr<Tileset> tiles_;
    StepLog log_;
    int savedW_ = 0, savedH_ = 0;
};

TEST_F(WorldFrame, StepsRunInOrder) {
    CharacterOptions& options = CharacterOptions::Instance();
    options.SetMeteoEffect(1);
    Frame();
    const std::vector<std::string> expected = {"terrain", "sort",    "decorations", "bars",   "objects", "tags",
                                               "ellipse", "weather", "light",       "labels", "zoom"};
    EXPECT_EQ(log_.steps, expected);
    log_.steps.clear();
    options.SetMeteoEffect(0);
    tiles_->RaiseBanner(0);
    Frame();
    const std::vector<std::string> noWeatherWithNotice = {
        "terrain", "sort", "decorations", "bars", "objects", "tags", "ellipse", "light", "labels", "notice", "zoom"};
    EXPECT_EQ(log_.steps, noWeatherWithNotice);
    options.SetMeteoEffect(1);
}

TEST_F(WorldFrame, WithoutABackBufferTheUnlitStepsAreSkipped) {
    Frame();  // the frame surface is made
    log_.steps.clear();
    SetDirectXDraw(nullptr);
    Frame();
    ASSERT_FALSE(log_.steps.empty());
    EXPECT_EQ(log_.steps.back(), "no back buffer");
    for (const std::string& s : log_.steps) EXPECT_NE(s, "labels");
    SetDirectXDraw(&display_);
}

size_t CountColour(DDrawSurface* s, uint16_t colour) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return 0;
    size_t n = 0;
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch);
        for (DWORD x = 0; x < d.dwWidth; ++x) n += row[x] == colour;
    }
    s->Unlock(nullptr);
    return n;
}

uint32_t Checksum(DDrawSurface* s) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return 0;
    uint32_t sum = 2166136261u;
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch);
        for (DWORD x = 0; x < d.dwWidth; ++x) sum = (sum ^ row[x]) * 16777619u;
    }
    s->Unlock(nullptr);
    return sum;
}

TEST_F(WorldFrame, ASmallSceneDrawsToAKnownPicture) {
    // Two items in one palette colour each on the plain ground, unlit, without zoom.
    uint8_t palette[768] = {};
    palette[3] = 255;                   // 1: red
    palette[6] = 40, palette[8] = 200;  // 2: blue
    const std::vector<uint8_t> red(12 * 10, 1), blue(8 * 14, 2);
    objects_.GetGraphic(120).LoadSpriteData(red.data(), palette, 12, 10, 0);
    objects_.GetGraphic(121).LoadSpriteData(blue.data(), palette, 8, 14, 0);
    ObjectSpawn a;
    a.id = 5, a.type = 120, a.x = 101, a.y = 100;
    objects_.AddObject(a);
    ObjectSpawn b;
    b.id = 6, b.type = 121, b.x = 98, b.y = 102;
    objects_.AddObject(b);
    CharacterOptions::Instance().SetMeteoEffect(0);
    Frame();
    CharacterOptions::Instance().SetMeteoEffect(1);
    EXPECT_EQ(CountColour(display_.GetBackBuffer(), 0xF800), 120u) << "the whole red item";
    EXPECT_EQ(CountColour(display_.GetBackBuffer(), uint16_t((5 << 11) | 25)), 112u) << "the whole blue item";
    EXPECT_EQ(Checksum(display_.GetBackBuffer()), 524117161u);
}

}  // namespace

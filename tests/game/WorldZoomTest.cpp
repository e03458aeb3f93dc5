// The world zoom from the mouse wheel to the frame: the wheel's notches go through the platform's
// input, the mouse pass and the interface root as the program wires them, and the demo world's
// frame is drawn at the zoom they leave.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "game/RenderFrame.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "platform/Input.h"
#include "tests/SdlInputEvents.h"
#include "tests/game/OwnProcess.h"
#include "tools/demoscene/DemoScene.h"
#include "world/Zoom.h"

namespace {

using demoscene::Image;
namespace pt = qyx::platform;

constexpr int kZoomSceneWidth = 320, kZoomSceneHeight = 240;

// Turns the wheel `notches` notches (away from the player when positive) over the middle of the
// view, as the window thread takes SDL's events and the mouse thread passes over them; then the
// interface root takes the posted events.
void TurnWheel(MouseSampler& sampler, int notches) {
    pt::HandleInputEvent(sdltest::Motion(kZoomSceneWidth / 2.0f, kZoomSceneHeight / 2.0f));
    pt::HandleInputEvent(sdltest::Wheel(float(notches)));
    pt::InputState s{};
    pt::GetInputState(s);
    s.mouseInside = 1;
    sampler.Pass(s, &pt::TakeMouseWheel, Mouse::Clock().NowMs(), kZoomSceneWidth, kZoomSceneHeight);
    sampler.Pass(s, &pt::TakeMouseWheel, Mouse::Clock().NowMs(), kZoomSceneWidth, kZoomSceneHeight);
    UIMouseEvent::Instance().Dispatch();
}

// One frame as the render thread draws it on a tick that moves no animation (at 64 frames a
// second every other one), so that the same world draws the same picture.
void StillFrame(const demoscene::DemoScene& scene) { RenderGameFrame(scene.FrameHooks(), false); }

const uint8_t* Pixel(const Image& image, int x, int y) { return &image.rgb[(size_t(y) * image.width + x) * 3]; }

// How many pixels of `zoomed` differ from the centre of `plain` stretched to twice its size (the
// middle half of each side over the whole view).
size_t PixelsOffTheDoubledCentre(const Image& plain, const Image& zoomed) {
    const int left = kZoomSceneWidth / 4, top = kZoomSceneHeight / 4;
    size_t off = 0;
    for (int y = 0; y < kZoomSceneHeight; ++y)
        for (int x = 0; x < kZoomSceneWidth; ++x) {
            const uint8_t* a = Pixel(zoomed, x, y);
            const uint8_t* b = Pixel(plain, left + x / 2, top + y / 2);
            off += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    return off;
}

TEST(WorldZoom, TheWheelDrawsTheWorldAtTwiceItsSizeAndBackAndAZoomedFrameIsNeverZoomedAgain) {
    RunInAProcessOfItsOwn([&] {
        demoscene::SceneOptions options;
        options.width = kZoomSceneWidth;
        options.height = kZoomSceneHeight;
        options.interface = false;
        demoscene::DemoScene scene(options);
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        CharacterOptions::Instance().SetWorldZoom(1);  // the options window's "world zoom"
        startup::WireInput();
        pt::ResetInputState(true, true);
        MouseSampler sampler;
        sampler.Begin(pt::TakeMouseWheel());

        StillFrame(scene);
        const Image plain = scene.Grab();
        ASSERT_EQ(plain.width, kZoomSceneWidth);
        ASSERT_EQ(plain.height, kZoomSceneHeight);
        StillFrame(scene);
        ASSERT_EQ(scene.Grab().rgb, plain.rgb) << "the same world draws the same frame";

        TurnWheel(sampler, 10);
        ASSERT_EQ(Zoom::Instance().Get(), 200) << "ten notches away from the player";
        StillFrame(scene);
        const Image zoomed = scene.Grab();
        EXPECT_NE(zoomed.rgb, plain.rgb);
        EXPECT_EQ(PixelsOffTheDoubledCentre(plain, zoomed), 0u) << "the first frame at 200 %";
        // The frames after it start from the world again: the zoomed picture is never zoomed again.
        for (int frame = 0; frame < 3; ++frame) {
            StillFrame(scene);
            EXPECT_EQ(PixelsOffTheDoubledCentre(plain, scene.Grab()), 0u) << "frame " << frame + 2 << " at 200 %";
        }

        TurnWheel(sampler, -10);
        EXPECT_EQ(Zoom::Instance().Get(), 100) << "ten notches back toward the player";
        StillFrame(scene);
        EXPECT_EQ(scene.Grab().rgb, plain.rgb) << "back at 100 %: the world as before the zoom";

        Zoom::Instance().Reset();
        CharacterOptions::Instance().SetWorldZoom(0);
        UIMouseEvent::SetReceiver(nullptr);
    });
}

}  // namespace

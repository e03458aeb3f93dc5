// The clipboard: an image offered from the window thread or from any other thread, read back
// through SDL as another program would ask for it.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Platform.h"
#include "platform/WindowThread.h"

namespace {

constexpr const char* kClipboardTestMime = "image/png";

// The bytes the clipboard offers for the type; empty when it offers none.
std::vector<uint8_t> ClipboardBytes(const char* mime) {
    if (!SDL_HasClipboardData(mime)) return {};
    size_t size = 0;
    void* data = SDL_GetClipboardData(mime, &size);
    if (!data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> out(bytes, bytes + size);
    SDL_free(data);
    return out;
}

class ClipboardImage : public ::testing::Test {
protected:
    void SetUp() override {
        qyx::platform::PlatformConfig config;
        config.dummyDrivers = true;
        config.width = 32;
        config.height = 24;
        ASSERT_TRUE(qyx::platform::StartSdlOnWindow(config)) << qyx::platform::GetPlatformError();
    }
    void TearDown() override { qyx::platform::StopPlatform(); }
};

TEST(ClipboardImageWithoutVideo, IsRefused) {
    EXPECT_FALSE(qyx::platform::OfferImageToClipboard({1, 2, 3}, kClipboardTestMime));
}

TEST_F(ClipboardImage, AnImageOfferedOnTheWindowThreadIsThereAtOnceAndReplacesTheLastOne) {
    ASSERT_TRUE(qyx::platform::OfferImageToClipboard({0x89, 'P', 'N', 'G', 0, 7}, kClipboardTestMime));
    EXPECT_EQ(ClipboardBytes(kClipboardTestMime), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 7}));
    EXPECT_TRUE(ClipboardBytes("text/plain").empty()) << "only the image type is offered";
    ASSERT_TRUE(qyx::platform::OfferImageToClipboard({9, 8}, kClipboardTestMime));
    EXPECT_EQ(ClipboardBytes(kClipboardTestMime), (std::vector<uint8_t>{9, 8}));
    EXPECT_FALSE(qyx::platform::OfferImageToClipboard({}, kClipboardTestMime)) << "nothing to offer";
    EXPECT_EQ(ClipboardBytes(kClipboardTestMime), (std::vector<uint8_t>{9, 8}));
}

// The render thread takes the screenshots: its offer is handed to the window thread, which puts
// it on the clipboard with its next events.
TEST_F(ClipboardImage, AnImageOfferedOnAnotherThreadArrivesWithTheWindowThreadsEvents) {
    const std::vector<uint8_t> image(70000, 0x5A);
    bool offered = false;
    std::thread render([&] { offered = qyx::platform::OfferImageToClipboard(image, kClipboardTestMime); });
    render.join();
    ASSERT_TRUE(offered);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!SDL_HasClipboardData(kClipboardTestMime) && std::chrono::steady_clock::now() < giveUp) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 100);
    }
    EXPECT_EQ(ClipboardBytes(kClipboardTestMime), image);
}

// A click in a window copies a name on the mouse-actions thread: the text is handed to the window
// thread, as SDL wants, and is on the clipboard after its next events.
TEST_F(ClipboardImage, TextCopiedOnAnotherThreadArrivesWithTheWindowThreadsEvents) {
    ASSERT_TRUE(qyx::platform::CopyTextToClipboard("before"));  // on the window thread: at once
    bool copied = false;
    std::thread clicks([&] { copied = qyx::platform::CopyTextToClipboard("Mira of the road"); });
    clicks.join();
    ASSERT_TRUE(copied);
    char* untouched = SDL_GetClipboardText();
    EXPECT_STREQ(untouched, "before") << "the other thread left SDL's clipboard to the window thread";
    SDL_free(untouched);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (text != "Mira of the road" && std::chrono::steady_clock::now() < giveUp) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 100);
        char* now = SDL_GetClipboardText();
        text = now ? now : "";
        SDL_free(now);
    }
    EXPECT_EQ(text, "Mira of the road");
}

// Work handed to the window thread runs there, in the order it was handed over.
TEST_F(ClipboardImage, WorkHandedToTheWindowThreadRunsThereInOrder) {
    std::vector<int> ran;
    std::vector<bool> onWindowThread;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(qyx::platform::RunOnWindowThread([&, i] {
                ran.push_back(i);
                onWindowThread.push_back(qyx::platform::OnWindowThread());
            }));
    });
    other.join();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ran.size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 100);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onWindowThread, (std::vector<bool>{true, true, true}));
}

}  // namespace

// The screenshot of a frame is the finished picture: taken after the frame's final tasks have
// drawn into the back buffer, before the flip. The tasks run on the frame pool's threads, so a
// copy taken beside them is a torn picture and a race ThreadSanitizer reports.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "game/RenderFrame.h"
#include "game/Walking.h"

namespace {

// A back buffer of one cell per drawing step, written without a lock as the frame's steps draw.
struct FrameScreenshotPicture {
    enum Cell { kWorld, kStats, kIndicators, kBanner, kCursor, kCount };
    std::array<char, kCount> cells{};
    std::array<char, kCount> shot{};
    std::string shown;  // the cells at the flip
    int shots = 0;
};

RenderHooks FrameScreenshotHooks(FrameScreenshotPicture& p) {
    using Picture = FrameScreenshotPicture;
    RenderHooks h;
    h.clearBackBuffer = [&p] { p.cells.fill('.'); };
    h.drawWorld = [&p](bool, int32_t, int32_t, bool) { p.cells[Picture::kWorld] = 'w'; };
    // Each task starts a little late, as a task whose thread was not running yet would.
    auto late = [&p](Picture::Cell cell, char mark) {
        return [&p, cell, mark] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            p.cells[cell] = mark;
        };
    };
    h.drawFrameStats = late(Picture::kStats, 's');
    h.drawIndicators = late(Picture::kIndicators, 'i');
    h.drawZoneBanner = late(Picture::kBanner, 'b');
    h.updateDirectionCursor = late(Picture::kCursor, 'c');
    h.takeScreenshot = [&p] {
        p.shot = p.cells;
        ++p.shots;
    };
    h.flip = [&p] { p.shown.assign(p.cells.begin(), p.cells.end()); };
    return h;
}

TEST(FrameScreenshot, TheCopyHoldsEveryTaskOfItsFrameAndMatchesTheFlippedPicture) {
    SetWalkWorld(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        FrameScreenshotPicture picture;
        GetRenderState().screenshotRequest = 1;
        RenderGameFrame(FrameScreenshotHooks(picture), true);
        EXPECT_EQ(picture.shots, 1) << "frame " << frame;
        EXPECT_EQ(picture.shown, "wsibc") << "frame " << frame;
        EXPECT_EQ(std::string(picture.shot.begin(), picture.shot.end()), picture.shown)
            << "the screenshot of frame " << frame << " is the picture flipped";
    }
    EXPECT_EQ(GetRenderState().screenshotRequest.load(), 0);
}

}  // namespace

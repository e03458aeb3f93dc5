// The screenshot key: Print Screen released in the game asks for a screenshot, and the next frame
// writes the back buffer as a PNG into the user folder's "Screenshot" and says so in the chat log.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "app/wiring/Wiring.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/Screenshot.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "game/RenderFrame.h"
#include "tools/demodata/DemoData.h"

namespace {

namespace fs = std::filesystem;

std::set<fs::path> PicturesIn(const fs::path& folder) {
    std::set<fs::path> found;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) found.insert(e.path());
    return found;
}

std::string FirstBytes(const fs::path& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

class ScreenshotKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display_.Init(nullptr, 64, 48), DD_OK);
        SetDirectXDraw(&display_);
        LocalizedTextTable::Instance().LoadFromText(demodata::TranslationsJson(), 0);
        V3_ChatLogDlg::GetInstance().Clear();
        GetRenderState().screenshotRequest = 0;
        folder_ = UserSettings::Instance().GetScreenshotFolder();
        before_ = PicturesIn(folder_);
    }
    void TearDown() override {
        for (const fs::path& p : PicturesIn(folder_))
            if (!before_.count(p)) fs::remove(p);
        GetRenderState().screenshotRequest = 0;
        GetClientState().inGame = 0;
        V3_ChatLogDlg::GetInstance().Clear();
        SetDirectXDraw(nullptr);
        LocalizedTextTable::Reload();
    }

    IDirectXDraw display_;
    fs::path folder_;
    std::set<fs::path> before_;
};

TEST_F(ScreenshotKeyTest, PrintScreenInTheGameWritesAPngAndSaysSoInTheChatLog) {
    GetClientState().inGame = 1;
    EXPECT_FALSE(OnScreenshotKeyUp('A'));
    EXPECT_EQ(GetRenderState().screenshotRequest.load(), 0) << "another key asks for nothing";
    ASSERT_TRUE(OnScreenshotKeyUp(kScreenshotKey));
    TakeRequestedScreenshot(startup::InterfaceRenderHooks());

    std::vector<fs::path> added;
    for (const fs::path& p : PicturesIn(folder_))
        if (!before_.count(p)) added.push_back(p);
    ASSERT_EQ(added.size(), 1u) << "one new picture in " << folder_;
    EXPECT_EQ(added[0].extension(), ".png");
    EXPECT_EQ(FirstBytes(added[0], 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, "Screenshot taken.");
    EXPECT_EQ(GetRenderState().screenshotRequest.load(), 0) << "one press, one picture";
}

TEST_F(ScreenshotKeyTest, OutsideTheGameTheKeyTakesNothing) {
    GetClientState().inGame = 0;
    EXPECT_FALSE(OnScreenshotKeyUp(kScreenshotKey));
    TakeRequestedScreenshot(startup::InterfaceRenderHooks());
    EXPECT_EQ(PicturesIn(folder_), before_);
    EXPECT_TRUE(V3_ChatLogDlg::GetInstance().Page().GetEntries().empty());
}

// With the program's clipboard wiring (part of its core services), the screenshot is also offered to other programs on the
// clipboard: the same PNG as the file.
TEST_F(ScreenshotKeyTest, TheScreenshotIsAlsoOnTheClipboardAsThePng) {
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    startup::WireScreenshotClipboard();
    GetClientState().inGame = 1;
    ASSERT_TRUE(OnScreenshotKeyUp(kScreenshotKey));
    TakeRequestedScreenshot(startup::InterfaceRenderHooks());
    SetScreenshotClipboardHook(nullptr);

    std::vector<fs::path> added;
    for (const fs::path& p : PicturesIn(folder_))
        if (!before_.count(p)) added.push_back(p);
    ASSERT_EQ(added.size(), 1u);
    const std::string file = FirstBytes(added[0], size_t(fs::file_size(added[0])));
    ASSERT_TRUE(SDL_HasClipboardData("image/png"));
    size_t size = 0;
    void* data = SDL_GetClipboardData("image/png", &size);
    ASSERT_NE(data, nullptr);
    const std::string offered(static_cast<const char*>(data), size);
    SDL_free(data);
    EXPECT_EQ(offered.size(), file.size());
    EXPECT_TRUE(offered == file) << "the clipboard holds the file's picture";
    SDL_Quit();
}

}  // namespace

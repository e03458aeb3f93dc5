// The launcher's screen in tests: a memory back buffer, scripted input (pointer, click, key and
// wheel per frame), a fake update status, a fake site record and recorded trace lines; the
// settings the launcher writes are put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/LauncherHandoff.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "input/Mouse.h"
#include "launcher/Pregame.h"
#include "tests/launcher/PatchTestSupport.h"

namespace pregame_test {

// The RGB565 pixel at (x, y) of the display's back buffer; 0xDEAD when it cannot be locked.
inline uint16_t BackBufferPixel(IDirectXDraw& display, int x, int y) {
    DDSURFACEDESC2 d{};
    DDrawSurface* s = display.LockBackBuffer(nullptr, &d, DDLOCK_WAIT);
    if (!s) return 0xDEAD;
    const uint16_t v = static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x];
    s->Unlock(nullptr);
    return v;
}

struct Input {
    int x = 0, y = 0;
    int32_t primary = 0;
    uint8_t key = 0;
    int wheel = 0;
};

inline Input ClickAt(int x, int y) { return Input{x, y, kButtonClicked, 0, 0}; }
inline Input KeyPress(uint8_t key) { return Input{0, 0, 0, key, 0}; }
inline Input WheelAt(int x, int y, int steps) { return Input{x, y, 0, 0, steps}; }

class PregameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display.Init(nullptr, 800, 600), DD_OK);
        SetDirectXDraw(&display);
        LocalizedTextTable::Instance().LoadFromText(R"({"en": {"2": "_Play", "8": "_Options", "3": "_Intro",
            "5": "_Notes", "6": "_Quit", "49": "Password", "159": "Connect",
            "45": "one two three four five six seven eight nine ten"}})",
                                                    0);
        UserSettings& u = UserSettings::Instance();
        savedLanguage = u.GetGameLanguage();
        savedAccount = u.GetAccountLast();
        savedIp = u.GetAccountIp();
        savedServerName = u.GetAccountServerName();
        savedRules = u.GetAcceptedRules();
        u.SetAccountLast("");
        screen = pregame::CreateScreen(host);
        // The screen starts from the saved accounts of the shared user folder, which a test in
        // another process may be writing just now: every test here starts with none.
        screen->accountsPath = folder / "accounts.bin";
        screen->savedAccounts.clear();
        screen->accountText.clear();
        screen->passwordText.clear();
        // The geometry of the tests is worked out for a whole 800 x 600 screen.
        screen->width = 800;
        screen->height = 600;
        screen->loop.quitting = [this] {
            events.push_back("quit?");
            return quitAfter-- <= 0;
        };
        screen->loop.lock = [this] { events.push_back("lock"); };
        screen->loop.unlock = [this] { events.push_back("unlock"); };
        screen->loop.flip = [this] { events.push_back("flip"); };
        screen->loop.sleep = [this](uint32_t ms) { events.push_back("sleep " + std::to_string(ms)); };
        screen->loop.pollMouse = [this](int32_t& x, int32_t& y, int32_t& primary) {
            current = inputs.empty() ? Input{} : inputs.front();
            if (!inputs.empty()) inputs.pop_front();
            x = current.x;
            y = current.y;
            primary = current.primary;
        };
        screen->loop.takeKey = [this] { return current.key; };
        screen->loop.takeWheel = [this] { return current.wheel; };
        screen->loop.nowMs = [] { return uint64_t{0}; };
        screen->update = {};
        screen->update.status = [this] { return view; };
        screen->startSiteFetch = [this] {
            ++siteFetches;
            return std::make_shared<pregame::WebState>();
        };
        screen->trace = [this](const std::string& line) { traces.push_back(line); };
        screen->openFolder = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        screen->installFile = [this](const std::string& name) { return folder / name; };
    }
    void TearDown() override {
        pregame::DestroyScreen(screen);
        UserSettings& u = UserSettings::Instance();
        u.SetGameLanguage(savedLanguage);
        u.SetAccountLast(savedAccount);
        u.SetAccountIp(savedIp);
        u.SetAccountServerName(savedServerName);
        u.SetAcceptedRules(savedRules);
        // Saving the options page writes qyx.ini, which every test program of this user folder
        // reads: it is written back as it was.
        u.Save();
        LocalizedTextTable::Instance().LoadFromText("{}", 0);
        SetDirectXDraw(nullptr);
    }

    // One whole frame with this input.
    void Frame(Input in = {}) {
        inputs.push_back(in);
        pregame::RunFrame(*screen);
    }
    // One frame's widgets only (no flush), so the queued texts can be read.
    void Begin(Input in = {}) {
        screen->ui.BeginFrame(in.x, in.y, in.primary == kButtonClicked || in.primary == kButtonDoubleClick, in.key,
                              in.wheel);
    }
    uint16_t Pixel(int x, int y) { return BackBufferPixel(display, x, y); }
    const pregame::TextItem* FindText(const std::string& text) {
        for (const auto& t : screen->ui.texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    // A finished site fetch with these servers and news, already handed to the screen.
    std::shared_ptr<pregame::WebState> Site(std::vector<ServerEntry> servers, std::vector<NewsEntry> news = {}) {
        auto web = std::make_shared<pregame::WebState>();
        web->servers = std::move(servers);
        web->news = std::move(news);
        web->listEmpty = web->servers.empty();
        web->done = true;
        screen->web = web;
        screen->serverListCopied = false;
        return web;
    }

    IDirectXDraw display;
    patch_test::TempFolder folder;
    pregame::HostContext host;
    std::unique_ptr<pregame::Screen> screen;
    std::vector<std::string> events;
    std::deque<Input> inputs;
    Input current;
    int quitAfter = 1000;
    int siteFetches = 0;
    UpdateStatus view;
    std::vector<std::string> traces;
    std::vector<std::string> opened;
    uint8_t savedLanguage = 0;
    bool savedRules = false;
    std::string savedAccount, savedIp, savedServerName;
};

}  // namespace pregame_test

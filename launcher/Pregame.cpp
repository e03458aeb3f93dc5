// The launcher's entry, its screen object and the frame loop, and the back arrow.
#include "launcher/Pregame.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "core/Clock.h"
#include "core/Global.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "input/Mouse.h"
#include "launcher/WebClient.h"
#include "platform/DesktopOpen.h"
#include "platform/Input.h"
#include "platform/TraceLog.h"

namespace pregame {

namespace {

std::atomic<bool> g_active{false};
// The launcher's place in the record of button transitions: made anew at each start, so that
// clicks made before the launcher showed (on the login screen, in the game) are not replayed.
qyx::platform::ButtonReader g_buttons;

// Without a mouse thread the launcher samples the input itself once a frame: the shared mouse
// state follows the pointer and the buttons, and its click states (a click, a double click, a
// release after holding) are reported once.
void PollProcessMouse(int32_t& x, int32_t& y, int32_t& primary) {
    int width = 0, height = 0;
    if (IDirectXDraw* display = GetDirectXDraw(); display && display->GetBackBuffer()) {
        width = display->GetBackBuffer()->GetWidth();
        height = display->GetBackBuffer()->GetHeight();
    }
    // Every transition since the last frame, one sample each: a press and a release that came
    // together still click.
    qyx::platform::InputState s;
    bool more = true;
    while (more) {
        more = qyx::platform::TakeInputSample(g_buttons, s);
        Mouse::SetPointerInside(s.mouseInside != 0);
        Mouse::SetClampedPosition(s.x, s.y, width, height);
        Mouse::SampleButtons({s.buttons[0] != 0, s.buttons[1] != 0, s.buttons[2] != 0, s.buttons[3] != 0},
                             TimeGetTime());
    }
    // The wheel too: whole notches (120 each) go to the mouse service, the rest waits for more.
    static int32_t wheelRest = 0;
    const int64_t amount = int64_t(wheelRest) + qyx::platform::TakeMouseWheel();
    const int64_t notches = amount / 120;
    wheelRest = static_cast<int32_t>(amount - notches * 120);
    if (notches != 0) Mouse::AddWheel(static_cast<int32_t>(std::clamp<int64_t>(notches, -1000, 1000)));
    const MouseReport report = Mouse::GetState();
    x = report.x;
    y = report.y;
    primary = report.states[Mouse::kLeft];
}

// The game view's size (whole cells of the client area), else the back buffer's.
void ScreenSize(int& w, int& h) {
    w = Global::GetInstance().GetViewWidth();
    h = Global::GetInstance().GetViewHeight();
    if (w > 0 && h > 0) return;
    w = 800;
    h = 600;
    if (IDirectXDraw* display = GetDirectXDraw(); display && display->GetBackBuffer()) {
        w = display->GetBackBuffer()->GetWidth();
        h = display->GetBackBuffer()->GetHeight();
    }
}

}  // namespace

// ---- the updater's operations ----

UpdateHooks ProcessUpdateHooks() {
    UpdateHooks h;
    h.status = [] { return GetUpdateStatus(); };
    h.patcherConfigured = [] { return IsPatcherConfigured(); };
    h.busy = [] { return IsUpdateBusy(); };
    h.startCheck = [](const std::string& folder, std::chrono::steady_clock::time_point waitFrom) {
        StartUpdateCheck(folder, waitFrom);
    };
    h.restartProgram = [] { return RestartProgram(); };
    h.startTestCopy = [](const std::shared_ptr<TestFolderCopy>& copy) {
        TestFolderCopyHooks hooks;
        hooks.freeBytes = UserSettings::FreeBytesInFolder;
        return StartTestFolderCopy(UserSettings::Instance(), copy, std::move(hooks));
    };
    return h;
}

bool StartTestFolderCopy(const UserSettings& settings, const std::shared_ptr<TestFolderCopy>& copy,
                         TestFolderCopyHooks hooks) {
    // Only the name is read here, on the thread that draws the page: whether the folder needs
    // filling is decided on the update's thread (it reads the regular folder, which may hold very
    // many files), within the copy's time.
    if (!UserSettings::IsTestServerName(copy->server)) {
        copy->result = static_cast<int>(TestFolderResult::kReady);
        return false;
    }
    hooks.progress = [](int64_t file, int64_t files, int64_t bytesDone, int64_t bytesTotal) {
        patch::Progress progress;
        progress.fileIndex = file;
        progress.fileCount = files;
        progress.bytesDone = bytesDone;
        progress.bytesTotal = bytesTotal;
        OnPatchProgress(progress);
    };
    const bool started = StartUpdateJob([&settings, copy, hooks] {
        TestFolderCopyHooks timed = hooks;
        timed.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(UpdateRunBudget());
        if (copy->waitFrom != std::chrono::steady_clock::time_point{})
            timed.lockWaitUntil = copy->waitFrom + std::chrono::milliseconds(UpdateLockWait());
        copy->result = static_cast<int>(settings.PrepareTestServerFolder(copy->server, timed));
    });
    if (!started) copy->result = static_cast<int>(TestFolderResult::kFailed);
    return started;
}

bool UpdateBlocksPlay(const UpdateHooks& hooks, const UpdateStatus& status) {
    const bool running = hooks.busy ? hooks.busy()
                                    : status.state == kUpdateChecking || status.state == kUpdateApplying ||
                                          status.state == kUpdateAdminRunning;
    // An update this user cannot install holds nothing back: the game plays with the files it has.
    return running || status.state == kUpdateRestartNeeded;
}

void TraceWebLine(const char* line) { qyx::platform::TraceLog("%s", line ? line : ""); }
void TraceUpdateLine(const char* line) { qyx::platform::TraceLog("%s", line ? line : ""); }

// ---- the screen ----

Screen::~Screen() {
    std::fill(passwordText.begin(), passwordText.end(), '\0');
    for (auto& [name, password] : savedAccounts) std::fill(password.begin(), password.end(), '\0');
}

std::unique_ptr<Screen> CreateScreen(HostContext& host) {
    auto screen = std::make_unique<Screen>();
    Screen& s = *screen;
    s.host = &host;
    s.buttonSprite = LoadSpriteIfPresent("V3_Btn160x24_N");
    s.buttonHoverSprite = LoadSpriteIfPresent("V3_Btn160x24_H");
    s.arrowSprite = LoadSpriteIfPresent("V3_PrevArrow_N");
    s.arrowHoverSprite = LoadSpriteIfPresent("V3_PrevArrow_H");
    s.arrowMaskSprite = LoadSpriteIfPresent("V3_PrevArrow_NMask");
    s.ui.buttonSprite = s.buttonSprite.get();
    s.ui.buttonHoverSprite = s.buttonHoverSprite.get();
    s.ui.clickSound = host.playClick;
    s.ui.fonts = LauncherFonts();
    ScreenSize(s.width, s.height);
    s.screenRect = RECT{0, 0, s.width, s.height};
    s.drawParams.clipRect = &s.screenRect;

    UserSettings& settings = UserSettings::Instance();
    s.accountsPath = settings.GetUserFilePath("accounts.bin");
    s.savedAccounts = LoadAccounts(s.accountsPath);
    s.accountText = settings.GetAccountLast();
    if (s.accountText.empty() && !s.savedAccounts.empty()) s.accountText = s.savedAccounts.begin()->first;
    if (auto it = s.savedAccounts.find(s.accountText); it != s.savedAccounts.end()) s.passwordText = it->second;
    if (s.accountText.size() > kMaxAccountLength) s.accountText.resize(kMaxAccountLength);
    if (s.passwordText.size() > kMaxPasswordLength) s.passwordText.clear();
    s.remember = true;

    s.loop.quitting = [] { return g_boQuitApp.load(); };
    s.loop.lock = [] { LockGameLogic(); };
    s.loop.unlock = [] { UnlockGameLogic(); };
    s.loop.pollMouse = PollProcessMouse;
    s.loop.takeWheel = [] { return Mouse::TakeWheel(); };
    s.loop.takeKey = [] { return FrontEndKey::Instance().Take(); };
    s.loop.drawLegalLine = host.drawLegalLine;
    s.loop.drawCursor = host.drawCursor;
    s.loop.flip = [] { FlipBackBuffer(); };
    s.loop.sleep = [](uint32_t ms) { SystemClock().SleepMs(ms); };
    s.loop.nowMs = [] { return SystemClock().NowMs64(); };
    s.update = ProcessUpdateHooks();
    s.startSiteFetch = [] { return StartSiteFetch(); };
    s.trace = [](const std::string& line) { qyx::platform::TraceLog("%s", line.c_str()); };
    s.openFolder = [](const std::string& folder) { return qyx::platform::OpenWithDesktop(folder); };
    s.installFile = [](const std::string& name) { return UserSettings::Instance().GetInstallFilePath(name); };
    return screen;
}

void DestroyScreen(std::unique_ptr<Screen>& screen) {
    if (!screen) return;
    for (auto* sprite : {&screen->buttonSprite, &screen->buttonHoverSprite, &screen->arrowSprite,
                         &screen->arrowHoverSprite, &screen->arrowMaskSprite})
        if (*sprite) (*sprite)->Release();
    screen.reset();
}

void RunFrame(Screen& s) {
    int32_t x = 0, y = 0, primary = 0;
    if (s.loop.pollMouse) s.loop.pollMouse(x, y, primary);
    const bool click = primary == kButtonClicked || primary == kButtonDoubleClick;
    const uint8_t key = s.loop.takeKey ? s.loop.takeKey() : 0;
    const int wheel = s.loop.takeWheel ? s.loop.takeWheel() : 0;
    ClearBackBuffer();
    if (s.host && s.host->background) DrawLoadingBackground(s.host->background);
    if (s.loop.drawLegalLine) s.loop.drawLegalLine();
    s.ui.BeginFrame(x, y, click, key, wheel);
    switch (s.page) {
        case 0: DrawMainPage(s); break;
        case 1: DrawLoginPage(s); break;
        case 2: DrawOptionsPage(s); break;
        case 3: DrawRulesPage(s); break;
        case 4:
        case 5: DrawTextPage(s); break;
        default: break;
    }
    DrawUpdateStatus(s);
    s.ui.FlushText();
    if (s.loop.drawCursor) s.loop.drawCursor(x, y);
    if (s.loop.flip) s.loop.flip();
}

int RunLoop(Screen& s, bool loginMode) {
    s.page = loginMode ? 1 : 0;
    if (loginMode) OpenLoginPage(s);
    const UpdateStatus status = s.update.status ? s.update.status() : UpdateStatus{};
    if (s.update.patcherConfigured && s.update.patcherConfigured() && UserSettings::Instance().GetCheckUpdates() &&
        status.state == kUpdateIdle && s.update.startCheck) {
        UserSettings& settings = UserSettings::Instance();
        s.update.startCheck(settings.GetServerFolder(settings.GetAccountServerName()), {});
    }
    int tracedPage = -1;
    for (;;) {
        if (s.page != tracedPage) {
            tracedPage = s.page;
            if (s.trace) s.trace("built-in launcher: page " + std::to_string(tracedPage));
        }
        if (s.loop.quitting && s.loop.quitting()) return 1;
        if (s.loop.lock) s.loop.lock();
        try {
            RunFrame(s);
        } catch (...) {
            if (s.loop.unlock) s.loop.unlock();
            throw;
        }
        if (s.loop.unlock) s.loop.unlock();
        if (s.result != 0) return s.result == 1 ? 0 : 1;
        if (s.loop.sleep) s.loop.sleep(kFrameSleepMs);
    }
}

int Run(HostContext& host, int mode) {
    const bool loginMode = mode == kModeLogin;
    SetWebLogSink(TraceWebLine);
    SetUpdateLogSink(TraceUpdateLine);
    g_active = true;
    std::unique_ptr<Screen> screen = CreateScreen(host);
    qyx::platform::TraceLog("built-in launcher: start (%s), screen %d x %d", loginMode ? "login" : "menu",
                            screen->width, screen->height);
    // Keys typed and clicks made before the launcher showed do not reach it.
    FrontEndKey::Instance().Clear();
    g_buttons = {};
    const int result = RunLoop(*screen, loginMode);
    qyx::platform::TraceLog("built-in launcher: %s, server '%s', host %s", result == 0 ? "connect" : "quit",
                            PrintableForTrace(g_LoginServerName).c_str(),
                            PrintableForTrace(UserSettings::Instance().GetAccountIp()).c_str());
    DestroyScreen(screen);
    return result;
}

bool IsActive() { return g_active.load(); }

void OpenLoginPage(Screen& s) {
    s.page = 1;
    s.ui.focus = s.accountText.empty() ? 1 : 2;
    // One fetch per screen; reopening the page keeps its data.
    if (!s.web && s.startSiteFetch) s.web = s.startSiteFetch();
}

bool BackArrow(Screen& s) {
    const bool loaded = s.arrowSprite && s.arrowSprite->IsLoaded();
    int aw = loaded ? s.arrowSprite->GetWidth() : 0;
    int ah = loaded ? s.arrowSprite->GetHeight() : 0;
    if (aw == 0) aw = 40;
    if (ah == 0) ah = 30;
    const int ay = s.height - ah - 10;
    if (loaded) {
        const bool hover = s.ui.mouseX >= 10 && s.ui.mouseX < 10 + aw && s.ui.mouseY >= ay && s.ui.mouseY < ay + ah;
        CV2Sprite* sprite = hover && s.arrowHoverSprite && s.arrowHoverSprite->IsLoaded() ? s.arrowHoverSprite.get()
                                                                                          : s.arrowSprite.get();
        CV2Sprite* mask = s.arrowMaskSprite && s.arrowMaskSprite->IsLoaded() ? s.arrowMaskSprite.get() : nullptr;
        sprite->DrawEx(10, ay, &s.drawParams, mask);
    }
    if (s.ui.TakeClick(10, ay, aw, ah)) return true;
    if (s.ui.key == kKeyEscape) {
        s.ui.key = 0;
        return true;
    }
    return false;
}

}  // namespace pregame

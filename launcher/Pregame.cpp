// The launcher's entry, its screen object and the frame loop, the back arrow and the login form.
#include "launcher/Pregame.h"

#include <atomic>

#include "core/Clock.h"
#include "core/Global.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "input/Mouse.h"
#include "launcher/WebClient.h"
#include "platform/Input.h"
#include "platform/TraceLog.h"

namespace pregame {

namespace {

std::atomic<bool> g_active{false};

constexpr const char* kDefaultServer = "127.0.0.1:11677";

// Without a mouse thread the launcher samples the input itself once a frame: the shared mouse
// state follows the pointer and the buttons, and its click states (a click, a double click, a
// release after holding) are reported once.
void PollProcessMouse(int32_t& x, int32_t& y, int32_t& primary) {
    qyx::platform::InputState s;
    qyx::platform::GetInputState(s);
    Mouse::SetPointerInside(s.mouseInside != 0);
    int width = 0, height = 0;
    if (IDirectXDraw* display = GetDirectXDraw(); display && display->GetBackBuffer()) {
        width = display->GetBackBuffer()->GetWidth();
        height = display->GetBackBuffer()->GetHeight();
    }
    Mouse::SetClampedPosition(s.x, s.y, width, height);
    Mouse::SampleButtons({s.buttons[0] != 0, s.buttons[1] != 0, s.buttons[2] != 0, s.buttons[3] != 0}, TimeGetTime());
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
    h.startCheck = [](const std::string& folder) { StartUpdateCheck(folder); };
    h.startAdminCopy = [] { StartAdminCopy(); };
    h.restartProgram = [] { return RestartProgram(); };
    return h;
}

bool UpdateBlocksPlay(const UpdateHooks& hooks, const UpdateStatus& status) {
    const bool running = hooks.busy ? hooks.busy()
                                    : status.state == kUpdateChecking || status.state == kUpdateApplying ||
                                          status.state == kUpdateAdminRunning;
    return running || status.state == kUpdateNeedsAdmin || status.state == kUpdateRestartNeeded;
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
    s.serverText = settings.GetAccountIp();
    if (s.serverText.empty()) s.serverText = kDefaultServer;
    if (s.serverText.size() > kMaxServerLength) s.serverText.resize(kMaxServerLength);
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
        case 4:
        case 5: DrawTextPage(s); break;
        case 2:
        case 3:
            // The options and rules pages are not here yet: their back arrow leads home.
            if (BackArrow(s)) s.page = 0;
            break;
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
        s.update.startCheck(settings.GetServerFolder(settings.GetAccountServerName()));
    }
    for (;;) {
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
    qyx::platform::TraceLog("built-in launcher: start (%s)", loginMode ? "login" : "menu");
    SetWebLogSink(TraceWebLine);
    SetUpdateLogSink(TraceUpdateLine);
    g_active = true;
    std::unique_ptr<Screen> screen = CreateScreen(host);
    // Keys typed before the launcher showed are not typed into it.
    FrontEndKey::Instance().Clear();
    const int result = RunLoop(*screen, loginMode);
    qyx::platform::TraceLog("built-in launcher: %s, server '%s', host %s", result == 0 ? "connect" : "quit",
                            g_LoginServerName.c_str(),
                            UserSettings::Instance().GetAccountIp().c_str());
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

// The small login form: account, password and the server's "host:port"; Enter connects once an
// account and a server are given, the back arrow or Escape returns to the menu.
void DrawLoginPage(Screen& s) {
    Ui& ui = s.ui;
    const int pw = 520, ph = 250;
    const int px = (s.width - pw) / 2, py = ((s.height - ph) / 5) * 2;
    ui.FillPanel(px, py, pw, ph);
    const int lx = px + 30, fx = px + 220, fw = pw - 250;
    ui.DrawText(lx, py + 30, Text(1402), colour::kSpriteLabel, ui.fonts.label);
    ui.EditField(1, fx, py + 26, fw, s.accountText, false, kMaxAccountLength);
    ui.DrawText(lx, py + 64, Text(49), colour::kSpriteLabel, ui.fonts.label);
    ui.EditField(2, fx, py + 60, fw, s.passwordText, true, kMaxPasswordLength);
    ui.DrawText(lx, py + 98, Text(1432), colour::kSpriteLabel, ui.fonts.label);
    ui.EditField(3, fx, py + 94, fw, s.serverText, false, kMaxServerLength);
    ui.CheckBox(fx, py + 130, Text(1400), s.remember, true);
    if (!s.statusMessage.empty()) ui.DrawText(lx, py + 160, s.statusMessage, 0x6478F0, ui.fonts.text);
    // Up and Down move between the fields as Tab does.
    if (ui.key == kKeyDown) ui.key = kKeyTab;
    if (ui.key == kKeyUp && ui.fieldCount > 0) {
        for (int i = 0; i < ui.fieldCount; ++i)
            if (ui.fieldIds[size_t(i)] == ui.focus) {
                ui.focus = ui.fieldIds[size_t((i + ui.fieldCount - 1) % ui.fieldCount)];
                break;
            }
        ui.key = 0;
    }
    ui.CycleFocus();
    const bool connect = ui.Button(px + (pw - 140) / 2, py + ph - 50, 140, 24, Text(2), true, false) ||
                         (ui.key == kKeyEnter && (ui.key = 0, true));
    if (BackArrow(s)) {
        s.page = 0;
        return;
    }
    if (!connect) return;
    if (s.accountText.empty()) {
        s.statusMessage = Text(1430);
        ui.focus = 1;
        return;
    }
    if (s.serverText.empty()) {
        s.statusMessage = Text(1431);
        ui.focus = 3;
        return;
    }
    UserSettings& settings = UserSettings::Instance();
    WipeString(g_LoginPassword);
    g_LoginAccount = s.accountText;
    g_LoginPassword = s.passwordText;
    settings.SetAccountLast(s.accountText);
    settings.SetAccountIp(s.serverText);
    if (settings.GetServerName().empty()) settings.SetServerName(s.serverText);
    g_LoginServerName = settings.GetServerName();
    if (s.remember) {
        s.savedAccounts[s.accountText] = s.passwordText;
        SaveAccounts(s.accountsPath, s.savedAccounts);
    } else if (s.savedAccounts.erase(s.accountText) != 0) {
        SaveAccounts(s.accountsPath, s.savedAccounts);
    }
    s.result = 1;
}

}  // namespace pregame

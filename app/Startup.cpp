// Start-up: the process-wide services in their fixed order, then the steps of the program's main
// function on the window thread, and the exit hooks that take it all down again.
#include "app/Startup.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"

#include <SDL3/SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <cstdlib>
#include <thread>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "SoundEngine/FxBank.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundServices.h"
#include "SoundEngine/SoundSystem.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "core/InstanceLock.h"
#include "core/LauncherHandoff.h"
#include "core/Locks.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/StringUtils.h"
#include "core/TickTimer.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "input/HotKeyList.h"
#include "launcher/FirstStart.h"
#include "launcher/Updater.h"
#include "platform/CodePage.h"
#include "platform/CrashReport.h"
#include "platform/PathResolve.h"
#include "platform/Platform.h"
#include "platform/PortableText.h"
#include "platform/SessionEnd.h"
#include "platform/TraceLog.h"
#include "platform/WindowCalls.h"
#include "platform/WindowThread.h"
#include "ui/GameIcons.h"

extern const char __executable_start;  // the linker's start of the program image

namespace startup {

namespace {
constexpr const char* kPrivateFont = "Fonts/qyxbrackwellV2.ttf";
constexpr const char* kWindowTitleSuffix = " - 64bits";
#ifndef MORVANE_COMMIT
#define MORVANE_COMMIT "unknown"
#endif

std::string g_privateFontPath;

std::string ExecutablePath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

std::string BuildLine() {
    return FormatString("build: image %08lX, commit %s",
                        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&__executable_start)), MORVANE_COMMIT);
}

// The desktop's display mode back: a window in the full screen of its own mode leaves it (SDL then
// gives the display its desktop mode again); a window in a window or in the desktop's full screen
// changed nothing. Only the window thread talks to the window: from another thread the work is
// handed to it (its event loop and its wait for the shutdown thread run such work) and waited
// for, bounded. Once per process, on the window thread.
constexpr int kDesktopModeWaitSteps = 200;  // 10 ms each
std::atomic<bool> g_desktopModeDone{false};

void RestoreDesktopModeOnWindowThread() {
    if (g_desktopModeDone.exchange(true)) return;
    SDL_Window* window = GetAppWindow().window;
    if (!window || qyx::platform::IsDisplayLost()) return;
    if (qyx::platform::LeaveExclusiveFullscreen(window)) Trace("display: the desktop's mode is back");
}

void RestoreDesktopMode() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || qyx::platform::IsDisplayLost()) return;
    if (SDL_IsMainThread()) {
        RestoreDesktopModeOnWindowThread();
        return;
    }
    if (!SDL_RunOnMainThread([](void*) { RestoreDesktopModeOnWindowThread(); }, nullptr, false)) return;
    // The window thread, waiting for the shutdown thread by then, does it at once.
    ExitState::Instance().WakeWindowThread();
    for (int i = 0; i < kDesktopModeWaitSteps && !g_desktopModeDone.load() && !qyx::platform::IsDisplayLost(); ++i)
        SDL_Delay(10);
    if (!g_desktopModeDone.load()) Trace("display: the window thread did not restore the desktop's mode in time");
}

// The window thread while it waits for the shutdown thread: the work handed to it (the desktop
// mode) is done here.
void RunWindowThreadWork() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && !qyx::platform::IsDisplayLost()) SDL_PumpEvents();
}
}  // namespace

void Trace(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    qyx::platform::TraceLogV(fmt, args);
    va_end(args);
}

void ConstructProcessServices() {
    // 1. The exit state, and the game's private font for this process only.
    ExitState::Instance();
    WireCoreServices();
    WireCreatureSkins();
    // 2. The thread locks.
    GetGameLogicLock();
    GetDispatchLock();
    GetFrameLock();
    // 3. The game connection, empty until login.
    Comm::Get();
    // 4. Settings: the install folder becomes current, the user folder tree is made, qyx.ini read.
    UserSettings& settings = UserSettings::Instance();
    settings.MakeInstallFolderCurrent();
    g_privateFontPath = settings.GetInstallFilePath(kPrivateFont);
    if (qyx::platform::PortableAddFontResourceEx(g_privateFontPath.c_str(), qyx::platform::FR_PRIVATE, nullptr) == 0)
        g_privateFontPath.clear();
    // 5. Effects bank, debug log, tick timer, the icon and sound registries.
    FxBank::Instance();
    DebugLog::SetFolder(settings.GetLogPath(""));
    DebugLog::SetEnabled(settings.GetDebugLog());
    TickTimer::Instance();
    ConstructIconAndSoundRegistries();
    // 6. The sound area's view of the program, then the area-music thread.
    SoundServices sound;
    sound.isQuitting = [] { return g_boQuitApp.load(); };
    sound.markThreadRunning = [](int n) { ExitState::Instance().MarkThreadRunning(n); };
    sound.markThreadDone = [](int n) { ExitState::Instance().MarkThreadDone(n); };
    sound.isInGame = [] { return GetClientState().inGame.load() != 0; };
    sound.getMuted = [] { return CharacterOptions::Instance().GetMuted(); };
    sound.getSoundVolume = [] { return static_cast<int>(CharacterOptions::Instance().GetSoundVolume()); };
    sound.getMusicVolume = [] { return static_cast<int>(CharacterOptions::Instance().GetMusicVolume()); };
    sound.getAmbiantFxVolume = [] { return static_cast<int>(CharacterOptions::Instance().GetAmbiantFxVolume()); };
    sound.getOldMusic = [] { return CharacterOptions::Instance().GetOldMusic(); };
    sound.soundFxPath = [](const std::string& name) { return UserSettings::Instance().GetSoundFxPath(name); };
    sound.musicPath = [](const std::string& name) { return UserSettings::Instance().GetMusicPath(name); };
    sound.resolvePath = [](const std::string& path) { return qyx::platform::ResolvePathIgnoringCase(path); };
    sound.fileExists = [](const std::string& path) { return FileExists(path); };
    sound.startAudio = [] { return qyx::platform::StartAudio(MixerAudioCallback, nullptr); };
    sound.trace = [](const std::string& line) { qyx::platform::TraceLog("%s", line.c_str()); };
    // The area music follows the own character's tile on the map's music and ambience layers.
    sound.playerTile = [](int& x, int& y) {
        VRKPlayer& player = VRKPlayer::Instance();
        x = VRKPlayer::Get(player.m_x);
        y = VRKPlayer::Get(player.m_y);
        return true;
    };
    sound.musicArea = [](int x, int y) {
        Tileset& tiles = Tileset::Instance();
        WorldHold hold(tiles);
        return tiles.HasWindowLayers() ? int(tiles.GetMusicArea(x, y)) : GameMusic::kNoMusic;
    };
    sound.ambienceArea = [](int x, int y) {
        Tileset& tiles = Tileset::Instance();
        WorldHold hold(tiles);
        return tiles.HasWindowLayers() ? int(tiles.GetAmbienceArea(x, y)) : 0;
    };
    SetSoundServices(sound);
    StartAreaMusic();
    // 7. World zone data.
    Global::GetInstance();
    // 8. The other services: hotkeys, options, save files, texts.
    HotKeyList::Instance();
    InstanceLocks::Instance();
    CharacterOptions::Instance();
    SaveGame::GetInstance();
    LocalizedTextTable::Instance();
    // 9. The own character's data, the map view and the world objects.
    VRKPlayer::Instance();
    Tileset::Create();
    VisualObjectList::Instance();
    WireCatalogue();
    InstallExitHooks();
}

void InstallExitHooks() {
    ExitState::Hooks h;
    h.isInGame = [] { return GetClientState().inGame.load() != 0; };
    h.saveSettings = [] { UserSettings::Instance().Save(); };
    h.saveCharacter = [] { SaveGame::GetInstance().Save(); };
    h.clearInGame = [] { GetClientState().inGame.store(0); };
    h.renderThreadExists = [] { return false; };  // the render thread starts with the world
    h.isAnotherClientRunning = [] { return InstanceLocks::Instance().IsAnotherClientRunning(true); };
    h.restoreDisplayMode = [] { RestoreDesktopMode(); };
    h.sendLogout = [] {
        VRKPacket packet;
        packet.Put16(Comm::kLogoutId);
        Comm::Get().SendPacket(packet);
    };
    h.stopMusic = [] {
        GameMusic::Instance().StopAll();
        GameMusic::Instance().Shutdown();
    };
    // The session's steps of the families' modules go around these (Session.cpp).
    h.stopNetwork = [] {
        Comm::Get().StopKeepAlive();
        Comm::Get().Close();
    };
    h.joinLoadingThreads = [](uint32_t ms) { JoinLoaderThreads(ms); };
    h.stopSound = [] { StopSoundSystem(); };
    h.freeResources = [] {
        Tileset::Instance().ReleaseSurfaces();
        FreeLoaderResources();
        if (!g_privateFontPath.empty())
            qyx::platform::PortableRemoveFontResourceEx(g_privateFontPath.c_str(), qyx::platform::FR_PRIVATE, nullptr);
    };
    h.showErrorBox = [](const std::string& message) {
        Trace("exit with error: %s", message.c_str());
        ShowExitErrorBox(message);
    };
    h.text = [](int id) { return LocalizedTextTable::Get(id); };
    h.trace = [](const std::string& line) { qyx::platform::TraceLog("%s", line.c_str()); };
    WireInput();
    WireSession(h, &ApplyProgramWindowMode, &StartProgramWorldThreads);
    WireRenderThread(h);
    WireUiSounds(h);
    ExitState::Instance().SetHooks(h);
}

// ---- window ----

AppWindow& GetAppWindow() {
    static AppWindow window;
    return window;
}

SDL_Window* AppWindow::GetWindow() { return GetAppWindow().window; }

void InitWnd() {
    AppWindow& app = GetAppWindow();
    UserSettings& settings = UserSettings::Instance();
    SDL_Rect work{0, 0, 0, 0};
    if (!qyx::platform::ReadWorkArea(work) || work.w <= 0 || work.h <= 0) work = {0, 0, 1024, 768};
    app.workWidth = work.w;
    app.workHeight = work.h;
    int width = settings.GetScreenWidth();
    int height = settings.GetScreenHeight();
    if (width <= 0 || height <= 0) {
        width = work.w;
        height = work.h;
    }
    app.clientWidth = width;
    app.clientHeight = height;
    app.oversize = settings.GetGameWindowed() && (width >= work.w || height >= work.h);
    Global::GetInstance().SetViewSize(width, height);
    ApplyWindowMode(false, app.oversize);
    Trace("window: client %dx%d, work area %dx%d%s", width, height, work.w, work.h, app.oversize ? ", oversize" : "");
}

namespace {
void SetWindowModeOnWindowThread(bool oversize);
}  // namespace

void ApplyWindowMode(bool toggle, bool oversize) {
    AppWindow& app = GetAppWindow();
    UserSettings& settings = UserSettings::Instance();
    if (toggle) settings.SetGameWindowed(!settings.GetGameWindowed());
    // In game the windows that show the mode take it again (the settings window's, at its next draw).
    if (GetClientState().inGame.load() != 0)
        if (const std::function<void()> changed = GetWindowEventHooks().windowModeChanged) changed();
    if (!app.window) return;
    // SDL's window calls belong to the window thread: an options row clicked on the mouse-actions
    // thread hands them over.
    qyx::platform::RunOnWindowThread([oversize] { SetWindowModeOnWindowThread(oversize); });
}

namespace {
void SetWindowModeOnWindowThread(bool oversize) {
    AppWindow& app = GetAppWindow();
    UserSettings& settings = UserSettings::Instance();
    if (!app.window) return;
    using Placement = qyx::platform::WindowPlacement;
    Placement placement;
    placement.width = app.clientWidth;
    placement.height = app.clientHeight;
    if (!settings.GetGameWindowed()) {
        placement.mode = Placement::Mode::kFullscreen;
    } else if (settings.GetGameWindowedFs()) {
        placement.mode = Placement::Mode::kDesktopFullscreen;
    } else {
        // The window was made at its first size and centred for it: placed again for the chosen
        // size (at the work area's corner when it fills the work area), so that its bottom rows
        // stay on the screen.
        placement.mode = Placement::Mode::kWindowed;
        placement.resizable = !oversize;
        placement.atWorkAreaCorner = oversize;
    }
    // The placement waits for the window system, so that the display, started next on the window's
    // client area, reads the chosen size.
    qyx::platform::PlaceWindow(app.window, placement);
}
}  // namespace

// ---- main ----

namespace {

// After the loop: waits for the shutdown thread, releases the display (unless the connection to it
// is gone: nothing may touch it then) and answers the exit code.
int FinishRun() {
    // On a time-out the wait restored the display mode itself.
    const int code = ExitState::Instance().WaitForShutdown(&RunWindowThreadWork);
    if (code != 0) {
        std::fflush(nullptr);
        ::_exit(code);  // threads still run: no static destructors under their feet
    }
    // The shutdown thread restored it first; asked again in case it could not (every way out).
    ExitState::Instance().RestoreDisplayMode();
    // A drawing thread that never reported done may still draw into the surfaces, fonts and
    // sprites, and present through the platform: none of them is freed, and the process ends here
    // without running the static destructors under its feet.
    if (!ExitState::Instance().MayFreeWhatThreadsUse(ExitState::kDrawingThreads)) {
        const int exitCode = ExitState::Instance().GetExitCode();
        Trace(
            "exit: display, platform and static objects left to the process's end, a drawing thread may still use "
            "them");
        Trace("---- WinMain end, exit code %d", exitCode);
        std::fflush(nullptr);
        ::_exit(exitCode);
    }
    // Without a display the display object stays as it is (still reachable, never half released).
    const bool displayUsable = !qyx::platform::IsDisplayLost();
    if (IDirectXDraw* display = GetDirectXDraw(); display && displayUsable) {
        SetDirectXDraw(nullptr);
        display->Release();
        delete display;
    }
    const int exitCode = ExitState::Instance().GetExitCode();
    Trace("---- WinMain end, exit code %d", exitCode);
    AppWindow& app = GetAppWindow();
    if (displayUsable) {
        qyx::platform::StopPlatform();
        qyx::platform::DestroyProgramWindow(app.window);
        SDL_Quit();
    }
    app.window = nullptr;
    InstanceLocks::Instance().Close();
    return exitCode;
}

// The connection to the display broke (the X server exited, the window was killed from outside),
// found by a call on the window thread. Runs there and never returns: the program leaves as on a
// close of the window, without touching the display again.
void LeaveAfterDisplayLoss() {
    CloseWindowFromOutside("the display is gone");
    std::exit(FinishRun());
}

int ForcedExitCode() { return ExitState::Instance().GetExitCode(); }

void ApplyLauncherHandoff(std::string& commandLine, int argc, char** argv) {
    HandoffResult result = ParseLauncherHandoff(commandLine);
    WipeString(commandLine);
    WipeArguments(argc, argv);
    switch (result.status) {
        case HandoffStatus::kEmpty: Trace("launcher hand-off: none, the built-in launcher runs"); break;
        case HandoffStatus::kMalformed:
            Trace("launcher hand-off refused (%s): the built-in launcher runs", result.error.c_str());
            DEBUG_LOG("launcher hand-off refused: %s", result.error.c_str());
            break;
        case HandoffStatus::kOk: {
            UserSettings& settings = UserSettings::Instance();
            ApplyLoginStrings(result.fields);
            if (!result.fields.serverName.empty()) settings.SetServerName(result.fields.serverName);
            if (!result.fields.host.empty()) settings.SetAccountIp(result.fields.host + ":" + result.fields.port);
            Trace("launcher hand-off: server \"%s\", account of %zu characters", result.fields.serverName.c_str(),
                  result.fields.account.size());
            break;
        }
    }
    result.fields.Wipe();
}

}  // namespace

int RunMorvane(int argc, char** argv) {
    std::string commandLine = JoinArguments(argc, argv);
    SDL_SetLogOutputFunction(qyx::platform::SdlLogToTrace, nullptr);
    // 1. Trace lines.
    Trace("---- WinMain start, command line %u chars", static_cast<unsigned>(commandLine.size()));
    const std::string buildLine = BuildLine();
    Trace("%s", buildLine.c_str());
    Trace("module: %s", ExecutablePath().c_str());
    WireTestCertificates();

    // 2. The administrator copy of an update: one update run of the named server folder, and
    // the process ends with its code.
    if (std::string serverFolder; FindApplyPatchSwitch(commandLine.c_str(), serverFolder)) {
        WipeString(commandLine);
        WipeArguments(argc, argv);
        WireUpdaterLogs();
        const int code = RunAdminCopy(serverFolder);
        Trace("administrator update finished, exit code %d", code);
        return code;
    }
    // The switch with a name its reader refuses: an administrator copy all the same, which must
    // not become a second whole client that its starter waits for.
    if (HasApplyPatchSwitch(commandLine.c_str())) {
        WipeString(commandLine);
        WipeArguments(argc, argv);
        Trace("administrator update refused: the server folder name holds \\, /, : or \"");
        return 1;
    }

    // Termination signals ask for the normal exit from here on, and every box shown from here on
    // (a child process of the window system's) ends with the program.
    if (!qyx::platform::InstallExitSignalHandlers()) Trace("exit signals: handlers not installed");

    // No folder of this user's own for the player's files (no home folder to use, and a game
    // folder others may change): the program keeps nothing and ends, saying how to mend the home.
    // A termination signal while its box waits ends the wait, and the program.
    if (const std::string& refusal = UserSettings::Instance().UserFolderRefusal(); !refusal.empty()) {
        WipeString(commandLine);
        WipeArguments(argc, argv);
        Trace("the program ends: %s", refusal.c_str());
        std::fprintf(stderr, "%s\n", refusal.c_str());
        // The box wraps the text to the screen; the folder names in it come in the system's UTF-8.
        qyx::platform::MessageBoxRequest box;
        box.title = kWindowTitle;
        box.text = qyx::platform::Utf8ToCp1252(refusal);
        qyx::platform::ShowMessageBox(box);
        return 1;
    }

    // 3. Crash handler: the report goes to the user's Logs folder.
    UserSettings& settings = UserSettings::Instance();
    qyx::platform::InstallCrashHandler(settings.GetLogPath(""), buildLine);
    Trace("crash handler installed");
    InstanceLocks::Instance().Open(settings.GetUserFolder());

    // 4. First start: without arguments and without game data, the installer fetches the data.
    if (commandLine.find_first_not_of(" \t\r\n") == std::string::npos && IsGameDataMissing()) {
        WireUpdaterLogs();
        if (!RunFirstStartInstaller()) {
            Trace("first start: the program ends");
            return 0;
        }
    }

    // 5. The window.
    // SDL windows take physical pixels unless they ask for high density, which is what a
    // DPI-aware program gets, so BLOCK_DPI needs no further step here.
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        Trace("window: SDL start failed: %s", SDL_GetError());
        WipeString(commandLine);
        WipeArguments(argc, argv);
        return 1;
    }
    // The loader thread opens the sound device later; the audio subsystem itself starts here, on
    // the thread whose event pump updates it.
    qyx::platform::PrepareAudio();
    const std::string title = std::string(kWindowTitle) + kWindowTitleSuffix;
    AppWindow& app = GetAppWindow();
    app.window = qyx::platform::CreateProgramWindow(title, app.clientWidth, app.clientHeight);
    if (!app.window) {
        Trace("window: creation failed: %s", SDL_GetError());
        WipeString(commandLine);
        WipeArguments(argc, argv);
        SDL_Quit();
        return 1;
    }
    Trace("window: \"%s\" created", title.c_str());
    if (qyx::platform::InstallDisplayLostHandler(&LeaveAfterDisplayLoss, &ForcedExitCode))
        Trace("window: display loss handled");

    // 6. Launcher hand-off.
    ApplyLauncherHandoff(commandLine, argc, argv);

    // 7. Size and window mode.
    InitWnd();

    // 8. Start-up steps.
    if (!g_boQuitApp.load()) {
        InitializeVRKData1();
        InitializeVRKData2();
    }

    // 9. The message loop until the exit request, then the wait for the shutdown thread.
    RunMessageLoop();
    return FinishRun();
}

bool InitializeVRKData2() {
    AppWindow& app = GetAppWindow();
    auto* display = new IDirectXDraw;
    SetDirectXDraw(display);
    display->SetAnotherClientCheck([] { return InstanceLocks::Instance().IsAnotherClientRunning(false); });
    const HRESULT hr = display->Init(app.window, app.clientWidth, app.clientHeight);
    if (hr != DD_OK) {
        Trace("display: start failed (0x%08X)", static_cast<unsigned>(hr));
        ExitState::Instance().SetError(1, LocalizedTextTable::Get(display->GetInitFailureText()));
        ExitState::Instance().RequestExit(false);
        return false;
    }
    StartLoaderThread();
    return true;
}

}  // namespace startup

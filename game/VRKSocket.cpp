#include "game/VRKSocket.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/LauncherHandoff.h"
#include "core/LoadingThreads.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "game/CharacterScreens.h"
#include "game/FlowState.h"
#include "game/Handshake.h"
#include "game/LoginScreen.h"
#include "game/LoginState.h"
#include "game/Walking.h"
#include "Network/Comm.h"
#include "platform/Input.h"
#include "platform/TraceLog.h"
#include "platform/WakeSignal.h"
#include "platform/WindowMessages.h"
#include "sprites/CV2Sprite.h"
#include "platform/ThreadName.h"
#include "Network/RequestIds.h"

namespace {
constexpr uint32_t kEnterSleepMs = 100;
constexpr size_t kErrorTextMax = 99;

// Formats a text of the translation file with integer arguments. The text is data, not code: only
// integer conversions (%d, %i, %u, optionally with digits) take the arguments, "%%" gives "%",
// and everything else is copied as it stands.
std::string FormatIntegers(const std::string& format, std::initializer_list<int> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u')) {
            const int value = next != args.end() ? *next++ : 0;
            out += std::to_string(value);
            i = j;
            continue;
        }
        out += c;
    }
    return out;
}

std::mutex g_socketThreadMutex;
LoadingThread& GameThread() {
    static LoadingThread thread("game");
    return thread;
}
}  // namespace

std::string FormatLostConnectionText(const std::string& text) {
    std::string message = FormatIntegers(text, {24, 0});
    if (message.size() > kErrorTextMax) message.resize(kErrorTextMax);
    return message;
}

KeyStep ChooseKeyStep(const uint8_t* keys, bool keypad, bool wasd) {
    using namespace gamekeys;
    auto down = [&](uint8_t k) { return keys[k] != 0; };
    const bool up = down(kUp) || (wasd && down(kW)) || (keypad && down(kPad8));
    const bool dn = down(kDown) || (wasd && down(kS)) || (keypad && down(kPad2));
    const bool left = down(kLeft) || (wasd && down(kA)) || (keypad && down(kPad4));
    const bool right = down(kRight) || (wasd && down(kD)) || (keypad && down(kPad6));
    if (dn && left) return {-1, 1, 216};
    if (dn && right) return {1, 1, 214};
    if (up && left) return {-1, -1, 218};
    if (up && right) return {1, -1, 212};
    if (dn) return {0, 1, 215};
    if (up) return {0, -1, 211};
    if (left) return {-1, 0, 217};
    if (right) return {1, 0, 213};
    if (keypad) {
        if (down(kHome) || down(kPad7)) return {-1, -1, 218};
        if (down(kEnd) || down(kPad1)) return {-1, 1, 216};
        if (down(kPageUp) || down(kPad9)) return {1, -1, 212};
        if (down(kPageDown) || down(kPad3)) return {1, 1, 214};
    }
    return {};
}

InGameFlags& GetInGameFlags() {
    static InGameFlags flags;
    return flags;
}

VRKSocket::VRKSocket() = default;
VRKSocket::~VRKSocket() = default;

VRKSocket& VRKSocket::Instance() {
    static VRKSocket socket;
    return socket;
}

void VRKSocket::SetHooks(VRKSocketHooks hooks) { hooks_ = std::move(hooks); }

IClock& VRKSocket::Clock() const { return hooks_.clock ? *hooks_.clock : SystemClock(); }
bool VRKSocket::Quitting() const { return (hooks_.quit ? *hooks_.quit : g_boQuitApp).load(); }
std::string VRKSocket::Text(int id) const { return hooks_.text ? hooks_.text(id) : LocalizedTextTable::Get(id); }

void VRKSocket::Send(const VRKPacket& packet) {
    if (hooks_.send)
        hooks_.send(packet);
    else
        Comm::Get().SendPacket(packet);
}
void VRKSocket::Send(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Send(p);
}

// ---- the game thread ----

void VRKSocket::Run() {
    ExitState::Instance().MarkThreadRunning(ExitState::kGameThread);
    try {
        LoginScreen();
        if (!Quitting()) {
            if (hooks_.resetReceiveTime)
                hooks_.resetReceiveTime();
            else
                Comm::Get().ResetReceiveTime();
            if (hooks_.startKeepAlive)
                hooks_.startKeepAlive();
            else
                Comm::Get().StartKeepAlive();
        }
        if (!Quitting()) LoadingScreen();
        bool chosen = false;
        if (!Quitting()) {
            chosen = CharacterScreens();
            if (hooks_.acquireKeyboard) hooks_.acquireKeyboard();
        }
        // Without a chosen character (the screens failed on a reply, or the window is closing) the
        // loop still runs: it sends no enter request, and its alive test ends a session whose
        // server has gone with the connection-lost text.
        if (chosen || !Quitting()) {
            EnterInGame();
            RunInGameLoop();
        }
        ExitState::Instance().MarkThreadDone(ExitState::kGameThread);
    } catch (const std::exception& e) {
        DebugLog::Write(kSocketLogSource, 921, "Exception: %s", e.what());
    } catch (...) {
        DebugLog::Write(kSocketLogSource, 925, "Exception: Unknowed");
    }
}

void VRKSocket::LoadingScreen() {
    char name[32];
    std::snprintf(name, sizeof name, "back-loading-%d", UserSettings::Instance().GetLoadingBackgroundId());
    std::unique_ptr<CV2Sprite> background = LoadSpriteIfPresent(name);
    auto loaded = [&] {
        return hooks_.worldGraphicsLoaded ? hooks_.worldGraphicsLoaded() : g_boCatalogueReady.load() != 0;
    };
    // A failed set-up never raises the flag: the program then leaves with an error.
    auto failed = [&] {
        return hooks_.worldGraphicsFailed ? hooks_.worldGraphicsFailed() : g_boCatalogueFailed.load() != 0;
    };
    while (!loaded() && !failed() && !Quitting()) {
        Clock().SleepMs(kLoadingFrameMs);
        DrawLoadingFrame(background.get());
        DebugLog::Write(kSocketLogSource, 603, "Wait Loaded first complete 01.");
    }
    if (background) background->Release();
    if (!loaded() && failed() && !Quitting()) {
        const std::string message = Text(kTextDataNotLoaded);
        if (hooks_.setError)
            hooks_.setError(1, message);
        else
            ExitState::Instance().SetError(1, message);
        if (hooks_.postClose)
            hooks_.postClose(kCloseWithoutConfirm);
        else
            qyx::platform::PostWindowMessage(kMsgClose, kCloseWithoutConfirm);
        while (!Quitting()) Clock().SleepMs(kLoadingFrameMs);
        return;
    }
    const bool launcher = hooks_.launcherActive && hooks_.launcherActive();
    g_FrontEndState = (UserSettings::Instance().GetSkipIntro() || launcher) ? 17 : 15;
}

void VRKSocket::DrawLoadingFrame(CV2Sprite* background) {
    if (!GetDirectXDraw()) return;
    ClearBackBuffer();
    DrawLoadingBackground(background);
    if (hooks_.drawLegalLine) hooks_.drawLegalLine();
    if (hooks_.drawLoadingText) hooks_.drawLoadingText(Text(kTextLoading));
    FlipBackBuffer();
}

void VRKSocket::DrawLoadingFrame() {
    if (!GetDirectXDraw()) return;
    char name[32];
    std::snprintf(name, sizeof name, "back-loading-%d", UserSettings::Instance().GetLoadingBackgroundId());
    std::unique_ptr<CV2Sprite> background = LoadSpriteIfPresent(name);
    DrawLoadingFrame(background.get());
    if (background) background->Release();
}

bool VRKSocket::CharacterScreens() {
    const int8_t entry = g_FrontEndState.load();
    return hooks_.characterScreens ? hooks_.characterScreens(entry) : RunCharacterScreens(entry);
}

void VRKSocket::DrawStartupScreen(bool present) {
    if (!GetDirectXDraw()) return;
    char name[32];
    std::snprintf(name, sizeof name, "back-startup-%d", UserSettings::Instance().GetStartupBackgroundId());
    std::unique_ptr<CV2Sprite> background = LoadSpriteIfPresent(name);
    DrawLoadingBackground(background.get());
    if (hooks_.drawLegalLine) hooks_.drawLegalLine();
    if (present) FlipBackBuffer();
    if (background) background->Release();
}

void VRKSocket::EnterInGame() {
    GetTargetFollowState().ownFacing = 1;
    Comm::Get().mode = Comm::kModeGame;
    keys_.fill(0);
    enterRequestSent_ = false;
    lastClockTick_ = Clock().NowMs();
    DrawStartupScreen(false);
}

void VRKSocket::ConnectionLost() {
    const std::string text = Text(kTextConnectionLost);
    if (hooks_.chatLine) hooks_.chatLine(text, kColourRed);
    Clock().SleepMs(kLostChatSleepMs);
    const std::string message = FormatLostConnectionText(text);
    if (hooks_.setError)
        hooks_.setError(1, message);
    else
        ExitState::Instance().SetError(1, message);
    if (hooks_.postClose)
        hooks_.postClose(kCloseConnectionLost);
    else
        qyx::platform::PostWindowMessage(kMsgClose, kCloseConnectionLost);
    Clock().SleepMs(kLostCloseSleepMs);
}

void VRKSocket::SendEnterRequest() {
    DrawStartupScreen(true);
    Clock().SleepMs(kEnterSleepMs);
    const std::string name = GetChosenCharacterName();
    GetPlayer().SetCharacterInPlay(name);
    if (hooks_.setLastPlayer)
        hooks_.setLastPlayer(name);
    else
        UserSettings::Instance().SetLastPlayer(name);
    if (hooks_.loadCharacter)
        hooks_.loadCharacter();
    else if (GetGameFlowHooks().loadCharacter)
        GetGameFlowHooks().loadCharacter();
    if (CharacterOptions::Instance().GetLastWasdModeEnabled()) {
        if (hooks_.toggleWasd)
            hooks_.toggleWasd(false);
        else
            ToggleWasdMode(false);
    }
    // The name travels with an 8-bit length: a longer one is never sent.
    if (const std::optional<VRKPacket> request = BuildEnterGameRequest(name, GetPlayer().loginReplyValue.load())) {
        Send(*request);
    } else {
        DebugLog::Write(kSocketLogSource, __LINE__, "enter game: character name of %zu bytes not sent", name.size());
    }
    enterRequestSent_ = true;
    Clock().SleepMs(kEnterSleepMs);
}

void VRKSocket::InGamePass() {
    LockGameLogic();
    try {
        const bool alive = hooks_.serverAlive ? hooks_.serverAlive() : Comm::Get().IsServerAlive();
        if (!alive) {
            ConnectionLost();
            UnlockGameLogic();
            return;
        }
        GameFlowState& flow = GetGameFlow();
        if (flow.characterChosen.load() && !enterRequestSent_) SendEnterRequest();
        const uint32_t now = Clock().NowMs();
        if (hooks_.expireBanner) hooks_.expireBanner(now);
        if (now - lastClockTick_ > kClockTickMs) {
            lastClockTick_ = now;
            if (hooks_.clockTick) hooks_.clockTick();
        }
        if (hooks_.updateObjects) hooks_.updateObjects();
        if (!flow.characterChosen.load()) MovementStep();
    } catch (...) {
        UnlockGameLogic();
        throw;
    }
    UnlockGameLogic();
}

void VRKSocket::RunInGameLoop() {
    while (!Quitting()) {
        InGamePass();
        WaitForNextPass();
    }
}

uint32_t VRKSocket::MsUntilNextPass() const {
    if (GetWalkState().stopped.load() == 0 || GetKeyboardWalkState().mode.load() != 0) return 1;
    for (const uint8_t k : keys_)
        if (k != 0) return 1;
    const uint32_t now = Clock().NowMs();
    // Milliseconds from now until more than `interval` has passed since `since` (at least 1).
    auto until = [now](uint32_t since, uint32_t interval) -> uint32_t {
        const uint32_t passed = now - since;
        return passed > interval ? 1 : interval + 1 - passed;
    };
    uint32_t wait = until(lastClockTick_, kClockTickMs);
    if (hooks_.msUntilObjectsUpdate) {
        const uint32_t objects = hooks_.msUntilObjectsUpdate();
        if (objects < wait) wait = objects > 0 ? objects : 1;
    }
    const InGameFlags& flags = GetInGameFlags();
    const TargetFollowState& follow = GetTargetFollowState();
    const int32_t range = (follow.useOnReach.load() || follow.actOnReach.load()) ? 3
                          : follow.attackOnReach.load()                          ? 1
                                                                                 : 0;
    if (!flags.stopReported.load() && HasReachedWalkTarget(range)) {
        const uint32_t report = until(flags.lastStopReportMs.load(), kStopReportMs);
        if (report < wait) wait = report;
    }
    return wait;
}

void VRKSocket::WaitForNextPass() {
    const uint32_t ms = MsUntilNextPass();
    // A clock of the caller's (tests) moves by its own sleep; on the system clock the wait ends
    // early when a key, a started walk or the exit request wakes the thread.
    if (hooks_.clock)
        Clock().SleepMs(ms);
    else
        qyx::platform::GameThreadWake().WaitFor(ms);
}

void VRKSocket::MovementStep() {
    using namespace gamekeys;
    IClock& clock = Clock();
    TargetFollowState& follow = GetTargetFollowState();
    InGameFlags& flags = GetInGameFlags();
    WalkWorld& world = GetWalkWorld();

    uint32_t now = clock.NowMs();
    if (now - follow.lastStepTime.load() > kStepIntervalMs && !follow.stepAllowed.load() &&
        !follow.moveCompletionRequest.load())
        follow.stepAllowed = 1;

    if (hooks_.readKeys) {
        hooks_.readKeys(keys_.data());
    } else {
        qyx::platform::InputState input;
        qyx::platform::GetInputState(input);
        std::memcpy(keys_.data(), input.keys, keys_.size());
    }
    const bool ctrl = keys_[kLeftCtrl] || keys_[kRightCtrl];
    flags.ctrlDown = ctrl;
    flags.altDown = !ctrl && (keys_[kLeftAlt] || keys_[kRightAlt]);
    const bool shift = keys_[kLeftShift] || keys_[kRightShift];

    if (hooks_.lockUi) hooks_.lockUi();
    struct UiUnlock {
        const VRKSocketHooks& h;
        ~UiUnlock() {
            if (h.unlockUi) h.unlockUi();
        }
    } uiUnlock{hooks_};
    const bool trade = hooks_.tradeWindowShown && hooks_.tradeWindowShown();

    UpdateKeyboardWalk(keys_.data());
    if (GetGameFlow().positionUpdate.load() || !flags.objectsSorted.load()) return;

    if (!trade && !ctrl && !shift) {
        const KeyStep step =
            ChooseKeyStep(keys_.data(), !world.NumLockOn(), world.WasdAllowed() && !world.ChatTyping());
        if (step.id != 0) {
            StopWalking();
            follow.follow = 0;
            follow.chase = 0;
            flags.heldButtonWalk = false;
            follow.useOnReach = 0;
            follow.actOnReach = 0;
            if (hooks_.lockObjects) hooks_.lockObjects();
            const bool occupied = hooks_.cellOccupied && hooks_.cellOccupied(step.dx, step.dy);
            if (!occupied && follow.stepAllowed.load()) {
                flags.stopReported = false;
                follow.stepAllowed = 0;
                follow.lastStepTime = clock.NowMs();
                Send(step.id);
            }
            if (hooks_.unlockObjects) hooks_.unlockObjects();
        }
    }

    const int32_t range = (follow.useOnReach.load() || follow.actOnReach.load()) ? 3
                          : follow.attackOnReach.load()                          ? 1
                                                                                 : 0;
    now = clock.NowMs();
    if (!GetWalkState().stopped.load() && follow.follow.load() && follow.stepAllowed.load() &&
        !HasReachedWalkTarget(range)) {
        const int16_t d = DirectionToWalkTarget();
        if (d != 0) {
            flags.stopReported = false;
            follow.stepAllowed = 0;
            follow.lastStepTime = now;
            StepWalkOrigin();
            Send(static_cast<uint16_t>(210 + d));
        }
    } else if (!flags.stopReported.load() && HasReachedWalkTarget(range) &&
               now - flags.lastStopReportMs.load() > kStopReportMs) {
        flags.stopReported = true;
        flags.lastStopReportMs = now;
        StopWalking();
        Send(9);
        Send(request::kWorldView);
    }
}

void VRKSocket::ToggleWasdMode(bool flip) {
    CharacterOptions& options = CharacterOptions::Instance();
    if (!options.GetCanUseWasd()) return;
    if (flip) options.SetWasdModeEnabled(!options.GetWasdModeEnabled());
    const std::string line = Text(options.GetWasdModeEnabled() ? kTextWasdOn : kTextWasdOff);
    if (hooks_.chatLine) hooks_.chatLine(line, kColourWasd);
}

// ---- the login screen ----

namespace {
// The handshake and the connect-failed path run on one worker thread at a time.
std::mutex g_workerMutex;
std::thread g_loginWorker;

void StartLoginWorker(std::function<void()> body) {
    std::lock_guard<std::mutex> l(g_workerMutex);
    if (g_loginWorker.joinable()) g_loginWorker.join();
    g_loginWorker = std::thread([body = std::move(body)] {
        qyx::platform::NameThisThread("login");
        body();
    });
}
void JoinLoginWorker() {
    std::lock_guard<std::mutex> l(g_workerMutex);
    if (g_loginWorker.joinable()) g_loginWorker.join();
}

HandshakeEnvironment ProcessHandshakeEnvironment() {
    HandshakeEnvironment env;
    env.language = UserSettings::Instance().GetGameLanguage();
    env.halfViewCellsX = Global::GetInstance().GetHalfViewCellsX();
    env.halfViewCellsY = Global::GetInstance().GetHalfViewCellsY();
    return env;
}

// The pointer and a click (the left button released) since the last read.
void ReadPlatformMouse(int32_t& x, int32_t& y, bool& click) {
    static bool wasDown = false;
    static qyx::platform::ButtonReader buttons;
    qyx::platform::InputState input;
    // Every transition since the last read: a press and a release that came together click too.
    click = false;
    bool more = true;
    while (more) {
        more = qyx::platform::TakeInputSample(buttons, input);
        const bool down = input.buttons[0] != 0;
        click = click || (wasDown && !down);
        wasDown = down;
    }
    x = input.x;
    y = input.y;
}
}  // namespace

bool VRKSocket::RunLauncherScreen(LauncherContext& context, bool loginMode) {
    if (!hooks_.runLauncher) {
        // No launcher in this program: nothing to connect with.
        DebugLog::Write(kSocketLogSource, __LINE__, "login: no account and no launcher");
    } else if (hooks_.runLauncher(context, loginMode ? 1 : 0) != 1) {
        return true;
    }
    ExitState::Instance().RequestExit(false);
    if (hooks_.postClose)
        hooks_.postClose(kCloseConnectionLost);
    else
        qyx::platform::PostWindowMessage(kMsgClose, kCloseConnectionLost);
    return false;
}

void VRKSocket::LoginScreen() {
    try {
        FillCursorTables(DatabaseCursorSource());
        if (!UserSettings::Instance().GetGameConnectMusicOff() && hooks_.playTitleMusic) hooks_.playTitleMusic();
        if (hooks_.createClickSound)
            hooks_.createClickSound();
        else
            CreateDropItemSound();
        const std::function<void()> playClick =
            hooks_.playClick ? hooks_.playClick : std::function<void()>(PlayDropItemSound);

        LoginPainter painter(hooks_.drawLegalLine, hooks_.drawCursor, [this](int id) { return Text(id); });
        char name[32];
        std::snprintf(name, sizeof name, "back-startup-%d", UserSettings::Instance().GetStartupBackgroundId());
        std::unique_ptr<CV2Sprite> startup = LoadSpriteIfPresent(name);
        LauncherContext context;
        context.background = startup.get();
        context.playClick = playClick;
        context.drawLegalLine = hooks_.drawLegalLine;
        context.drawCursor = hooks_.drawCursor;

        LoginScreenEnvironment env;
        env.clock = hooks_.clock;
        env.quit = hooks_.quit;
        env.accountIp = hooks_.accountIp;
        env.connect = [](const std::string& host, uint16_t port) {
            Comm& comm = Comm::Get();
            comm.Close();
            comm.SetHost(host);
            comm.SetPort(port);
            qyx::platform::TraceLog("login: connecting to %s:%u", host.c_str(), unsigned{port});
            if (!comm.Connect()) return false;
            GetPlayer().port = port;
            return true;
        };
        env.startHandshake = [this] {
            // The login strings of this run go with the login request.
            GetPlayer().SetAccount(g_LoginAccount);
            GetPlayer().SetPassword(g_LoginPassword);
            HandshakeEnvironment henv = ProcessHandshakeEnvironment();
            henv.text = hooks_.text;
            StartLoginWorker([henv] { Handshake(henv).Run(); });
        };
        env.startConnectFailed = [] { StartLoginWorker([] { Handshake().ConnectFailed(); }); };
        env.closeConnection = [] { Comm::Get().Close(); };
        env.readMouse = ReadPlatformMouse;
        env.takeKey = [] { return FrontEndKey::Instance().Take(); };
        env.dropKeys = [] { FrontEndKey::Instance().Clear(); };
        env.playClick = playClick;
        env.runLauncher = [this, &context](int mode) { return RunLauncherScreen(context, mode == 1); };
        env.launcherActive = hooks_.launcherActive;
        env.accountEmpty = [] { return IsLoginAccountEmpty(); };
        env.postClose = [this](uint32_t marker) {
            if (hooks_.postClose)
                hooks_.postClose(marker);
            else
                qyx::platform::PostWindowMessage(kMsgClose, marker);
        };
        env.text = [this](int id) { return Text(id); };
        env.finishLogin = [this] {
            for (const char* map : kWorldMaps)
                if (hooks_.addWorld) hooks_.addWorld(map);
            if (hooks_.resetObjects) hooks_.resetObjects();
            Global::GetInstance().LoadZoneNames();
            if (!SmoothInitObjectThread().IsRunning()) StartSmoothInitObject();
            if (!SecondInitObjectThread().IsRunning() && !g_boCatalogueReady.load()) StartSecondInitObject();
        };
        env.draw = [&painter](const LoginFrame& frame) { return painter.Draw(frame); };

        ::LoginScreen screen(env);
        LockGameLogic();
        screen.Enter();
        UnlockGameLogic();
        screen.RunLoop();
        JoinLoginWorker();
        if (hooks_.destroyClickSound)
            hooks_.destroyClickSound();
        else
            DestroyDropItemSound();
        if (startup) startup->Release();
    } catch (const std::exception& e) {
        DebugLog::Write(kSocketLogSource, 1630, "Exception: %s", e.what());
    } catch (...) {
        DebugLog::Write(kSocketLogSource, 1634, "Exception: Unknowed");
    }
}

// ---- the thread ----

bool StartGameThread() {
    std::lock_guard<std::mutex> l(g_socketThreadMutex);
    return GameThread().Start([] { VRKSocket::Instance().Run(); });
}

bool JoinGameThread(uint32_t timeoutMs) {
    std::lock_guard<std::mutex> l(g_socketThreadMutex);
    const bool joined = GameThread().Join(timeoutMs);
    JoinLoginWorker();
    return joined;
}

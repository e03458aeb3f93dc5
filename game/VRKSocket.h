// The game thread: VRKSocket::Run carries the player from the login screen through the loading
// screen and the character screens into the in-game loop, which runs until the program quits.
//
// The in-game loop, about once per millisecond: the connection-alive test, the enter-game request
// (13) once a character is chosen, the game clock, the world-object update and the movement step
// that turns held keys (arrows, keypad with NumLock off, W/A/S/D in WASD mode) and the walk
// target into step requests 211 to 218, at most one step per 100 ms unless another thread re-arms
// the step.
//
// Everything that belongs to higher areas (world objects, windows, chat log, launcher, cursor,
// sound) is reached through VRKSocketHooks, registered by start-up. An empty hook is skipped or
// falls back to a do-nothing default, so the loop runs before those areas exist. The clock, the
// key array, the alive test and the sending can be replaced too: tests drive the loop by hand.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "core/Locks.h"
#include "Network/VRKPacket.h"

class CV2Sprite;
struct LauncherContext;

// DirectInput key codes the in-game loop reads.
namespace gamekeys {
constexpr uint8_t kLeftCtrl = 0x1D, kRightCtrl = 0x9D, kLeftAlt = 0x38, kRightAlt = 0xB8;
constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;
constexpr uint8_t kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;
constexpr uint8_t kW = 0x11, kS = 0x1F, kA = 0x1E, kD = 0x20;
constexpr uint8_t kPad8 = 0x48, kPad2 = 0x50, kPad4 = 0x4B, kPad6 = 0x4D;
constexpr uint8_t kHome = 0xC7, kPad7 = 0x47, kEnd = 0xCF, kPad1 = 0x4F;
constexpr uint8_t kPageUp = 0xC9, kPad9 = 0x49, kPageDown = 0xD1, kPad3 = 0x51;
}  // namespace gamekeys

// The keyboard step's choice: the cell offset from the view centre and the request id (211..218),
// or id 0 when no key row matches. `keypad` is true while NumLock is off, `wasd` while the W/A/S/D
// keys walk.
struct KeyStep {
    int dx = 0;
    int dy = 0;
    uint16_t id = 0;
};
KeyStep ChooseKeyStep(const uint8_t* keys, bool keypad, bool wasd);

// The exit message of a lost connection: the text with its integer conversions filled with 24 and
// 0 (the text is data: nothing but %d, %i, %u and %% is interpreted), at most 99 characters.
std::string FormatLostConnectionText(const std::string& text);

// Flags of the in-game loop that other threads read or set.
struct InGameFlags {
    std::atomic<bool> ctrlDown{false};
    std::atomic<bool> altDown{false};
    // Set by the world mouse actions while a held left button walks; a keyboard step clears it.
    std::atomic<bool> heldButtonWalk{false};
    // 1 when the end of the current walk has been reported (requests 9 and 60).
    std::atomic<bool> stopReported{true};
    std::atomic<uint32_t> lastStopReportMs{0};
    // Cleared when an object is added, set by each sort of the objects for drawing; no step is
    // taken while it is clear.
    std::atomic<bool> objectsSorted{true};
};
InGameFlags& GetInGameFlags();

struct VRKSocketHooks {
    // ---- replaceable process services (tests) ----
    IClock* clock = nullptr;                                     // default: the system clock
    std::atomic<bool>* quit = nullptr;                           // default: g_boQuitApp
    std::function<void(uint8_t* keys)> readKeys;                 // 256 bytes; default: the platform input
    std::function<void(const VRKPacket&)> send;                  // default: the game connection
    std::function<bool()> serverAlive;                           // default: Comm::IsServerAlive
    std::function<void(uint32_t marker)> postClose;              // default: close message to the window
    std::function<void(int code, const std::string&)> setError;  // default: ExitState::SetError
    std::function<std::string(int)> text;                        // default: the localized text table
    std::function<void()> resetReceiveTime;                      // default: Comm::ResetReceiveTime
    std::function<void()> startKeepAlive;                        // default: Comm::StartKeepAlive
    std::function<bool()> worldGraphicsLoaded;                   // default: SecondInitObject has finished
    std::function<bool()> worldGraphicsFailed;                   // default: SecondInitObject has failed
    std::function<bool(int8_t entryState)> characterScreens;     // default: RunCharacterScreens
    std::function<void()> loadCharacter;                         // default: GameFlowHooks::loadCharacter
    std::function<void(bool flip)> toggleWasd;                   // default: VRKSocket::ToggleWasdMode
    std::function<void(const std::string&)> setLastPlayer;       // default: qyx.ini LAST_PLAYER
    std::function<std::string()> accountIp;                      // default: qyx.ini ACCOUNT_IP

    // ---- higher areas ----
    std::function<void(const std::string& text, uint32_t colour)> chatLine;  // system line, shown on screen
    std::function<void()> updateObjects;  // VisualObjectList::Lock, UpdateObjects, Unlock
    // Milliseconds until updateObjects has work again (the objects' next tick); default: none due.
    std::function<uint32_t()> msUntilObjectsUpdate;
    std::function<void()> lockObjects;
    std::function<void()> unlockObjects;
    // The occupied-cell grid at (view centre + dx, view centre + dy), read with Objects held.
    std::function<bool(int dx, int dy)> cellOccupied;
    std::function<void()> lockUi;  // the root window's UI lock
    std::function<void()> unlockUi;
    std::function<bool()> tradeWindowShown;
    std::function<void()> clockTick;                   // one game second
    std::function<void(uint32_t nowMs)> expireBanner;  // clears the zone banner after its time
    std::function<void()> acquireKeyboard;

    // ---- drawing (the loading and start-up screens) ----
    std::function<void()> drawLegalLine;
    std::function<void(const std::string&)> drawLoadingText;

    // ---- login screen ----
    std::function<void()> playTitleMusic;
    std::function<void()> createClickSound;
    std::function<void()> destroyClickSound;
    std::function<void()> playClick;
    // The built-in launcher (mode 0 menu, 1 login): 1 when the player quits, 0 to connect.
    std::function<int(LauncherContext&, int mode)> runLauncher;
    std::function<bool()> launcherActive;
    std::function<void(const char* mapName)> addWorld;  // Tileset::AddWorld, in world order
    std::function<void()> resetObjects;                 // VisualObjectList::Reset
    std::function<void(int32_t x, int32_t y)> drawCursor;
};

class VRKSocket {
public:
    static constexpr uint32_t kStepIntervalMs = 100;
    static constexpr uint32_t kClockTickMs = 50;
    static constexpr uint32_t kStopReportMs = 1000;
    static constexpr uint32_t kLostChatSleepMs = 2500;
    static constexpr uint32_t kLostCloseSleepMs = 250;
    static constexpr uint32_t kLoadingFrameMs = 50;
    static constexpr int kTextConnectionLost = 98;
    static constexpr int kTextLoading = 1;
    static constexpr int kTextDataNotLoaded = 503;
    static constexpr int kTextWasdOn = 1331;
    static constexpr int kTextWasdOff = 1332;
    static constexpr uint32_t kColourRed = 0x0000FF;
    static constexpr uint32_t kColourWasd = 0x00DCFF;

    VRKSocket();
    virtual ~VRKSocket();
    VRKSocket(const VRKSocket&) = delete;
    VRKSocket& operator=(const VRKSocket&) = delete;

    // The process-wide instance.
    static VRKSocket& Instance();

    void SetHooks(VRKSocketHooks hooks);
    const VRKSocketHooks& Hooks() const { return hooks_; }

    // The game thread's body. Returns when the program quits (or after an exception, logged).
    void Run();
    // The login screen; returns when the handshake succeeded or the program is quitting.
    void LoginScreen();
    // The login screen's launcher step: runs the launcher (menu or login mode); true to go on to
    // the login handshake. When the player quits (or the program has no launcher) the exit is
    // requested (the quit flag) and the window is sent a close with 0x6969.
    bool RunLauncherScreen(LauncherContext& context, bool loginMode);
    // The character screens from the front-end state set by Run; true when a character was chosen.
    bool CharacterScreens();
    // Flips WASD_MODE_ENABLED (when flip) and announces the mode; nothing without CAN_USE_WASD.
    void ToggleWasdMode(bool flip);

    // The phases of Run, public so that tests run them one by one.
    void LoadingScreen();
    // One frame of the loading screen, presented: the background "back-loading-%d" of the
    // settings, the legal line and the loading text. Nothing without a display. The enter-game
    // reply's wait draws it while the character is placed.
    void DrawLoadingFrame();
    // Entry into the in-game loop: own facing 1, connection to dispatching mode, key array zeroed.
    void EnterInGame();
    // One pass of the in-game loop without its wait.
    void InGamePass();
    // The in-game loop: passes until the program quits, each followed by WaitForNextPass.
    void RunInGameLoop();
    // How long the loop may wait after a pass, in milliseconds (at least 1). 1 while a key is down,
    // the keyboard auto-walk is on or a walk is under way: those steps are paced by the step
    // interval and by the server's and the render thread's re-arming of the step flag, which the
    // loop looks at every millisecond. Otherwise until the next timed work: the game clock's tick,
    // the objects' update and a due stop report. A key, a started walk or the exit request wake the
    // loop earlier (GameThreadWake).
    uint32_t MsUntilNextPass() const;
    // The movement step (inside the game-logic lock).
    void MovementStep();
    bool EnterRequestSent() const { return enterRequestSent_; }
    // The key array of the loop (the keys of the last pass).
    const std::array<uint8_t, 256>& Keys() const { return keys_; }

private:
    void DrawLoadingFrame(CV2Sprite* background);
    IClock& Clock() const;
    bool Quitting() const;
    void Send(uint16_t id);
    void Send(const VRKPacket& packet);
    std::string Text(int id) const;
    void ConnectionLost();
    void SendEnterRequest();
    void DrawStartupScreen(bool present);
    void WaitForNextPass();

    CriticalSectionWrapper lock_;
    VRKSocketHooks hooks_;
    std::array<uint8_t, 256> keys_{};
    bool enterRequestSent_ = false;
    uint32_t lastClockTick_ = 0;
};

// Starts the game thread (VRKSocket::Run on the process-wide instance) once; false when it runs.
bool StartGameThread();
// Waits up to `timeoutMs` for the game thread to end and joins it; it is never killed. True when
// it has ended (or never started).
bool JoinGameThread(uint32_t timeoutMs);

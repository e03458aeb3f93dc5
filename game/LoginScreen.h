// The login screen: connects to the game server of the settings, runs the login handshake on its
// own thread and shows its progress and errors in a panel over the loading background. Once the
// handshake has succeeded it registers the eight world maps, starts the two loading threads of
// the world graphics and ends.
//
// LoginScreen holds the pass logic (state by state: connect, failed, waiting, done) over an
// environment of functions, so tests drive it without a window or a server; LoginPainter draws
// one frame of it on the back buffer. VRKSocket::LoginScreen puts the two together.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/Clock.h"

class CV2Sprite;

// What the built-in launcher gets from the login screen.
struct LauncherContext {
    CV2Sprite* background = nullptr;  // "back-startup-%d"; may hold no image
    std::function<void()> playClick;
    std::function<void()> drawLegalLine;
    std::function<void(int32_t x, int32_t y)> drawCursor;  // the game cursor at the pointer
};

// The game cursor's sprites by cursor number, with their masks (empty where none). Read by the
// cursor drawing and the world mouse actions.
struct CursorTables {
    static constexpr int kCount = 19;
    std::array<CV2Sprite*, kCount> cursor{};
    std::array<CV2Sprite*, kCount> mask{};
};
CursorTables& GetCursorTables();

// How a cursor number is made: one sprite with its mask, or an animation of frames.
struct CursorSpec {
    const char* sprite = nullptr;  // single sprite (with "mask" when not null)
    const char* mask = nullptr;
    const char* framePrefix = nullptr;  // animation: prefix + 4-digit frame number
    int firstFrame = 0, lastFrame = 0, frameStep = 1;
    bool frameMasks = false;  // each frame with its "<frame>Mask"
};
// The sprites and frames of cursor number n (0..18).
CursorSpec CursorSpecOf(int n);

// Fills the tables from the sprites the source gives (null where a sprite is missing). Every mask
// entry is emptied first. The sprites belong to the source.
struct CursorSource {
    std::function<CV2Sprite*(const std::string& name)> sprite;
    std::function<CV2Sprite*(const CursorSpec& spec)> animation;
};
void FillCursorTables(const CursorSource& source);
// A source that loads the cursor sprites from the sprite database once and keeps them for the run.
CursorSource DatabaseCursorSource();
// Frees the sprites of DatabaseCursorSource and empties the tables (exit).
void FreeCursorSprites();

// One frame of the login screen as the painter needs it.
struct LoginFrame {
    int32_t state = 0;
    std::array<std::string, 5> lines;
    int32_t mouseX = 0, mouseY = 0;
    bool showCursor = false;
};
// The button's rectangle of the last frame drawn (both ends included).
struct ButtonRect {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct LoginScreenEnvironment {
    IClock* clock = nullptr;                 // default: the system clock
    std::atomic<bool>* quit = nullptr;       // default: g_boQuitApp
    std::function<std::string()> accountIp;  // default: qyx.ini ACCOUNT_IP
    // Close, set the address and connect; false when the connection could not be made.
    std::function<bool(const std::string& host, uint16_t port)> connect;
    std::function<void()> startHandshake;      // the handshake on its own thread
    std::function<void()> startConnectFailed;  // the failure path on its own thread
    std::function<void()> closeConnection;
    std::function<void(int32_t& x, int32_t& y, bool& click)> readMouse;
    std::function<uint8_t()> takeKey;  // the front-end key (0 none)
    std::function<void()> dropKeys;    // every front-end key typed so far dropped
    std::function<void()> playClick;
    // The launcher (mode 0 menu, 1 login): true to connect, false when the player quit.
    std::function<bool(int mode)> runLauncher;
    std::function<bool()> launcherActive;
    std::function<bool()> accountEmpty;
    std::function<void(uint32_t marker)> postClose;
    std::function<std::string(int)> text;
    // State 4: the worlds, the objects, the zone names and the loading threads.
    std::function<void()> finishLogin;
    // Draws and presents one frame; answers the button's rectangle.
    std::function<ButtonRect(const LoginFrame&)> draw;
};

class LoginScreen {
public:
    static constexpr int kTextConnecting = 82;
    static constexpr int kTextConnectionFailed = 84;
    static constexpr int kTextButton = 586;
    static constexpr uint32_t kPassSleepMs = 25;
    static constexpr uint8_t kKeyEnter = 13;
    static constexpr uint8_t kKeyEscape = 27;

    explicit LoginScreen(LoginScreenEnvironment env);

    // The entry steps after the sprites: state 0, the launcher when no account is known.
    void Enter();
    // One pass: draw, present, sleep, read the mouse, act on the state. The first pass that shows
    // the panel of a state (the progress, the failure with its button) drops the keys typed
    // before it.
    void Pass();
    // Passes until the screen is left or the program quits.
    void RunLoop();

    bool Leave() const { return leave_; }
    bool ShowCursor() const { return cursor_; }
    const ButtonRect& Button() const { return button_; }

private:
    bool Quitting() const;
    std::string Text(int id) const;
    void Connect();

    LoginScreenEnvironment env_;
    bool leave_ = false;
    bool cursor_ = false;
    ButtonRect button_;
    int32_t mouseX_ = 0, mouseY_ = 0;
    int32_t shownState_ = -1;  // the state of the last frame drawn
};

// Draws the login screen's frames onto the display's back buffer: the loading background, the
// legal line, the panel with its lines and button, the cursor. Sprites that the data files do not
// hold are left out (a plain panel stands in for the panel sprite).
class LoginPainter {
public:
    LoginPainter(std::function<void()> drawLegalLine, std::function<void(int32_t, int32_t)> drawCursor,
                 std::function<std::string(int)> text);
    ~LoginPainter();
    LoginPainter(const LoginPainter&) = delete;
    LoginPainter& operator=(const LoginPainter&) = delete;

    ButtonRect Draw(const LoginFrame& frame);

    static constexpr int32_t kFallbackPanelWidth = 392;
    static constexpr int32_t kFallbackPanelHeight = 240;
    static constexpr int32_t kFallbackButtonWidth = 92;
    static constexpr int32_t kFallbackButtonHeight = 24;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws a sprite at (0, 0) onto the back buffer when it holds an image; exceptions are logged.
void DrawLoadingBackground(CV2Sprite* sprite);
// A sprite from the database, or null when the data files do not hold it (no stand-in).
std::unique_ptr<CV2Sprite> LoadSpriteIfPresent(const std::string& name);

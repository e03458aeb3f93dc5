// The character screens on the game thread: the pass loop over the front-end state machine
// (game/FrontEnd.h) that takes the replies from the connection's queue, turns keys and clicks into
// its input, and draws one full frame per pass.
//
// What belongs to higher areas (the character figure and the game cursor of the world objects and
// the input area, the click sound of the sound area, the legal line of the start-up code) is
// reached through CharacterScreenHooks, which the start-up code fills; an empty hook draws or plays
// nothing.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "display/DDrawTypes.h"
#include "game/FrontEnd.h"
#include "game/FrontEndLayout.h"
#include "platform/Input.h"
#include "Network/VRKPacket.h"

// Runs the character screens from the entry state (15 or 17) until a character is chosen (true;
// FrontEndState is then 25 and the chosen name is set) or the program quits or the window is
// closed (false).
bool RunCharacterScreens(int8_t entryState);

struct CharacterScreenHooks {
    // Draws the figure of a character: a temporary world object of `type` with skin 71 and the nine
    // worn-appearance values, at (x, y) facing `direction` (keypad codes) clipped to `view`, onto the
    // back buffer, under the world objects' lock.
    std::function<void(int x, int y, int direction, const RECT& view, int16_t type,
                       const std::array<uint16_t, 9>& appearance)>
        drawFigure;
    // The own world object's type (10011 men, 10012 women, or the chosen entry's).
    std::function<void(int16_t type)> setOwnObjectType;
    // Entry: the mouse and keyboard devices made available.
    std::function<void()> prepareInput;
    // Entry: the game cursor switched on with the front-end pointer shape.
    std::function<void()> showCursor;
    // The game cursor at a screen position onto the back buffer. Empty: a plain arrow is drawn.
    std::function<void(int x, int y)> drawCursor;
    // The maker's legal line near the bottom of the back buffer.
    std::function<void()> drawLegalLine;
    // The shared click sound ("Generic Drop Item") of the front-end screens.
    std::function<void()> createClickSound;
    std::function<void()> destroyClickSound;
    std::function<void()> playClickSound;
};
// Several areas fill these: each takes a copy of the current hooks, sets its own and stores the
// copy back, at start-up before the game thread runs.
void SetCharacterScreenHooks(CharacterScreenHooks hooks);
CharacterScreenHooks& GetCharacterScreenHooks();

// The click sound of the front-end screens (the login screen uses them too).
void CreateDropItemSound();
void DestroyDropItemSound();
void PlayDropItemSound();

// The pointer of one read: position and the left button's event (0 nothing, 1 held, 2 click,
// 3 double click).
struct FrontEndMouseState {
    int x = 0;
    int y = 0;
    int left = 0;
};

// The mouse of the front-end screens over the platform's input snapshot: a release of the left
// button after a press seen by a poll is a click, handed out once. Poll it often (the pass polls
// during its sleeps) so that short clicks are seen.
class FrontEndMouse {
public:
    explicit FrontEndMouse(const IClock& clock = SystemClock()) : clock_(clock) {}
    // Applies one snapshot: position, held state, release → click.
    void Apply(int x, int y, bool leftDown);
    void Poll();  // from the platform's input state
    // Position and the left event; a click or double click is consumed by the read.
    FrontEndMouseState Read();

private:
    const IClock& clock_;
    int x_ = 0, y_ = 0;
    bool down_ = false;
    int pending_ = 0;
    bool clickedBefore_ = false;
    uint32_t lastClick_ = 0;
    qyx::platform::ButtonReader buttons_;
};

// Everything a pass reaches outside the screens; the defaults are the process's own.
struct CharacterScreensEnvironment {
    IClock* clock = nullptr;  // time and the sleeps of a pass (default: the system clock)
    // The oldest queued reply (false when the queue is empty).
    std::function<bool(std::unique_ptr<VRKPacket>&)> popReply;
    std::function<bool()> serverAlive;
    std::function<uint8_t()> takeKey;  // the key byte, taken (0 none)
    std::function<void()> dropKeys;    // every key typed so far dropped (at the entry)
    std::function<FrontEndMouseState()> readMouse;
    std::function<void()> pollMouse;           // between the slices of a sleep
    std::function<bool()> quitting;            // the quit flag
    std::function<void(int8_t)> publishState;  // the process-wide front-end state
    std::function<void()> lockGameLogic;
    std::function<void()> unlockGameLogic;
    std::function<std::string()> messageOfTheDay;  // taken once at entry
    std::function<std::string(const std::string&)> versionLabel;
    std::function<int()> backgroundId;  // 1..4
    std::function<void()> present;      // the back buffer onto the window
    bool draw = true;                   // false: no fonts, sprites or frames (tests of the machine)
    SpriteSizeOf spriteSizes;           // without drawing: the sizes the hit test assumes
    // The machine's environment (sending, texts, random draws, closing the window, ...).
    FrontEndEnvironment frontEnd;
};
// The process's environment: the connection's queue, the window thread's key byte, the platform's
// mouse, the localized texts, the settings, the hooks.
CharacterScreensEnvironment DefaultCharacterScreensEnvironment();

class CharacterScreens {
public:
    enum class PassResult { Continue, Left, Quit, Closed, Failed };

    explicit CharacterScreens(CharacterScreensEnvironment env);
    ~CharacterScreens();
    CharacterScreens(const CharacterScreens&) = delete;
    CharacterScreens& operator=(const CharacterScreens&) = delete;

    // Entry: texts wrapped, sprites loaded, sound made, the pass state reset, the machine in `state`;
    // the keys typed before (while connecting and loading) dropped.
    void Enter(int8_t state);
    // One pass of the loop. Anything but Continue ends the loop; the caller then destroys it.
    PassResult Pass();
    // Passes until the loop ends; true when a character was chosen.
    bool Run();

    FrontEnd& Machine() { return machine_; }
    // The geometry of this frame (view size from the settings' view, sprite sizes from the sprites).
    FrontEndGeometry Geometry() const;
    // Draws the frame of the current state onto the back buffer (background, screen, cursor).
    void DrawFrame();
    // The pass's mouse position (for tests).
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    bool CaretOn() const { return caret_.on; }
    const FigurePose& Pose() const { return pose_; }

private:
    struct Painter;
    // One frame's drawing: a drawer per screen.
    struct FrameDrawer;

    void DrawScreen(FrameDrawer& frame);

    void ReadReplies();
    void SleepPolling(uint32_t ms);
    void Release();

    CharacterScreensEnvironment env_;
    FrontEnd machine_;
    std::unique_ptr<Painter> painter_;
    CaretBlink caret_;
    FigurePose pose_;
    uint32_t lastReply_ = 0;
    uint32_t lastCheck_ = 0;
    bool click_ = false;
    int mouseX_ = 0, mouseY_ = 0;
    bool released_ = false;
};

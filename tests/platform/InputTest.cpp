#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "tests/SdlInputEvents.h"

using namespace qyx::platform;

namespace {
InputState Snapshot() {
    InputState s;
    GetInputState(s);
    return s;
}
TEST(VirtualKeys, SdlKeysMapToTheGameKeyNumbers) {
    const std::pair<SDL_Keycode, uint32_t> cases[] = {
        {SDLK_A, 'A'},          {SDLK_Z, 'Z'},           {SDLK_0, '0'},     {SDLK_9, '9'},         {SDLK_F1, 112},
        {SDLK_F10, 121},        {SDLK_F12, 123},         {SDLK_F13, 124},   {SDLK_F24, 135},       {SDLK_KP_0, 96},
        {SDLK_KP_1, 97},        {SDLK_KP_9, 105},        {SDLK_ESCAPE, 27}, {SDLK_TAB, 9},         {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},    {SDLK_LSHIFT, 16},       {SDLK_RCTRL, 17},  {SDLK_RALT, 18},       {SDLK_SPACE, 32},
        {SDLK_LEFT, 37},        {SDLK_DOWN, 40},         {SDLK_DELETE, 46}, {SDLK_SEMICOLON, 186}, {SDLK_SLASH, 191},
        {SDLK_APOSTROPHE, 222}, {SDLK_KP_MULTIPLY, 106}, {SDLK_UNKNOWN, 0}, {SDLK_MEDIA_PLAY, 0},
    };
    for (const auto& [key, vk] : cases) EXPECT_EQ(KeycodeToVirtualKey(key), vk) << SDL_GetKeyName(key);
}

}  // namespace

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputState(false, true);
        TakeMouseWheel();
    }
};

TEST_F(Input, ScancodesGiveTheirKeyBytes) {
    struct Case {
        SDL_Scancode sc;
        int dik;
    } cases[] = {
        {SDL_SCANCODE_A, 0x1E},           {SDL_SCANCODE_B, 0x30},
        {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_UP, 0xC8},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},   {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_1, 0x4F},        {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_9, 0x49},        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
        {SDL_SCANCODE_F13, 0x64},         {SDL_SCANCODE_F15, 0x66},
        {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RCTRL, 0x9D},       {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_RGUI, 0xDC},
    };
    for (const auto& c : cases) {
        HandleInputEvent(sdltest::Key(c.sc, true));
        InputState s = Snapshot();
        EXPECT_EQ(s.keys[c.dik], 0x80) << SDL_GetScancodeName(c.sc);
        int down = 0;
        for (int k = 0; k < 256; ++k) down += s.keys[k] != 0;
        EXPECT_EQ(down, 1) << SDL_GetScancodeName(c.sc);
        HandleInputEvent(sdltest::Key(c.sc, false));
        EXPECT_EQ(Snapshot().keys[c.dik], 0) << SDL_GetScancodeName(c.sc);
    }
}

TEST_F(Input, UnknownScancodesLeaveTheKeysAlone) {
    for (SDL_Scancode sc :
         {SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_POWER, SDL_SCANCODE_F16, SDL_SCANCODE_F24, SDL_SCANCODE_MEDIA_PLAY,
          SDL_SCANCODE_MUTE, SDL_SCANCODE_UNKNOWN, static_cast<SDL_Scancode>(SDL_SCANCODE_COUNT + 5)}) {
        HandleInputEvent(sdltest::Key(sc, true));
    }
    InputState s = Snapshot();
    for (int k = 0; k < 256; ++k) EXPECT_EQ(s.keys[k], 0) << k;
}

TEST_F(Input, ButtonsAndPosition) {
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 10.9f, 20.2f));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_RIGHT, true, 11, 21));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_MIDDLE, true, 12, 22));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_X1, true, 13, 23));
    InputState s = Snapshot();
    EXPECT_EQ(s.buttons[0], 0x80);
    EXPECT_EQ(s.buttons[1], 0x80);
    EXPECT_EQ(s.buttons[2], 0x80);
    EXPECT_EQ(s.buttons[3], 0x80);
    HandleInputEvent(sdltest::Button(SDL_BUTTON_RIGHT, false, 14, 24));
    // Button 5 changes no byte but moves the position.
    HandleInputEvent(sdltest::Button(SDL_BUTTON_X2, true, 99.7f, 77.1f));
    s = Snapshot();
    EXPECT_EQ(s.buttons[0], 0x80);
    EXPECT_EQ(s.buttons[1], 0);
    EXPECT_EQ(s.x, 99);
    EXPECT_EQ(s.y, 77);

    SDL_Event m{};
    m.type = SDL_EVENT_MOUSE_MOTION;
    m.motion.x = -3.7f;
    m.motion.y = 5.9f;
    HandleInputEvent(m);
    s = Snapshot();
    EXPECT_EQ(s.x, -3);  // truncated toward zero
    EXPECT_EQ(s.y, 5);
    EXPECT_EQ(s.mouseInside, 1);
    HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_MOUSE_LEAVE));
    EXPECT_EQ(Snapshot().mouseInside, 0);
    HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_MOUSE_ENTER));
    EXPECT_EQ(Snapshot().mouseInside, 1);
}

TEST_F(Input, WheelValues) {
    struct Case {
        float notch;
        bool flipped;
        int events;
        int expected;
    } cases[] = {
        {1.0f, false, 1, 120},  {-2.0f, false, 1, -240}, {1.0f, true, 1, -120},    {0.25f, false, 4, 120},
        {0.3f, false, 10, 360}, {0.3f, true, 10, -360},  {0.001f, false, 100, 12}, {0.0f, false, 3, 0},
    };
    for (const auto& c : cases) {
        ResetInputState(false, true);
        int last = 0;
        for (int i = 0; i < c.events; ++i) {
            HandleInputEvent(sdltest::Wheel(c.notch, c.flipped));
            if (c.notch == 0.25f) {
                EXPECT_EQ(TakeMouseWheel(), 30);
                last += 30;
            }
        }
        if (c.notch != 0.25f) last = TakeMouseWheel();
        EXPECT_NEAR(last, c.expected, 1) << c.notch << " x" << c.events;
        EXPECT_EQ(TakeMouseWheel(), 0);
    }
    // 0.3 notch adds 36 each time, with nothing lost.
    ResetInputState(false, true);
    for (int i = 0; i < 1000; ++i) {
        HandleInputEvent(sdltest::Wheel(0.3f));
        ASSERT_EQ(TakeMouseWheel(), 36) << i;
    }
}

TEST_F(Input, WheelSumSaturatesInsteadOfOverflowing) {
    for (int i = 0; i < 50; ++i) HandleInputEvent(sdltest::Wheel(8e6f));
    EXPECT_EQ(TakeMouseWheel(), INT32_MAX);
    HandleInputEvent(sdltest::Wheel(std::numeric_limits<float>::infinity()));
    HandleInputEvent(sdltest::Wheel(std::numeric_limits<float>::quiet_NaN()));
    HandleInputEvent(sdltest::Wheel(1.0f));
    EXPECT_EQ(TakeMouseWheel(), 120);
}

// NumLock is a state of the keyboard, not a held key: each key event brings it, the NumLock key's
// own press and the press of any other key alike.
TEST_F(Input, KeyEventsBringTheNumLockState) {
    const auto key = [](SDL_Scancode sc, bool down, SDL_Keymod mod) {
        SDL_Event e = sdltest::Key(sc, down);
        e.key.mod = mod;
        return e;
    };
    EXPECT_EQ(Snapshot().numLock, 0);
    HandleInputEvent(key(SDL_SCANCODE_NUMLOCKCLEAR, true, SDL_KMOD_NUM));
    EXPECT_EQ(Snapshot().numLock, 1);
    HandleInputEvent(key(SDL_SCANCODE_NUMLOCKCLEAR, false, SDL_KMOD_NUM));
    HandleInputEvent(key(SDL_SCANCODE_KP_8, true, SDL_KMOD_NUM | SDL_KMOD_LSHIFT));
    EXPECT_EQ(Snapshot().numLock, 1);
    HandleInputEvent(key(SDL_SCANCODE_KP_8, false, SDL_KMOD_NONE));
    EXPECT_EQ(Snapshot().numLock, 0) << "turned off while the window did not look";
    HandleInputEvent(key(SDL_SCANCODE_A, true, SDL_KMOD_NUM));
    EXPECT_EQ(Snapshot().numLock, 1);
}

TEST_F(Input, LosingFocusReleasesEveryKeyAndButton) {
    HandleInputEvent(sdltest::Key(SDL_SCANCODE_LALT, true));
    HandleInputEvent(sdltest::Key(SDL_SCANCODE_W, true));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 1, 1));
    HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_FOCUS_LOST));
    InputState s = Snapshot();
    EXPECT_EQ(s.focused, 0);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(s.keys[k], 0);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(s.buttons[b], 0);
    HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_FOCUS_GAINED));
    EXPECT_EQ(Snapshot().focused, 1);
}

// What one reader takes until nothing waits: the left byte and position of each sample.
struct Taken {
    uint8_t left, right;
    int32_t x;
    bool operator==(const Taken&) const = default;
};
std::vector<Taken> TakeAll(ButtonReader& reader) {
    std::vector<Taken> out;
    InputState s;
    bool more = true;
    while (more) {
        more = TakeInputSample(reader, s);
        out.push_back({s.buttons[0], s.buttons[1], s.x});
    }
    return out;
}

// Presses and releases handled together leave the snapshot's buttons as they were; every reader
// takes each transition once and in order, with the position it came at, then the snapshot as it
// is. A reader starts at the transitions after its first take, one too far behind skips to the
// oldest of the 64 kept, and a reset drops what no one took.
TEST_F(Input, EveryReaderTakesEachButtonTransitionOnceInOrder) {
    ButtonReader thread, screens;
    TakeAll(thread);
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 1, 0));
    TakeAll(screens);  // starts here: the press before it is not its own
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, 2, 0));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_RIGHT, true, 3, 0));
    HandleInputEvent(sdltest::Motion(9, 0));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_X2, true, 4, 0));  // no byte of its own
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 5, 0));
    HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_FOCUS_LOST));  // every button let go
    EXPECT_EQ(Snapshot().buttons[0], 0);
    const std::vector<Taken> all{{0x80, 0, 1}, {0, 0, 2}, {0, 0x80, 3}, {0x80, 0x80, 5}, {0, 0, 5}};
    EXPECT_EQ(TakeAll(thread), all);
    EXPECT_EQ(TakeAll(screens), std::vector<Taken>(all.begin() + 1, all.end()));
    EXPECT_EQ(TakeAll(thread), (std::vector<Taken>{{0, 0, 5}})) << "nothing waits: the snapshot";

    for (int i = 0; i < 35; ++i) {
        HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, float(100 + 2 * i), 0));
        HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, float(101 + 2 * i), 0));
    }
    const std::vector<Taken> behind = TakeAll(thread);
    ASSERT_EQ(behind.size(), 64u);
    EXPECT_EQ(behind.front(), (Taken{0x80, 0, 106})) << "the oldest kept";
    EXPECT_EQ(behind.back(), (Taken{0, 0, 169}));

    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 7, 0));
    ResetInputState(true, true);
    EXPECT_EQ(TakeAll(screens), (std::vector<Taken>{{0, 0, 0}})) << "dropped by the reset";
}

// Whether transitions wait for a reader, asked without taking one: the mouse thread asks it before
// it lets the next transition replace a press or a release no one has read.
TEST_F(Input, AskingWhetherATransitionWaitsTakesNone) {
    ButtonReader reader;
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 1, 0));
    EXPECT_FALSE(HasWaitingTransition(reader)) << "a reader that never took starts after what came before";
    TakeAll(reader);
    EXPECT_FALSE(HasWaitingTransition(reader));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, 2, 0));
    HandleInputEvent(sdltest::Motion(9, 0));
    EXPECT_TRUE(HasWaitingTransition(reader));
    EXPECT_TRUE(HasWaitingTransition(reader)) << "the question took nothing";
    EXPECT_EQ(TakeAll(reader), (std::vector<Taken>{{0, 0, 2}}));
    EXPECT_FALSE(HasWaitingTransition(reader));
    HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 3, 0));
    ResetInputState(true, true);
    EXPECT_FALSE(HasWaitingTransition(reader)) << "dropped by the reset";
}

#include "platform/Input.h"

#include <array>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/WakeSignal.h"

namespace qyx::platform {
namespace {

constexpr std::array<uint8_t, SDL_SCANCODE_COUNT> BuildScancodeTable() {
    std::array<uint8_t, SDL_SCANCODE_COUNT> t{};
    constexpr uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
    for (int s = SDL_SCANCODE_1; s <= SDL_SCANCODE_0; ++s) t[s] = static_cast<uint8_t>(s - 28);
    for (int s = SDL_SCANCODE_F1; s <= SDL_SCANCODE_F10; ++s) t[s] = static_cast<uint8_t>(s + 1);
    constexpr uint8_t keypad[9] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = keypad[i];
    struct Pair {
        SDL_Scancode sc;
        uint8_t dik;
    };
    constexpr Pair pairs[] = {
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_EQUALS, 0x0D},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
        {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_SEMICOLON, 0x27},
        {SDL_SCANCODE_APOSTROPHE, 0x28},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_COMMA, 0x33},
        {SDL_SCANCODE_PERIOD, 0x34},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_KP_EQUALS, 0x8D},
        {SDL_SCANCODE_F13, 0x64},
        {SDL_SCANCODE_F14, 0x65},
        {SDL_SCANCODE_F15, 0x66},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_RGUI, 0xDC},
    };
    for (const Pair& p : pairs) t[p.sc] = p.dik;
    return t;
}

constexpr auto kScancodeTable = BuildScancodeTable();

// The buttons, position and inside flag just after one transition of a button.
struct ButtonSample {
    uint8_t buttons[4];
    int32_t x;
    int32_t y;
    uint8_t mouseInside;
};

constexpr uint64_t kKeptTransitions = 64;

struct InputData {
    std::mutex mutex;
    InputState state{};
    int32_t wheel = 0;
    float fraction = 0.0f;
    std::array<ButtonSample, kKeptTransitions> transitions{};
    uint64_t written = 0;    // transitions recorded since the start
    uint64_t firstKept = 0;  // transitions before it were dropped by a reset
};

// Under the input mutex, after the snapshot's buttons changed.
void RecordButtonTransition(InputData& d) {
    ButtonSample& t = d.transitions[d.written % kKeptTransitions];
    std::memcpy(t.buttons, d.state.buttons, sizeof t.buttons);
    t.x = d.state.x;
    t.y = d.state.y;
    t.mouseInside = d.state.mouseInside;
    ++d.written;
}

InputData& Data() {
    static InputData* data = new InputData;
    return *data;
}

}  // namespace

uint8_t ScancodeToDik(SDL_Scancode scancode) {
    const int s = static_cast<int>(scancode);
    if (s < 0 || s >= SDL_SCANCODE_COUNT) return 0;
    return kScancodeTable[s];
}

namespace {

void ApplyInputEvent(const SDL_Event& event, bool& mouseChanged, bool& keysChanged) {
    InputData& d = Data();
    std::lock_guard<std::mutex> lock(d.mutex);
    InputState& s = d.state;
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP: {
            const uint8_t dik = ScancodeToDik(event.key.scancode);
            if (dik != 0) s.keys[dik] = event.type == SDL_EVENT_KEY_DOWN ? 0x80 : 0;
            // The lock state comes with every key, so a key that depends on it finds it current.
            s.numLock = (event.key.mod & SDL_KMOD_NUM) != 0 ? 1 : 0;
            keysChanged = true;
            break;
        }
        case SDL_EVENT_MOUSE_MOTION:
            s.x = static_cast<int32_t>(event.motion.x);
            s.y = static_cast<int32_t>(event.motion.y);
            s.mouseInside = 1;
            mouseChanged = true;
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP: {
            int index = -1;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT: index = 0; break;
                case SDL_BUTTON_RIGHT: index = 1; break;
                case SDL_BUTTON_MIDDLE: index = 2; break;
                case SDL_BUTTON_X1: index = 3; break;
                default: break;
            }
            const uint8_t before = index >= 0 ? s.buttons[index] : 0;
            if (index >= 0) s.buttons[index] = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? 0x80 : 0;
            s.x = static_cast<int32_t>(event.button.x);
            s.y = static_cast<int32_t>(event.button.y);
            if (index >= 0 && s.buttons[index] != before) RecordButtonTransition(d);
            mouseChanged = true;
            break;
        }
        case SDL_EVENT_MOUSE_WHEEL: {
            float v = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) v = -v;
            v = v * 120.0f + d.fraction;
            // Keep the sum sane against absurd wheel values from a broken driver.
            if (!(v > -1e9f && v < 1e9f)) {
                d.fraction = 0.0f;
                break;
            }
            const int32_t whole = static_cast<int32_t>(v);
            const int64_t sum = static_cast<int64_t>(d.wheel) + whole;
            d.wheel = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
            d.fraction = v - static_cast<float>(whole);
            mouseChanged = true;
            break;
        }
        case SDL_EVENT_WINDOW_MOUSE_ENTER:
            s.mouseInside = 1;
            mouseChanged = true;
            break;
        case SDL_EVENT_WINDOW_MOUSE_LEAVE:
            s.mouseInside = 0;
            mouseChanged = true;
            break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
            s.focused = 1;
            mouseChanged = keysChanged = true;
            break;
        case SDL_EVENT_WINDOW_FOCUS_LOST: {
            s.focused = 0;
            std::memset(s.keys, 0, sizeof s.keys);
            const bool anyDown = s.buttons[0] || s.buttons[1] || s.buttons[2] || s.buttons[3];
            std::memset(s.buttons, 0, sizeof s.buttons);
            if (anyDown) RecordButtonTransition(d);
            mouseChanged = keysChanged = true;
            break;
        }
        default: break;
    }
}

}  // namespace

void HandleInputEvent(const SDL_Event& event) {
    bool mouseChanged = false, keysChanged = false;
    ApplyInputEvent(event, mouseChanged, keysChanged);
    // The waiters are woken with the snapshot's lock left, so that they find the change.
    if (mouseChanged) MouseInputWake().Notify();
    if (keysChanged) GameThreadWake().Notify();
}

void GetInputState(InputState& out) {
    InputData& d = Data();
    std::lock_guard<std::mutex> lock(d.mutex);
    out = d.state;
}

bool TakeInputSample(ButtonReader& reader, InputState& out) {
    InputData& d = Data();
    std::lock_guard<std::mutex> lock(d.mutex);
    out = d.state;
    if (!reader.started) {
        reader.started = true;
        reader.next = d.written;
    }
    uint64_t oldest = d.written > kKeptTransitions ? d.written - kKeptTransitions : 0;
    if (oldest < d.firstKept) oldest = d.firstKept;
    if (reader.next < oldest) reader.next = oldest;
    if (reader.next >= d.written) {
        reader.next = d.written;
        return false;
    }
    const ButtonSample& t = d.transitions[reader.next % kKeptTransitions];
    std::memcpy(out.buttons, t.buttons, sizeof out.buttons);
    out.x = t.x;
    out.y = t.y;
    out.mouseInside = t.mouseInside;
    ++reader.next;
    return reader.next < d.written;
}

bool HasWaitingTransition(const ButtonReader& reader) {
    InputData& d = Data();
    std::lock_guard<std::mutex> lock(d.mutex);
    uint64_t oldest = d.written > kKeptTransitions ? d.written - kKeptTransitions : 0;
    if (oldest < d.firstKept) oldest = d.firstKept;
    return reader.started && (reader.next < oldest ? oldest : reader.next) < d.written;
}

void ClearInputState(InputState& state) { state = InputState{}; }

void ReadInputSnapshot(uint8_t (&keys)[256]) {
    InputState state;
    ClearInputState(state);
    GetInputState(state);
    std::memcpy(keys, state.keys, sizeof keys);
}

int32_t TakeMouseWheel() {
    InputData& d = Data();
    std::lock_guard<std::mutex> lock(d.mutex);
    const int32_t w = d.wheel;
    d.wheel = 0;
    return w;
}

void ResetInputState(bool mouseInside, bool focused) {
    {
        InputData& d = Data();
        std::lock_guard<std::mutex> lock(d.mutex);
        d.state = InputState{};
        d.state.mouseInside = mouseInside ? 1 : 0;
        d.state.focused = focused ? 1 : 0;
        d.wheel = 0;
        d.fraction = 0.0f;
        d.firstKept = d.written;
    }
    MouseInputWake().Notify();
    GameThreadWake().Notify();
}

}  // namespace qyx::platform

namespace qyx::platform {

uint32_t KeycodeToVirtualKey(SDL_Keycode key) {
    if (key >= SDLK_A && key <= SDLK_Z) return 'A' + static_cast<uint32_t>(key - SDLK_A);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + static_cast<uint32_t>(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + static_cast<uint32_t>(key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + static_cast<uint32_t>(key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_CLEAR: return 12;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_SELECT: return 41;
        case SDLK_EXECUTE: return 43;
        case SDLK_PRINTSCREEN: return 44;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_HELP: return 47;
        case SDLK_LGUI: return 91;
        case SDLK_RGUI: return 92;
        case SDLK_APPLICATION: return 93;
        case SDLK_KP_0: return 96;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_COMMA: return 108;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        case SDLK_NUMLOCKCLEAR: return 144;
        case SDLK_SCROLLLOCK: return 145;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_GRAVE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_APOSTROPHE: return 222;
        default: return 0;
    }
}

}  // namespace qyx::platform

// The window thread's decisions that do not depend on the window system: what a close request
// does, the pending front-end key, the typed-character filter, the chat typing flag and paste.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/Clock.h"

// Messages the program posts to its own window.
inline constexpr uint32_t kMsgClose = 0x0010;            // close, with a close code
inline constexpr uint32_t kMsgExitWithoutLogout = 8001;  // exit without logout
// Close codes the program posts with kMsgClose.
inline constexpr uint32_t kCloseConnectionLost = 0x6969;  // also a refused login, launcher quit
inline constexpr uint32_t kCloseWithoutConfirm = 0x6970;
inline constexpr uint32_t kCloseFromCharacterScreens = 0x1111;

enum class CloseAction {
    kExit,               // out of game: the program ends at once
    kExitWithoutLogout,  // in game, 0x6969 or 0x6970: no logout request, no confirmation
    kAskExit,            // in game, anything else: clear the item popup and ask the player
    kExitWithLogout,     // in game, a close the player cannot answer: logout, no confirmation
};
// Where a close request comes from: the window (the player's close button, the window system's
// quit) or the program's own shutdown (a termination signal, the display gone), which nobody is
// there to confirm.
enum class CloseSource { kWindow, kShutdown };
CloseAction DecideWindowClose(uint32_t closeCode, bool inGame, CloseSource source = CloseSource::kWindow);

// Virtual-key codes the window thread looks at.
inline constexpr uint32_t kVkBackspace = 8;
inline constexpr uint32_t kVkTab = 9;
inline constexpr uint32_t kVkReturn = 13;
inline constexpr uint32_t kVkShift = 16;
inline constexpr uint32_t kVkEscape = 27;
inline constexpr uint32_t kVkLeft = 37;
inline constexpr uint32_t kVkUp = 38;
inline constexpr uint32_t kVkRight = 39;
inline constexpr uint32_t kVkDown = 40;

// The pending front-end keys the login and character screens take. Outside the game (front-end
// states below 25) a typed character (not Tab) is stored, in lower case on the character screens
// other than name typing (6) and deletion (19); on key-down Down, Up and Tab store 200, 201 and 202,
// and Enter, Escape and Backspace their character codes 13, 27 and 8. The screens take one key a
// pass, so keys typed faster than that wait in order (up to kCapacity; further keys are dropped)
// instead of replacing one another. A key's repeat while it is held is kept only while no key
// waits: a held key goes on at the screens' pace and never piles up. The screens drop what waits
// when they begin to take keys (the login panel, the character screens' entry): keys typed while
// nothing on screen asked for one are not replayed there.
class FrontEndKey {
public:
    static constexpr uint8_t kDown = 200;
    static constexpr uint8_t kUp = 201;
    static constexpr uint8_t kTab = 202;
    static constexpr size_t kCapacity = 32;

    // `repeat`: the key's repeat while it is held (or the character such a repeat typed).
    void OnChar(uint8_t c, int frontEndState, bool repeat = false);
    void OnKeyDown(uint32_t vk, int frontEndState, bool repeat = false);
    // The oldest waiting key, 0 when none; it is removed.
    uint8_t Take();
    // The oldest waiting key, 0 when none; it stays.
    uint8_t Peek() const;
    // Drops every waiting key.
    void Clear();

    static FrontEndKey& Instance();

private:
    void Push(uint8_t key, bool repeat);

    mutable std::mutex mutex_;
    uint8_t keys_[kCapacity] = {};
    size_t first_ = 0;
    size_t count_ = 0;
};

// Escape and the arrow keys suppress the typed character that follows their key-down.
class TypedCharFilter {
public:
    void OnKeyDown(uint32_t vk);
    // True when the character may go on; clears a pending suppression.
    bool Pass();

private:
    bool suppressNext_ = false;
};

// The chat typing flag: with the "Enter opens chat" option (and in WASD walking mode) typed
// characters reach the chat input only while it is set. The chat family's typing keys set and
// clear it (WindowEventHooks::chatKeyDown), the options clear it when the option goes off; the UI
// root's typing gate, the walking keys and the macro keys read it.
extern std::atomic<bool> g_boChatTyping;

// Paste: at most once per 250 ms; the clipboard text up to its first line break, at most 249
// characters.
class PasteGate {
public:
    static constexpr uint32_t kIntervalMs = 250;
    static constexpr size_t kMaxChars = 249;

    explicit PasteGate(const IClock& clock = SystemClock()) : clock_(clock) {}
    // The text to feed, or nothing when the last paste was less than 250 ms ago or the text is
    // empty. An empty clipboard does not use up the interval.
    std::optional<std::string> Take(const std::string& clipboard);
    static std::string FirstLine(const std::string& text);

private:
    const IClock& clock_;
    std::mutex mutex_;
    bool pasted_ = false;
    uint32_t last_ = 0;
};

// What the windows do for the window thread's events; the families of windows fill them (each
// empty one: nothing happens).
struct WindowEventHooks {
    // A close in game that the player answers (CloseAction::kAskExit): the quit question.
    std::function<void()> askExit;
    // The pasted text (what PasteGate lets through) for the prompts or the chat input; the caller
    // holds the UI lock.
    std::function<void(const std::string& text)> paste;
    // In game, a typed character no window took: the chat family's typing rules decide whether
    // it reaches the chat's typing line.
    std::function<void(char c)> chatInput;
    // In game, a key down once the character it brings has gone its way (Ctrl with the key
    // included): the chat family's typing keys, which start and end the typing.
    std::function<void(uint32_t vk, bool ctrl)> chatKeyDown;
    // In game, after a switch between window and full screen.
    std::function<void()> windowModeChanged;
};
void SetWindowEventHooks(WindowEventHooks hooks);
WindowEventHooks GetWindowEventHooks();

// Where pasted characters go: the value prompt when visible, else the slider prompt, else the
// main bar's chat input while it is shown (without chatVisible: always). The caller holds the UI
// lock.
struct PasteTargets {
    std::function<bool()> askValueVisible;
    std::function<void(char)> askValueChar;
    std::function<bool()> askValueSldVisible;
    std::function<void(char)> askValueSldChar;
    std::function<bool()> chatVisible;
    std::function<void(char)> chatChar;
};
// Feeds the text character by character; answers which target took it (0 none, 1, 2, 3).
int FeedPaste(const std::string& text, const PasteTargets& targets);

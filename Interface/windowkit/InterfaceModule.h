// A family of windows as one module. Each family (chat, social, items, chests, character, HUD,
// options, game master) has a module that puts into the program what belongs to it: its server
// message handlers, its keys, its root and HUD windows and the fonts its windows draw with. The
// program installs the modules in the order of the families' stack, lowest first, each step at the
// moment of start-up that step belongs to:
//   kWindows  - with the UI root's wiring: the root and HUD windows, the keys the root takes;
//   kKeys     - with the hotkeys of qyx.ini: the Ctrl+letter window keys, the takers of the keys
//               nothing bound;
//   kMessages - with the world entry's handlers: the server messages;
//   kHooks    - with the program's wiring at start-up, before the game thread: the hooks and
//               links of the areas below and of the lower families the family's windows fill.
// A module registers only through the ModuleServices its step is given, and remembers every
// registration, so that Uninstall takes back exactly what it put in. A registration point is called
// with the module's own lock held: it must not install or uninstall the same module.
// As a session goes on the program runs each of its steps (a character chosen, the windows cleared
// at a character switch, the enter-game reply, the entry after a reload, the connection's and the
// program's end) over the modules in the same stack order (RunSessionStep); each module does its
// windows' part of the step.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Locks.h"
#include "input/HotKeyList.h"
#include "ui/RootBoxUI.h"

class TextFont;
class VRKPacket;

using MessageHandler = void (*)(VRKPacket&);
// A family's table of messages: registers each id's handler through `registerHandler`.
using MessageRegistrar = void (*)(void (*registerHandler)(uint16_t, MessageHandler));

// The registration points a module is installed through. The program binds them to the message
// dispatcher, the hotkey registry and the UI root; each may be left empty (nothing of that kind is
// registered then).
struct ModuleServices {
    // The handler of a server message id; a null handler takes the id's handler away.
    std::function<void(uint16_t id, MessageHandler handler)> message;
    // The window key of a qyx.ini MACROS entry (`UserSettings::HotkeyIndex`): Ctrl and the letter
    // the settings give, when they enable it. A null callback takes it away.
    std::function<void(int settingsIndex, HotKeyCallback callback)> windowKey;
    // A taker of the combinations no key binds (added, or taken away).
    std::function<void(HotKeyTaker taker, bool add)> keyTaker;
    // A key the UI root takes ahead of the windows (`RootBoxUI::SetKey`); empty takes it away.
    std::function<void(uint32_t virtualKey, std::function<bool()> action)> rootKey;
    // A HUD window with its opening (`RootBoxUI::RegisterHudWindow`); null takes the role away.
    std::function<void(HudRole role, BoxUi* window, std::function<void()> open)> hudWindow;
    // A window the root reaches (`RootBoxUI::RegisterWindow`); null takes it away.
    std::function<void(RootBoxUI::Window which, BoxUi* window)> rootWindow;
    // One of the root's steps a family fills (`RootBoxUI::SetHook`); empty takes it away.
    std::function<void(RootBoxUI::Hook which, std::function<bool()> action)> rootHook;
    // A hook of an area below, or a link of a lower family's window, that the family fills or
    // drops: `change` does it, and the program runs it at once. Empty: nothing is filled.
    std::function<void(const std::function<void()>& change)> hook;
};

// The enter-game reply as the windows see it.
struct SessionEntry {
    bool reload = false;      // the entry that follows a character switch (reload)
    bool firstEntry = false;  // the first entry of the run
    // The windows take their saved layouts and macros again on the first entry and after a reload.
    bool Restore() const { return reload || firstEntry; }
};

// The fonts the program loads once (they stay to the end of the process) and hands to the windows.
struct InterfaceFonts {
    TextFont* stats = nullptr;        // Verdana 14
    TextFont* messageLong = nullptr;  // Verdana 15
    TextFont* small = nullptr;        // Verdana 13, narrow
    TextFont* crafting = nullptr;     // Verdana 13
    TextFont* levelUp = nullptr;      // the game's typeface, 24: the level-up notice
};

class InterfaceModule {
public:
    enum class Step : uint8_t { kWindows, kKeys, kMessages, kHooks, kCount };

    InterfaceModule() = default;
    virtual ~InterfaceModule() = default;
    InterfaceModule(const InterfaceModule&) = delete;
    InterfaceModule& operator=(const InterfaceModule&) = delete;

    virtual const char* Name() const = 0;
    // Registers what the module puts in at `step` through `services`. Installing a step again
    // registers it again (each registration replaces its like) and is remembered once.
    void Install(Step step, const ModuleServices& services);
    // Takes back every registration of every installed step, through the services it was made
    // through, the latest first.
    void Uninstall();
    bool IsInstalled(Step step) const;
    // Hands the family's windows the fonts they draw with.
    virtual void GiveFonts(const InterfaceFonts&) {}

    // The session's steps, each the family's part of it (nothing by default).
    // The chosen character enters the game: the histories of the last one go.
    virtual void OnCharacterChosen() {}
    // A character switch was accepted: the windows drop what belonged to the last character.
    virtual void OnSessionClear() {}
    // The enter-game reply, before the placement (the HUD windows open after every module's part).
    virtual void OnEnterGame(const SessionEntry&) {}
    // The entry after a reload is placed (before the HUD windows open again).
    virtual void OnAfterReload() {}
    // The program's exit, before the connection closes: what sends through it stops.
    virtual void OnDisconnect() {}
    // The program's exit, once the render and mouse threads have stopped and before the fonts
    // go: the family's own threads are joined.
    virtual void OnExit() {}

    // What the module holds registered, in registration order.
    std::vector<uint16_t> MessageIds() const;
    std::vector<int> WindowKeys() const;
    std::vector<uint32_t> RootKeys() const;
    std::vector<HudRole> HudRoles() const;
    std::vector<RootBoxUI::Window> RootWindows() const;
    std::vector<HotKeyTaker> KeyTakers() const;
    std::vector<RootBoxUI::Hook> RootHooks() const;
    std::vector<std::string> Hooks() const;

protected:
    virtual void InstallWindows() {}
    virtual void InstallKeys() {}
    virtual void InstallMessages() {}
    virtual void InstallHooks() {}

    // The registration points, for the Install* steps.
    void AddMessages(MessageRegistrar registrar);
    void AddMessage(uint16_t id, MessageHandler handler);
    void AddWindowKey(int settingsIndex, HotKeyCallback callback);
    void AddKeyTaker(HotKeyTaker taker);
    void AddRootKey(uint32_t virtualKey, std::function<bool()> action);
    void AddHudWindow(HudRole role, BoxUi* window, std::function<void()> open = {});
    void AddRootWindow(RootBoxUI::Window which, BoxUi* window);
    void AddRootHook(RootBoxUI::Hook which, std::function<bool()> action);
    // `fill` puts the family's part into the hook named `name`; `drop` takes it out at uninstall.
    void AddHook(const char* name, const std::function<void()>& fill, std::function<void()> drop);
    // A hook that is some fields of a struct an area below hands out whole: `fill` sets the
    // family's fields on the struct `get` gives, which then goes back through `set`; at uninstall
    // `clear` resets them the same way, leaving the other fields as they stand then.
    template <typename Get, typename Set, typename Fill, typename Clear>
    void AddHookFields(const char* name, Get get, Set set, Fill fill, Clear clear) {
        AddHook(
            name, [get, set, fill] { ChangeHookFields(get, set, fill); },
            [get, set, clear] { ChangeHookFields(get, set, clear); });
    }
    // The same for a struct that other threads change under a lock of its owner (the UI root's
    // hooks under the UI lock): `lock` gives that lock, held from the read to the write back, so
    // that no change of another field comes between them and is lost.
    template <typename Lock, typename Get, typename Set, typename Fill, typename Clear>
    void AddHookFields(const char* name, Lock lock, Get get, Set set, Fill fill, Clear clear) {
        AddHook(
            name,
            [lock, get, set, fill] {
                CriticalSectionLock hold(lock());
                ChangeHookFields(get, set, fill);
            },
            [lock, get, set, clear] {
                CriticalSectionLock hold(lock());
                ChangeHookFields(get, set, clear);
            });
    }

private:
    enum class Kind : uint8_t { kMessage, kWindowKey, kKeyTaker, kRootKey, kHudWindow, kRootWindow, kRootHook, kHook };
    struct Record {
        Kind kind;
        Step step;
        uint32_t key;  // the id, settings index, virtual key, role or window
        HotKeyTaker taker = nullptr;
        std::string name;            // a hook's
        std::function<void()> drop;  // a hook's
    };
    const ModuleServices& Current() const;
    void Remember(Kind kind, uint32_t key, HotKeyTaker taker = nullptr);
    template <typename T>
    std::vector<T> KeysOf(Kind kind) const;
    template <typename Get, typename Set, typename Change>
    static void ChangeHookFields(const Get& get, const Set& set, const Change& change) {
        auto fields = get();  // a copy, whether `get` gives a value or a reference
        change(fields);
        set(std::move(fields));
    }

    // Held through an install or an uninstall (the steps run on the threads of their moments).
    mutable std::recursive_mutex mutex_;
    std::array<std::optional<ModuleServices>, size_t(Step::kCount)> installed_;
    Step installing_ = Step::kWindows;
    std::vector<Record> records_;
};

// The steps of a session, each run over the modules by RunSessionStep.
enum class SessionStep : uint8_t { kCharacterChosen, kClear, kEnterGame, kAfterReload, kDisconnect, kExit };
// Runs `step` over `modules` in their order (the families' stack, lowest first); `entry` is what
// the enter-game step passes on.
void RunSessionStep(const std::vector<InterfaceModule*>& modules, SessionStep step, const SessionEntry& entry = {});

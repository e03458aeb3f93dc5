// The session from start-up to exit, in the order it runs. Every hook of the game flow the program
// fills (GameFlowHooks, game/GameFlow.h) is filled here, and every step of the families' modules
// (Interface/windowkit/InterfaceModule.h) starts here; what a step does lies with the area or
// family that owns it.
//
// Start-up:
//   1. The window thread builds the process's services; their last step, the exit hooks, calls
//      WireSession: the modules' hooks step, their windows with the UI root, their fonts; the game
//      flow's hooks of the character's files, the windows and the render thread; the exit's steps
//      over the modules.
//   2. The window thread's start-up steps (InitializeVRKData1): the modules' keys.
//   3. The loader thread, once the dispatcher is installed (WireWorldEntry): the game flow's hooks
//      the world answers, the modules' messages.
// The game (the game flow's handlers call the hooks, in the order of the steps below):
//   4. The enter request of the chosen character (game thread): its files are read.
//   5. The enter-game reply (13): the character-chosen step, the world state, the name, the
//      enter-game step (with the HUD); the game area then places the character itself (its
//      placement thread and loading screen); after a reload the after-reload step (with the HUD);
//      the help page is the options module's.
//   6. The first world message (16 or 60): the render and mouse-action threads.
//   7. The any-object switch (97, kind 2). Enter world (46) and teleport (57) are the game
//      area's own steps (game/EnterWorld.h), which its handlers call.
//   8. A character switch accepted (38): once the game area has parked the render thread and
//      saved the character, the world emptied, the clear step, the next character's files read
//      (the game area then announces its W/A/S/D mode); then the enter request goes out and the
//      session goes on at 5.
// The exit (the shutdown thread's steps, core/ExitState.h):
//   9. Step 5: the disconnect step before the connection closes. Step 6: the modules taken back
//      once the loading threads are joined. Step 9: the exit step once the render and mouse
//      threads have stopped, then the fonts the windows drew with.
#include "app/wiring/Session.h"

#include <atomic>
#include <string>

#include "Interface/windowkit/HudOpening.h"
#include "Interface/windowkit/WindowFonts.h"
#include "app/wiring/Wiring.h"
#include "core/Locks.h"
#include "core/UserSettings.h"
#include "game/GameFlow.h"
#include "input/HotKeyList.h"
#include "input/WorldHotkeys.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "world/NTime.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace startup {
namespace {

// The game's steps (4 to 8) and the exit's (9), defined below in that order.
void ReadCharacterFiles();
void ChosenCharacterEnters();
void TakeWorldState(const EnterGameWorldState& state);
void TakeCharacterName(const std::string& name);
void TakeCharacterValues(const EnterGameCharacter& values);
void EnterGame(bool reload);
void AfterReload();
void SwitchObjectTargets(bool anyObject);
void RemoveWorldObjects();
void ClearWindows();
void WireSessionExit(ExitState::Hooks& exitHooks);

}  // namespace

// ---- 1. Start-up: the window thread ----

void WireSession(ExitState::Hooks& exitHooks, void (*applyWindowMode)(bool toggle), void (*startWorldThreads)()) {
    // Each family fills the hooks below it that its windows answer.
    InstallInterfaceHooks(applyWindowMode);
    // The windows, then their fonts.
    RegisterInterfaceWithRoot();
    GiveWindowsTheirFonts();
    FillSessionFlowHooks(startWorldThreads);
    WireSessionExit(exitHooks);
}

void FillSessionFlowHooks(void (*startWorldThreads)()) {
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.loadCharacter = &ReadCharacterFiles;
    flow.characterChosen = &ChosenCharacterEnters;
    flow.enterGame = &EnterGame;
    flow.afterReload = &AfterReload;
    flow.startWorldThreads = startWorldThreads;
    flow.clearWindows = &ClearWindows;
}

void GiveWindowsTheirFonts() {
    ButtonUi::SetCaptionFont(WindowFonts().stats);
    GiveInterfaceFonts(WindowFonts());
}

// ---- 2. The window thread's start-up steps ----

int InstallSessionKeys() {
    // The families' window keys and key takers, then the world's own keys.
    const int registered = InstallInterfaceKeys();
    RegisterWorldHotkeys(HotKeyList::Instance(), UserSettings::Instance().GetAttackModeKey(),
                         VisualObjectList::Instance());
    return registered;
}

// ---- 3. The loader thread: the world entry ----

void WireSessionWorldEntry(void (*registerHandler)(uint16_t, MessageHandler)) {
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.enterGameWorldState = &TakeWorldState;
    flow.enterGameName = &TakeCharacterName;
    flow.enterGameCharacter = &TakeCharacterValues;
    flow.anyObjectSwitch = &SwitchObjectTargets;
    flow.removeWorldObjects = &RemoveWorldObjects;
    // The families' messages, each family's module installing its own.
    if (registerHandler) InstallInterfaceMessages(registerHandler);
}

void UnwireSessionWorldEntry() {
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.enterGameWorldState = nullptr;
    flow.enterGameName = nullptr;
    flow.enterGameCharacter = nullptr;
    flow.anyObjectSwitch = nullptr;
    flow.removeWorldObjects = nullptr;
}

namespace {

// ---- 4. The enter request (game thread), and again at a switch (delivery thread) ----

// The character's files: under the game-logic lock or the dispatch lock, the save lock next; the
// options it loads take only leaf locks.
void ReadCharacterFiles() { LoadCharacterFiles(); }

// ---- 5. The enter-game reply (13) ----

// The character chosen in the list enters (not a reload): each family forgets the last one's
// histories.
void ChosenCharacterEnters() { RunInterfaceSessionStep(SessionStep::kCharacterChosen); }

// The terrain's winter set, before the map is drawn, and the game clock when the reply carries it.
void TakeWorldState(const EnterGameWorldState& s) {
    g_boWinterMode = s.winter != 0;
    if (s.clockSent)
        NTime::Instance().Set({.second = s.second,
                               .minute = s.minute,
                               .hour = s.hour,
                               .day = s.day,
                               .week = s.week,
                               .month = s.month,
                               .year = s.year});
}

// The windows showing the character's name read it from the player record, under the UI lock.
void TakeCharacterName(const std::string& name) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    VRKPlayer::Instance().m_name = name;
}

// The character's values of the enter-game reply: the families' entry steps, next, refresh the
// sheet, the life window and the inventory from the player record.
void TakeCharacterValues(const EnterGameCharacter& c) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_level, c.level);
    VRKPlayer::Set(p.m_health, c.life);
    VRKPlayer::Set(p.m_healthMax, c.lifeMax);
    VRKPlayer::Set(p.m_mana, c.mana);
    VRKPlayer::Set(p.m_manaMax, c.manaMax);
    VRKPlayer::Set(p.m_experienceNext, c.experienceNext);
    for (size_t i = 0; i < c.attributeBase.size(); ++i) VRKPlayer::Set(p.m_attributeBase[i], c.attributeBase[i]);
    VRKPlayer::Set(p.m_gold, c.gold);
}

// Each family builds and refreshes its own windows. The windows are built at start-up, before a
// character is loaded: they take their saved layouts and macros on the first entry and again after
// every reload, and their texts again when another language was chosen since. The HUD opens after every family's part, with the root's windows afresh; after a
// reload it opens once the character is placed (AfterReload).
void EnterGame(bool reload) {
    static std::atomic<bool> first{true};
    RetextWindowsAfterTableChange();
    RunInterfaceSessionStep(SessionStep::kEnterGame, {.reload = reload, .firstEntry = first.exchange(false)});
    if (!reload) OpenHudWindowsAtEntry(true);
}

// Entering again after a reload: the families' part, then the HUD windows take the display options
// again and open.
void AfterReload() {
    RunInterfaceSessionStep(SessionStep::kAfterReload);
    OpenHudWindowsAtEntry(false);
}

// ---- 6. The first world message (16 or 60): the render and mouse-action threads (WireSession's
// `startWorldThreads`) ----

// ---- 7. Message 97, kind 2 (enter world 46 and teleport 57 are the game area's own steps,
// game/EnterWorld.h) ----

// The unit position queries of the item and spell targets accept any object.
void SwitchObjectTargets(bool anyObject) { VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, anyObject ? 1 : 0); }

// ---- 8. A character switch accepted (38) ----

// The old character's world goes at once: nothing of it is ticked, heard or drawn while the new
// character is entered.
void RemoveWorldObjects() {
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    objects.RemoveAll();
}

// Each family's windows drop what belonged to the last character.
void ClearWindows() { RunInterfaceSessionStep(SessionStep::kClear); }

// ---- 9. The exit ----

// The shutdown thread's steps around the ones start-up installed (the render thread's part of step
// 9 goes around these).
void WireSessionExit(ExitState::Hooks& exitHooks) {
    // Step 5: what the windows send through the connection stops before it closes.
    exitHooks.stopNetwork = [stop = std::move(exitHooks.stopNetwork)] {
        RunInterfaceSessionStep(SessionStep::kDisconnect);
        if (stop) stop();
    };
    // Step 6: no message is delivered any more: the families take back their handlers, keys and
    // windows.
    exitHooks.joinLoadingThreads = [join = std::move(exitHooks.joinLoadingThreads)](uint32_t ms) {
        if (join) join(ms);
        UninstallInterfaceModules();
    };
    // Step 9, once the render and mouse threads have stopped: the families' own threads (the
    // inventory's refreshes, the switch countdown), then the fonts they drew with.
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        RunInterfaceSessionStep(SessionStep::kExit);
        FreeRenderFonts();
        if (free) free();
    };
}

}  // namespace
}  // namespace startup

// The wiring of the areas into one program: each function connects one area's hooks and
// registrations to the areas it serves. One source file per area in this folder; the world
// entry's options and test access are in WorldEntry.h.
#pragma once
#include <SDL3/SDL_events.h>
#include <SDL3/SDL_video.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/windowkit/InterfaceModule.h"

#include "catalogue/CatalogueSteps.h"
#include "core/ExitState.h"
#include "core/SaveGame.h"

struct CharacterScreenHooks;
struct VRKSocketHooks;
struct RenderHooks;
struct MouseActionHooks;
struct MouseThreadHooks;

namespace startup {

// Registers the windows of every family with the UI root (InterfaceRoot.cpp): the modules' window
// step (with the root's hooks the families fill: Escape's fallback, the saved settings read again,
// the item overlay), then the shared prompts and the root's other hooks (the prompts, the target
// frame's step, the HUD's wheel).
void RegisterInterfaceWithRoot();
// The windows are built at start-up, before the launcher's options page may choose another
// language: at the entry, once the text table was read again since, every window writes its texts
// again from the table (captions, tabs, headings, labels).
void RetextWindowsAfterTableChange();

// The families' modules (InterfaceModules.cpp), in the order of their stack, lowest first.
std::vector<InterfaceModule*> InterfaceModules();
// The registration points bound to the message dispatcher, the hotkey registry (a window key of
// qyx.ini is bound to Ctrl and its letter when enabled; two keys sharing a letter leave it to the
// later of the settings' table) and the UI root.
ModuleServices ProgramModuleServices();
// The modules' steps, each in stack order: the windows (with the UI root's wiring), the keys (InitializeVRKData1; answers how many window keys are bound), the
// messages (the world entry, through `registerHandler`).
void InstallInterfaceWindows();
int InstallInterfaceKeys();
void InstallInterfaceMessages(void (*registerHandler)(uint16_t, MessageHandler));
// The modules' hooks step (with the program's wiring at start-up, before the game thread): each
// family fills the hooks of the areas below and the links of the lower families' windows its
// windows answer (the spell book's world, the main bar's, the chat line's and the inventory's
// prompts, the macro key check, the options' effects and the inventory's option tabs, what the
// chests and the character sheet show of the inventory's messages, the effect window's items, the
// window thread's quit question, paste and window-mode switch). The options
// module gives its windows' window-mode control `applyWindowMode` (ApplyProgramWindowMode at
// start-up; empty: the control changes nothing outside the interface).
void InstallInterfaceHooks(std::function<void(bool toggle)> applyWindowMode);
// The windows' fonts, handed to every module.
void GiveInterfaceFonts(const InterfaceFonts& fonts);
// Takes back everything every module installed, the highest module first.
void UninstallInterfaceModules();
// Runs one of the session's steps over the modules, in stack order (`entry`: the enter-game
// reply's, for that step). The exit's steps reach the modules after they were taken back too.
void RunInterfaceSessionStep(SessionStep step, const SessionEntry& entry = {});

// Lower-area services (Services.cpp): the data files' index-error exit (before anything reads a
// data file), the font list and font manager (loader), the colour lookup tables of the sprite
// blends (loader, once the display exists), and their release (shutdown).
void WireCoreServices();
void CreateTextServices();
void FillDisplayColourTables();
void FreeTextServices();
// The message boxes of other threads than the window thread (MessageBoxes.cpp), each shown on the
// window thread while the asking thread waits: the exit's error box (the shutdown thread's step
// 10, titled "Morvane"); the loader's question when the sound does not start (title 504, text 503,
// Retry or Cancel): Retry; Cancel, also without a working box; or the program leaving, when it
// leaves before the box is up or the box is left unanswered on a termination signal or a lost
// display.
// The program's name: the window's title (with its suffix) and the exit error box's.
inline constexpr const char* kWindowTitle = "Morvane";
void ShowExitErrorBox(const std::string& message);
enum class SoundQuestionAnswer { kRetry, kWithoutSound, kProgramLeaving };
SoundQuestionAnswer AskRetrySound();
// Every screenshot also offered on the clipboard as a PNG (Screenshot.cpp; by WireCoreServices).
void WireScreenshotClipboard();

// The catalogue set-up run by the SecondInitObject thread, its table steps adding to the
// program's icon and sound registries (Catalogue.cpp).
void WireCatalogue();
void UnwireCatalogue();
// The add actions of the program's registries (InventoryIcons ... ItemSounds).
CatalogueRegistries ProgramCatalogueRegistries();

// The creature skin catalogue behind the world-object list, and the world sound slots' voices
// (CreatureSkins.cpp); before anything loads a skin.
void WireCreatureSkins();

// The character screens' hooks into sound and start-up (CharacterScreens.cpp).
void WireCharacterScreens();
// The front-end screens' click sound into those hooks (FrontEndClick.cpp).
void AddFrontEndClickHooks(CharacterScreenHooks& hooks);

// The keyboard (Keyboard.cpp): the hotkeys' teleport block and the character screens' mouse thread
// and keyboard device, before the game thread starts; the game thread's key reads through the keyboard
// device, and its question whether the trade window is shown (the walk keys wait while it is);
// the device acquired on focus gain and released on focus loss (window thread).
void WireKeyboard();
void AddInputGameThreadHooks(VRKSocketHooks& hooks);
void AcquireInput(bool acquire);
// The window thread's typing (Typing.cpp). A key down, after the window's own keys (Alt+Enter,
// paste): the front-end screens' key; in game Ctrl+Enter switches the W/A/S/D walking keys
// (VRKSocket::ToggleWasdMode) and goes no further; Enter's chat typing flag (its notice in the
// chat log), then the hotkeys and key takers, else the interface; then, unless a hotkey or key taker used it or it closed the modal
// box, its control character (Backspace, Tab, Enter, Escape, Ctrl with a letter) as a typed
// character. Typed text (in the code page): each character but the control characters, which
// come from key downs alone, to the front-end screens and, in game, through the typing gates to
// the interface. `repeat`: the key's repeat while held; the front-end screens keep it, and the
// text it types, only while no key waits for them.
void OnTypingKeyDown(uint32_t vk, bool ctrl, bool shift, bool alt, bool repeat = false);
void OnTypedText(const std::string& cp1252);
// A key down the window took itself (Alt+Enter, paste): the typed-character filter sees it, and
// the front-end screens when frontEndSees.
void OnKeyTakenByWindow(uint32_t vk, bool frontEndSees);

// The game thread (GameThread.cpp): its hooks into the areas, then VRKSocket::Run on its thread.
void WireGameThread();
VRKSocketHooks GameThreadHooks();

// The render thread, the in-game frame and their part of the shutdown (RenderThread.cpp): the
// render thread's questions of the exit and its stop (with the mouse thread's) at step 9, before
// what the session frees there; the start of both threads at the first world message.
void WireRenderThread(ExitState::Hooks& exitHooks);
void StartProgramWorldThreads();
// The in-game frame's steps as the program draws them, but for the window's own (the cursor, the
// minimised window): the interface, the chat log's notices and lines (the screenshot's among them).
RenderHooks InterfaceRenderHooks();
// What the world's threads are started with on the first world message: the frame's hooks (the
// interface's and the window's own) and the mouse-action thread's.
RenderHooks ProgramRenderHooks();
MouseActionHooks ProgramMouseHooks();
// The window thread's window events (any SDL_EVENT_WINDOW_*): whether `gameWindow` is hidden or
// minimised, for the threads that sleep while it cannot be seen (platform's WindowShown). Events
// of other windows are ignored.
void NoteWindowEvent(const SDL_Event& event, SDL_Window* gameWindow);

// The fonts and sprites of the frame (InterfaceFrame.cpp): the overlay's and the window fonts
// loaded once (they stay to the end of the process), with the level-up notice's drawer; the
// overlay resources withdrawn at the render thread's end.
void LoadRenderAssets();
void FreeRenderFonts();
// The settings window's switch between full screen and window (Options.cpp), handed to the options
// module for its hooks step (Session.cpp): the program's window, which the interface cannot reach.
void ApplyProgramWindowMode(bool toggle);
// The character's files (CharacterFiles.cpp): read on entering the game (the enter request) and
// on an accepted character switch (the session's hooks, Session.cpp); the exit's save is
// ExitState's. The folder is the character in play's under the server's save-game folder; the
// chat log's file name is set from the account and the chosen character.
SaveGame::Identity CharacterFilesIdentity();
void LoadCharacterFiles();
// The mouse (Input.cpp): UI mouse events into the UI root, the cursor table and the world actions'
// environment; before the game thread. The mouse thread starts with the character screens (their
// input set-up, Keyboard.cpp), else with the world's threads.
void WireInput();
// The login screen's and the built-in launcher's cursor (the game thread's hooks).
void AddCursorGameThreadHooks(VRKSocketHooks& hooks);
// `waitForStartStep`: returns once the thread has shown the UI root (see StartMouseThread).
void StartProgramMouseThread(bool waitForStartStep = false);
MouseThreadHooks ProgramMouseThreadHooks();

// The widgets' sounds through the sound engine, and their release at shutdown (Ui.cpp).
void WireUiSounds(ExitState::Hooks& exitHooks);

// The web client's and the updater's log lines into the trace log (Launcher.cpp); before the
// administrator copy's run and the first-start installer.
void WireUpdaterLogs();
// Test runs: MORVANE_TEST_SITE_URL (a loopback address only) replaces the game site's address, in
// a build made with the CMake option MORVANE_TEST_SITE only (IsTestSiteBuilt); other builds log
// that they ignore it.
void WireTestSite();
bool IsTestSiteBuilt();
// Test runs: MORVANE_TEST_CA_FILE names the one certificate authority the web client trusts (the
// loopback patch site's of the update test), in a test build only; other builds log that they
// ignore it. Before anything is fetched: the program's first step.
void WireTestCertificates();

}  // namespace startup

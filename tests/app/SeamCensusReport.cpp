// The report side of the seam census (scripts/seam-census, docs/testing.md): runs the program's own
// wiring the way start-up calls it (the window thread's process services and exit hooks with the
// Wire* steps they call, the window keys, the loader thread's wiring, the game thread's hooks), with
// no window and no thread of the game started, then prints one line per seam of its table:
// "hook <Struct>::<field> set|empty" and "class <Class> set|empty". The census script compares the
// table with the seams it finds in the headers and the empty ones with the allow-list.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Interface/chat/ChatLine.h"
#include "Interface/character/SpellCasting.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/items/InventoryMessages.h"
#include "Interface/items/V3_InvDlg.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/SoundServices.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "core/ExitState.h"
#include "core/SaveGame.h"
#include "core/WindowEvents.h"
#include "game/CharacterScreens.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/LevelMessage.h"
#include "game/MouseActions.h"
#include "game/ObjectMessages.h"
#include "game/Placement.h"
#include "game/RenderFrame.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "game/WorldMessages.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/WorldActions.h"
#include "launcher/Pregame.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/ObjectServices.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
#include "world/WorldSound.h"

namespace {

struct SeamCensusRow {
    std::string seam;
    bool set;
};
std::vector<SeamCensusRow> g_seamCensusRows;

void SeamCensusRowOf(std::string seam, bool set) { g_seamCensusRows.push_back({std::move(seam), set}); }

// A hook field of the struct `h` in scope: set when it holds something to call.
#define CENSUS_HOOK(Struct, field) SeamCensusRowOf("hook " #Struct "::" #field, static_cast<bool>(h.field))
// A field of a struct that no one installs program-wide: each user fills its own for one call.
#define CENSUS_NOT_INSTALLED(Struct, field) SeamCensusRowOf("hook " #Struct "::" #field, false)

// The registered implementations of the seam classes before the wiring (the areas' defaults).
struct SeamCensusDefaults {
    const void* walk = &GetWalkWorld();
    const void* entry = &GetEntryWorld();
    const void* placement = &GetPlacementWorld();
    const void* actions = &GetWorldActionEnv();
    const void* spellCast = &GetSpellCastWorld();
    const void* objectServices = &VisualObjectList::Instance().Services();
};

void ReportHooks() {
    // The character screens (CharacterScreens.cpp).
    {
        const auto h = GetCharacterScreenHooks();
        CENSUS_HOOK(CharacterScreenHooks, createClickSound);
        CENSUS_HOOK(CharacterScreenHooks, destroyClickSound);
        CENSUS_HOOK(CharacterScreenHooks, drawCursor);
        CENSUS_HOOK(CharacterScreenHooks, drawFigure);
        CENSUS_HOOK(CharacterScreenHooks, drawLegalLine);
        CENSUS_HOOK(CharacterScreenHooks, playClickSound);
        CENSUS_HOOK(CharacterScreenHooks, prepareInput);
        CENSUS_HOOK(CharacterScreenHooks, setOwnObjectType);
        CENSUS_HOOK(CharacterScreenHooks, showCursor);
    }
    {
        const auto h = ChatLine::GetHooks();
        CENSUS_HOOK(ChatLineHooks, comboVisible);
        CENSUS_HOOK(ChatLineHooks, hideCombo);
        CENSUS_HOOK(ChatLineHooks, openCombo);
        CENSUS_HOOK(ChatLineHooks, wallClockSeconds);
    }
    {
        const auto h = GetEnterWorldHooks();
        CENSUS_HOOK(EnterWorldHooks, clearSelectedTarget);
        CENSUS_HOOK(EnterWorldHooks, entryFailed);
        CENSUS_HOOK(EnterWorldHooks, renderParkedOrAbsent);
    }
    // The exit (Startup.cpp and the Wire* steps it calls).
    {
        const auto h = ExitState::Instance().GetHooks();
        CENSUS_HOOK(ExitState::Hooks, clearInGame);
        CENSUS_HOOK(ExitState::Hooks, closeAll);
        CENSUS_HOOK(ExitState::Hooks, freeResources);
        CENSUS_HOOK(ExitState::Hooks, isAnotherClientRunning);
        CENSUS_HOOK(ExitState::Hooks, isInGame);
        CENSUS_HOOK(ExitState::Hooks, isRenderParked);
        CENSUS_HOOK(ExitState::Hooks, isRenderThread);
        CENSUS_HOOK(ExitState::Hooks, joinLoadingThreads);
        CENSUS_HOOK(ExitState::Hooks, renderThreadExists);
        CENSUS_HOOK(ExitState::Hooks, restoreDisplayMode);
        CENSUS_HOOK(ExitState::Hooks, saveCharacter);
        CENSUS_HOOK(ExitState::Hooks, saveSettings);
        CENSUS_HOOK(ExitState::Hooks, sendLogout);
        CENSUS_HOOK(ExitState::Hooks, showErrorBox);
        CENSUS_HOOK(ExitState::Hooks, shutdownUi);
        CENSUS_HOOK(ExitState::Hooks, stopMusic);
        CENSUS_HOOK(ExitState::Hooks, stopNetwork);
        CENSUS_HOOK(ExitState::Hooks, stopSound);
        CENSUS_HOOK(ExitState::Hooks, text);
        CENSUS_HOOK(ExitState::Hooks, trace);
    }
    {
        const auto h = GetInventoryMessageHooks();
        CENSUS_HOOK(InventoryMessageHooks, chestWeight);
        CENSUS_HOOK(InventoryMessageHooks, otherKindName);
        CENSUS_HOOK(InventoryMessageHooks, sheetWeight);
        CENSUS_HOOK(InventoryMessageHooks, statusApplied);
    }
    // The window thread's events (the families' modules).
    {
        const auto h = GetWindowEventHooks();
        CENSUS_HOOK(WindowEventHooks, askExit);
        CENSUS_HOOK(WindowEventHooks, chatInput);
        CENSUS_HOOK(WindowEventHooks, chatKeyDown);
        CENSUS_HOOK(WindowEventHooks, paste);
        CENSUS_HOOK(WindowEventHooks, windowModeChanged);
    }
    {
        const auto h = GetGameFlowHooks();
        CENSUS_HOOK(GameFlowHooks, anyObjectSwitch);
        CENSUS_HOOK(GameFlowHooks, afterReload);
        CENSUS_HOOK(GameFlowHooks, characterChosen);
        CENSUS_HOOK(GameFlowHooks, clearWindows);
        CENSUS_HOOK(GameFlowHooks, enterGame);
        CENSUS_HOOK(GameFlowHooks, enterGameName);
        CENSUS_HOOK(GameFlowHooks, enterGameCharacter);
        CENSUS_HOOK(GameFlowHooks, enterGameWorldState);
        CENSUS_HOOK(GameFlowHooks, loadCharacter);
        CENSUS_HOOK(GameFlowHooks, removeWorldObjects);
        CENSUS_HOOK(GameFlowHooks, send);
        CENSUS_HOOK(GameFlowHooks, showHelpPage);
        CENSUS_HOOK(GameFlowHooks, smoothTilesReady);
        CENSUS_HOOK(GameFlowHooks, startWorldThreads);
    }
    // Not installed anywhere: each window that merges items fills its own for the one merge (inventory, trade, grid chest).
    CENSUS_NOT_INSTALLED(InventoryMergeHooks, iconFor);
    CENSUS_NOT_INSTALLED(InventoryMergeHooks, leaving);
    CENSUS_NOT_INSTALLED(InventoryMergeHooks, updated);
    // Not installed anywhere: the launcher's screen fills its own (pregame::CreateScreen).
    CENSUS_NOT_INSTALLED(LoopHooks, drawCursor);
    CENSUS_NOT_INSTALLED(LoopHooks, drawLegalLine);
    CENSUS_NOT_INSTALLED(LoopHooks, flip);
    CENSUS_NOT_INSTALLED(LoopHooks, lock);
    CENSUS_NOT_INSTALLED(LoopHooks, nowMs);
    CENSUS_NOT_INSTALLED(LoopHooks, pollMouse);
    CENSUS_NOT_INSTALLED(LoopHooks, quitting);
    CENSUS_NOT_INSTALLED(LoopHooks, sleep);
    CENSUS_NOT_INSTALLED(LoopHooks, takeKey);
    CENSUS_NOT_INSTALLED(LoopHooks, takeWheel);
    CENSUS_NOT_INSTALLED(LoopHooks, unlock);
    {
        const auto h = V3_MainBarDlg::GetHooks();
        CENSUS_HOOK(MainBarHooks, mandatoryPromptOpen);
        CENSUS_HOOK(MainBarHooks, openConfirm);
        CENSUS_HOOK(MainBarHooks, postClose);
        CENSUS_HOOK(MainBarHooks, promptAllowSpaces);
        CENSUS_HOOK(MainBarHooks, receivingRecently);
        CENSUS_HOOK(MainBarHooks, runLater);
    }
    // What every family module is installed through.
    {
        const auto h = startup::ProgramModuleServices();
        CENSUS_HOOK(ModuleServices, hook);
        CENSUS_HOOK(ModuleServices, hudWindow);
        CENSUS_HOOK(ModuleServices, keyTaker);
        CENSUS_HOOK(ModuleServices, message);
        CENSUS_HOOK(ModuleServices, rootHook);
        CENSUS_HOOK(ModuleServices, rootKey);
        CENSUS_HOOK(ModuleServices, rootWindow);
        CENSUS_HOOK(ModuleServices, windowKey);
    }
    // What the mouse-action thread starts with (first world message).
    {
        const auto h = startup::ProgramMouseHooks();
        CENSUS_HOOK(MouseActionHooks, characterChosen);
        CENSUS_HOOK(MouseActionHooks, processMouseActions);
        CENSUS_HOOK(MouseActionHooks, requestUiEventFlush);
        CENSUS_HOOK(MouseActionHooks, worldReloading);
    }
    {
        const auto h = GetWorldActionWindowHooks();
        CENSUS_HOOK(WorldActionWindowHooks, atChatLogSizeControl);
        CENSUS_HOOK(WorldActionWindowHooks, atDragControl);
        CENSUS_HOOK(WorldActionWindowHooks, atEffectSizeControl);
        CENSUS_HOOK(WorldActionWindowHooks, atLifeBar);
        CENSUS_HOOK(WorldActionWindowHooks, atPartyList);
        CENSUS_HOOK(WorldActionWindowHooks, atTargetPicture);
        CENSUS_HOOK(WorldActionWindowHooks, castSelectedSpell);
        CENSUS_HOOK(WorldActionWindowHooks, effectStatusOpen);
        CENSUS_HOOK(WorldActionWindowHooks, lifePinned);
        CENSUS_HOOK(WorldActionWindowHooks, partyMemberAt);
        CENSUS_HOOK(WorldActionWindowHooks, partyPinned);
        CENSUS_HOOK(WorldActionWindowHooks, spellAwaitingTarget);
        CENSUS_HOOK(WorldActionWindowHooks, spellCursor);
        CENSUS_HOOK(WorldActionWindowHooks, spellKnown);
        CENSUS_HOOK(WorldActionWindowHooks, tradeVisible);
        CENSUS_HOOK(WorldActionWindowHooks, useSelectedSkill);
    }
    {
        const auto h = MouseCursor::GetDrawHooks();
        CENSUS_HOOK(MouseCursor::DrawHooks, overUi);
        CENSUS_HOOK(MouseCursor::DrawHooks, rangedAttack);
        CENSUS_HOOK(MouseCursor::DrawHooks, ready);
        CENSUS_HOOK(MouseCursor::DrawHooks, spellCursor);
        CENSUS_HOOK(MouseCursor::DrawHooks, spellTargeting);
    }
    // What the mouse thread starts with (first world message).
    {
        const auto h = startup::ProgramMouseThreadHooks();
        CENSUS_HOOK(MouseThreadHooks, showRoot);
        CENSUS_HOOK(MouseThreadHooks, windowMoving);
    }
    {
        const auto h = GetObjectServiceHooks();
        CENSUS_HOOK(ObjectServiceHooks, averageDrawMs);
        CENSUS_HOOK(ObjectServiceHooks, ctrlOrAltHeld);
        CENSUS_HOOK(ObjectServiceHooks, hasPickCallback);
        CENSUS_HOOK(ObjectServiceHooks, isPartyMember);
        CENSUS_HOOK(ObjectServiceHooks, releaseSeraph);
    }
    // What the render thread starts with (first world message).
    {
        const auto h = startup::ProgramRenderHooks();
        CENSUS_HOOK(RenderHooks, applyPendingOwnType);
        CENSUS_HOOK(RenderHooks, chatLine);
        CENSUS_HOOK(RenderHooks, chatLogVisible);
        CENSUS_HOOK(RenderHooks, clearBackBuffer);
        CENSUS_HOOK(RenderHooks, comboVisible);
        CENSUS_HOOK(RenderHooks, drawFrameStats);
        CENSUS_HOOK(RenderHooks, drawIndicators);
        CENSUS_HOOK(RenderHooks, drawUi);
        CENSUS_HOOK(RenderHooks, drawWorld);
        CENSUS_HOOK(RenderHooks, drawZoneBanner);
        CENSUS_HOOK(RenderHooks, flip);
        CENSUS_HOOK(RenderHooks, fps32);
        CENSUS_HOOK(RenderHooks, fps64);
        CENSUS_HOOK(RenderHooks, isMinimised);
        CENSUS_HOOK(RenderHooks, mainBarLeft);
        CENSUS_HOOK(RenderHooks, mainBarShortInset);
        CENSUS_HOOK(RenderHooks, markExplored);
        CENSUS_HOOK(RenderHooks, markThreadDone);
        CENSUS_HOOK(RenderHooks, markThreadRunning);
        CENSUS_HOOK(RenderHooks, notices);
        CENSUS_HOOK(RenderHooks, primaryUsable);
        CENSUS_HOOK(RenderHooks, refreshPickGrids);
        CENSUS_HOOK(RenderHooks, takeScreenshot);
        CENSUS_HOOK(RenderHooks, updateDirectionCursor);
        CENSUS_HOOK(RenderHooks, updateTargetFollow);
        CENSUS_HOOK(RenderHooks, updateUi);
        CENSUS_HOOK(RenderHooks, worldCoversBackBuffer);
    }
    {
        const auto h = RootBoxUI::GetInstance().GetHooks();
        CENSUS_HOOK(RootBoxUI::Hooks, drawItemOverlay);
        CENSUS_HOOK(RootBoxUI::Hooks, drawTargetFrame);
        CENSUS_HOOK(RootBoxUI::Hooks, escapeFallback);
        CENSUS_HOOK(RootBoxUI::Hooks, hudWheel);
        CENSUS_HOOK(RootBoxUI::Hooks, promptVisible);
        CENSUS_HOOK(RootBoxUI::Hooks, reloadSavedSettings);
    }
    {
        const auto h = SaveGame::GetInstance().GetOptionsHooks();
        CENSUS_HOOK(SaveGame::OptionsHooks, load);
        CENSUS_HOOK(SaveGame::OptionsHooks, save);
        CENSUS_HOOK(SaveGame::OptionsHooks, setLogFileName);
    }
    {
        const auto h = GetSoundServices();
        CENSUS_HOOK(SoundServices, ambienceArea);
        CENSUS_HOOK(SoundServices, fileExists);
        CENSUS_HOOK(SoundServices, getAmbiantFxVolume);
        CENSUS_HOOK(SoundServices, getMusicVolume);
        CENSUS_HOOK(SoundServices, getMuted);
        CENSUS_HOOK(SoundServices, getOldMusic);
        CENSUS_HOOK(SoundServices, getSoundVolume);
        CENSUS_HOOK(SoundServices, isInGame);
        CENSUS_HOOK(SoundServices, isQuitting);
        CENSUS_HOOK(SoundServices, markThreadDone);
        CENSUS_HOOK(SoundServices, markThreadRunning);
        CENSUS_HOOK(SoundServices, musicArea);
        CENSUS_HOOK(SoundServices, musicPath);
        CENSUS_HOOK(SoundServices, playerTile);
        CENSUS_HOOK(SoundServices, resolvePath);
        CENSUS_HOOK(SoundServices, soundFxPath);
        CENSUS_HOOK(SoundServices, startAudio);
        CENSUS_HOOK(SoundServices, trace);
    }
    {
        const auto h = Tileset::Instance().GetMapLoadHooks();
        CENSUS_HOOK(Tileset::MapLoadHooks, resetReceiveTime);
    }
    {
        const auto h = Tileset::Instance().GetScrollHooks();
        CENSUS_HOOK(Tileset::ScrollHooks, resetWalkOrigin);
        CENSUS_HOOK(Tileset::ScrollHooks, sendRequest);
        CENSUS_HOOK(Tileset::ScrollHooks, stopWalking);
    }
    {
        const auto h = GetUiSoundHooks();
        CENSUS_HOOK(UiSoundHooks, create);
        CENSUS_HOOK(UiSoundHooks, play);
    }
    // The launcher's updater operations.
    {
        const auto h = pregame::ProcessUpdateHooks();
        CENSUS_HOOK(UpdateHooks, busy);
        CENSUS_HOOK(UpdateHooks, patcherConfigured);
        CENSUS_HOOK(UpdateHooks, restartProgram);
        CENSUS_HOOK(UpdateHooks, startCheck);
        CENSUS_HOOK(UpdateHooks, startTestCopy);
        CENSUS_HOOK(UpdateHooks, status);
    }
    // Not installed anywhere: the launcher fills its own for each test folder copy
    // (pregame::StartTestFolderCopy).
    CENSUS_NOT_INSTALLED(TestFolderCopyHooks, freeBytes);
    CENSUS_NOT_INSTALLED(TestFolderCopyHooks, progress);
    {
        const auto h = V3_InvDlg::GetHooks();
        CENSUS_HOOK(InventoryActions::Hooks, askQuantity);
        CENSUS_HOOK(InventoryActions::Hooks, confirm);
        CENSUS_HOOK(InventoryActions::Hooks, showImage);
        CENSUS_HOOK(InventoryActions::Hooks, showLetter);
    }
    {
        const auto h = VRKSocket::Instance().Hooks();
        CENSUS_HOOK(VRKSocketHooks, accountIp);
        CENSUS_HOOK(VRKSocketHooks, acquireKeyboard);
        CENSUS_HOOK(VRKSocketHooks, addWorld);
        CENSUS_HOOK(VRKSocketHooks, cellOccupied);
        CENSUS_HOOK(VRKSocketHooks, characterScreens);
        CENSUS_HOOK(VRKSocketHooks, chatLine);
        CENSUS_HOOK(VRKSocketHooks, clockTick);
        CENSUS_HOOK(VRKSocketHooks, createClickSound);
        CENSUS_HOOK(VRKSocketHooks, destroyClickSound);
        CENSUS_HOOK(VRKSocketHooks, drawCursor);
        CENSUS_HOOK(VRKSocketHooks, drawLegalLine);
        CENSUS_HOOK(VRKSocketHooks, drawLoadingText);
        CENSUS_HOOK(VRKSocketHooks, expireBanner);
        CENSUS_HOOK(VRKSocketHooks, launcherActive);
        CENSUS_HOOK(VRKSocketHooks, loadCharacter);
        CENSUS_HOOK(VRKSocketHooks, lockObjects);
        CENSUS_HOOK(VRKSocketHooks, lockUi);
        CENSUS_HOOK(VRKSocketHooks, msUntilObjectsUpdate);
        CENSUS_HOOK(VRKSocketHooks, playClick);
        CENSUS_HOOK(VRKSocketHooks, playTitleMusic);
        CENSUS_HOOK(VRKSocketHooks, postClose);
        CENSUS_HOOK(VRKSocketHooks, readKeys);
        CENSUS_HOOK(VRKSocketHooks, resetObjects);
        CENSUS_HOOK(VRKSocketHooks, resetReceiveTime);
        CENSUS_HOOK(VRKSocketHooks, runLauncher);
        CENSUS_HOOK(VRKSocketHooks, send);
        CENSUS_HOOK(VRKSocketHooks, serverAlive);
        CENSUS_HOOK(VRKSocketHooks, setError);
        CENSUS_HOOK(VRKSocketHooks, setLastPlayer);
        CENSUS_HOOK(VRKSocketHooks, startKeepAlive);
        CENSUS_HOOK(VRKSocketHooks, text);
        CENSUS_HOOK(VRKSocketHooks, toggleWasd);
        CENSUS_HOOK(VRKSocketHooks, tradeWindowShown);
        CENSUS_HOOK(VRKSocketHooks, unlockObjects);
        CENSUS_HOOK(VRKSocketHooks, unlockUi);
        CENSUS_HOOK(VRKSocketHooks, updateObjects);
        CENSUS_HOOK(VRKSocketHooks, worldGraphicsFailed);
        CENSUS_HOOK(VRKSocketHooks, worldGraphicsLoaded);
    }
    {
        const auto h = GetWindowRenderHooks();
        CENSUS_HOOK(WindowRenderHooks, chatLogVisible);
        CENSUS_HOOK(WindowRenderHooks, comboVisible);
        CENSUS_HOOK(WindowRenderHooks, mainBarLeft);
        CENSUS_HOOK(WindowRenderHooks, mainBarShortInset);
        CENSUS_HOOK(WindowRenderHooks, notices);
    }
    {
        const auto h = GetWorldRenderHooks();
        CENSUS_HOOK(WorldRenderHooks, applyPendingOwnType);
        CENSUS_HOOK(WorldRenderHooks, coversBackBuffer);
        CENSUS_HOOK(WorldRenderHooks, drawWorld);
        CENSUS_HOOK(WorldRenderHooks, objectCount);
        CENSUS_HOOK(WorldRenderHooks, refreshPickGrids);
    }
    {
        const auto h = GetWorldSoundHooks();
        CENSUS_HOOK(WorldSoundHooks, byId);
        CENSUS_HOOK(WorldSoundHooks, copy);
        CENSUS_HOOK(WorldSoundHooks, play);
        CENSUS_HOOK(WorldSoundHooks, release);
    }
}

void ReportClasses(const SeamCensusDefaults& before) {
    // Set: the program registered an object of its own in place of the area's default.
    SeamCensusRowOf("class WalkWorld", &GetWalkWorld() != before.walk);
    SeamCensusRowOf("class EntryWorld", &GetEntryWorld() != before.entry);
    SeamCensusRowOf("class PlacementWorld", &GetPlacementWorld() != before.placement);
    SeamCensusRowOf("class WorldActionEnv", &GetWorldActionEnv() != before.actions);
    SeamCensusRowOf("class SpellCastWorld", &GetSpellCastWorld() != before.spellCast);
    SeamCensusRowOf("class ObjectServices", &VisualObjectList::Instance().Services() != before.objectServices);
    // Set: the message handlers have a target to call.
    SeamCensusRowOf("class WorldMessageTarget", GetWorldMessageTarget() != nullptr);
    SeamCensusRowOf("class ObjectMessageTarget", GetObjectMessageTarget() != nullptr);
    SeamCensusRowOf("class LevelMessageTarget", GetLevelMessageTarget() != nullptr);
}

#undef CENSUS_HOOK
#undef CENSUS_NOT_INSTALLED

}  // namespace

int main() {
    const SeamCensusDefaults before;
    // The window thread (RunMorvane): the process services, whose last step installs the exit
    // hooks and calls the Wire* steps that add to them; then the window keys.
    startup::ConstructProcessServices();
    startup::InitializeVRKData1();
    // The loader thread (LoaderThread): the text services, the areas it wires, the test site and
    // the game thread's hooks (WireGameThread, without starting the thread).
    startup::CreateTextServices();
    startup::WireLoaderAreas();
    startup::WireTestSite();
    VRKSocket::Instance().SetHooks(startup::GameThreadHooks());

    ReportHooks();
    ReportClasses(before);
    for (const SeamCensusRow& row : g_seamCensusRows)
        std::printf("%s %s\n", row.seam.c_str(), row.set ? "set" : "empty");
    std::fflush(stdout);
    // The area music's thread runs: the process ends here, without the static destructors.
    GameMusic::Instance().Shutdown();
    ::_exit(0);
}

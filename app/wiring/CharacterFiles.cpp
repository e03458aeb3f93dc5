// The character's files (SaveGame): read when the chosen character enters the game and again
// when a character switch (38) is accepted, written before the switch and at exit; the switch
// then announces the next character's W/A/S/D mode when its options ask for it.
#include "app/wiring/Wiring.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"

namespace startup {

SaveGame::Identity CharacterFilesIdentity() {
    SaveGame::Identity who;
    who.characterName = GetChosenCharacterName();
    who.accountName = GetPlayer().GetAccount();
    who.characterFolder =
        SaveGame::CharacterFolderFor(UserSettings::Instance().GetServerName(), GetPlayer().GetCharacterInPlay());
    return who;
}

void LoadCharacterFiles() {
    // The game thread (under the game-logic lock) or the delivery thread (under the dispatch
    // lock): the save lock comes next, and the options it loads take only leaf locks.
    SaveGame::GetInstance().Load(CharacterFilesIdentity());
}

void WireCharacterFiles() {
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.loadCharacter = [] { LoadCharacterFiles(); };
    // The entry after a switch announces the next character's W/A/S/D mode, as the first does.
    flow.announceWasdMode = [] { VRKSocket::Instance().ToggleWasdMode(false); };
    // The windows store their lists under the save lock, each taking the UI lock inside it.
    flow.saveCharacter = [] { SaveGame::GetInstance().Save(); };
}

}  // namespace startup

// The character's files (SaveGame): read when the chosen character enters the game and again
// when a character switch (38) is accepted, written before the switch and at exit (the game
// flow's hooks that do it are the session's, Session.cpp).
#include "app/wiring/Wiring.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "game/GameFlow.h"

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

}  // namespace startup

#include "game/CharacterScreens.h"

#include "core/DebugLog.h"

bool RunCharacterScreens(int8_t entryState) {
    DEBUG_LOG("character screens: entry state %d; the screens are not part of this build", entryState);
    return false;
}

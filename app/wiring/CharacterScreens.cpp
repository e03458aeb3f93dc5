// Wiring of the character screens (game/CharacterScreens.h) to the areas above the game flow: the
// shared click sound of the front-end screens (FrontEndClick.cpp), the legal line of the loading
// screen and the character figure, drawn by the world objects' skins. The game cursor stays with
// the input area, whose wiring (Input.cpp) fills those two hooks before the loader thread runs.
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "game/CharacterScreens.h"
#include "world/VisualObjectList.h"

namespace startup {

void WireCharacterScreens() {
    CharacterScreenHooks hooks = GetCharacterScreenHooks();
    AddFrontEndClickHooks(hooks);
    hooks.drawLegalLine = [] { DrawFrontEndLegalLine(); };
    hooks.drawFigure = [](int x, int y, int direction, const RECT& view, int16_t type,
                          const std::array<uint16_t, 9>& appearance) {
        VisualObjectList::Instance().DrawDressedFigure(x, y, direction, view, type, appearance);
    };
    SetCharacterScreenHooks(std::move(hooks));
}

}  // namespace startup

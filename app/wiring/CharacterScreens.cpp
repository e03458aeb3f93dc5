// Wiring of the character screens (game/CharacterScreens.h) to the areas above the game flow: the
// shared click sound of the front-end screens (FrontEndClick.cpp), the legal line of the loading
// screen and the character figure, drawn by the world objects' skins. The game cursor stays with
// the input area, whose wiring (Input.cpp) fills those two hooks before the loader thread runs.
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "game/CharacterScreens.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace startup {

namespace {
// A figure of the character screens: a passing world object of the type, in the layered character
// skin, dressed in the nine worn-appearance values, drawn standing onto the back buffer, all under
// the Objects lock.
void DrawCharacterScreenFigure(int x, int y, int direction, const RECT& view, int16_t type,
                               const std::array<uint16_t, 9>& appearance) {
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold hold(objects);
    VRKObject figure;
    figure.m_type = static_cast<uint16_t>(type);
    figure.m_skinIndex = VisualObjectList::kLayeredCharacterSkin;
    objects.ApplyAppearance(figure, appearance);
    objects.DrawCharacterFigure(x, y, direction, &view, &figure);
}

}  // namespace

void WireCharacterScreens() {
    CharacterScreenHooks hooks = GetCharacterScreenHooks();
    AddFrontEndClickHooks(hooks);
    hooks.drawLegalLine = [] { DrawFrontEndLegalLine(); };
    hooks.drawFigure = DrawCharacterScreenFigure;
    SetCharacterScreenHooks(std::move(hooks));
}

}  // namespace startup

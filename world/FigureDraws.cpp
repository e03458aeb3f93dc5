// The character figures that windows and the character screens draw with the world's skins: the
// own character, any object in the own skin, and an object in its own skin. Each takes the
// Objects lock itself (after the UI lock of a window draw).
#include "sprites/BasicSprite.h"
#include "world/VisualObjectList.h"

namespace {

// The standing pose: frame 0, action state 1, no highlight, health 0.
void DrawStanding(BasicSprite* skin, int x, int y, int direction, const RECT* clip, const VRKObject& object,
                  DDrawSurface* surface) {
    if (!skin) return;
    skin->Draw(direction, 0, x, y, 1, clip, 0, 0, surface, 0, object.Subject(), nullptr);
}

}  // namespace

BasicSprite* VisualObjectList::LoadedSkinAt(int32_t index) const {
    if (index < 0 || index >= kSkinSlots || !m_skinLoaded[static_cast<size_t>(index)]) return nullptr;
    return m_skins[static_cast<size_t>(index)];
}

void VisualObjectList::DrawOwnFigure(int x, int y, int direction, DDrawSurface* surface) {
    ObjectsHold hold(*this);
    DrawStanding(LoadedSkinAt(m_ownSkinIndex), x, y, direction, nullptr, m_ownObject, surface);
}

void VisualObjectList::DrawFigureFor(int x, int y, int direction, const VRKObject* object, DDrawSurface* surface) {
    if (!object) return;
    ObjectsHold hold(*this);
    DrawStanding(LoadedSkinAt(m_ownSkinIndex), x, y, direction, nullptr, *object, surface);
}

void VisualObjectList::DrawDressedFigure(int x, int y, int direction, const RECT& clip, int16_t type,
                                         const std::array<uint16_t, 9>& appearance) {
    ObjectsHold hold(*this);
    VRKObject figure;
    figure.m_type = static_cast<uint16_t>(type);
    figure.m_skinIndex = kLayeredCharacterSkin;
    ApplyAppearance(figure, appearance);
    DrawCharacterFigure(x, y, direction, &clip, &figure);
}

void VisualObjectList::DrawCharacterFigure(int x, int y, int direction, const RECT* clip, const VRKObject* object,
                                           DDrawSurface* surface) {
    if (!object) return;
    ObjectsHold hold(*this);
    if (object->m_skinIndex <= 0) {
        DrawStanding(LoadedSkinAt(m_ownSkinIndex), x, y, direction, clip, *object, surface);
        return;
    }
    // The layered character skin stands on the given point; the creature skins are drawn from a
    // point 40 pixels higher, and facing 3 a little to the right.
    const int fx = direction == 3 ? x + 10 : x;
    const int fy = object->m_skinIndex == kLayeredCharacterSkin ? y : y - 40;
    DrawStanding(LoadedSkinAt(object->m_skinIndex), fx, fy, direction, clip, *object, surface);
}

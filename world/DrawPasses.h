// What the world draw passes report and what they reach through hooks: an observer that sees
// every drawing of the passes (tests record it; the program leaves it unset), the light stamps of
// the light sources, and the drawers of higher areas (the life windows of the HUD, the redraw of
// the map foreground over a decoration).
#pragma once
#include <cstdint>

#include "display/DDraw.h"

class ObjectPassObserver {
public:
    virtual ~ObjectPassObserver() = default;
    // A catalogue graphic drawn at (x, y) with the block's flags (1 mirrored, 8 highlighted).
    virtual void Graphic(uint32_t /*objectId*/, int32_t /*graphicId*/, int32_t /*x*/, int32_t /*y*/,
                         uint32_t /*flags*/) {}
    // A skin drawing: op is "draw", "attack", "attack2" or "corpse".
    virtual void Skin(uint32_t /*objectId*/, const char* /*op*/, int32_t /*skinIndex*/, int /*direction*/,
                      int /*frame*/, int /*x*/, int /*y*/, int /*action*/, bool /*highlighted*/, uint8_t /*tint*/,
                      bool /*companion*/) {}
    // The own character drawn (op as for skins).
    virtual void Own(const char* /*op*/, int /*frame*/, int /*x*/, int /*y*/, bool /*highlighted*/, uint8_t /*tint*/) {}
    // A light sprite stamped at light-buffer entry (x, y).
    virtual void Light(int /*entry*/, int /*x*/, int /*y*/) {}
    // An object's cover drawn at its tile point.
    virtual void Cover(uint32_t /*objectId*/, int32_t /*x*/, int32_t /*y*/) {}
    // A mark of the mark passes: "bar", "frame", "icon", "tag", "smiley", "ownbar", "owntag",
    // "ownsmiley", with its number (bar frame, icon frame, tag or smiley).
    virtual void Mark(uint32_t /*objectId*/, const char* /*what*/, int /*value*/, int32_t /*x*/, int32_t /*y*/) {}
    // A label of the second call: "name", "labels", "speech".
    virtual void Label(uint32_t /*objectId*/, const char* /*what*/, int32_t /*x*/, int32_t /*y*/) {}
    // A pick-grid marking (0 for the own character).
    virtual void Pick(uint32_t /*objectId*/) {}
    // A picture of the map view drawn for an object ("firbase").
    virtual void MapPicture(uint32_t /*objectId*/, const char* /*what*/, int32_t /*x*/, int32_t /*y*/) {}
    // A step of the world frame, in order.
    virtual void FrameStep(const char* /*step*/) {}
};

// The observer of the passes and of the world frame (null: none).
void SetObjectPassObserver(ObjectPassObserver* observer);
ObjectPassObserver* GetObjectPassObserver();

// The life windows of the HUD, drawn by both calls of the object pass.
void SetLifeWindowsDrawer(void (*draw)());
void (*GetLifeWindowsDrawer())();
// Redraws the map foreground that lies inside `area` in front of a decoration: the tile
// (column, row) of the view with its pixel origin, the adjusted scroll offsets and the surface.
using ForegroundRedraw = void (*)(int32_t column, int32_t row, int32_t originX, int32_t originY, int32_t scrollX,
                                  int32_t scrollY, DDrawSurface* surface, int32_t objectId, const RECT& area);
void SetForegroundRedraw(ForegroundRedraw redraw);
ForegroundRedraw GetForegroundRedraw();

// The light-buffer entry at which a light sprite of w x h entries is stamped so that its centre
// falls on view point (px + cx, py + cy) (the buffer has one entry per 2 x 2 pixels).
inline void LightStampPosition(int w, int h, int px, int py, int cx, int cy, int& x, int& y) {
    x = (px + cx - w * 2 / 2) / 2;
    y = (py + cy - h * 2 / 2) / 2;
}

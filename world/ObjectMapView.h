// What the world objects ask of the map view they stand in: whether the view is part-way through
// a step, the lift of a view cell, the foreground in front of an object, the fir's base and the
// ground of a world cell. The map view sits above the object list: each map view hands its list
// this view of itself (VisualObjectList::SetMapView), and the process-wide map view registers it
// here when it is made, for the program's object services (ObjectServices) and the ground under
// the objects. Without one the objects stand in no view: no step, no lift, nothing drawn in
// front, no fir's base, ground 0.
//
// Called with the Objects lock held (and the World lock taken before it where the caller holds
// both), as the object services are.
#pragma once
#include <cstdint>

class CV2Sprite;
class SurfaceSprite;
struct FrameBounds;

class ObjectMapView {
public:
    virtual ~ObjectMapView() = default;
    // True while the view is part-way through a one-tile step, with that step's x and y (-1..1).
    virtual bool StepInProgress(int16_t& stepX, int16_t& stepY) = 0;
    // The lift of a view cell: an object on a table stands (0, -3) higher with a height.
    virtual void GetStandOffset(int16_t column, int16_t row, int16_t& offsetX, int16_t& offsetY, int16_t& height) = 0;
    // Draws the foreground in front of an object into its overlap image; sets bounds.overlap.
    virtual void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* image,
                             FrameBounds& bounds, int32_t ownerId) = 0;
    // The base drawn under a fir's lights (null: none).
    virtual CV2Sprite* FirBase() = 0;
    // The ground id of a world cell of the map window.
    virtual uint16_t GroundId(int32_t x, int32_t y) = 0;
};

// The map view the program's object services ask (null: none). The view stays registered until
// it is replaced; the process-wide map view lives for the whole run.
void SetObjectMapView(ObjectMapView* view);
ObjectMapView* GetObjectMapView();

// The order in which the world objects are drawn, back to front, and the per-frame state of the
// draw passes that lives outside the object list: the own-figure flags and the target ids the
// passes highlight.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

class VRKObject;

// One recorded object of the draw-order build with its four keys: k1 its row plus its stand
// height, k2 the stand height, k3 its column, k4 its host id (1 for none).
struct DrawSortEntry {
    int16_t k1 = 0, k2 = 0, k3 = 0;
    uint32_t k4 = 0;
    VRKObject* object = nullptr;
};

// Orders the entries by four successive exchange passes over every pair (j, k > j): by k1, then,
// among equal k1, by k2, by k3 and last by k4 (each pass undoes the ties the one before settled,
// as the game has always drawn them).
void OrderForDrawing(std::vector<DrawSortEntry>& entries);

// The own character's place in the later draw pass: just before the first object of the draw order
// that stands on its row or below it and is not a door (any of the 36 forms) two rows down or less.
// The mark passes place the own bar and tag by door sets of their own.
bool OwnCharacterGoesBefore(const VRKObject& o);

// Whether the own character's figure is drawn, and whether it may move: both cleared while an own
// transformation effect plays, set again by the draw-order build as the effect runs out.
extern std::atomic<bool> g_boOwnFigureVisible;
extern std::atomic<bool> g_boOwnMovementAllowed;

// The ids the draw passes highlight: the hovered object, the selected target and the locked
// target. The input area registers where they come from; without it, none.
struct DrawTargets {
    int32_t hovered = 0;
    int32_t selected = 0;
    int32_t locked = 0;
};
void SetDrawTargetsSource(DrawTargets (*source)());
DrawTargets CurrentDrawTargets();

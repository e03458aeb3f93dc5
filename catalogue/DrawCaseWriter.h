// Writes the draw cases of pieces into a map view's draw table: a piece is one entry of a sprite
// group (the object pool, the tree group or a catalogue family) drawn at (x + dx, y + dy), plain
// or mirrored. A case whose group lacks an entry is left out and logged.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "catalogue/WorldGraphicLoaders.h"
#include "world/GraphicDrawTable.h"

constexpr int16_t kPoolGroup = -1;  // the shared object pool
constexpr int16_t kTreeGroup = -2;  // the shared tree and plant group

// One draw: entry `entry` of `family` (or of the pool or tree group) at (x + dx, y + dy).
struct CasePiece {
    int16_t family;
    int16_t entry;
    int16_t dx = 0, dy = 0;
    uint8_t mirror = 0;
};

// An id that draws one piece.
struct FixedCase {
    int16_t id;
    CasePiece piece;
};

class DrawCaseWriter {
public:
    // `who` names the registration in the log lines.
    DrawCaseWriter(Tileset& tiles, const char* who) : tiles_(tiles), table_(tiles.DrawCases()), who_(who) {}

    // Entry `entry` of a group, when the group holds `entries` entries from it on (else null, logged).
    CV2Sprite* Entry(int32_t id, int16_t family, int32_t entry, int32_t entries = 1);
    // The step of a piece (its sprite null when its group lacks the entries).
    GraphicDrawStep Step(int32_t id, const CasePiece& p, int32_t entries = 1);
    // Gives id its steps (an animated decor when `animation` is not 0); nothing when a step has no
    // sprite.
    void Set(int32_t id, std::initializer_list<GraphicDrawStep> steps, int32_t animation = 0);
    void Set(const FixedCase& f, bool skipInOverlap = false);
    // A case that draws nothing.
    void Empty(int32_t id);

private:
    Tileset& tiles_;
    GraphicDrawTable& table_;
    const char* who_;
};

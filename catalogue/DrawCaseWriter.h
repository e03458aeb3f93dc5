// Writes the draw cases of pieces into a map view's draw table: a piece is one entry of a sprite
// group (the object pool, the tree group or a catalogue family) drawn at (x + dx, y + dy), plain
// or mirrored; a step draws a piece, or picks one of a run of pieces by the cell being drawn. A
// case with a step whose group lacks its entries is left out and logged.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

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
    CV2Sprite* Entry(int16_t family, int32_t entry, int32_t entries = 1);
    // The step of a piece (its sprite null when its group lacks the entries).
    GraphicDrawStep Step(const CasePiece& p, int32_t entries = 1);
    // A wall run: `count` pieces from `first` on, picked by (CellX - shift) mod count, the remainder
    // kept non-negative so that every cell draws a piece of the run.
    GraphicDrawStep Run(const CasePiece& first, uint8_t count, int16_t shift);
    // Entry `entries`[k] (counted from `first`'s entry) for k = (CellX + add) rem n, n entries, the
    // remainder taking the sign of CellX + add (a negative k draws nothing).
    GraphicDrawStep ByColumn(const CasePiece& first, std::initializer_list<uint8_t> entries, int16_t add);
    // Entry `entries`[v] (counted from `first`'s entry; -1: nothing) for the cell's variant-table
    // number v, drawn mirrored where bit v of `mirrors` is set (and where `first` is mirrored).
    GraphicDrawStep ByVariant(const CasePiece& first, std::span<const int16_t> entries, uint16_t mirrors = 0);
    // The floor grid of a ground id, `columns` x `rows` pieces picked by (CellX + add, CellY + add).
    GraphicDrawStep Floor(int16_t groundId, uint8_t columns, uint8_t rows, int16_t add);
    // Gives id its steps (an animated decor when `animation` is not 0); nothing (logged) when a step
    // has no sprite.
    void Set(int32_t id, std::initializer_list<GraphicDrawStep> steps, int32_t animation = 0);
    void Set(const FixedCase& f, bool skipInOverlap = false);
    // Gives each of `ids` the same steps.
    void Set(std::initializer_list<int32_t> ids, std::initializer_list<GraphicDrawStep> steps);
    // Ids first..last draw one piece each: `first`, then the entries after it.
    void Each(int32_t first, int32_t last, const CasePiece& from);
    // Ids first..last draw nothing at all (not even the placeholder).
    void Empty(int32_t first, int32_t last);
    void Empty(int32_t id) { Empty(id, id); }

private:
    Tileset& tiles_;
    GraphicDrawTable& table_;
    const char* who_;
};

// A step drawn mirrored.
inline GraphicDrawStep Mirrored(GraphicDrawStep s) {
    s.mirror = 1;
    return s;
}

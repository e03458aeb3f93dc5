#include "catalogue/DrawCaseWriter.h"

#include <utility>

#include "core/DebugLog.h"

CV2Sprite* DrawCaseWriter::Entry(int32_t id, int16_t family, int32_t entry, int32_t entries) {
    SpriteGroupKind group = SpriteGroupKind::Family;
    int16_t of = family;
    if (family == kPoolGroup || family == kTreeGroup) {
        group = family == kPoolGroup ? SpriteGroupKind::Objects : SpriteGroupKind::Trees;
        of = 0;
    }
    if (entry < 0 || entry + entries > GroupSize(tiles_, group, of)) {
        DEBUG_LOG("%s --> id %d: group %d lacks entries %d to %d", who_, id, family, entry, entry + entries - 1);
        return nullptr;
    }
    return GroupEntry(tiles_, group, of, entry);
}

GraphicDrawStep DrawCaseWriter::Step(int32_t id, const CasePiece& p, int32_t entries) {
    GraphicDrawStep s;
    s.sprite = Entry(id, p.family, p.entry, entries);
    s.dx = p.dx;
    s.dy = p.dy;
    s.mirror = p.mirror;
    return s;
}

void DrawCaseWriter::Set(int32_t id, std::initializer_list<GraphicDrawStep> steps, int32_t animation) {
    GraphicDrawCase c;
    c.animatedDecor = animation;
    for (const GraphicDrawStep& s : steps) {
        if (!s.sprite) return;
        c.steps.push_back(s);
    }
    table_.Set(id, std::move(c));
}

void DrawCaseWriter::Set(const FixedCase& f, bool skipInOverlap) {
    GraphicDrawStep s = Step(f.id, f.piece);
    s.skipInOverlap = skipInOverlap;
    Set(f.id, {s});
}

void DrawCaseWriter::Empty(int32_t id) { table_.Set(id, GraphicDrawCase{}); }

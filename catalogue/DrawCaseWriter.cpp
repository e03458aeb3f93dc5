#include "catalogue/DrawCaseWriter.h"

#include <algorithm>
#include <utility>

#include "core/DebugLog.h"

using Pick = GraphicDrawStep::Pick;

CV2Sprite* DrawCaseWriter::Entry(int16_t family, int32_t entry, int32_t entries) {
    SpriteGroupKind group = SpriteGroupKind::Family;
    int16_t of = family;
    if (family == kPoolGroup || family == kTreeGroup) {
        group = family == kPoolGroup ? SpriteGroupKind::Objects : SpriteGroupKind::Trees;
        of = 0;
    }
    if (entry < 0 || entry + entries > GroupSize(tiles_, group, of)) {
        DEBUG_LOG("%s --> group %d lacks entries %d to %d", who_, family, entry, entry + entries - 1);
        return nullptr;
    }
    return GroupEntry(tiles_, group, of, entry);
}

GraphicDrawStep DrawCaseWriter::Step(const CasePiece& p, int32_t entries) {
    GraphicDrawStep s;
    s.sprite = Entry(p.family, p.entry, entries);
    s.dx = p.dx;
    s.dy = p.dy;
    s.mirror = p.mirror;
    return s;
}

GraphicDrawStep DrawCaseWriter::Run(const CasePiece& first, uint8_t count, int16_t shift) {
    GraphicDrawStep s = Step(first, count);
    s.pick = Pick::Grid;
    s.columns = count;
    s.rows = 1;
    s.a = int16_t(-shift);
    return s;
}

GraphicDrawStep DrawCaseWriter::ByColumn(const CasePiece& first, std::initializer_list<uint8_t> entries, int16_t add) {
    GraphicDrawStep s = Step(first, std::max(entries) + 1);
    s.pick = Pick::ColumnChoice;
    s.columns = uint8_t(entries.size());
    s.a = add;
    s.choices.fill(GraphicDrawStep::kNoChoice);
    std::copy(entries.begin(), entries.end(), s.choices.begin());
    return s;
}

GraphicDrawStep DrawCaseWriter::ByVariant(const CasePiece& first, std::span<const int16_t> entries, uint16_t mirrors) {
    int16_t last = 0;
    for (int16_t e : entries) last = std::max(last, e);
    GraphicDrawStep s = Step(first, last + 1);
    s.pick = Pick::VariantChoice;
    s.choices.fill(GraphicDrawStep::kNoChoice);
    for (size_t v = 0; v < entries.size() && v < s.choices.size(); ++v)
        if (entries[v] >= 0) s.choices[v] = uint8_t(entries[v]);
    s.choiceMirrors = mirrors;
    return s;
}

GraphicDrawStep DrawCaseWriter::Floor(int16_t groundId, uint8_t columns, uint8_t rows, int16_t add) {
    GraphicDrawStep s;
    s.pick = Pick::Grid;
    if (GroupSize(tiles_, SpriteGroupKind::GroundOf, groundId) >= columns * rows)
        s.sprite = GroupEntry(tiles_, SpriteGroupKind::GroundOf, groundId, 0);
    else
        DEBUG_LOG("%s --> no %d x %d floor of ground %d", who_, columns, rows, groundId);
    s.columns = columns;
    s.rows = rows;
    s.a = s.b = add;
    return s;
}

void DrawCaseWriter::Set(int32_t id, std::initializer_list<GraphicDrawStep> steps, int32_t animation) {
    GraphicDrawCase c;
    c.animatedDecor = animation;
    for (const GraphicDrawStep& s : steps) {
        if (!s.sprite) {
            DEBUG_LOG("%s --> id %d left without a case: a piece is missing", who_, id);
            return;
        }
        c.steps.push_back(s);
    }
    table_.Set(id, std::move(c));
}

void DrawCaseWriter::Set(const FixedCase& f, bool skipInOverlap) {
    GraphicDrawStep s = Step(f.piece);
    s.skipInOverlap = skipInOverlap;
    Set(f.id, {s});
}

void DrawCaseWriter::Set(std::initializer_list<int32_t> ids, std::initializer_list<GraphicDrawStep> steps) {
    for (int32_t id : ids) Set(id, steps);
}

void DrawCaseWriter::Each(int32_t first, int32_t last, const CasePiece& from) {
    for (int32_t id = first; id <= last; ++id) {
        CasePiece p = from;
        p.entry = int16_t(from.entry + (id - first));
        Set(id, {Step(p)});
    }
}

void DrawCaseWriter::Empty(int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; ++id) table_.Set(id, GraphicDrawCase{});
}

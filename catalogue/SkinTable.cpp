#include "catalogue/SkinTable.h"

#include <algorithm>
#include <array>

#include "catalogue/SkinTableData.h"

namespace skins {
namespace {

// Entry position per skin index (-1: none), built once from the sorted entries.
const std::array<int16_t, kSkinSlotCount>& EntryPositions() {
    static const std::array<int16_t, kSkinSlotCount> positions = [] {
        std::array<int16_t, kSkinSlotCount> p{};
        p.fill(-1);
        for (size_t i = 0; i < data::kEntryCount; ++i) {
            const int index = data::kEntries[i].index;
            if (index >= 0 && index < kSkinSlotCount) p[size_t(index)] = int16_t(i);
        }
        return p;
    }();
    return positions;
}

template <class Row>
const Row* FindByType(const Row* rows, size_t count, int type) {
    if (type < 0 || type > 0xFFFF) return nullptr;
    const Row* end = rows + count;
    const Row* it = std::lower_bound(rows, end, type, [](const Row& r, int t) { return int(r.type) < t; });
    return (it != end && int(it->type) == type) ? it : nullptr;
}

}  // namespace

const SkinEntry* FindSkinEntry(int index) {
    if (index < 0 || index >= kSkinSlotCount) return nullptr;
    const int16_t at = EntryPositions()[size_t(index)];
    return at < 0 ? nullptr : &data::kEntries[at];
}

const char* CreatureSoundName(uint16_t id) {
    const data::SoundName* end = data::kSoundNames + data::kSoundNameCount;
    const data::SoundName* it =
        std::lower_bound(data::kSoundNames, end, id, [](const data::SoundName& s, uint16_t v) { return s.id < v; });
    return (it != end && it->id == id) ? it->name : nullptr;
}

int SkinIndexOfType(int type) {
    const TypeSkin* row = FindByType(data::kTypeSkins, data::kTypeSkinCount, type);
    return row ? row->skin : 0;
}

const TypeSkin* TypeSkins(size_t* count) {
    if (count) *count = data::kTypeSkinCount;
    return data::kTypeSkins;
}

const UnitSetup* FindUnitSetup(int type) {
    const data::TypeRow* row = FindByType(data::kUnitTypes, data::kUnitTypeCount, type);
    return row ? &data::kUnitRows[row->row] : nullptr;
}

size_t UnitSetupRowCount() { return data::kUnitRowCount; }

const EffectSetup* FindEffectSetup(int type) {
    if (type < 30001 || type > 30408) return nullptr;
    const data::TypeRow* row = FindByType(data::kEffectTypes, data::kEffectTypeCount, type);
    return &data::kEffectRows[row ? row->row : 0];
}

size_t EffectSetupRowCount() { return data::kEffectRowCount; }

const AppearanceTable* AppearanceTables(size_t* count) {
    if (count) *count = data::kAppearanceTableCount;
    return data::kAppearanceTables;
}

const ExtraLayers* AppearanceExtraLayers(size_t* count) {
    if (count) *count = data::kExtraLayerCount;
    return data::kExtraLayers;
}

}  // namespace skins

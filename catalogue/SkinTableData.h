// The generated arrays behind SkinTable.h (written by tools/skins/make_skin_tables.py).
#pragma once
#include <cstddef>
#include <cstdint>

#include "catalogue/SkinTableRows.h"

namespace skins::data {

struct SoundName {
    uint16_t id;
    const char* name;
};
// A type and the position of its row.
struct TypeRow {
    uint16_t type;
    uint8_t row;
};

extern const SoundName kSoundNames[];
extern const size_t kSoundNameCount;
extern const SkinEntry kEntries[];
extern const size_t kEntryCount;
extern const TypeSkin kTypeSkins[];
extern const size_t kTypeSkinCount;
extern const UnitSetup kUnitRows[];
extern const size_t kUnitRowCount;
extern const TypeRow kUnitTypes[];
extern const size_t kUnitTypeCount;
extern const EffectSetup kEffectRows[];
extern const size_t kEffectRowCount;
extern const TypeRow kEffectTypes[];
extern const size_t kEffectTypeCount;
extern const AppearanceTable kAppearanceTables[];
extern const size_t kAppearanceTableCount;
extern const ExtraLayers kExtraLayers[];
extern const size_t kExtraLayerCount;

}  // namespace skins::data

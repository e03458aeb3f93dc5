// The sprite groups of the open land: ground vegetation, mountain pieces, forests, trees and
// bushes, river cliffs, quays, river-bank walls, two cliff styles, bridges and river borders.
// Each group is a catalogue family of the map view (family kOpenLandFirstFamily + group); its
// entries are filled by the loaders of catalogue/OpenLandLoaders.cpp in their loading order.
#pragma once
#include <cstdint>

#include "catalogue/WorldGraphicLoaders.h"

enum OpenLandGroup : int16_t {
    // Ground vegetation: grass lettered "a" to "l", flowers "a" to "h", cactus numbered.
    kVegeGlimGroup,
    kVegeLowGrassGroup,
    kVegeHighGrassGroup,
    kVegeLowDGrassGroup,
    kVegeHighDGrassGroup,
    kVegeLFlowerGroup1,
    kVegeLFlowerGroup5 = kVegeLFlowerGroup1 + 4,
    kVegeHFlowerGroup1,
    kVegeHFlowerGroup5 = kVegeHFlowerGroup1 + 4,
    kNewCactusGroup1,
    kNewCactusGroup2,
    // The mountain's pieces, one group per id from 8000 to 8011.
    kMontainFirstGroup,
    kMontainLastGroup = kMontainFirstGroup + 11,
    // Forests, palms, fruit trees, firs, shrubs and forest plants.
    kForestTreeGroup,
    kForestTreeDeadGroup,
    kForestTreeSnowGroup,
    kTreePalmierGroup,
    kTreePommierGroup,
    kTreeSapinGroup,
    kTreeSapinSnowGroup,
    kArbusteTreeGroup,
    kPlantForestGroup,
    // Single objects: the caravan, robe and pond pieces, the drake skeletons, the two "TH-A".
    kKWSRoulotteRobeGroup,
    kDrakeSkeletonGroup,
    kTHAGroup,
    // Trees and bushes.
    kTreeLargeGroup,
    kNBuissonGroup,
    kDeadBizzGroup,
    // River cliffs with their masks, quays, river-bank walls.
    kFalaiseRiverGroup,
    kFalaiseRiverMaskGroup,
    kQuaiRGroup,
    kQuaiLGroup,
    kQuaiGroup,
    kRiverBdrWallGroup,
    // The first cliff style: three faces and seven mask groups; the second style.
    kFalaise01Group,
    kFalaise01MaskGroup,
    kFalaise01HMaskGroup,
    kFalaise01UPMaskGroup,
    kFalaise01UPFMaskGroup,
    kFalaise01UPLMaskGroup,
    kFalaise01UPLFMaskGroup,
    kFalaise02Group,
    // Bridges.
    kKWSPont01Group,
    kLongBridge01Group,
    kDeadBridgeGroup,
    kLongBridge02Group,
    kWoodBridgeBGroup,
    // River borders in palette modes 1 and 2, and the masks both share.
    kRiverBorderGroup,
    kRiverBorderGroup2,
    kRiverBorderMaskGroup,
    kOpenLandGroupCount,
};
static_assert(int(kOpenLandGroupCount) == int(kOpenLandFamilies), "one catalogue family per open-land group");

constexpr int16_t OpenLandFamily(int group) { return int16_t(kOpenLandFirstFamily + group); }

// Entry `entry` of a group in a map view (null outside the group).
inline CV2Sprite* OpenLandEntry(Tileset& tiles, int group, int32_t entry) {
    return GroupEntry(tiles, SpriteGroupKind::Family, OpenLandFamily(group), entry);
}

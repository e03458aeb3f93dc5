// The appearance record of a player character's world object and the walk over its draw positions.
//
// Ownership: m_layers and m_layerCompanions point into the layer array of the Puppet that last
// loaded the record (Puppet::LoadAppearance). The record does not own them. A world object must
// not keep or draw these pointers once that Puppet is released: call ClearLayers() (or load the
// appearance again on the new Puppet) first.
#pragma once
#include <cstdint>

#include "sprites/AppearanceTables.h"

class Sprite3D;

struct AppearanceRecord {
    uint16_t m_type = 0;                                         // object type (10011: the male figure)
    uint8_t m_appearance[kAppearanceSelectorCount] = {};         // selector per slot, 0 = nothing worn
    int32_t m_visibleLayers = 0;                                 // bit k: slot k may be drawn
    uint8_t m_layerCount = 0;                                    // draw positions walked (20 once loaded)
    Sprite3D* m_layers[kAppearanceSelectorCount] = {};           // layer per slot, not owned
    Sprite3D* m_layerCompanions[kAppearanceSelectorCount] = {};  // companion (mask) layer per slot

    // Forgets every layer pointer (for a released Puppet); the object then draws nothing.
    void ClearLayers() {
        for (int k = 0; k < kAppearanceSelectorCount; ++k) m_layers[k] = m_layerCompanions[k] = nullptr;
        m_visibleLayers = 0;
        m_layerCount = 0;
    }
};

// Which of the Puppet's draws is asked for.
enum class PuppetDrawKind : uint8_t { Draw, Attack, Attack2, Corpse };
// Which draw each layer then gets.
enum class LayerDrawCall : uint8_t { Draw, DrawAttack, DrawAttack2, DrawCorpse };

struct PuppetDrawPlan {
    const uint8_t* order = nullptr;  // slot per position; null: nothing is drawn
    LayerDrawCall call = LayerDrawCall::Draw;
    int frame = 0;  // the frame handed to every layer
};

// Chooses the order row and the layers' draw for one Puppet draw. `action` 3 or 4 (combat stance)
// draws column and frame 0 whatever `frame` says; `altStance` (a bow) switches walking to the
// alternate order and the combat stance to the second-attack frames. The corpse takes the walking
// row of direction 1. A direction or frame outside the tables gives a plan without an order.
inline PuppetDrawPlan PlanPuppetDraw(PuppetDrawKind kind, int direction, int frame, uint8_t action, bool altStance) {
    PuppetDrawPlan p;
    switch (kind) {
        case PuppetDrawKind::Draw:
            if (action == 3 || action == 4) {
                p.order = DrawOrderRow(altStance ? DrawOrderTable::Attack2 : DrawOrderTable::Attack, direction, 0);
                p.call = altStance ? LayerDrawCall::DrawAttack2 : LayerDrawCall::Draw;
                p.frame = 0;
            } else {
                p.order = DrawOrderRow(altStance ? DrawOrderTable::AltWalk : DrawOrderTable::Walk, direction, frame);
                p.call = LayerDrawCall::Draw;
                p.frame = frame;
            }
            break;
        case PuppetDrawKind::Attack:
            p.order = DrawOrderRow(DrawOrderTable::Attack, direction, frame);
            p.call = LayerDrawCall::DrawAttack;
            p.frame = frame;
            break;
        case PuppetDrawKind::Attack2:
            p.order = DrawOrderRow(DrawOrderTable::Attack2, direction, frame);
            p.call = LayerDrawCall::DrawAttack2;
            p.frame = frame;
            break;
        case PuppetDrawKind::Corpse:
            p.order = DrawOrderRow(DrawOrderTable::Walk, 1, frame);
            p.call = LayerDrawCall::DrawCorpse;
            p.frame = frame;
            break;
    }
    return p;
}

// Calls visit(slot) for every drawn position of `order`, back to front: positions below the
// record's layer count (never more than the twenty of a row) whose slot is visible, holds a layer
// and is not a cloak place while cloaks and wings are not shown.
template <class Visit>
void VisitDrawnSlots(const AppearanceRecord& record, const uint8_t* order, bool showCloaksAndWings, Visit&& visit) {
    if (order == nullptr) return;
    for (int i = 0; i < record.m_layerCount && i < kAppearanceSlotCount; ++i) {
        const uint8_t s = order[i];
        if ((record.m_visibleLayers & PowersOfTwo[s]) == 0) continue;
        if (!showCloaksAndWings && (s == Cloak || s == CloakTop || s == CloakTop2)) continue;
        if (record.m_layers[s] == nullptr) continue;
        visit(s);
    }
}

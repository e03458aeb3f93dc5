// Appearance selectors and draw arguments from a hostile server: object type, twenty selector
// bytes, then (direction, frame, action, draw kind, layer count, stance) records. Every chosen layer
// must lie in 0..699 and every draw must visit only slots 0..19, each at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sprites/AppearanceRecord.h"
#include "sprites/AppearanceTables.h"

namespace {
class CheckingLoader : public AppearanceLayerLoader {
public:
    void LoadLayer(const LayerLoad& l) override {
        if (l.layer < 0 || l.layer >= kPuppetLayerCount || l.baseName == nullptr) abort();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + kAppearanceSlotCount) return 0;
    const uint16_t type = uint16_t(data[0] | (data[1] << 8));
    uint8_t selectors[kAppearanceSelectorCount] = {};
    for (int k = 0; k < kAppearanceSlotCount; ++k) selectors[k] = data[2 + k];
    data += 2 + kAppearanceSlotCount;
    size -= 2 + kAppearanceSlotCount;

    CheckingLoader loader;
    const AppearanceChoice choice = ChooseAppearance(type, selectors, loader);
    static char storage[kPuppetLayerCount];
    AppearanceRecord record;
    record.m_type = type;
    for (int k = 0; k < kAppearanceSlotCount; ++k) {
        record.m_appearance[k] = selectors[k];
        const int layer = choice.layer[size_t(k)];
        if (layer < -1 || layer >= kPuppetLayerCount) abort();
        if (layer >= 0) record.m_layers[k] = reinterpret_cast<Sprite3D*>(&storage[layer]);
    }
    record.m_visibleLayers = choice.visibleLayers;

    while (size >= 6) {
        const int direction = int8_t(data[0]);
        const int frame = int8_t(data[1]);
        const uint8_t action = data[2];
        const auto kind = PuppetDrawKind(data[3] % 4);
        record.m_layerCount = data[4];
        const bool stance = (data[5] & 1) != 0;
        if (data[5] & 2) record.m_visibleLayers = int32_t(uint32_t(data[5]) * 0x01010101u);
        const PuppetDrawPlan plan = PlanPuppetDraw(kind, direction, frame, action, stance);
        bool seen[kAppearanceSlotCount] = {};
        VisitDrawnSlots(record, plan.order, (data[5] & 4) != 0, [&](uint8_t s) {
            if (s >= kAppearanceSlotCount || seen[s]) abort();
            seen[s] = true;
        });
        data += 6;
        size -= 6;
    }
    return 0;
}

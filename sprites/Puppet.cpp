#include "sprites/Puppet.h"

#include "core/CharacterOptions.h"

namespace {

// Loads the layers the appearance rows name, each with its row's form.
class LayerArrayLoader : public AppearanceLayerLoader {
public:
    explicit LayerArrayLoader(Sprite3D* layers) : layers_(layers) {}
    void LoadLayer(const LayerLoad& l) override {
        if (l.layer < 0 || l.layer >= kPuppetLayerCount || l.baseName == nullptr) return;
        BasicSprite& s = layers_[l.layer];
        const int v = l.paletteVariant;
        switch (l.form) {
            case LayerForm::TwoAttack: s.LoadTwoAttackSet(13, 9, 0, 0, 0, 9, l.baseName, 0, 0, 0, v); break;
            case LayerForm::Attack: s.LoadAttackSet(13, 9, 0, 0, 0, l.baseName, 0, 0, 0, v); break;
            case LayerForm::Bow: s.LoadTwoAttackSet(13, 0, 0, 0, 0, 9, l.baseName, 0, 0, 0, v); break;
            case LayerForm::Shield: s.LoadTwoAttackSet(13, 9, 0, 0, 0, 0, l.baseName, 0, 0, 0, v); break;
        }
    }

private:
    Sprite3D* layers_;
};

const AppearanceRecord* RecordOf(const SpriteSubject* object) {
    const auto* subject = dynamic_cast<const AppearanceSubject*>(object);
    return subject ? &subject->GetAppearanceRecord() : nullptr;
}

}  // namespace

Puppet::Puppet(const CharacterOptions* options)
    : m_layerArray(std::make_unique<Sprite3D[]>(kPuppetLayerCount)), m_options(options) {
    for (int n = 0; n < kPuppetLayerCount; ++n) m_layerArray[n].m_loaded = 0;
    Touch();
}

Puppet::~Puppet() { Unload(); }

Sprite3D* Puppet::Layer(int n) {
    if (!m_layerArray || n < 0 || n >= kPuppetLayerCount) return nullptr;
    return &m_layerArray[n];
}

bool Puppet::ShowCloaksAndWings() const {
    const CharacterOptions& o = m_options ? *m_options : CharacterOptions::Instance();
    return o.GetDisplayCloaksAndWings();
}

FrameBounds Puppet::GetFrameBounds(int, int, uint8_t) {
    Touch();
    return {};
}

int Puppet::GetFrameHeight() {
    Touch();
    return -20;
}

bool Puppet::IsUnusedFor(uint32_t) { return false; }

void Puppet::Unload() {
    if (!m_layerArray) return;
    for (int n = 0; n < kPuppetLayerCount; ++n)
        if (m_layerArray[n].m_loaded != 0) m_layerArray[n].Unload();
    m_layerArray.reset();
}

void Puppet::LoadAppearance(SpriteSubject* object) {
    auto* subject = dynamic_cast<AppearanceSubject*>(object);
    if (subject != nullptr) LoadAppearance(subject->GetAppearanceRecord());
}

void Puppet::LoadAppearance(AppearanceRecord& record) {
    Touch();
    if (!m_layerArray) return;
    record.m_visibleLayers = 0;
    for (int k = 0; k < kAppearanceSelectorCount; ++k) record.m_layers[k] = record.m_layerCompanions[k] = nullptr;

    LayerArrayLoader loader(m_layerArray.get());
    const AppearanceChoice choice = ChooseAppearance(record.m_type, record.m_appearance, loader);
    record.m_visibleLayers = choice.visibleLayers;
    for (int k = 0; k < kAppearanceSlotCount; ++k) {
        if (choice.layer[size_t(k)] >= 0) record.m_layers[k] = &m_layerArray[choice.layer[size_t(k)]];
        if (choice.companion[size_t(k)] >= 0) record.m_layerCompanions[k] = &m_layerArray[choice.companion[size_t(k)]];
    }

    record.m_layerCount = kAppearanceSlotCount;
    m_boxWidth = 215;
    m_boxHeight = 200;
    m_boxLeft = -100;
    m_boxTop = -130;
    // The frame counts and first-frame fields come from the left hand's layer; without one (a
    // selector no item writes) the previous values stay.
    if (const Sprite3D* hand = record.m_layers[LeftHand]) {
        m_hasType = hand->m_hasType;
        m_transparentIndex = hand->m_transparentIndex;
        m_kind = hand->m_kind;
        m_walkFrameCount = hand->m_walkFrameCount;
        m_attackFrameCount = hand->m_attackFrameCount;
        m_corpseFrameCount = hand->m_corpseFrameCount;
        m_attack2FrameCount = hand->m_attack2FrameCount;
        m_standAttackFrameCount = hand->m_standAttackFrameCount;
        m_standMoveFrameCount = hand->m_standMoveFrameCount;
    }
}

template <class DrawLayer>
void Puppet::DrawPlanned(const SpriteSubject* object, PuppetDrawKind kind, int direction, int frame, uint8_t action,
                         DrawLayer&& drawLayer) {
    Touch();
    const AppearanceRecord* record = RecordOf(object);
    if (record == nullptr || !m_layerArray) return;
    const PuppetDrawPlan plan =
        PlanPuppetDraw(kind, direction, frame, action, WeaponHasAltStance(record->m_appearance[Weapon]));
    VisitDrawnSlots(*record, plan.order, ShowCloaksAndWings(),
                    [&](uint8_t s) { drawLayer(plan, *record->m_layers[s], record->m_layerCompanions[s]); });
}

void Puppet::Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark,
                  uint8_t markValue, DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                  const Sprite3D*) {
    DrawPlanned(
        object, PuppetDrawKind::Draw, direction, frame, action,
        [&](const PuppetDrawPlan& p, Sprite3D& layer, const Sprite3D* companion) {
            if (p.call == LayerDrawCall::DrawAttack2)
                layer.DrawAttack2(direction, p.frame, x, y, clip, mark, markValue, surface, spare, object, companion);
            else
                layer.Draw(direction, p.frame, x, y, action, clip, mark, markValue, surface, spare, object, companion);
        });
}

void Puppet::DrawAttack(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                        DDrawSurface* surface, uint8_t spare, const SpriteSubject* object, const Sprite3D*) {
    DrawPlanned(object, PuppetDrawKind::Attack, direction, frame, 0,
                [&](const PuppetDrawPlan& p, Sprite3D& layer, const Sprite3D* companion) {
                    layer.DrawAttack(direction, p.frame, x, y, clip, mark, markValue, surface, spare, object,
                                     companion);
                });
}

void Puppet::DrawAttack2(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                         DDrawSurface* surface, uint8_t spare, const SpriteSubject* object, const Sprite3D*) {
    DrawPlanned(object, PuppetDrawKind::Attack2, direction, frame, 0,
                [&](const PuppetDrawPlan& p, Sprite3D& layer, const Sprite3D* companion) {
                    layer.DrawAttack2(direction, p.frame, x, y, clip, mark, markValue, surface, spare, object,
                                      companion);
                });
}

void Puppet::DrawCorpse(int frame, int x, int y, const RECT* clip, const void* spare1, const void* spare2,
                        DDrawSurface* surface, uint8_t spare, int cellX, int cellY, const SpriteSubject* object,
                        const Sprite3D* companion) {
    DrawPlanned(
        object, PuppetDrawKind::Corpse, 1, frame, 0, [&](const PuppetDrawPlan& p, Sprite3D& layer, const Sprite3D*) {
            layer.DrawCorpse(p.frame, x, y, clip, spare1, spare2, surface, spare, cellX, cellY, object, companion);
        });
}

// One world frame of 200 fully equipped player characters drawn through the Puppet (about
// seventeen layers each, walking, standing and in combat stance, some with a bow) onto a
// 1024 x 768 surface, and a repeated appearance load of an equipped character.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "sprites/Puppet.h"
#include "tools/GeneratedSprites.h"

namespace {

// The equipped male figure's selectors, slot by slot.
const uint8_t kEquipped[kAppearanceSlotCount] = {2, 2, 2, 2, 2, 2, 2, 2, 5, 1, 2, 6, 126, 65, 13, 3, 65, 72, 64, 0};
const char* const kNames[] = {"PupPlateGloveL", "PupPlateLegs",       "PupPlateBody",        "PupPlateGloveR",
                              "PupBattleSword", "PupRomanShield",     "PupPlateFoot",        "PupGoldenCrown",
                              "NightmareWings", "NightmareWingsMask", "PupArmoredRobeUnder", "PupMageRobeCollar",
                              "PupNormalHair",  "PupNakedArmL",       "V2_Mask01",           "V2_2Sword01",
                              "PupShortBow"};

class Figure : public AppearanceSubject {
public:
    uint8_t GetVariantMarker() const override { return 0; }
    AppearanceRecord& GetAppearanceRecord() override { return record; }
    const AppearanceRecord& GetAppearanceRecord() const override { return record; }
    AppearanceRecord record;
    int x = 0, y = 0, direction = 2, frame = 0;
    uint8_t action = 1;
};

std::vector<spritewriter::SpriteSpec> LayerFrames() {
    std::vector<spritewriter::SpriteSpec> sprites;
    for (const char* base : kNames)
        for (const char* family : {"", "A", "B"})
            spritewriter::AddDirectionalFrames(sprites, std::string(base) + family, family[0] ? 9 : 13, 40, 56);
    return sprites;
}

struct PuppetSetup {
    PuppetSetup() : data({spritewriter::VariedPalette("Bright1")}, LayerFrames()) {
        target = data.CreateTarget(1024, 768);
        puppet = std::make_unique<Puppet>(&options);
    }
    spritewriter::GeneratedSpriteDatabase data;
    CharacterOptions options;
    std::unique_ptr<Puppet> puppet;
    DDrawSurface* target = nullptr;
};
PuppetSetup& SharedPuppetSetup() {
    static PuppetSetup s;
    return s;
}

void BM_Draw200EquippedCharacters(benchmark::State& state) {
    PuppetSetup& s = SharedPuppetSetup();
    std::mt19937 rng(11);
    std::vector<Figure> figures(200);
    const int dirs[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (size_t i = 0; i < figures.size(); ++i) {
        Figure& f = figures[i];
        f.record.m_type = 10011;
        std::copy(std::begin(kEquipped), std::end(kEquipped), f.record.m_appearance);
        if (i % 8 == 0) f.record.m_appearance[Weapon] = 16;  // a bow: the alternate stance
        s.puppet->LoadAppearance(&f);
        f.x = int(rng() % 1024);
        f.y = int(rng() % 768) + 40;
        f.direction = dirs[rng() % 8];
        f.frame = int(rng() % 13);
        f.action = uint8_t(1 + rng() % 4);
    }
    const RECT clip{0, 0, 1024, 768};
    for (auto _ : state) {
        for (Figure& f : figures) {
            s.puppet->Draw(f.direction, f.frame, f.x, f.y, f.action, &clip, 0, 0, s.target, 0, &f, nullptr);
            f.frame = (f.frame + 1) % Puppet::kWalkFrames;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_Draw200EquippedCharacters)->Unit(benchmark::kMicrosecond);

// An appearance change of an equipped character whose layers are already loaded.
void BM_ReloadEquippedAppearance(benchmark::State& state) {
    PuppetSetup& s = SharedPuppetSetup();
    Figure f;
    f.record.m_type = 10011;
    std::copy(std::begin(kEquipped), std::end(kEquipped), f.record.m_appearance);
    s.puppet->LoadAppearance(&f);
    for (auto _ : state) {
        s.puppet->LoadAppearance(&f);
        benchmark::DoNotOptimize(f.record.m_visibleLayers);
    }
}
BENCHMARK(BM_ReloadEquippedAppearance);

}  // namespace

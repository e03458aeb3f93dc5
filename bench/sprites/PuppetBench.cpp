// One world frame of 200 fully equipped player characters drawn through the Puppet (about
// seventeen layers each, walking, standing and in combat stance, some with a bow) onto a
// 1024 x 768 surface, and a repeated appearance load of an equipped character.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/Puppet.h"
#include "tools/SpriteWriter.h"

namespace {

const char* const kDirs[5] = {"000", "045", "090", "135", "180"};

// The equipped male figure's selectors, slot by slot.
const uint8_t kEquipped[kAppearanceSlotCount] = {2, 2, 2, 2, 2, 2, 2, 2, 5, 1, 2, 6, 126, 65, 13, 3, 65, 72, 64, 0};
const char* const kNames[] = {"PupPlateGloveL", "PupPlateLegs",   "PupPlateBody",        "PupPlateGloveR",
                              "PupBattleSword", "PupRomanShield", "PupPlateFoot",        "PupGoldenCrown",
                              "NightmareWings", "NightmareWingsMask", "PupArmoredRobeUnder", "PupMageRobeCollar",
                              "PupNormalHair",  "PupNakedArmL",   "V2_Mask01",           "V2_2Sword01",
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

struct PuppetSetup {
    PuppetSetup() {
        display.Init(nullptr, 8, 8);
        SetDirectXDraw(&display);
        char pattern[] = "/tmp/morvane-puppetbench-XXXXXX";
        folder = mkdtemp(pattern);
        spritewriter::PaletteSpec pal;
        pal.name = "Bright1";
        for (int i = 0; i < 768; ++i) pal.colours[i] = uint8_t(i * 7 + 3);
        SpriteFileSettings settings;
        spritewriter::WritePaletteFile(folder, 0, {pal}, settings);
        std::vector<spritewriter::SpriteSpec> sprites;
        std::mt19937 rng(5);
        auto add = [&](const std::string& name) {
            spritewriter::SpriteSpec s;
            s.name = name;
            s.kind = 2;
            s.width = 40;
            s.height = 56;
            s.offsetX = -20;
            s.offsetY = -50;
            s.mirroredOffsetX = -20;
            s.mirroredOffsetY = -50;
            s.type = 1;
            s.image.resize(40 * 56);
            for (int y = 0; y < 56; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int dx = x - 20, dy = y - 28;
                    s.image[size_t(y) * 40 + x] = dx * dx * 4 + dy * dy < 900 ? uint8_t(1 + rng() % 200) : 0;
                }
            sprites.push_back(s);
        };
        for (const char* base : kNames) {
            for (const char* fam : {"", "A", "B"})
                for (int i = 0; i < (fam[0] ? 9 : 13); ++i)
                    for (const char* d : kDirs) add(std::string(base) + fam + d + "-" + char('a' + i));
        }
        add("Black Tile");
        spritewriter::WriteSpriteSet(folder, 0, sprites, settings);
        palettes = std::make_unique<CV2PalManager>(folder);
        db.SetFolder(folder);
        db.SetPaletteManager(palettes.get());
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = 1024;
        d.dwHeight = 768;
        display.CreateSurface(&d, &target);
        puppet = std::make_unique<Puppet>(&options);
    }
    IDirectXDraw display;
    std::string folder;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
    CharacterOptions options;
    std::unique_ptr<Puppet> puppet;
    DDrawSurface* target = nullptr;
};
PuppetSetup& S() {
    static PuppetSetup s;
    return s;
}

void BM_Draw200EquippedCharacters(benchmark::State& state) {
    PuppetSetup& s = S();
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
    PuppetSetup& s = S();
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

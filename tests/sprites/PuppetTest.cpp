// The Puppet: appearance loading into its layers, its draws through spy layers, and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimatedSpriteTestSupport.h"
#include "core/CharacterOptions.h"
#include "sprites/Puppet.h"

namespace {

class Figure : public AppearanceSubject {
public:
    explicit Figure(uint16_t type) { record.m_type = type; }
    uint8_t GetVariantMarker() const override { return 0; }
    AppearanceRecord& GetAppearanceRecord() override { return record; }
    const AppearanceRecord& GetAppearanceRecord() const override { return record; }
    AppearanceRecord record;
};

// A plain world object that is not a character.
class Creature : public SpriteSubject {
public:
    uint8_t GetVariantMarker() const override { return 0; }
    bool HasAltStance() const override { return false; }
};

struct DrawCall {
    char kind;  // 'W' Draw, 'A' DrawAttack, 'B' DrawAttack2, 'C' DrawCorpse
    int slot;
    int direction;
    int frame;
    const Sprite3D* companion;
};

// A layer that records its draws in a shared log, tagged with its slot.
class SpyLayer : public Sprite3D {
public:
    SpyLayer(int slot, std::vector<DrawCall>* log) : slot_(slot), log_(log) {}
    void Draw(int d, int f, int, int, uint8_t, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
              const SpriteSubject*, const Sprite3D* c) override {
        log_->push_back({'W', slot_, d, f, c});
    }
    void DrawAttack(int d, int f, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t, const SpriteSubject*,
                    const Sprite3D* c) override {
        log_->push_back({'A', slot_, d, f, c});
    }
    void DrawAttack2(int d, int f, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
                     const SpriteSubject*, const Sprite3D* c) override {
        log_->push_back({'B', slot_, d, f, c});
    }
    void DrawCorpse(int f, int, int, const RECT*, const void*, const void*, DDrawSurface*, uint8_t, int, int,
                    const SpriteSubject*, const Sprite3D* c) override {
        log_->push_back({'C', slot_, 1, f, c});
    }

private:
    int slot_;
    std::vector<DrawCall>* log_;
};

class PuppetDraw : public ::testing::Test {
protected:
    PuppetDraw() {
        for (int k = 0; k < kAppearanceSlotCount; ++k) spies.push_back(std::make_unique<SpyLayer>(k, &log));
        auto& r = figure.record;
        r.m_layerCount = kAppearanceSlotCount;
        r.m_visibleLayers = 0xFFFFF;
        for (int k = 0; k < kAppearanceSlotCount; ++k) r.m_layers[k] = spies[size_t(k)].get();
        r.m_layerCompanions[Cloak] = &mask;
    }
    std::vector<int> Slots() const {
        std::vector<int> s;
        for (const auto& c : log) s.push_back(c.slot);
        return s;
    }
    static std::vector<int> Row(DrawOrderTable t, int d, int f) {
        const uint8_t* r = DrawOrderRow(t, d, f);
        return std::vector<int>(r, r + kAppearanceSlotCount);
    }

    CharacterOptions options;
    Puppet puppet{&options};
    Figure figure{10011};
    std::vector<DrawCall> log;
    std::vector<std::unique_ptr<SpyLayer>> spies;
    Sprite3D mask;
};

}  // namespace

TEST_F(PuppetDraw, WalkingDrawsEverySlotBackToFrontWithItsCompanion) {
    puppet.Draw(2, 7, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_EQ(Slots(), Row(DrawOrderTable::Walk, 2, 7));
    for (const auto& c : log) {
        EXPECT_EQ(c.kind, 'W');
        EXPECT_EQ(c.frame, 7);
        EXPECT_EQ(c.direction, 2);
        EXPECT_EQ(c.companion, c.slot == Cloak ? &mask : nullptr);
    }
}

TEST_F(PuppetDraw, BowTakesTheAlternateWalkAndSecondAttackStance) {
    figure.record.m_appearance[Weapon] = 16;
    puppet.Draw(1, 4, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_EQ(Slots(), Row(DrawOrderTable::AltWalk, 1, 4));
    EXPECT_EQ(Slots()[10], Weapon);
    for (uint8_t action : {3, 4}) {
        log.clear();
        puppet.Draw(7, 11, 0, 0, action, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
        EXPECT_EQ(Slots(), Row(DrawOrderTable::Attack2, 7, 0));
        for (const auto& c : log) {
            EXPECT_EQ(c.kind, 'B');
            EXPECT_EQ(c.frame, 0);
        }
    }
    // Without the bow the stance is the attack row's column 0, through the layers' own draw.
    figure.record.m_appearance[Weapon] = 1;
    log.clear();
    puppet.Draw(7, 11, 0, 0, 3, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_EQ(Slots(), Row(DrawOrderTable::Attack, 7, 0));
    EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == 'W' && c.frame == 0; }));
    log.clear();
    puppet.Draw(1, 4, 0, 0, 1, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_EQ(Slots()[0], Weapon);
}

TEST_F(PuppetDraw, AttackDrawsSwitchRowsAtTheBoundaryColumns) {
    struct Case {
        bool second;
        int direction;
        int frame;
    };
    const Case cases[] = {{false, 1, 4}, {false, 1, 5}, {false, 8, 1}, {false, 8, 2}, {false, 8, 4},
                          {false, 8, 5}, {true, 4, 1},  {true, 4, 2},  {true, 4, 7},  {true, 4, 8},
                          {true, 9, 1},  {true, 9, 2},  {true, 2, 4},  {true, 2, 5},  {false, 9, 8}};
    figure.record.m_appearance[Weapon] = 93;  // the stance does not change the attack draws
    for (const Case& c : cases) {
        log.clear();
        if (c.second)
            puppet.DrawAttack2(c.direction, c.frame, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
        else
            puppet.DrawAttack(c.direction, c.frame, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
        EXPECT_EQ(Slots(), Row(c.second ? DrawOrderTable::Attack2 : DrawOrderTable::Attack, c.direction, c.frame))
            << c.second << " " << c.direction << "/" << c.frame;
        for (const auto& d : log) {
            EXPECT_EQ(d.kind, c.second ? 'B' : 'A');
            EXPECT_EQ(d.frame, c.frame);
        }
    }
}

TEST_F(PuppetDraw, CorpseUsesDirectionOneAndTheCallersCompanion) {
    Sprite3D callers;
    puppet.DrawCorpse(3, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 5, 6, &figure, &callers);
    EXPECT_EQ(Slots(), Row(DrawOrderTable::Walk, 1, 3));
    for (const auto& c : log) {
        EXPECT_EQ(c.kind, 'C');
        EXPECT_EQ(c.companion, &callers);
    }
}

TEST_F(PuppetDraw, CloaksAndWingsOptionLeavesOutTheCapePlaces) {
    options.SetDisplayCloaksAndWings(0);
    puppet.Draw(6, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawAttack(6, 0, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawAttack2(6, 0, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawCorpse(0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &figure, nullptr);
    EXPECT_EQ(log.size(), 4u * 17u);
    for (const auto& c : log) EXPECT_TRUE(c.slot != Cloak && c.slot != CloakTop && c.slot != CloakTop2) << c.slot;
    options.SetDisplayCloaksAndWings(1);
    log.clear();
    puppet.Draw(6, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_EQ(log.size(), 20u);
}

TEST_F(PuppetDraw, BadDirectionsFramesAndObjectsDrawNothing) {
    Creature creature;
    puppet.Draw(5, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.Draw(0, 0, 0, 0, 3, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.Draw(2, 13, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.Draw(2, -1, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawAttack(2, 9, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawAttack2(200, 0, 0, 0, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    puppet.DrawCorpse(13, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &figure, nullptr);
    puppet.Draw(2, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    puppet.Draw(2, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &creature, nullptr);
    EXPECT_TRUE(log.empty());
    // A figure never loaded has no draw positions.
    Figure fresh{10012};
    puppet.Draw(2, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &fresh, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(PuppetDraw, AReleasedPuppetDrawsNothing) {
    puppet.Unload();
    EXPECT_FALSE(puppet.HoldsLayers());
    EXPECT_EQ(puppet.Layer(0), nullptr);
    puppet.Draw(2, 0, 0, 0, 2, nullptr, 0, 0, nullptr, 0, &figure, nullptr);
    EXPECT_TRUE(log.empty());
    puppet.Unload();  // twice is harmless
}

// ---- appearance loading into the real layers --------------------------------------------------

class PuppetLoad : public ::testing::Test {
protected:
    SpriteDatabaseFixture db{{}};
    LogCapture log;  // every frame stands in by "Black Tile"
    CharacterOptions options;
    Puppet puppet{&options};
};

TEST_F(PuppetLoad, BareFiguresPointAtTheirLayersAndASecondCallFetchesNothing) {
    struct Case {
        uint16_t type;
        std::vector<int> layers;
    };
    const Case cases[] = {{10011, {0, 3, 5, 6, 12, 22, 26, 29}}, {10012, {58, 60, 56, 55, 54, 53, 57, 59}}};
    for (const Case& c : cases) {
        Figure f{c.type};
        {
            FrameRecorder first;
            puppet.LoadAppearance(&f);
            EXPECT_FALSE(first.names.empty());
            EXPECT_EQ(first.names.front(), c.type == 10011 ? "PupNakedHandL000-a" : "WoNakedHandL000-a");
        }
        const AppearanceRecord before = f.record;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(f.record.m_layers[k], puppet.Layer(c.layers[size_t(k)])) << k;
        EXPECT_EQ(f.record.m_layers[Hair], puppet.Layer(c.type == 10011 ? 88 : 78));
        EXPECT_EQ(f.record.m_visibleLayers, 0xFF | (1 << Hair));
        EXPECT_EQ(f.record.m_layerCount, 20);
        EXPECT_EQ(puppet.Layer(c.layers[0])->m_loaded, 1);

        FrameRecorder second;
        puppet.LoadAppearance(&f);
        EXPECT_TRUE(second.names.empty());
        EXPECT_TRUE(second.keys.empty());
        EXPECT_EQ(f.record.m_visibleLayers, before.m_visibleLayers);
        EXPECT_TRUE(std::equal(std::begin(before.m_layers), std::end(before.m_layers), std::begin(f.record.m_layers)));
    }
    EXPECT_EQ(puppet.m_boxWidth, 215);
    EXPECT_EQ(puppet.m_boxHeight, 200);
    EXPECT_EQ(puppet.m_boxLeft, -100);
    EXPECT_EQ(puppet.m_boxTop, -130);
    EXPECT_EQ(puppet.m_walkFrameCount, 13);
    EXPECT_EQ(puppet.m_attackFrameCount, 9);
    EXPECT_EQ(puppet.m_attack2FrameCount, 9);
    EXPECT_EQ(puppet.m_corpseFrameCount, 0);
}

TEST_F(PuppetLoad, LoadFormsAndSharedCompanions) {
    Figure a{10011};
    a.record.m_appearance[Weapon] = 136;
    a.record.m_appearance[Shield] = 24;
    puppet.LoadAppearance(&a);
    Figure b{10012};
    b.record.m_appearance[Weapon] = 138;
    b.record.m_appearance[Cloak] = 126;
    {
        FrameRecorder rec;
        puppet.LoadAppearance(&b);
        // The shared companion 575 is not fetched again.
        EXPECT_EQ(std::count(rec.names.begin(), rec.names.end(), "KW_SabreLaserMask000-a"), 0);
        EXPECT_EQ(std::count(rec.names.begin(), rec.names.end(), "KW_SabreLaser000-a"), 1);
    }
    EXPECT_EQ(a.record.m_layerCompanions[Weapon], puppet.Layer(575));
    EXPECT_EQ(b.record.m_layerCompanions[Weapon], puppet.Layer(575));
    EXPECT_EQ(b.record.m_layers[Weapon], puppet.Layer(578));
    EXPECT_EQ(b.record.m_layers[Cloak], puppet.Layer(585));
    EXPECT_EQ(b.record.m_layerCompanions[Cloak], puppet.Layer(586));
    // Attack set: no second-attack family; shield form: second-attack count 0; bow: attack count 0.
    EXPECT_EQ(puppet.Layer(574)->m_attack2FrameCount, 0);
    EXPECT_EQ(puppet.Layer(574)->m_attackFrameCount, 9);
    EXPECT_EQ(puppet.Layer(558)->m_attack2FrameCount, 0);
    EXPECT_EQ(puppet.Layer(558)->m_attackFrameCount, 9);
    Figure archer{10011};
    archer.record.m_appearance[Weapon] = 16;
    puppet.LoadAppearance(&archer);
    EXPECT_EQ(puppet.Layer(93)->m_attackFrameCount, 0);
    EXPECT_EQ(puppet.Layer(93)->m_attack2FrameCount, 9);
    EXPECT_TRUE(archer.HasAltStance());
    EXPECT_FALSE(a.HasAltStance());
}

TEST_F(PuppetLoad, ReleaseAndFixedAnswers) {
    EXPECT_EQ(puppet.GetFrameHeight(), -20);
    const FrameBounds fb = puppet.GetFrameBounds(2, 0, 1);
    EXPECT_EQ(fb.width | fb.height | fb.offsetX | fb.offsetY | fb.overlap, 0);
    EXPECT_FALSE(puppet.IsUnusedFor(0));
    EXPECT_TRUE(Puppet::DrawsType(10011) && Puppet::DrawsType(10012) && Puppet::DrawsType(20015));
    EXPECT_FALSE(Puppet::DrawsType(10013));
    EXPECT_EQ(puppet.Layer(-1), nullptr);
    EXPECT_EQ(puppet.Layer(700), nullptr);

    Figure f{10011};
    puppet.LoadAppearance(&f);
    puppet.Unload();
    EXPECT_FALSE(puppet.HoldsLayers());
    // A record loaded on a released Puppet is left alone; the object must be reloaded elsewhere.
    f.record.ClearLayers();
    puppet.LoadAppearance(&f);
    EXPECT_EQ(f.record.m_layers[LeftHand], nullptr);
    // A creature is not a character: nothing to load.
    Creature c;
    Puppet other{&options};
    other.LoadAppearance(&c);
}

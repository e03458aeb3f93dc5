// The world's sounds as the program wires them: voices of the creature sound table played through
// the sound engine's mixer, heard for as long as they last even when nothing in the world keeps
// them (the own swing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SoundEngine/CreatureSounds.h"
#include "SoundEngine/Mixer.h"
#include "app/wiring/Wiring.h"
#include "core/Clock.h"
#include "tests/SoundEngine/SoundEnv.h"
#include "world/SkinCatalogue.h"
#include "world/VisualObjectList.h"
#include "world/WorldSound.h"

namespace {

struct NamedSound {
    uint16_t id;
    const char* name;
};
constexpr NamedSound kSwings[] = {
    {4, "Whooshh 1"}, {11, "Whooshh 2"}, {12, "Whooshh 3"}, {20, "Bow Attack"}, {126, "Laser Weapons"}};
constexpr NamedSound kHit = {98, "Male Hit 1"};

class HeardWorldSounds : public soundtest::SoundEnv {
public:
    void SetUp() override {
        SoundEnv::SetUp();
        // Half a second of sound each, at half scale.
        std::vector<soundgen::FxEntry> bank;
        for (const NamedSound& s : kSwings) bank.push_back(Entry(s.name, std::vector<uint8_t>(22050, 0x40)));
        bank.push_back(Entry(kHit.name, std::vector<uint8_t>(22050, 0x40)));
        WriteBank(bank);
        StartAudio();
        startup::WireCreatureSkins();
        for (const NamedSound& s : kSwings) CreatureSound(s.id)->Create(s.name, 2);
        CreatureSound(kHit.id)->Create(kHit.name, 2);
        list = std::make_unique<VisualObjectList>();  // the program's object services
        list->SetSkinCatalogue(nullptr);
        list->SetClock(&clock);
        list->SetOwnId(1);
        list->SetCentre(100, 100);
    }
    void TearDown() override {
        list.reset();
        for (const NamedSound& s : kSwings) CreatureSound(s.id)->Release(true);
        CreatureSound(kHit.id)->Release(true);
        SetWorldSoundHooks(hooks);
        SetSkinCatalogue(catalogue);
        SoundEnv::TearDown();
    }

    WorldSoundHooks hooks = GetWorldSoundHooks();
    SkinCatalogue* catalogue = GetSkinCatalogue();
    ManualClock clock{1000};
    std::unique_ptr<VisualObjectList> list;
};

TEST_F(HeardWorldSounds, TheOwnSwingIsHeardWithEveryWeapon) {
    struct Case {
        uint8_t weapon;
        const char* what;
    } cases[] = {{0, "a whoosh"}, {16, "the bow"}, {136, "the laser weapon"}};
    for (const Case& c : cases) {
        list->GetOwnObject()->m_layerSprites[8] = c.weapon;
        const size_t voices = MixerVoiceCount();
        list->PlayAttackSounds(0, 0);
        EXPECT_GT(MixerVoiceCount(), voices) << c.what << ": the swing keeps its voice";
        EXPECT_GT(MixPeak(), 0.3f) << c.what;
        EXPECT_GT(MixPeak(), 0.3f) << c.what << ": still sounding on the next mix";
        for (int i = 0; i < 100; ++i) MixPeak();  // it has played out
    }
}

TEST_F(HeardWorldSounds, AnOwnAttackSwingsAtOnceAndTheHitFollows) {
    ObjectSpawn s;
    s.id = 9;
    s.type = 10007;
    s.x = 101;
    s.y = 100;
    ASSERT_TRUE(list->AddObject(s));
    for (WorldSound& hit : list->Find(9)->m_hitSounds) hit.SetFromId(kHit.id);
    list->PlayAttackSounds(9, 55);
    EXPECT_GT(MixPeak(), 0.3f) << "the swing";
    for (int i = 0; i < 100; ++i) MixPeak();
    EXPECT_LT(MixPeak(), 0.3f) << "the swing has played out and the hit waits";
    clock.Advance(151);
    list->UpdateObjectTimers();
    EXPECT_GT(MixPeak(), 0.3f) << "the hit";
}

}  // namespace

// The icon and sound registries on a generated sprite database and effect bank: the first entry
// of an id stays and the later object is freed, one shared default per kind, Has never builds the
// default, and adds from several threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/SoundObject.h"
#include "core/LoadingThreads.h"
#include "sprites/CV2Sprite.h"
#include "tests/SoundEngine/SoundEnv.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "ui/GameIcons.h"

namespace {

TEST(IconRegistry, FirstEntryOfAnIdStaysAndTheLaterSpriteIsFreed) {
    NamedSprites db({"First", "Second", "???"});
    GameIcons icons;
    icons.Add(7, "First", 1);
    CV2Sprite* first = icons.Get(7);
    icons.Add(7, "Second", 1);
    EXPECT_EQ(icons.Get(7), first);
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(icons.Count(), 1u);
    EXPECT_EQ(db.Database().GetReferenceCount("First"), 1);
    EXPECT_EQ(db.Database().GetReferenceCount("Second"), 0) << "the refused sprite gave its picture back";
}

TEST(IconRegistry, EveryMissOfEveryRegistryGivesTheOneDefaultIcon) {
    NamedSprites db({"???", "Known"});
    GameIcons a;
    a.Add(1, "Known", 1);
    CV2Sprite* fallback = a.Get(2);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(GameIcons::DefaultIconMade());
    EXPECT_EQ(a.Get(0xFFFFFFFFu), fallback);
    EXPECT_EQ(InventoryIcons().Get(4000000), fallback);
    EXPECT_EQ(SpellIcons().Get(99), fallback);
    EXPECT_NE(a.Get(1), fallback);
    EXPECT_FALSE(a.Has(2)) << "a miss adds nothing";
    EXPECT_EQ(a.Count(), 1u);
}

TEST(IconRegistry, HasNeverBuildsTheDefaultIconAndTheFirstMissLoadsIt) {
    // A process of its own, in which no default icon has been made yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NamedSprites db({"???", "Known"});
            GameIcons icons;
            icons.Add(3, "Known", 1);
            int failed = 0;
            if (!icons.Has(3) || icons.Has(4)) failed |= 1;
            if (GameIcons::DefaultIconMade()) failed |= 2;  // Has built it
            if (icons.Get(4)->GetName() != GameIcons::kDefaultIcon || !GameIcons::DefaultIconMade()) failed |= 4;
            std::_Exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(IconRegistry, AddsFromEightThreadsAllArriveOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("Icon" + std::to_string(i));
    NamedSprites db(names);
    GameIcons icons;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Every thread adds ids 0 to 199; ids 0 to 39 are named by the thread that wins them.
            for (uint32_t id = 0; id < 200; ++id) icons.Add(id, names[(id + static_cast<uint32_t>(t)) % 40], 1);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(icons.Count(), 200u);
    int references = 0;
    for (const std::string& n : names) references += db.Database().GetReferenceCount(n);
    EXPECT_EQ(references, 200) << "one kept sprite per id; the 1,400 refused ones were freed";
    for (uint32_t id = 0; id < 200; ++id) ASSERT_TRUE(icons.Has(id)) << id;
}

TEST(IconRegistry, ReadsWithoutTheLockOnceTheCatalogueIsReady) {
    NamedSprites db({"Ready"});
    GameIcons icons;
    icons.Add(5, "Ready", 1);
    CV2Sprite* kept = icons.Get(5);
    g_boCatalogueReady.store(1, std::memory_order_release);
    EXPECT_EQ(icons.Get(5), kept);
    EXPECT_TRUE(icons.Has(5));
    EXPECT_EQ(icons.Get(6), GameIcons::DefaultIcon());
    g_boCatalogueReady.store(0, std::memory_order_release);
}

class SoundRegistry : public soundtest::SoundEnv {
public:
    void SetUp() override {
        SoundEnv::SetUp();
        WriteBank({Entry("Swords", Ramp(64)), Entry("Cloth", Ramp(32)), Entry(GameSounds::kDefaultSound, Ramp(16)),
                   Entry("General error sound", Ramp(8))});
        StartAudio();
    }
    // The entries' places in the bank written above (a look-up by name would count a reference).
    static constexpr int kSwords = 0, kCloth = 1, kDrop = 2;
};

TEST_F(SoundRegistry, FirstSoundOfAnIdStaysAndTheLaterObjectIsFreed) {
    GameSounds sounds;
    sounds.Add(86, "Swords");
    SoundObject* first = sounds.Get(86);
    sounds.Add(86, "Cloth");
    EXPECT_EQ(sounds.Get(86), first);
    EXPECT_EQ(first->GetSource().GetIndex(), kSwords);
    EXPECT_EQ(FxBank::Instance().GetRefCount(kCloth), 0u) << "the refused sound was released";
    EXPECT_EQ(sounds.Count(), 1u);
    EXPECT_TRUE(sounds.Has(86));
    EXPECT_FALSE(sounds.Has(9));
}

TEST_F(SoundRegistry, MissesShareTheGenericDropSound) {
    GameSounds sounds;
    sounds.Add(1, "Swords");
    // The default may have been made by an earlier test with no bank; its name is checked where it
    // was made here.
    const bool madeHere = !GameSounds::DefaultSoundMade();
    SoundObject* fallback = sounds.Get(9);
    ASSERT_NE(fallback, nullptr);
    if (madeHere) {
        EXPECT_EQ(fallback->GetSource().GetIndex(), kDrop);
    }
    EXPECT_EQ(sounds.Get(0), fallback);
    EXPECT_EQ(ItemSounds().Get(70000), fallback);
    EXPECT_NE(sounds.Get(1), fallback);
    EXPECT_EQ(sounds.Count(), 1u);
}

TEST_F(SoundRegistry, AddsFromEightThreadsKeepOneSoundPerId) {
    GameSounds sounds;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (uint32_t id = 0; id < 50; ++id)
                sounds.Add(id, (id + static_cast<uint32_t>(t)) % 2 ? "Swords" : "Cloth");
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(sounds.Count(), 50u);
    EXPECT_EQ(FxBank::Instance().GetRefCount(kSwords) + FxBank::Instance().GetRefCount(kCloth), 50u);
}

}  // namespace

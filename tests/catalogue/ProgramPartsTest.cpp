// The program's own parts behind the catalogue: the shared creature sounds and their voices for
// the world's sound slots, and the map view's overlap answer.
#include <gtest/gtest.h>

#include "SoundEngine/CreatureSounds.h"
#include "world/Tileset.h"
#include "world/WorldSound.h"

namespace {

TEST(CreatureSounds, IdsBelow250HaveOneSharedSoundEach) {
    EXPECT_NE(CreatureSound(0), nullptr);
    EXPECT_EQ(CreatureSound(13), CreatureSound(13));
    EXPECT_NE(CreatureSound(249), nullptr);
    EXPECT_EQ(CreatureSound(250), nullptr);
    EXPECT_EQ(CreatureSound(65535), nullptr);
    EXPECT_EQ(DuplicateCreatureSound(250), nullptr);
}

TEST(CreatureSounds, VoicesAreFreedByTheWorldSoundSlots) {
    const WorldSoundHooks before = GetWorldSoundHooks();
    SetWorldSoundHooks({&PlaySoundHandle, &ReleaseSoundHandle});
    {
        WorldSound slot;
        slot.Set(DuplicateCreatureSound(112));  // silent without audio, still a voice of its own
        ASSERT_FALSE(slot.IsEmpty());
        slot.Play(0);
        slot.Set(DuplicateCreatureSound(113));  // the previous voice is freed (leak check)
    }
    SetWorldSoundHooks(before);
}

TEST(MapOverlap, WithoutAnImageTheRecordIsLeftAsItWas) {
    FrameBounds bounds{1, 2, 3, 4, 1};
    Tileset::Instance().DrawOverlap(10, 10, 0, 0, 100, 100, nullptr, 18, &bounds, 7);
    EXPECT_EQ(bounds.overlap, 1);
    Tileset::Instance().DrawOverlap(0, 0, 0, 0, 0, 0, nullptr, 2, nullptr, 0);  // no record: nothing
}

}  // namespace

// One skin loaded for real from a generated sprite database, then a creature set up on it.
#include <gtest/gtest.h>

#include "GeneratedSkins.h"
#include "SkinFakes.h"
#include "sprites/Sprite3D.h"

using namespace skintest;

namespace {

TEST(GeneratedDatabase, LoadsTheBeholderAndSetsUpACreatureOnIt) {
    GeneratedSkinDatabase data({0});
    CountingSounds sounds;
    RecordingMap map;
    CreatureSkins skins(nullptr, &sounds, &map);
    auto list = std::make_unique<VisualObjectList>();
    list->SetSkinCatalogue(&skins);

    list->LoadSkin(0);  // "Beholder" 7/8/11, mode 1
    auto* beholder = dynamic_cast<Sprite3D*>(list->SkinAt(0));
    ASSERT_NE(beholder, nullptr);
    EXPECT_EQ(beholder->m_loaded, 1);
    EXPECT_EQ(beholder->m_kind, 1);
    EXPECT_EQ(beholder->m_walkFrameCount, 7);
    EXPECT_EQ(beholder->m_attackFrameCount, 8);
    EXPECT_EQ(beholder->m_corpseFrameCount, 11);
    ASSERT_NE(beholder->m_walkFrames[Slot090], nullptr);
    EXPECT_EQ(beholder->m_walkFrames[Slot090][6].GetWidth(), 48);
    // The box over all frames: x made even, y made odd.
    EXPECT_EQ(beholder->m_boxLeft, -24);
    EXPECT_EQ(beholder->m_boxTop, -57);
    EXPECT_EQ(beholder->m_boxWidth, 48);
    EXPECT_EQ(beholder->m_boxHeight, 65);
    EXPECT_EQ(beholder->m_hasType, 1);

    VRKObject o;
    o.m_skinIndex = 0;
    o.m_moveDivisor = 2;
    o.m_labelOffsetY = -20;
    list->SetupCreature(20015, o);
    EXPECT_EQ(o.m_surfaceWidth, 80u);
    EXPECT_EQ(o.m_surfaceHeight, 81u);
    EXPECT_NE(o.m_surface.GetSurface(), nullptr);
    EXPECT_EQ(o.m_surface.GetColorKey(), 0x07E0);
    EXPECT_EQ(o.m_animMode, 1);
    EXPECT_EQ(CountingSounds::IdOf(o.m_attackSounds[0]), 46);
    EXPECT_EQ(o.m_labelOffsetY, -20);  // "not set" for this type
    EXPECT_EQ(sounds.refs[45], 1);

    list.reset();
    EXPECT_EQ(sounds.Total(), 0);
}

}  // namespace

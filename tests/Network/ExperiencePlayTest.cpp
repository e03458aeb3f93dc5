// The test server's experience in the world, read as the client reads it: the level messages of
// the character's life set the level's range (the previous threshold becomes the new level's start),
// the status messages the experience; the main bar's figure stays within 0 and 100 % all along
// and grows within each level.
#include "tools/testserver/CharacterExperience.h"

#include <gtest/gtest.h>

#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/items/InventoryMessages.h"
#include "tools/testserver/WorldLife.h"

namespace {

// The level message's level and threshold (37: u16 level, two u32 halves, high first).
bool ReadLevel(const VRKPacket& sent, uint16_t& level, int64_t& next) {
    VRKPacket p(sent.Data(), sent.Size());
    if (p.Get16() != 37) return false;
    level = p.Get16();
    const uint64_t high = p.Get32();
    next = int64_t((high << 32) | p.Get32());
    return true;
}

TEST(ExperiencePlay, TheMainBarFigureStaysWithinTheLevelAndGrows) {
    LifeCycle life;
    life.SetFirstDeathBeat(0);
    uint16_t level = 0;
    int64_t next = 0, start = 0, experience = 0;
    float last = -1;
    for (uint32_t beat = 0; beat < worldlife::kFirstLevelBeat + 4 * worldlife::kLevelEveryBeats; ++beat) {
        for (const VRKPacket& m : life.Beat(beat)) {
            uint16_t l = 0;
            int64_t n = 0;
            if (!ReadLevel(m, l, n)) continue;
            if (l > level && level != 0) start = next;
            if (l > level) last = -1;
            level = l;
            next = n;
        }
        for (const VRKPacket& m : testserver::ExperienceBeat(life.Level(), beat)) {
            VRKPacket p(m.Data(), m.Size());
            ASSERT_EQ(p.Get16(), invmsg::kStatus);
            experience = int64_t(DecodeStatus(p).experience);
        }
        if (beat == 0 || level == 0) continue;
        const float percent = V3_MainBarDlg::ExperiencePercent(experience, next, start);
        EXPECT_GE(percent, 0.0f) << "beat " << beat << " level " << level;
        EXPECT_LT(percent, 100.0f) << "beat " << beat << " level " << level;
        EXPECT_GE(percent, last) << "beat " << beat;
        last = percent;
    }
    EXPECT_GT(last, 50.0f) << "the figure grew late in the last level";
}

}  // namespace

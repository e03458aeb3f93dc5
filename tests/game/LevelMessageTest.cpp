#include "game/LevelMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"

namespace {

VRKPacket LevelPacket(uint16_t level, uint64_t next, bool vitals) {
    VRKPacket p;
    p.Put16(level).Put32(static_cast<uint32_t>(next >> 32)).Put32(static_cast<uint32_t>(next));
    if (vitals) p.Put32(250).Put32(300).Put16(40).Put16(90);
    return p;
}

struct RecordingPlayer : LevelMessageTarget {
    uint32_t level = 5;
    int64_t next = 1000, start = 400;
    std::optional<LevelMessage::Vitals> vitals;
    std::vector<std::string> calls;
    uint32_t Level() const override { return level; }
    int64_t ExperienceNext() const override { return next; }
    void SetLevelValues(uint16_t l, int64_t n, std::optional<int64_t> s,
                        const std::optional<LevelMessage::Vitals>& v) override {
        level = l;
        next = n;
        if (s) start = *s;
        if (v) vitals = v;
        calls.push_back("values");
    }
    void RaiseLevelUpNotice() override { calls.push_back("notice"); }
    void PlayLevelUpEffect() override { calls.push_back("effect"); }
};

TEST(LevelMessage, DecodesTheExperienceHighHalfFirstAndTheVitalsWhenSent) {
    VRKPacket p = LevelPacket(7, 0x0000000100000002ull, true);
    const LevelMessage m = DecodeLevelMessage(p);
    EXPECT_EQ(m.level, 7);
    EXPECT_EQ(m.experienceNext, 0x0000000100000002ll);
    ASSERT_TRUE(m.vitals.has_value());
    EXPECT_EQ(m.vitals->life, 250u);
    EXPECT_EQ(m.vitals->lifeMax, 300u);
    EXPECT_EQ(m.vitals->mana, 40);
    EXPECT_EQ(m.vitals->manaMax, 90);

    VRKPacket shorter = LevelPacket(7, 5, false);
    EXPECT_FALSE(DecodeLevelMessage(shorter).vitals.has_value());

    VRKPacket truncated;
    truncated.Put16(7).Put32(0);
    EXPECT_THROW(DecodeLevelMessage(truncated), VRKPacketException);
}

TEST(LevelMessage, ARiseStartsTheLevelWhereTheOldEndedAndShowsTheNotice) {
    struct Case {
        uint16_t level;
        int64_t expectedStart;
        std::vector<std::string> calls;
    } cases[] = {
        {6, 1000, {"values", "notice", "effect"}},  // rose: the start takes the old next value
        {5, 400, {"values"}},                       // same level: values only
        {3, 400, {"values"}},                       // lower (a server correction): no notice
    };
    for (const Case& c : cases) {
        RecordingPlayer player;
        ApplyLevelMessage(LevelMessage{c.level, 2500, std::nullopt}, player);
        EXPECT_EQ(player.level, c.level);
        EXPECT_EQ(player.next, 2500);
        EXPECT_EQ(player.start, c.expectedStart) << c.level;
        EXPECT_EQ(player.calls, c.calls) << c.level;
    }
}

TEST(LevelMessage, TheHandlerChangesNothingWhenTheMessageIsCut) {
    RecordingPlayer player;
    SetLevelMessageTarget(&player);
    VRKPacket cut;
    cut.Put16(9);
    EXPECT_THROW(HandleLevelMessage(cut), VRKPacketException);
    EXPECT_TRUE(player.calls.empty());
    VRKPacket whole = LevelPacket(9, 3000, true);
    HandleLevelMessage(whole);
    SetLevelMessageTarget(nullptr);
    EXPECT_EQ(player.level, 9u);
    ASSERT_TRUE(player.vitals.has_value());
    EXPECT_EQ(player.vitals->manaMax, 90);
}

// A switch gives the coming character the level of its list entry, so that the level message
// repeating it is no rise and shows no notice (only the next real rise does); an entry without a
// level leaves the level as it was.
TEST(LevelMessage, ASwitchTakesTheListedLevelAndOnlyARiseAboveItShowsTheNotice) {
    const std::string chosen = GetChosenCharacterName();
    SetGameFlowHooks({});
    struct Case {
        int16_t listed;
        uint32_t expectedLevel;
    } cases[] = {{9, 9}, {0, 2}};
    for (const Case& c : cases) {
        RecordingPlayer player;
        player.level = 2;
        SetLevelMessageTarget(&player);
        CharacterListReply list;
        list.entries.resize(2);
        list.entries[0].name = "Ann";
        list.entries[0].level = 2;
        list.entries[1].name = "Bob";
        list.entries[1].level = c.listed;
        AccountCharacters::Instance().SetList(list);
        AccountCharacters::Instance().SetSwitchIndex(1);
        VRKPacket reload;
        reload.Put16(38).Put8(0);
        reload.SetPosition(2);
        HandleReloadCharacter(reload);
        SetLevelMessageTarget(nullptr);
        EXPECT_EQ(player.level, c.expectedLevel) << c.listed;
        EXPECT_EQ(player.next, 1000) << "the thresholds stay";
        EXPECT_EQ(player.start, 400);

        player.calls.clear();
        ApplyLevelMessage(LevelMessage{uint16_t(c.expectedLevel), 2500, std::nullopt}, player);
        EXPECT_EQ(player.calls, (std::vector<std::string>{"values"})) << "the listed level again is no rise";
        ApplyLevelMessage(LevelMessage{uint16_t(c.expectedLevel + 1), 3000, std::nullopt}, player);
        EXPECT_EQ(player.calls, (std::vector<std::string>{"values", "values", "notice", "effect"}));
    }
    AccountCharacters::Instance().SetList({});
    GetGameFlow().Reset();
    GetClientState().inGame = 0;
    SetChosenCharacterName(chosen);
    GetPlayer().SetCharacterInPlay(chosen);
}

}  // namespace

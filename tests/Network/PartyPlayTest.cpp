// The test server's party, read by the client's own handlers: nothing before the join, then the
// passer-by joins the character's party (the character first and leading), and its bars move
// while the character's stay.
#include "tools/testserver/Party.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Interface/social/PartyMessages.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "world/VRKPlayer.h"

namespace {

constexpr uint32_t kOwn = 1000, kMate = 4001;

void PartyDeliver(const std::vector<VRKPacket>& messages) {
    for (const VRKPacket& sent : messages) {
        VRKPacket p(sent.Data(), sent.Size());
        const uint16_t id = p.Get16();
        switch (id) {
            case partymsg::kMembers: HandlePartyListMessage(p); break;
            case partymsg::kMemberBars: HandlePartyMemberBarsMessage(p); break;
            default: ADD_FAILURE() << "unexpected message " << id;
        }
        EXPECT_EQ(p.GetRemaining(), 0u) << "message " << id << " read whole";
    }
}

TEST(PartyPlay, ThePasserbyJoinsTheCharactersPartyAndItsBarsMove) {
    VRKPlayer::Instance().m_id = kOwn;
    V3_GroupeDlg& party = V3_GroupeDlg::GetInstance();
    party.SetMembers({}, false, false);
    const partyplay::Member own{kOwn, "Hero"}, mate{kMate, "Mira"};
    for (uint32_t beat = 0; beat < partyplay::kJoinBeat; ++beat)
        EXPECT_TRUE(PartyBeat(beat, own, mate).empty()) << beat;
    EXPECT_TRUE(PartyBeat(partyplay::kJoinBeat, {0, ""}, mate).empty()) << "no character entered: no party";

    std::set<uint8_t> mateLives;
    for (uint32_t beat = partyplay::kJoinBeat; beat < partyplay::kJoinBeat + 80; ++beat) {
        PartyDeliver(PartyBeat(beat, own, mate));
        ASSERT_EQ(party.MemberOrder(), (std::vector<uint32_t>{kOwn, kMate})) << beat;
        const std::vector<PartyMemberRow>& rows = party.MemberList();
        EXPECT_EQ(rows[0].name, "Hero");
        EXPECT_TRUE(rows[0].leader);
        EXPECT_EQ(rows[0].lifePercent, 100);
        EXPECT_EQ(rows[1].name, "Mira");
        EXPECT_FALSE(rows[1].leader);
        EXPECT_EQ(std::pair(rows[1].lifePercent, rows[1].manaPercent), PartyMateBars(beat)) << beat;
        EXPECT_LE(rows[1].lifePercent, 100);
        EXPECT_LE(rows[1].manaPercent, 100);
        mateLives.insert(rows[1].lifePercent);
    }
    EXPECT_GE(mateLives.size(), 5u) << "the mate's life rises and falls";
    party.SetMembers({}, false, false);
}

}  // namespace

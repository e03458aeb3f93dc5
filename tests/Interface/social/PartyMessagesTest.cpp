// The party's server messages: the member list (the own character first, names as they come,
// percentages above 100 shown as 100), one member's bars, leaving and the end of the party with
// their chat lines; a message cut short changes nothing.
#include "Interface/social/PartyMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/windowkit/Notices.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "tests/Interface/ChatTestSupport.h"
#include "world/VRKPlayer.h"

namespace {

constexpr uint32_t kPartyMessagesOwn = 700;

struct ListedMember {
    uint32_t id;
    uint8_t life, mana;
    bool leader;
    std::string name;
};

std::vector<uint8_t> MemberList(const std::vector<ListedMember>& members, bool autoShare = false) {
    VRKPacket p;
    p.Put8(autoShare ? 1 : 0).Put16(uint32_t(members.size()));
    for (const ListedMember& m : members)
        p.Put32(m.id)
            .Put16(7)
            .Put8(m.life)
            .Put8(m.mana)
            .Put8(m.leader ? 1 : 0)
            .Put16(uint32_t(m.name.size()))
            .PutBytes(m.name);
    return {p.Data(), p.Data() + p.Size()};
}

class PartyMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        VRKPlayer::Instance().m_id = kPartyMessagesOwn;
        LocalizedTextTable::Instance().LoadFromText(R"({"en": {"519": "The party ended.", "520": "You left."}})", 0);
        party().SetMembers({}, false, false);
        TakeLogLines();
    }
    void TearDown() override { party().SetMembers({}, false, false); }
    static V3_GroupeDlg& party() { return V3_GroupeDlg::GetInstance(); }
    static void Deliver(void (*handler)(VRKPacket&), const std::vector<uint8_t>& bytes) {
        VRKPacket packet(bytes.data(), bytes.size());
        handler(packet);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const PartyMemberRow& r : party().MemberList()) out.push_back(r.name);
        return out;
    }
};

TEST_F(PartyMessagesTest, TheMemberListPutsTheOwnCharacterFirstAndBarsFollowTheirMember) {
    Deliver(&HandlePartyListMessage, MemberList({{4001, 80, 60, false, "Mira"},
                                                 {kPartyMessagesOwn, 100, 100, true, "Hero"},
                                                 {4002, 250, 7, false, "%s%n"}}));
    EXPECT_EQ(party().MemberOrder(), (std::vector<uint32_t>{kPartyMessagesOwn, 4001, 4002}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hero", "Mira", "%s%n"})) << "names are taken literally";
    EXPECT_TRUE(party().MemberList()[0].leader);
    EXPECT_EQ(party().MemberList()[2].lifePercent, 100) << "above 100 shows as 100";

    VRKPacket bars;
    bars.Put32(4001).Put8(35).Put8(200);
    Deliver(&HandlePartyMemberBarsMessage, {bars.Data(), bars.Data() + bars.Size()});
    EXPECT_EQ(party().MemberList()[1].lifePercent, 35);
    EXPECT_EQ(party().MemberList()[1].manaPercent, 100);
    EXPECT_EQ(party().MemberList()[0].lifePercent, 100) << "the others keep theirs";

    // A later list keeps the members' places and appends a newcomer.
    Deliver(&HandlePartyListMessage, MemberList({{4003, 1, 1, false, "Ansel"},
                                                 {4001, 9, 9, false, "Mira"},
                                                 {kPartyMessagesOwn, 100, 100, true, "Hero"}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hero", "Mira", "Ansel"}));
}

TEST_F(PartyMessagesTest, LeavingAndTheEndOfThePartyEmptyTheListWithTheirLine) {
    struct Case {
        void (*handler)(VRKPacket&);
        std::string line;
    };
    for (const Case& c :
         {Case{&HandlePartyLeftMessage, "You left."}, Case{&HandlePartyEndedMessage, "The party ended."}}) {
        Deliver(&HandlePartyListMessage,
                MemberList({{kPartyMessagesOwn, 100, 100, true, "Hero"}, {4001, 80, 60, false, "Mira"}}));
        Deliver(c.handler, {});
        EXPECT_EQ(party().RowCount(), 0u) << c.line;
        EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{c.line, Notices::kColour}}));
    }
    Deliver(&HandlePartyEndedMessage, {});
    EXPECT_EQ(TakeLogLines().size(), 1u) << "the end of a party says so even with no party shown";
}

TEST_F(PartyMessagesTest, MessagesCutShortChangeNothing) {
    Deliver(&HandlePartyListMessage,
            MemberList({{kPartyMessagesOwn, 100, 100, true, "Hero"}, {4001, 80, 60, false, "Mira"}}));
    const std::vector<uint8_t> list =
        MemberList({{kPartyMessagesOwn, 90, 90, true, "Hero"}, {4002, 50, 50, false, "Ansel"}});
    for (size_t cut = 0; cut < list.size(); ++cut) {
        const std::vector<uint8_t> part(list.begin(), list.begin() + std::ptrdiff_t(cut));
        EXPECT_ANY_THROW(Deliver(&HandlePartyListMessage, part)) << cut;
        EXPECT_EQ(Names(), (std::vector<std::string>{"Hero", "Mira"})) << cut;
    }
    VRKPacket bars;
    bars.Put32(4001).Put8(10).Put8(20);
    const std::vector<uint8_t> barBytes(bars.Data(), bars.Data() + bars.Size());
    for (size_t cut = 0; cut < barBytes.size(); ++cut) {
        EXPECT_ANY_THROW(
            Deliver(&HandlePartyMemberBarsMessage, {barBytes.begin(), barBytes.begin() + std::ptrdiff_t(cut)}));
        EXPECT_EQ(party().MemberList()[1].lifePercent, 80) << cut;
    }
}

}  // namespace

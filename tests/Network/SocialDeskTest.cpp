// The test server's party and role-play partner against the client's own handlers: Mira's
// invitation is asked, accepted with 79 and the party she forms shows in the party window; what
// the desk sends is read whole by the client's decoders; the requests of both windows are
// recorded and answered.
#include "tools/testserver/Social.h"

#include <gtest/gtest.h>

#include "Interface/social/PartyMessages.h"
#include "Interface/social/RolePlayMessages.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "core/LocalizedTextTable.h"
#include "tests/Interface/RecordingComm.h"
#include "ui/BoxUi.h"
#include "world/VRKPlayer.h"
#include "tests/Network/ServerRequests.h"

namespace {

using testsocial::SocialDesk;

std::vector<uint16_t> SocialIds(const std::vector<VRKPacket>& messages) {
    std::vector<uint16_t> ids;
    for (const VRKPacket& m : messages) ids.push_back(nettest::IdOf(m));
    return ids;
}

// A message as the client's dispatcher hands it over: the body after the id.
void SocialDeliver(const VRKPacket& m) {
    VRKPacket body(m.Data() + 2, m.Size() - 2);
    switch (nettest::IdOf(m)) {
        case 76: HandlePartyListMessage(body); break;
        case 78: HandlePartyInvitationMessage(body); break;
        case 80: HandlePartyLeftMessage(body); break;
        case 82: HandlePartyEndedMessage(body); break;
        case 88: HandlePartyAutoShareMessage(body); break;
        case 170: HandleRolePlayDataMessage(body); break;
        case 173: HandleRolePlayJoinRequestMessage(body); break;
        case 176: HandleRolePlayInvitationMessage(body); break;
        default: ADD_FAILURE() << "unexpected message " << nettest::IdOf(m);
    }
    EXPECT_EQ(body.GetRemaining(), 0u) << "message " << nettest::IdOf(m) << " read whole";
}

VRKPacket SocialRequest(uint16_t id, const std::vector<uint8_t>& payload) {
    VRKPacket p;
    p.Put16(id);
    if (!payload.empty()) p.PutBytes(payload.data(), payload.size());
    return p;
}

TEST(SocialDesk, MirasInvitationIsAcceptedAndHerPartyShows) {
    RecordingComm comm;
    ASSERT_TRUE(comm.connected);
    VRKPlayer::Instance().m_id = testsocial::kOwnId;
    BoxUi::ClearModalBox();
    V3_GroupeDlg& party = V3_GroupeDlg::GetInstance();
    party.SetMembers({}, false, false);
    SocialDesk desk;
    desk.SetOwnName("Hero");
    for (uint32_t beat = 0; beat < testsocial::kInviteBeat; ++beat) EXPECT_TRUE(desk.Beat(beat).empty()) << beat;
    const std::vector<VRKPacket> invited = desk.Beat(testsocial::kInviteBeat);
    ASSERT_EQ(SocialIds(invited), (std::vector<uint16_t>{78}));
    SocialDeliver(invited[0]);
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    ASSERT_TRUE(box.IsVisible()) << "the invitation is asked";
    box.Accept();
    ASSERT_EQ(comm.sent.size(), 1u);
    EXPECT_EQ(comm.sent[0].id, 79);

    const auto replies = desk.Handle(SocialRequest(comm.sent[0].id, comm.sent[0].payload));
    ASSERT_TRUE(replies);
    EXPECT_EQ(SocialIds(*replies), (std::vector<uint16_t>{76, 88}));
    for (const VRKPacket& m : *replies) SocialDeliver(m);
    EXPECT_EQ(party.MemberOrder(), (std::vector<uint32_t>{testsocial::kOwnId, testsocial::kMiraId}));
    const std::vector<PartyMember> rows = party.MemberList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Hero");
    EXPECT_EQ(rows[1].name, "Mira");
    EXPECT_TRUE(rows[1].leader);
    EXPECT_TRUE(party.AutoShare());
    EXPECT_FALSE(party.IsActive(V3_GroupeDlg::Action::Invite)) << "a member, not the leader";
    EXPECT_TRUE(party.IsActive(V3_GroupeDlg::Action::Leave));

    comm.sent.clear();
    party.PressLeave();
    const auto left = desk.Handle(SocialRequest(80, {}));
    ASSERT_TRUE(left);
    for (const VRKPacket& m : *left) SocialDeliver(m);
    EXPECT_EQ(party.RowCount(), 0u);
    EXPECT_EQ(desk.Received(), (std::vector<uint16_t>{79, 80}));
    BoxUi::ClearModalBox();
}

TEST(SocialDesk, PartyRequestsAreAnswered) {
    SocialDesk desk;
    struct Case {
        uint16_t id;
        std::vector<uint8_t> payload;
        std::vector<uint16_t> replies;
        size_t members;
    };
    const Case cases[] = {
        {78, {0, 0, 0x13, 0x89, 0, 5, 0, 6}, {76}, 2},  // invites object 5001: the character leads
        {88, {0}, {88}, 2},
        {81, {0, 0, 0x13, 0x89}, {82}, 0},  // the last other member expelled: the party ends
        {79, {}, {76, 88}, 2},
        {81, {0, 0, 0x03, 0xE8}, {76}, 2},  // the character himself is never expelled
        {80, {}, {80}, 0},
    };
    for (const Case& c : cases) {
        const auto replies = desk.Handle(SocialRequest(c.id, c.payload));
        ASSERT_TRUE(replies) << c.id;
        EXPECT_EQ(SocialIds(*replies), c.replies) << c.id;
        EXPECT_EQ(desk.Party().size(), c.members) << c.id;
        for (const VRKPacket& m : *replies) {
            VRKPacket body(m.Data() + 2, m.Size() - 2);
            if (nettest::IdOf(m) == 76) {
                EXPECT_EQ(DecodePartyList(body).members.size(), c.members);
                EXPECT_EQ(body.GetRemaining(), 0u);
            }
        }
    }
    EXPECT_FALSE(desk.Handle(SocialRequest(41, {}))) << "not a social request";
    const auto cut = desk.Handle(SocialRequest(81, {0, 1}));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->empty()) << "cut short: no answer";
}

TEST(SocialDesk, RolePlayRequestsChangeTheGroupState) {
    SocialDesk desk;
    desk.SetOwnName("Hero");
    const std::string phrase = "A long enough phrase for a new group";
    VRKPacket create;
    create.Put16(171).Put16(uint32_t(phrase.size())).PutBytes(phrase);
    struct Case {
        VRKPacket request;
        uint8_t state;
        size_t players;
    };
    auto req = [](uint16_t id, const std::vector<uint8_t>& payload) { return SocialRequest(id, payload); };
    const Case cases[] = {
        {req(170, {}), 0, 0},
        {create, 1, 2},
        {req(175, {0, 0, 0x0F, 0xA1}), 1, 1},
        {req(172, {}), 0, 0},
        {req(173, {0, 0, 0x02, 0x5A}), 2, 2},
    };
    for (const Case& c : cases) {
        const auto replies = desk.Handle(c.request);
        ASSERT_TRUE(replies);
        ASSERT_EQ(SocialIds(*replies), (std::vector<uint16_t>{170}));
        VRKPacket body((*replies)[0].Data() + 2, (*replies)[0].Size() - 2);
        const RolePlayData d = DecodeRolePlayData(body);
        EXPECT_EQ(body.GetRemaining(), 0u);
        EXPECT_EQ(d.phrases.size(), 5u);
        EXPECT_EQ(uint8_t(d.state), c.state);
        EXPECT_EQ(d.players.size(), c.players);
    }
    for (uint16_t id : {174, 177, 178, 176}) {
        const std::vector<uint8_t> payload = id == 176   ? std::vector<uint8_t>{0, 0, 0, 1, 0, 2, 0, 3}
                                             : id == 178 ? std::vector<uint8_t>{0, 0, 2, 0x59}
                                                         : std::vector<uint8_t>{1};
        const auto replies = desk.Handle(SocialRequest(id, payload));
        ASSERT_TRUE(replies) << id;
        EXPECT_TRUE(replies->empty()) << id;
    }
    EXPECT_EQ(desk.Received(), (std::vector<uint16_t>{170, 171, 175, 172, 173, 174, 177, 178, 176}));
}

TEST(SocialDesk, TheQuestionsComeAtTheirBeatsAndAreReadWhole) {
    LocalizedTextTable::Instance().LoadFromText(R"({"en": {"767": "%s asks", "780": "%s invites"}})", 0);
    BoxUi::ClearModalBox();
    SocialDesk desk;
    for (uint32_t beat : {testsocial::kInviteBeat + testsocial::kJoinRequestAfter,
                          testsocial::kInviteBeat + testsocial::kRolePlayInviteAfter}) {
        const std::vector<VRKPacket> m = desk.Beat(beat);
        ASSERT_EQ(m.size(), 1u) << beat;
        SocialDeliver(m[0]);
        EXPECT_TRUE(V3_ConfirmDlg::GetInstance().IsVisible());
        V3_ConfirmDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
    }
    EXPECT_TRUE(desk.Beat(0).empty());
    SocialDesk quiet(0);
    for (uint32_t beat = 0; beat < 100; ++beat) EXPECT_TRUE(quiet.Beat(beat).empty()) << beat;
    LocalizedTextTable::Instance().Load();
}

}  // namespace

// The test server's party and role-play partner. In the world Mira invites the character into her
// party (78) at the invitation beat; accepted (79), the party forms (76, Mira leading) with
// auto-share on (88). It answers the party window's requests: an invitation of a clicked object
// (78: he joins), leaving (80), expelling (81: the member goes, the last one ends the party, 82),
// auto-share (88, echoed). The role-play window's data (170) is sent for every refresh; creating a
// group (171) makes the character its runner (state 1), joining (173) a member (state 2), quitting
// or ending (172) takes him out, expelling (175) drops the player; a player asks to join the
// character's group (173) and an invitation comes (176) at their beats. Every request it handles
// is recorded.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testsocial {

constexpr uint32_t kInviteBeat = 3;
// After the invitation: a player asks to join the character's role-play group, then Mira invites
// him into hers.
constexpr uint32_t kJoinRequestAfter = 21;
constexpr uint32_t kRolePlayInviteAfter = 33;
constexpr uint32_t kMiraId = 4001, kOwnId = 1000;

struct Member {
    uint32_t id = 0;
    uint16_t number = 0;
    uint8_t life = 100, mana = 100;
    bool leader = false;
    std::string name;
};

class SocialDesk {
public:
    // `inviteBeat` 0: the server asks nothing by itself.
    explicit SocialDesk(uint32_t inviteBeat = kInviteBeat) : inviteBeat_(inviteBeat) {}

    void SetOwnName(const std::string& name) { ownName_ = name; }
    std::vector<VRKPacket> Beat(uint32_t beat);
    // What a line the character said asks: "party" Mira's invitation, "roleplay" the player's
    // request to join the character's group, "roleplay invite" Mira's role-play invitation.
    std::vector<VRKPacket> OpenBySaying(const std::string& line) const;
    // The replies to a party or role-play request, or nothing when the request is not one of them.
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& message);
    const std::vector<uint16_t>& Received() const { return received_; }
    const std::vector<Member>& Party() const { return party_; }
    uint8_t RolePlayState() const { return rpState_; }

    VRKPacket MemberList() const;
    VRKPacket RolePlayData() const;

private:
    uint32_t inviteBeat_;
    std::string ownName_ = "Hero";
    std::vector<uint16_t> received_;
    std::vector<Member> party_;
    bool autoShare_ = false;
    uint8_t rpState_ = 0;
    std::string rpText_;
    std::vector<std::pair<uint32_t, std::string>> rpPlayers_;
};

}  // namespace testsocial

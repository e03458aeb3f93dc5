#include "tools/testserver/Social.h"

#include <algorithm>

#include "tools/testserver/MessageWriting.h"

namespace testsocial {
namespace {

using testserver::Message;
using testserver::PutString16;

struct Group {
    uint32_t id;
    const char* name;
    const char* phrase;
};
const Group kGroups[] = {
    {601, "The Lantern Inn", "Travellers gather by the fire to trade songs, rumours and tall tales of the road."},
    {602, "Night Watch", "We walk the walls after dusk."},
    {603, "Herbalists", "Seeking companions who know the marsh and its plants, and who can keep a secret."},
    {604, "Old Mill Players", "A troupe rehearsing a play about the founding of the town, every evening."},
    {605, "Pilgrims", "On the way to the northern shrine."},
};

}  // namespace

VRKPacket SocialDesk::MemberList() const {
    VRKPacket p = Message(76);
    p.Put8(autoShare_ ? 1 : 0).Put16(static_cast<uint16_t>(party_.size()));
    for (const Member& m : party_) {
        p.Put32(m.id).Put16(m.number).Put8(m.life).Put8(m.mana).Put8(m.leader ? 1 : 0);
        PutString16(p, m.name);
    }
    return p;
}

VRKPacket SocialDesk::RolePlayData() const {
    VRKPacket p = Message(170);
    p.Put32(uint32_t(rpState_ == 0 ? 35 : 70)).Put32(uint32_t(rpState_ == 0 ? 12 : 27)).Put32(0);
    p.Put16(static_cast<uint16_t>(std::size(kGroups)));
    for (const Group& g : kGroups) {
        p.Put32(g.id);
        PutString16(p, g.name);
        PutString16(p, g.phrase);
    }
    p.Put8(rpState_);
    if (rpState_ == 0) return p;
    PutString16(p, rpText_);
    p.Put16(static_cast<uint16_t>(rpPlayers_.size()));
    for (const auto& [id, name] : rpPlayers_) {
        p.Put32(id);
        PutString16(p, name);
    }
    return p;
}

namespace {
VRKPacket Asking(uint16_t id, const std::string& who) {
    VRKPacket p = Message(id);
    if (id == 78) p.Put32(kMiraId);
    PutString16(p, who);
    return p;
}
// Mira's party invitation, a player asking to join the character's role-play group, Mira's
// role-play invitation.
VRKPacket PartyInvitation() { return Asking(78, "Mira"); }
VRKPacket JoinRequest() { return Asking(173, "Ansel"); }
VRKPacket RolePlayInvitation() { return Asking(176, "Mira"); }
}  // namespace

std::vector<VRKPacket> SocialDesk::Beat(uint32_t beat) {
    std::vector<VRKPacket> out;
    if (beat == 0 || inviteBeat_ == 0) return out;
    if (beat == inviteBeat_) out.push_back(PartyInvitation());
    if (beat == inviteBeat_ + kJoinRequestAfter) out.push_back(JoinRequest());
    if (beat == inviteBeat_ + kRolePlayInviteAfter) out.push_back(RolePlayInvitation());
    return out;
}

std::vector<VRKPacket> SocialDesk::OpenBySaying(const std::string& line) const {
    if (line == "party") return {PartyInvitation()};
    if (line == "roleplay") return {JoinRequest()};
    if (line == "roleplay invite") return {RolePlayInvitation()};
    return {};
}

std::optional<std::vector<VRKPacket>> SocialDesk::Handle(const VRKPacket& message) {
    VRKPacket in(message.Data(), message.Size());
    std::vector<VRKPacket> out;
    try {
        const uint16_t id = in.Get16();
        switch (id) {
            case 78: {  // invite a clicked object: he joins, the character leads
                const uint32_t who = in.Get32();
                in.Get16();
                in.Get16();
                received_.push_back(id);
                if (party_.empty()) party_.push_back({kOwnId, 1, 100, 100, true, ownName_});
                if (std::none_of(party_.begin(), party_.end(), [who](const Member& m) { return m.id == who; }))
                    party_.push_back({who, uint16_t(party_.size() + 1), 90, 60, false, "Guest " + std::to_string(who)});
                out.push_back(MemberList());
                break;
            }
            case 79:
                received_.push_back(id);
                party_ = {{kMiraId, 1, 85, 70, true, "Mira"}, {kOwnId, 2, 100, 100, false, ownName_}};
                autoShare_ = true;
                out.push_back(MemberList());
                {
                    VRKPacket share = Message(88);
                    share.Put8(1);
                    out.push_back(std::move(share));
                }
                break;
            case 80:
                received_.push_back(id);
                party_.clear();
                out.push_back(Message(80));
                break;
            case 81: {
                const uint32_t who = in.Get32();
                received_.push_back(id);
                party_.erase(std::remove_if(party_.begin(), party_.end(),
                                            [who](const Member& m) { return m.id == who && m.id != kOwnId; }),
                             party_.end());
                if (party_.size() <= 1) {
                    party_.clear();
                    out.push_back(Message(82));
                } else {
                    out.push_back(MemberList());
                }
                break;
            }
            case 88: {
                const uint8_t on = in.Get8();
                received_.push_back(id);
                autoShare_ = on != 0;
                VRKPacket share = Message(88);
                share.Put8(on ? 1 : 0);
                out.push_back(std::move(share));
                break;
            }
            case 170:
                received_.push_back(id);
                out.push_back(RolePlayData());
                break;
            case 171: {
                const std::string phrase = in.GetString();
                received_.push_back(id);
                rpState_ = 1;
                rpText_ = phrase;
                rpPlayers_ = {{kOwnId, ownName_}, {kMiraId, "Mira"}};
                out.push_back(RolePlayData());
                break;
            }
            case 172:
                received_.push_back(id);
                rpState_ = 0;
                rpText_.clear();
                rpPlayers_.clear();
                out.push_back(RolePlayData());
                break;
            case 173: {
                const uint32_t group = in.Get32();
                received_.push_back(id);
                rpState_ = 2;
                for (const Group& g : kGroups)
                    if (g.id == group) rpText_ = g.phrase;
                rpPlayers_ = {{5001, "Bram"}, {kOwnId, ownName_}};
                out.push_back(RolePlayData());
                break;
            }
            case 175: {
                const uint32_t who = in.Get32();
                received_.push_back(id);
                rpPlayers_.erase(std::remove_if(rpPlayers_.begin(), rpPlayers_.end(),
                                                [who](const auto& p) { return p.first == who && who != kOwnId; }),
                                 rpPlayers_.end());
                out.push_back(RolePlayData());
                break;
            }
            case 174:
            case 177:
                in.Get8();
                received_.push_back(id);
                break;
            case 176:
                in.Get32();
                in.Get16();
                in.Get16();
                received_.push_back(id);
                break;
            case 178:
                in.Get32();
                received_.push_back(id);
                break;
            default: return std::nullopt;
        }
    } catch (const VRKPacketException&) {
        return std::vector<VRKPacket>{};  // cut short: recorded as nothing, answered with nothing
    }
    return out;
}

}  // namespace testsocial

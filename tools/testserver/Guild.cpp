#include "tools/testserver/Guild.h"

#include <array>
#include <mutex>
#include <string>

namespace testguild {
namespace {

void PutText(VRKPacket& p, const std::string& s) { p.Put16(uint32_t(s.size())).PutBytes(s); }

struct Member {
    std::string name;
    uint32_t rank, id, permissions;
    bool online;
};

struct State {
    bool joined = false;
    std::string note = "Meet at the mill on market days.";
    std::string description = "Farmers and foresters of the river valley.";
    std::array<uint8_t, 4> flags{1, 0, 0, 1};
    std::vector<Member> members = {
        {"Alice", 2, 9001, 0x1FE, true}, {"Brother Ansel", 1, 9002, 511, true}, {"Corwin", 3, 9003, 0x046, false},
        {"Dara", 4, 9004, 0x002, true},  {"Edda", 5, 9005, 0x000, false},       {"Fenn", 5, 9006, 0x100, true},
    };
};

std::mutex g_mutex;
State& Current() {
    static State state;
    return state;
}

VRKPacket GuildData(const State& s) {
    VRKPacket p;
    p.Put16(126);
    for (const char* r : {"Founder", "Warden", "Ranger", "Member", "Recruit"}) PutText(p, r);
    p.Put8(0);
    PutText(p, s.joined ? "Oakshield" : "");
    p.Put32(s.joined ? 0x1FE : 0);
    PutText(p, s.joined ? s.note : "");
    PutText(p, s.joined ? s.description : "");
    for (uint8_t f : s.flags) p.Put8(f);
    p.Put16(s.joined ? uint32_t(s.members.size()) : 0);
    if (s.joined)
        for (const Member& m : s.members) {
            PutText(p, m.name);
            p.Put32(m.rank).Put32(m.id).Put32(m.permissions).Put8(m.online ? 1 : 0);
        }
    return p;
}

VRKPacket Invitation() {
    VRKPacket p;
    p.Put16(127).Put32(9002);
    PutText(p, "Brother Ansel");
    PutText(p, "Oakshield");
    return p;
}

void Log(std::vector<VRKPacket>& replies) {
    VRKPacket clear;
    clear.Put16(133).Put8(0);
    replies.push_back(std::move(clear));
    const char* lines[][2] = {{"03/14 09:12", "Alice joined the guild."},
                              {"03/14 10:40", "Corwin became Ranger."},
                              {"03/15 18:02", "Brother Ansel changed the note."},
                              {"03/16 07:55", "Gil left the guild."}};
    for (const auto& l : lines) {
        VRKPacket p;
        p.Put16(133).Put8(1);
        PutText(p, l[0]);
        PutText(p, l[1]);
        replies.push_back(std::move(p));
    }
    VRKPacket show;
    show.Put16(133).Put8(2);
    replies.push_back(std::move(show));
}

VRKPacket GuildList() {
    struct Guild {
        const char* name;
        int16_t number;
        const char* text;
    };
    const Guild guilds[] = {
        {"Oakshield", 6, "Farmers and foresters of the river valley."},
        {"Iron Vow", 24, "Smiths and soldiers of the northern keep."},
        {"Salt Road Company", 12, "Caravan guards between the coast and the hills."},
        {"The Lantern Circle", 20009, "Scholars of the old tower (recruiting)."},
        {"Wolfsbane", 3, "Hunters of the dark forest."},
        {"Mill Street Bakers", 12, "Bread for the whole town."},
        {"Grey Ferrymen", 8, "They cross the river when no one else will."},
        {"Ashen Hand", 41, "Nobody knows what they want."},
        {"Little Bell", 1, "A guild of one."},
        {"Moonwell Keepers", 17, "Guardians of the moonwell."},
        {"Stonecutters", 9, "Builders of walls and bridges."},
    };
    VRKPacket p;
    p.Put16(259).Put16(uint32_t(std::size(guilds)));
    for (const Guild& g : guilds) {
        PutText(p, g.name);
        p.Put16(uint16_t(g.number));
        PutText(p, g.text);
    }
    return p;
}

}  // namespace

void Reset() {
    std::lock_guard<std::mutex> l(g_mutex);
    Current() = State();
}

bool Answer(uint16_t id, const VRKPacket& original, std::vector<VRKPacket>& replies) {
    if (!((id >= 126 && id <= 133) || id == 239 || id == 240 || id == 259)) return false;
    VRKPacket request = original;
    std::lock_guard<std::mutex> l(g_mutex);
    State& s = Current();
    switch (id) {
        case 126:
            replies.push_back(GuildData(s));
            if (!s.joined) replies.push_back(Invitation());
            break;
        case 127: break;  // an invitation of a picked player: nobody answers in the demo
        case 128:
            s.joined = true;
            replies.push_back(GuildData(s));
            break;
        case 129:  // declined or left
            s.joined = false;
            replies.push_back(GuildData(s));
            break;
        case 130: {
            const uint32_t target = request.Get32();
            std::erase_if(s.members, [target](const Member& m) { return m.id == target; });
            replies.push_back(GuildData(s));
            break;
        }
        case 131: {
            const uint32_t target = request.Get32();
            const uint32_t rank = request.Get32();
            const uint32_t permissions = request.Get32();
            for (Member& m : s.members)
                if (m.id == target) {
                    m.rank = rank;
                    m.permissions = permissions;
                }
            replies.push_back(GuildData(s));
            break;
        }
        case 132:
            s.note = request.GetString();
            replies.push_back(GuildData(s));
            break;
        case 133: Log(replies); break;
        case 239: {
            s.description = request.GetString();
            replies.push_back(GuildData(s));
            VRKPacket open;
            open.Put16(239);
            replies.push_back(std::move(open));
            break;
        }
        case 240:
            for (uint8_t& f : s.flags) f = request.Get8();
            replies.push_back(GuildData(s));
            break;
        case 259: replies.push_back(GuildList()); break;
        default: return false;
    }
    return true;
}

}  // namespace testguild

#include "tools/testserver/GameMasterDesk.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

void PutText(VRKPacket& p, const std::string& text) {
    p.Put16(uint32_t(text.size()));
    p.PutBytes(text);
}

// The switch lines of the panel, by the option row they belong to.
const char* const kSwitchNames[] = {
    "SWITCH PVP DROPS",   "SWITCH PVM DROPS", "UDPFILTERSYSTEM",  "UDPLOGSYSTEM",     "RELOADSYSTEM", "GUILDSYSTEM",
    "AHSYSTEM",           "PROFESSION",       "DAMAGEHEALSYSTEM", "RPSYSTEM",         "PVPSYSTEM",    "DUELSYSTEM",
    "GMMSGSYSTEM",        "JAILSYSTEM",       "PSEUDONAMESYSTEM", "CCSHORTCUTSYSTEM", "XPSTATSYSTEM", "BANKMANAGEMENT",
    "SCROLLXPMANAGEMENT", "ANTIPLUGSYSTEM",   "PVPHARDCORE",      "RESKINSYSTEM"};

// The text of a speech request (27: u8 0, u32 object, u32 login value, u32 colour, text), or
// nothing when its bytes are not exactly those fields.
std::optional<std::string> SpokenText(const VRKPacket& request) {
    if (request.PeekId() != 27 || request.Size() < 2) return std::nullopt;
    const size_t payload = request.Size() - 2;
    if (payload < 15) return std::nullopt;
    const uint8_t* b = request.Data() + 2;
    const size_t length = size_t(b[13]) << 8 | b[14];
    if (payload != 15 + length) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(b + 15), length);
}

// What saying "gm ..." opens: the reply to the request of that tab, which shows its page.
const struct {
    const char* words;
    uint16_t request;
} kSayings[] = {{"gm", 187},          {"gm requests", 187}, {"gm flags", 197}, {"gm skins", 196},   {"gm items", 195},
                {"gm monsters", 194}, {"gm spells", 193},   {"gm npcs", 192},  {"gm options", 191}, {"gm events", 233}};

}  // namespace

GameMasterDesk::GameMasterDesk() {
    int i = 0;
    for (const char* name : kSwitchNames) options_.push_back({std::string(name), (i++ % 3) != 1});
    events_ = {{"Harvest festival", 42, 0, 1}, {"Winter night", 43, 0, 0}, {"Market day", 44, 2, -1}};
    requests_ = {
        {101, "From Mira", "at 1010,980,0", "I am stuck behind the palisade north of the start, can you help?"},
        {102, "From Olin", "at 1000,1000,0", "The door east of the road does not open for me."},
        {103, "From Tess", "at 995,1012,0", "Is there an event tonight?"}};
}

std::vector<VRKPacket> GameMasterDesk::Enter() const {
    VRKPacket flag;
    flag.Put16(gmdesk::kGameMasterFlag).Put8(1).Put8(1);
    return {flag};
}

std::vector<std::pair<uint16_t, std::string>> GameMasterDesk::NamesFor(uint16_t request) {
    std::vector<std::pair<uint16_t, std::string>> names;
    switch (request) {
        case 197:
            for (int i = 1; i <= 12; ++i) names.push_back({uint16_t(i), "QUEST_FLAG_" + std::to_string(i)});
            break;
        case 196:
            for (const char* s : {"goblin", "bat", "mummy", "dragon", "wolf", "skeleton"})
                names.push_back({uint16_t(names.size() + 1), std::string("skin ") + s});
            break;
        case 195: {
            const char* kinds[] = {"Short Sword", "Long Sword", "Torch", "Apple", "Shield", "Helmet", "Ring", "Scroll"};
            for (int i = 0; i < 45; ++i)
                names.push_back({uint16_t(100 + i), std::string(kinds[i % 8]) + " " + std::to_string(i / 8 + 1)});
            break;
        }
        case 194:
            for (const char* s : {"orc chief", "Big Orc", "wolf", "goblin", "bat", "mummy", "_test dummy", "Dragon"})
                names.push_back({uint16_t(names.size() + 1), s});
            break;
        case 193:
            for (const char* s : {"Fireball", "Heal", "Light", "Frost Bolt", "Teleport"})
                names.push_back({uint16_t(names.size() + 1), s});
            break;
        case 192:
            names = {{12, "Guide"}, {10001, "Banker (script)"}, {9999, "Smith"}, {10000, "Quest giver (script)"}};
            break;
        default: break;
    }
    return names;
}

std::vector<VRKPacket> GameMasterDesk::NameReply(uint16_t id) const {
    const auto names = NamesFor(id);
    const uint32_t parts =
        names.empty() ? 1 : uint32_t((names.size() + gmdesk::kNamesPerPart - 1) / gmdesk::kNamesPerPart);
    std::vector<VRKPacket> out;
    for (uint32_t part = 0; part < parts; ++part) {
        const size_t first = size_t(part) * gmdesk::kNamesPerPart;
        const size_t last = std::min(names.size(), first + gmdesk::kNamesPerPart);
        VRKPacket p;
        p.Put16(id).Put32(part).Put32(parts).Put32(uint32_t(last - first)).Put32(gmdesk::kNamesPerPart);
        for (size_t i = first; i < last; ++i) {
            p.Put16(names[i].first);
            PutText(p, names[i].second);
        }
        out.push_back(std::move(p));
    }
    return out;
}

bool GameMasterDesk::Speech(const std::string& text) {
    for (size_t i = 0; i < options_.size(); ++i) {
        const std::string& name = options_[i].name;
        if (text == name + " on" || text == name + " off") {
            options_[i].on = text == name + " on";
            return true;
        }
    }
    int flag = 0, value = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "#setglobalflag %d to %d%c", &flag, &value, &rest) == 2) {
        for (Event& e : events_)
            if (e.flag == flag) e.state = value;
        return true;
    }
    return false;
}

std::optional<std::vector<VRKPacket>> GameMasterDesk::Handle(const VRKPacket& request) {
    const uint16_t id = request.PeekId();
    const size_t payload = request.Size() >= 2 ? request.Size() - 2 : 0;
    std::vector<VRKPacket> out;
    switch (id) {
        case 187: {
            if (payload != 0) return out;
            VRKPacket p;
            p.Put16(187).Put32(uint32_t(requests_.size()));
            for (const Request& r : requests_) {
                p.Put32(uint32_t(r.id));
                PutText(p, r.first);
                PutText(p, r.second);
                PutText(p, r.message);
            }
            out.push_back(std::move(p));
            return out;
        }
        case 188: {
            if (payload != 4) return out;
            const uint8_t* b = request.Data() + 2;
            const auto closed = int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
            std::erase_if(requests_, [&](const Request& r) { return r.id == closed; });
            return out;
        }
        case 190: {
            if (payload != 0) return out;
            const struct {
                const char* name;
                uint16_t x, y, world;
            } players[] = {
                {"Mira", 990, 1000, 0}, {"Olin", 1500, 700, 0}, {"Tess", 2400, 2600, 0}, {"Bob", 300, 300, 1}};
            VRKPacket p;
            p.Put16(190).Put16(uint32_t(std::size(players)));
            for (const auto& pl : players) {
                PutText(p, pl.name);
                p.Put16(pl.x).Put16(pl.y).Put16(pl.world);
            }
            out.push_back(std::move(p));
            return out;
        }
        case 191: {
            if (payload != 0) return out;
            VRKPacket p;
            p.Put16(191).Put32(uint32_t(options_.size()));
            for (const Option& o : options_) {
                PutText(p, o.name);
                p.Put8(o.on ? 1 : 0);
            }
            out.push_back(std::move(p));
            return out;
        }
        case 192:
        case 193:
        case 194:
        case 195:
        case 196:
        case 197:
            if (payload != 0) return out;
            return NameReply(id);
        case 233: {
            if (payload != 0) return out;
            VRKPacket p;
            p.Put16(233).Put32(uint32_t(events_.size()));
            for (const Event& e : events_) {
                PutText(p, e.name);
                p.Put32(uint32_t(e.flag)).Put32(uint32_t(e.reset)).Put32(uint32_t(e.state));
            }
            out.push_back(std::move(p));
            return out;
        }
        case 27: {
            const std::optional<std::string> text = SpokenText(request);
            if (!text || !Speech(*text)) return std::nullopt;
            return out;
        }
        default: return std::nullopt;
    }
}

std::vector<VRKPacket> GameMasterDesk::Heard(const VRKPacket& message) {
    const std::optional<std::string> text = SpokenText(message);
    if (!text) return {};
    for (const auto& saying : kSayings)
        if (*text == saying.words) return Handle(VRKPacket::Bare(saying.request)).value_or(std::vector<VRKPacket>{});
    return {};
}

#include "tools/testserver/Trainers.h"

#include <exception>
#include <iterator>

#include "tools/testserver/MessageWriting.h"

namespace testtrainers {
namespace {

using testserver::Message;
using testserver::PutString16;

constexpr const char* kTailor = "Tailor Ysolde";
constexpr uint16_t kHead = 3;

struct Skin {
    uint16_t id;
    int32_t cost;
    uint16_t item;
    const char* itemName;
    int32_t count;
};
const Skin kSkins[] = {{241, 1500, 7, "Dye", 2}, {240, 1234567, 9, "Silk Thread", 3}, {130, 250, 7, "Dye", 1}};

}  // namespace

std::vector<VRKPacket> TrainerDesk::Beat(uint32_t beat) const {
    if (reskinBeat_ != 0 && beat == reskinBeat_) return {OpenReskin()};
    return {};
}

std::vector<VRKPacket> TrainerDesk::OpenBySaying(const std::string& line) const {
    if (line == "reskin") return {OpenReskin()};
    if (line == "train") return {PointList()};
    if (line == "learn") return {ChoiceList()};
    if (line == "professions") return {ProfessionList()};
    return {};
}

VRKPacket TrainerDesk::OpenReskin() {
    VRKPacket p = Message(300);
    PutString16(p, kTailor);
    p.Put8(0);
    return p;
}

VRKPacket TrainerDesk::Skins(uint16_t slot) {
    VRKPacket p = Message(301);
    p.Put16(slot);
    const bool uniform = slot == kHead;
    p.Put8(uniform ? 1 : 0);
    if (uniform) {
        p.Put32(500).Put16(7);
        PutString16(p, "Dye");
        p.Put32(1);
    }
    p.Put32(static_cast<uint32_t>(std::size(kSkins)));
    for (const Skin& s : kSkins) {
        p.Put16(s.id);
        if (uniform) continue;
        p.Put32(static_cast<uint32_t>(s.cost)).Put32(1).Put16(s.item);
        PutString16(p, s.itemName);
        p.Put32(static_cast<uint32_t>(s.count));
    }
    return p;
}

VRKPacket TrainerDesk::PointList() {
    struct Row {
        bool enabled;
        uint16_t id, current, maximum;
        uint32_t cost;
        const char* name;
    };
    const Row rows[] = {
        {true, 1, 12, 40, 150, "Swordsmanship"}, {true, 4, 3, 10, 90, "Parry"}, {false, 7, 0, 5, 500, "Meditation"}};
    VRKPacket p = Message(40);
    p.Put16(20).Put16(static_cast<uint16_t>(std::size(rows)));
    for (const Row& r : rows) {
        p.Put8(r.enabled ? 1 : 0).Put16(r.id).Put16(r.current).Put16(r.maximum).Put32(r.cost);
        PutString16(p, r.name);
    }
    return p;
}

VRKPacket TrainerDesk::ChoiceList() {
    struct Row {
        bool enabled;
        uint16_t id;
        uint32_t cost;
        const char *name, *detail;
        uint32_t points, icon;
    };
    const Row rows[] = {{true, 12, 800, "Lockpicking", "a skill", 2, 12},
                        {true, 10004, 2500, "Ice Cloud", "a spell of water", 3, 4},
                        {false, 10009, 9000, "Meteor", "a spell of fire", 5, 9}};
    VRKPacket p = Message(55);
    p.Put16(6).Put16(static_cast<uint16_t>(std::size(rows)));
    for (const Row& r : rows) {
        p.Put8(r.enabled ? 1 : 0).Put16(r.id).Put32(r.cost);
        PutString16(p, r.name);
        PutString16(p, r.detail);
        p.Put32(r.points).Put32(r.icon);
    }
    return p;
}

VRKPacket TrainerDesk::ProfessionList() {
    struct Row {
        uint8_t state, kind;
        uint16_t id, value;
        uint32_t cost;
        const char* name;
    };
    const Row rows[] = {{1, 0, 101, 10, 600, "Brewing II"},
                        {1, 3, 102, 20, 500, "Armoury I"},
                        {0, 5, 103, 40, 2000, "Bowyer III"},
                        {2, 1, 104, 1, 100, "Jewelling I"}};
    VRKPacket p = Message(204);
    for (uint16_t v : {12, 3, 0, 25, 7, 1}) p.Put16(v);
    p.Put32(1000).Put16(static_cast<uint16_t>(std::size(rows)));
    for (const Row& r : rows) {
        p.Put8(r.state).Put8(r.kind).Put16(r.id).Put16(r.value).Put32(r.cost);
        PutString16(p, r.name);
    }
    return p;
}

std::optional<std::vector<VRKPacket>> TrainerDesk::Handle(const VRKPacket& message) {
    const uint16_t id = message.PeekId();
    if (id != 301 && id != 302 && id != 156 && id != 40 && id != 55 && id != 204) return std::nullopt;
    received_.push_back(id);
    if (id == 156) return std::nullopt;
    VRKPacket request = message;
    try {
        request.SetPosition(2);
        if (id == 301) {
            request.GetString();
            return std::vector<VRKPacket>{Skins(request.Get16())};
        }
        if (id == 302) {
            request.GetString();
            accepted_.clear();
            const uint32_t n = request.Get32();
            for (uint32_t i = 0; i < n && request.GetRemaining() >= 4; ++i) {
                const uint16_t slot = request.Get16();
                accepted_.emplace_back(slot, request.Get16());
            }
            return std::vector<VRKPacket>{Message(302)};
        }
    } catch (const VRKPacketException&) {
        return std::vector<VRKPacket>{};
    }
    return std::vector<VRKPacket>{};
}

}  // namespace testtrainers

#include "tools/testserver/CraftingQuests.h"

#include <string>

namespace craftquest {
namespace {

void PutText(VRKPacket& p, const std::string& s) { p.Put16(uint32_t(s.size())).PutBytes(s); }

struct Ingredient {
    const char* name;
    int32_t needed, owned;
};
struct Recipe {
    uint8_t profession;
    uint16_t id, icon;
    const char* name;
    std::vector<Ingredient> ingredients;
};

uint32_t g_crafts = 0;

struct Quest {
    uint16_t id;
    uint32_t colour;
    uint16_t level;
    uint8_t step;
    const char* name;
    const char* text;
    std::vector<const char*> steps;
};
const std::vector<Quest>& Quests() {
    static const std::vector<Quest> quests = {
        {1,
         0,
         9,
         2,
         "The miller's rats",
         "Clear the cellar of the mill at the river bend.",
         {"Talk to the miller.", "Clear the cellar.", "Bring back the rat tails.", "Collect the reward."}},
        {2,
         0,
         14,
         1,
         "A letter to the keep",
         "Carry the sealed letter to the captain of the keep.",
         {"Take the letter.", "Reach the keep."}},
        {3, 0x00FFFF, 3, 1, "Herbs for the healer", "Gather five sprigs of silverleaf.", {"Gather the herbs."}},
        {4, 0, 40, 1, "The {12 old tower", "Something stirs in the old tower.", {"Find the tower."}},
    };
    return quests;
}

}  // namespace

VRKPacket CraftingData(uint16_t id, uint32_t crafts) {
    const int32_t used = int32_t(crafts);
    const std::vector<uint16_t> values = {uint16_t(12 + crafts), 4, 0};
    const std::vector<Recipe> recipes = {
        {0, 101, 1, "Iron dagger", {{"Iron ingot", 2, 6 - 2 * used}, {"Leather strip", 1, 3 - used}}},
        {0, 102, 2, "Steel sword", {{"Steel ingot", 4, 1}, {"Leather strip", 1, 3 - used}}},
        {1, 201, 3, "Linen shirt", {{"Linen cloth of the finest weave, bleached", 3, 3}}},
        {0, 0, 0, "", {}},  // all zero: dropped from 203
    };
    VRKPacket p;
    p.Put16(id).Put32(uint32_t(values.size())).Put32(uint32_t(recipes.size()));
    for (uint16_t v : values) p.Put16(v);
    for (const Recipe& r : recipes) {
        p.Put8(r.profession).Put16(r.id).Put16(0).Put16(r.icon);
        PutText(p, r.name);
        p.Put32(uint32_t(r.ingredients.size()));
        for (const Ingredient& in : r.ingredients) {
            PutText(p, in.name);
            p.Put32(uint32_t(in.needed)).Put32(uint32_t(in.owned < 0 ? 0 : in.owned));
        }
    }
    return p;
}

bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies) {
    switch (id) {
        case 203: replies.push_back(CraftingData(203, g_crafts)); return true;
        case 205:
            if (request.Size() >= 4 && g_crafts < 3) ++g_crafts;
            replies.push_back(CraftingData(205, g_crafts));
            return true;
        case 182: {
            VRKPacket p;
            p.Put16(182).Put32(uint32_t(Quests().size()));
            for (const Quest& q : Quests()) {
                p.Put16(q.id).Put32(q.colour).Put16(q.level).Put8(0);
                PutText(p, q.name);
            }
            replies.push_back(std::move(p));
            return true;
        }
        case 183: {
            VRKPacket copy = request;
            copy.SetPosition(2);
            const uint16_t quest = copy.GetRemaining() >= 2 ? copy.Get16() : 0;
            for (const Quest& q : Quests())
                if (q.id == quest) {
                    VRKPacket p;
                    p.Put16(183).Put16(q.id);
                    PutText(p, q.text);
                    replies.push_back(std::move(p));
                }
            return true;
        }
        case 184: {
            VRKPacket p;
            p.Put16(184).Put32(uint32_t(Quests().size()));
            for (const Quest& q : Quests()) {
                p.Put16(q.id).Put32(q.colour).Put16(q.level).Put8(q.step);
                PutText(p, q.name);
                p.Put8(uint32_t(q.steps.size()));
                for (const char* s : q.steps) PutText(p, s);
            }
            replies.push_back(std::move(p));
            return true;
        }
        case 185: {
            VRKPacket p;
            p.Put16(185).Put32(3);
            p.Put16(11).Put16(5);
            PutText(p, "The well of whispers");
            p.Put16(12).Put16(5);
            PutText(p, "Bandits on the road");
            p.Put16(13).Put16(22);
            PutText(p, "The drowned chapel");
            replies.push_back(std::move(p));
            return true;
        }
        default: return false;
    }
}

}  // namespace craftquest

#include "Interface/character/CraftingMessages.h"

#include "Interface/character/V3_ProfessionDlg.h"
#include "core/LocalizedTextTable.h"

namespace craftmsg {
namespace {
constexpr int kProfessionNameText = 1072, kNamedProfessions = 6;
// The smallest record of each list: what its fixed fields and empty texts take.
constexpr size_t kMinProfession = 2;
constexpr size_t kMinRecipe = 1 + 3 * 2 + 2 + 4;
constexpr size_t kMinIngredient = 2 + 2 * 4;

// A list's count from the message: a negative one is an empty list, one the message cannot hold
// throws before anything is read for it.
size_t CraftingMessagesCount(VRKPacket& p, int32_t count, size_t leastRecordBytes) {
    return count < 0 ? 0 : p.CheckedCount(uint64_t(count), leastRecordBytes);
}
}  // namespace

std::unique_ptr<CraftingEntry> Decode(VRKPacket& p, bool dropEmptyRecipes) {
    auto entry = std::make_unique<CraftingEntry>();
    const size_t professions = CraftingMessagesCount(p, p.GetSigned32(), kMinProfession);
    const size_t recipes = CraftingMessagesCount(p, p.GetSigned32(), kMinRecipe);
    for (size_t i = 0; i < professions; ++i) {
        auto prof = std::make_unique<CraftingProfession>();
        prof->index = uint8_t(i);
        prof->value = p.Get16();
        if (i < kNamedProfessions) prof->name = LocalizedTextTable::Get(kProfessionNameText + int(i));
        entry->professions.push_back(std::move(prof));
    }
    for (size_t i = 0; i < recipes; ++i) {
        auto r = std::make_unique<CraftingFormula>();
        r->professionIndex = p.Get8();
        r->recipeId = p.Get16();
        r->secondValue = p.Get16();
        r->iconId = p.Get16();
        r->name = p.GetString();
        const uint32_t ingredients = p.Get32();
        const size_t n = CraftingMessagesCount(p, int32_t(ingredients), kMinIngredient);
        for (size_t k = 0; k < n; ++k) {
            auto in = std::make_unique<CraftingIngredient>();
            in->name = p.GetString();
            in->needed = p.GetSigned32();
            in->owned = p.GetSigned32();
            r->ingredients.push_back(std::move(in));
        }
        const bool empty =
            r->professionIndex == 0 && r->recipeId == 0 && r->secondValue == 0 && r->iconId == 0 && ingredients == 0;
        if (dropEmptyRecipes && empty) continue;
        entry->formulas.push_back(std::move(r));
    }
    return entry;
}

}  // namespace craftmsg

namespace {
void Store(VRKPacket& packet, bool dropEmpty) {
    std::unique_ptr<CraftingEntry> entry = craftmsg::Decode(packet, dropEmpty);
    // The Player lock is left before the window takes the UI lock.
    VRKPlayer::Instance().ReplaceCrafting(std::move(entry));
}
}  // namespace

void HandleCraftingDataMessage(VRKPacket& packet) {
    Store(packet, true);
    V3_ProfessionDlg::GetInstance().SetProfessions();
}

void HandleCraftedMessage(VRKPacket& packet) {
    Store(packet, false);
    V3_ProfessionDlg::GetInstance().SetFormulas();
}

void RegisterCraftingHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(craftmsg::kData, &HandleCraftingDataMessage);
    registerHandler(craftmsg::kCrafted, &HandleCraftedMessage);
}

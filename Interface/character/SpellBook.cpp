#include "Interface/character/SpellBook.h"

#include <algorithm>

#include "core/LocalizedTextTable.h"

namespace spellbook {

int32_t ElementFromCode(uint16_t code) {
    static constexpr std::array<int32_t, 7> kByCode{kDark, kFire, kEarth, kAir, kWater, kLight, kNeutral};
    return code < kByCode.size() ? kByCode[code] : kNoElement;
}

uint32_t FlagFromCode(uint16_t code) { return code == 1 ? 1 : 0; }

KnownSpells DecodeKnownSpells(VRKPacket& p) {
    KnownSpells out;
    p.Get8();
    out.mana = p.Get16();
    out.maxMana = p.Get16();
    const uint16_t count = p.Get16();
    // An entry takes at least its two id bytes (an id of 0 ends it there).
    out.spells.reserve(p.CheckedCount(count, 2));
    for (uint16_t i = 0; i < count; ++i) {
        SpellInfo s;
        s.id = p.Get16();
        if (s.id == 0) continue;
        s.targetKind = p.Get8();
        s.extra = p.Get8();
        s.displayValue = p.Get16();
        s.timeMs = p.Get32();
        s.orderValue = p.Get16();
        s.element = ElementFromCode(p.Get16());
        s.flag = FlagFromCode(p.Get16());
        s.iconId = p.Get32();
        s.description = p.GetString();
        s.name = p.GetString();
        out.spells.push_back(std::move(s));
    }
    return out;
}

void SortSpells(std::vector<SpellInfo>& spells) {
    std::stable_sort(spells.begin(), spells.end(), [](const SpellInfo& a, const SpellInfo& b) {
        if (a.element != b.element) return a.element < b.element;
        return a.orderValue < b.orderValue;
    });
}

namespace {
std::string SpellBookFilled(int text, unsigned value) {
    const std::string format = LocalizedTextTable::Get(text);
    if (auto filled = FillIntegers(format, {static_cast<long long>(value)})) return *filled;
    return std::to_string(value);
}
}  // namespace

std::string TimeText(uint32_t t) {
    if (t > 60000) {
        const uint32_t minutes = t / 60000;
        std::string text = SpellBookFilled(364, minutes);
        const uint32_t seconds = t / 1000 - 60 * minutes;
        if (seconds > 0) text += SpellBookFilled(365, seconds);
        return text;
    }
    if (t > 1000) return SpellBookFilled(365, t / 1000);
    if (t >= 1) return SpellBookFilled(367, t);
    return LocalizedTextTable::Get(366);
}

int32_t SignetX(int32_t element, int32_t open) {
    static constexpr std::array<int32_t, 8> kLeft{0, 250, 210, 170, 130, 90, 50, -1};
    static constexpr std::array<int32_t, 8> kRight{0, -1, 327, 367, 407, 447, 487, 527};
    if (element < kFire || element > kDark) return -1;
    if (element == kFire) return kLeft[kFire];
    if (element == kDark) return kRight[kDark];
    return element < open ? kLeft[size_t(element)] : kRight[size_t(element)];
}

VRKPacket SpellsRequest() {
    VRKPacket p;
    p.Put16(kSpellsMessage).Put8(1);
    return p;
}

VRKPacket CastRequest(uint16_t spellId, uint16_t x, uint16_t y, uint32_t target) {
    VRKPacket p;
    p.Put16(kCastRequest).Put16(spellId).Put16(x).Put16(y).Put32(target);
    return p;
}

VRKPacket CastOnUnitRequest(uint16_t spellId, int16_t playerX, int16_t playerY, int16_t dx, int16_t dy,
                            uint32_t target) {
    const auto x = static_cast<uint16_t>(static_cast<uint16_t>(playerX) + static_cast<uint16_t>(dx));
    const auto y = static_cast<uint16_t>(static_cast<uint16_t>(playerY) + static_cast<uint16_t>(dy));
    return CastRequest(spellId, x, y, target);
}

CastRule RuleFor(uint8_t kind, bool onSelf) {
    const bool selfRefused = kind == 5 || kind == 15 || kind == 16;
    if (onSelf && !selfRefused) return {CastPlan::kOnSelf, 0};
    switch (kind) {
        case 5:
        case 15:
        case 18: return {CastPlan::kWithoutTarget, 0};
        case 0:
        case 4:
        case 8:
        case 9: return {CastPlan::kPickUnit, 1};
        case 3:
        case 7:
        case 12:
        case 13:
        case 14: return {CastPlan::kPickUnit, 2};
        case 1:
        case 2:
        case 10:
        case 11:
        case 17: return {CastPlan::kPickUnit, 0};
        case 6:
        case 16:
        case 19: return {CastPlan::kPickUnitOrGround, 0};
        default: return {CastPlan::kNothing, 0};
    }
}

void SpellPages::SetSpells(std::vector<SpellInfo> spells) {
    SortSpells(spells);
    spells_ = std::move(spells);
}

const SpellInfo* SpellPages::Line(int line) const {
    if (line < 0 || line >= kLines || pageStart_ < 0) return nullptr;
    const size_t index = size_t(pageStart_) + size_t(line);
    return index < spells_.size() ? &spells_[index] : nullptr;
}

int32_t SpellPages::OpenElement() const {
    const SpellInfo* first = Line(0);
    return first ? first->element : kFire;
}

bool SpellPages::ShowElement(int32_t element) {
    for (size_t i = 0; i < spells_.size(); ++i)
        if (spells_[i].element == element) {
            pageStart_ = int32_t(i);
            return true;
        }
    return false;
}

bool SpellPages::PreviousPage() {
    pageStart_ -= kLines;
    if (pageStart_ < 0) {
        pageStart_ = 0;
        return false;
    }
    return true;
}

bool SpellPages::NextPage() {
    if (!HasNextPage()) return false;
    pageStart_ += kLines;
    return true;
}

void SpellPages::Select(int line) {
    selected_ = -1;
    if (Line(line)) selected_ = line;
}

const SpellInfo* SpellPages::FindById(uint32_t id) const {
    for (const SpellInfo& s : spells_)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace spellbook

#include "Interface/items/V3_ItemInfoDlg.h"

#include <atomic>
#include <limits>
#include <map>

#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr int32_t kFirstLine = 70;
constexpr int32_t kTitleSpan = 381;
constexpr int32_t kItemInfoNameWrap = 290;
constexpr const char* kSeparator = "______________________________";
constexpr int kRequirementsTitle = 930, kDamageTitle = 937, kBonusTitle = 938;
constexpr int kPlainRequirementText = 1261, kRateText = 1263;

std::atomic<TextFont*> g_font{nullptr};

const std::map<int, int>& BonusTextIds() {
    static const std::map<int, int> ids = [] {
        std::map<int, int> m;
        for (int k = 0; k <= 4; ++k) m[k] = 1018 + k;
        m[5] = 1188;
        m[6] = 1023;
        m[7] = 1058;
        for (int k = 8; k <= 43; ++k) m[k] = 1016 + k;
        m[44] = 1061;
        m[45] = 1062;
        m[46] = 1198;
        m[47] = 1200;
        m[48] = 1199;
        m[49] = 1201;
        return m;
    }();
    return ids;
}

}  // namespace

void V3_ItemInfoDlg::SetTextFont(TextFont* font) { g_font = font; }

std::string V3_ItemInfoDlg::BonusText(int kind) {
    const auto& ids = BonusTextIds();
    auto found = ids.find(kind);
    return found == ids.end() ? std::string() : LocalizedTextTable::Get(found->second);
}

V3_ItemInfoDlg::V3_ItemInfoDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kItemInfo),
      close_(GetHideEvent(), "", 0),
      titleBar_(&dragEvent_, "", 0) {
    SetDragArea(titleBar_);
    background_.SetSprites("V3_ItemInfoDlgBack", true, "V3_ItemInfoDlgBackMask");
    icon_.SetSprites("V3_AHIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &icon_, &close_, &name_, &titleBar_})
        AddChild(child);
    SetTooltipTextId(297);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetItemInfoX(), layout.GetItemInfoY());
    MoveTo(placement_.X(), placement_.Y());
    Attach();
    BoxUi::Hide();
}

V3_ItemInfoDlg& V3_ItemInfoDlg::GetInstance() {
    static V3_ItemInfoDlg window;
    return window;
}

void V3_ItemInfoDlg::Hide() {
    BoxUi::Hide();
    Global::GetInstance().ClearItemInfo();
}

void V3_ItemInfoDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    icon_.SetRect(UIRect(x + 27, y + 27, x + 51, y + 51));
    close_.SetButtonRect(UIRect(x + 354, y + 27, x + 381, y + 51));
    name_.SetRect(UIRect(x + 57, y + 27, x + 346, y + 53));
    titleBar_.SetButtonRect(UIRect(x + 60, y + 20, x + 320, y + 57));
}

ItemInfoPlayerValues V3_ItemInfoDlg::ReadPlayerValues() {
    VRKPlayer& p = VRKPlayer::Instance();
    ItemInfoPlayerValues v;
    const int attributes[5] = {1, 2, 3, 5, 6};
    for (int i = 0; i < 5; ++i)
        v.attributes[i] = static_cast<uint32_t>(VRKPlayer::Get(p.m_attributeCurrent[size_t(attributes[i])]));
    v.skill = static_cast<uint32_t>(VRKPlayer::Get(p.m_skill12Value));
    return v;
}

std::vector<ItemInfoLine> V3_ItemInfoDlg::Layout(const ItemInfoData& d, const ItemInfoPlayerValues& player,
                                                 const std::function<int32_t(const std::string&)>& width) {
    std::vector<ItemInfoLine> lines;
    int32_t line = kFirstLine;
    auto text = [](int id) { return LocalizedTextTable::Get(id); };
    auto centred = [&](const std::string& s, int32_t y) {
        lines.push_back({(kTitleSpan - width(s)) / 2, y, kLabelColour, s});
    };
    auto title = [&](int id) {
        centred(text(id), line);
        centred(kSeparator, line + 5);
    };
    auto row = [&](const std::string& label, const std::string& value, uint32_t colour) {
        lines.push_back({100, line, kLabelColour, label});
        lines.push_back({190, line, colour, value});
        line += 15;
    };

    // Requirements: red when above the player's value, compared as unsigned 32-bit numbers.
    const std::pair<int16_t, int> requirements[6] = {{d.requirement1, 931}, {d.requirement2, 932},
                                                     {d.requirement3, 933}, {d.requirement4, 934},
                                                     {d.requirement5, 935}, {d.skillRequirement, 936}};
    bool anyRequirement = false;
    for (const auto& r : requirements) anyRequirement = anyRequirement || r.first != 0;
    if (anyRequirement) {
        title(kRequirementsTitle);
        line += 26;
        if (d.plainRequirement != 0) row(text(kPlainRequirementText), FormatString("%d", d.plainRequirement), d.colour);
        for (int i = 0; i < 6; ++i) {
            const int16_t value = requirements[i].first;
            if (value == 0) continue;
            const uint32_t have = i < 5 ? player.attributes[i] : player.skill;
            const bool red = static_cast<uint32_t>(static_cast<int32_t>(value)) > have;
            row(text(requirements[i].second), FormatString("%d", value), red ? kRed : d.colour);
        }
        line += 5;
    }

    if (d.damageMin > 0 || d.damageMax > 0 || d.attackDelay > 0) {
        title(kDamageTitle);
        line += 21;
        row(text(kDamageTitle), FormatString(":  ( %d - %d )", d.damageMin, d.damageMax), d.colour);
        // A delay of 0 gives an infinite rate; the sum of the damage is taken in 64 bits.
        const float infinity = std::numeric_limits<float>::infinity();
        const float rate = d.attackDelay != 0 ? 1000.0f / static_cast<float>(d.attackDelay) : infinity;
        row(text(kRateText), FormatString(": % .2f", static_cast<double>(rate)), rate > 0 ? d.colour : kRed);
        const int64_t sum = int64_t(d.damageMin) + int64_t(d.damageMax);
        float dps;
        if (d.attackDelay != 0)
            dps = static_cast<float>(sum) * 500.0f / static_cast<float>(d.attackDelay);
        else
            dps = sum > 0 ? infinity : sum < 0 ? -infinity : std::numeric_limits<float>::quiet_NaN();
        row("DPS", FormatString(":  %.2f", static_cast<double>(dps)), dps > 0 ? d.colour : kRed);
        line += 5;
    }

    if (d.bonusBaseA != 0 || d.bonusBaseB != 0 || !d.bonuses.empty()) {
        title(kBonusTitle);
        line += 26;
        auto bonus = [&](int64_t value, int kind) {
            lines.push_back(
                {95, line, value < 1 ? kRed : d.colour, FormatString("%+lld", static_cast<long long>(value))});
            lines.push_back({140, line, kLabelColour, BonusText(kind)});
            line += 13;
        };
        int64_t total20 = d.bonusBaseA, total9 = -int64_t(d.bonusBaseB);
        for (const ItemInfoBonus& b : d.bonuses) {
            if (b.kind == 20) total20 += b.value;
            if (b.kind == 9) total9 += b.value;
        }
        if (total20 != 0) bonus(total20, 20);
        if (total9 != 0) bonus(total9, 9);
        if (total20 != 0 || total9 != 0) line += 6;
        for (const ItemInfoBonus& b : d.bonuses)
            if (b.kind != 0 && b.kind != 9 && b.kind != 20) bonus(b.value, b.kind);
        line += 5;
    }
    return lines;
}

void V3_ItemInfoDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    const UIPoint origin = FollowDrag();
    Global& global = Global::GetInstance();
    global.Lock();
    const ItemInfoData& record = global.GetItemInfo();
    if (!record.valid) {
        global.Unlock();
        return;
    }
    if (!record.HasInformation()) {
        const uint32_t id = record.objectId;
        const bool fromList = record.askedFromList != 0;
        Hide();
        if (!fromList) {
            VisualObjectList& objects = VisualObjectList::Instance();
            ObjectsHold hold(objects);
            objects.RequestObjectName(id, false);
        }
        global.Unlock();
        return;
    }
    name_.SetText(record.name.substr(0, 511), record.colour, kItemInfoNameWrap, 0, false, 0, false);
    GameUi::Draw(params);
    TextFont* font = g_font.load();
    BackBufferDc dc;
    if (font && dc.Get()) {
        auto width = [&](const std::string& s) { return font->GetTextWidth(dc.Get(), s); };
        for (const ItemInfoLine& l : Layout(record, ReadPlayerValues(), width))
            font->DrawColorText(dc.Get(), origin.x + l.x, origin.y + l.y, l.colour, 0, l.text, 0);
    }
    global.Unlock();
}

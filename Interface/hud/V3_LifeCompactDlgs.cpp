#include "Interface/hud/V3_LifeCompactDlgs.h"

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "sprites/FontManager.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "world/VRKPlayer.h"

namespace {

const CompactLifeLayout kLarge{3,
                               -50,
                               -50,
                               100,
                               11,
                               "V3_New_Life3_Bg",
                               "V3_New_Life3_Mask",
                               {0, 0, 100, 8},
                               "V3_New_Life3_Mp_Bg",
                               "V3_New_Life3_Mp_Mask",
                               {0, 7, 100, 10},
                               "V3_New_Life3_Hp",
                               "V3_New_Life3_Mask_Hp",
                               {1, 1, 99, 7},
                               "V3_New_Life3_Mp",
                               "V3_New_Life3_Mask_Mp",
                               {1, 8, 99, 10},
                               {102, -7, 118, 12}};
const CompactLifeLayout kMedium{2,
                                -30,
                                -50,
                                60,
                                11,
                                "V3_New_Life2_Bg",
                                "V3_New_Life2_Mask",
                                {0, 0, 60, 8},
                                "V3_New_Life_Bg",
                                "V3_New_Life_Mask",
                                {0, 7, 60, 10},
                                "V3_New_Life2_Hp",
                                "V3_New_Life2_Mask_HpMp",
                                {1, 1, 59, 7},
                                "V3_New_Life_Mp",
                                "V3_New_Life_Mask_HpMp",
                                {1, 8, 59, 10},
                                {62, -7, 78, 12}};
const CompactLifeLayout kSmall{1,
                               -30,
                               -50,
                               60,
                               7,
                               "V3_New_Life_Bg",
                               "V3_New_Life_Mask",
                               {0, 0, 60, 4},
                               "V3_New_Life_Bg",
                               "V3_New_Life_Mask",
                               {0, 3, 60, 6},
                               "V3_New_Life_Hp",
                               "V3_New_Life_Mask_HpMp",
                               {1, 1, 59, 3},
                               "V3_New_Life_Mp",
                               "V3_New_Life_Mask_HpMp",
                               {1, 4, 59, 6},
                               {62, -7, 78, 12}};

UIRect At(const UIRect& r, int32_t x, int32_t y) { return UIRect(x + r.left, y + r.top, x + r.right, y + r.bottom); }

std::string ValueText(bool percentText, bool maxText, int64_t percent, uint32_t value, uint32_t maximum) {
    if (percentText) return std::to_string(percent) + " %";
    if (maxText) return FormatString("%lu/%lu", static_cast<unsigned long>(value), static_cast<unsigned long>(maximum));
    return std::to_string(value);
}

}  // namespace

CompactLifeDisplay::CompactLifeDisplay(const CompactLifeLayout& layout)
    : layout_(layout), lifeHover_(EmptyEvent::Instance(), "", 0), manaHover_(EmptyEvent::Instance(), "", 0) {
    back_.SetSprites(layout.back, true, layout.backMask);
    manaBack_.SetSprites(layout.manaBack, true, layout.manaBackMask);
    lifeBar_.SetSprites(layout.lifeBar, true, layout.lifeBarMask);
    manaBar_.SetSprites(layout.manaBar, true, layout.manaBarMask);
    combat_.SetSprites("V3_AttackStatic", true, "V3_AttackStaticMask");
    lifeHover_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    manaHover_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    for (StaticTextUI* text : {&lifeValue_, &manaValue_, &armourText_}) {
        text->outline = true;
        text->centred = false;
    }
    armourText_.rightAligned = true;
    MoveTo(0, 0);
    for (GameUi* child : std::initializer_list<GameUi*>{&back_, &manaBack_, &lifeHover_, &manaHover_}) AddChild(child);
    RootBoxUI::GetInstance().AddChild(this);
}

CompactLifeDisplay::~CompactLifeDisplay() = default;

void CompactLifeDisplay::MoveTo(int32_t x, int32_t y) {
    CriticalSectionLock hold(leaf_);
    SetRect(UIRect(x, y, x + layout_.width, y + layout_.height));
    back_.SetRect(At(layout_.backRect, x, y));
    manaBack_.SetRect(At(layout_.manaBackRect, x, y));
    lifeBar_.SetRect(At(layout_.lifeRect, x, y));
    manaBar_.SetRect(At(layout_.manaRect, x, y));
    lifeHover_.SetButtonRect(At(layout_.lifeRect, x, y));
    manaHover_.SetButtonRect(At(layout_.manaRect, x, y));
}

int CompactLifeDisplay::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    const Global& g = Global::GetInstance();
    MoveTo(g.GetHalfClientWidth() + layout_.offsetX, g.GetHalfClientHeight() + layout_.offsetY);
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        CriticalSectionLock hold(leaf_);
        for (GameUi* e : std::initializer_list<GameUi*>{&back_, &manaBack_, &lifeBar_, &manaBar_, &combat_})
            hud::LoadPictureAgain(*e);
    }
    Show(true, true);
    return 0;
}

void CompactLifeDisplay::Hide() {
    CriticalSectionLock hold(leaf_);
    BoxUi::Hide();
}

void CompactLifeDisplay::Show(bool bringToFront, bool playSound) {
    CriticalSectionLock hold(leaf_);
    BoxUi::Show(bringToFront, playSound);
}

void CompactLifeDisplay::ClearBarTexts() {
    CriticalSectionLock ui(InterfaceUiLock());
    CriticalSectionLock hold(leaf_);
    hud::SetLabel(lifeValue_, "", hud::kClearedText);
    hud::SetLabel(manaValue_, "", hud::kClearedText);
}

void CompactLifeDisplay::ClearInfoText() {
    CriticalSectionLock ui(InterfaceUiLock());
    CriticalSectionLock hold(leaf_);
    hud::SetLabel(armourText_, "", hud::kClearedText);
}

void CompactLifeDisplay::Draw(const DrawParams*) {
    CriticalSectionLock hold(leaf_);
    drewCombat_ = false;
    if (!IsVisible()) return;
    CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetMinLifeDlg() != layout_.selector) {
        Hide();
        return;
    }
    GameUi::Draw(nullptr);

    VRKPlayer& player = VRKPlayer::Instance();
    const auto [life, lifeMax, mana, manaMax, lifePercent, manaPercent] = hud::ReadOwnVitals();
    DrawBarPercent(lifeBar_, lifePercent);
    DrawBarPercent(manaBar_, manaPercent);

    const UIRect lifeRect = lifeBar_.GetRect(), manaRect = manaBar_.GetRect();
    if (options.GetShowMinHpMpValues()) {
        lifeValue_.SetRect(UIRect(lifeRect.left, lifeRect.top - 11, lifeRect.right, lifeRect.bottom - 11));
        const int32_t manaTop = manaRect.top + manaRect.Height();
        manaValue_.SetRect(UIRect(manaRect.left, manaTop, manaRect.right, manaTop + 10));
        const bool percentText = options.GetShowHpMpPercent(), maxText = options.GetShowMaxHp();
        hud::SetLabel(lifeValue_, ValueText(percentText, maxText, lifePercent, life, lifeMax), hud::kBarText);
        hud::SetLabel(manaValue_, ValueText(percentText, maxText, manaPercent, mana, manaMax), hud::kBarText);
        lifeValue_.Draw(nullptr);
        manaValue_.Draw(nullptr);
    }
    if (options.GetShowMinAcValues()) {
        const int32_t w = lifeRect.Width();
        armourText_.SetRect(UIRect(lifeRect.left - w, lifeRect.top + 2, lifeRect.right - w, lifeRect.bottom + 2));
        const int armour = static_cast<int>(VRKPlayer::Get(player.m_armorCurrent));
        hud::SetLabel(armourText_, FormatString("%d %s", armour, LocalizedTextTable::Get(kTextArmour).c_str()),
                      hud::kBarText);
        armourText_.Draw(nullptr);
    }
    if (VRKPlayer::Get(player.m_combatMode) != 0 && options.GetMinLifeCombatMode()) {
        const UIRect r = GetRect();
        combat_.SetRect(At(layout_.combatRect, r.left, r.top));
        combat_.Draw(nullptr);
        drewCombat_ = true;
    }
}

bool CompactLifeDisplay::RightButtonUp(UIPoint p) {
    CriticalSectionLock ui(InterfaceUiLock());
    CriticalSectionLock hold(leaf_);
    hud::BarTooltip(lifeHover_, lifeBar_.GetRect(), manaBar_.GetRect(), p);
    return true;
}

V3_LifeLargeDlg::V3_LifeLargeDlg() : CompactLifeDisplay(kLarge) {}
V3_LifeLargeDlg& V3_LifeLargeDlg::GetInstance() {
    static V3_LifeLargeDlg display;
    return display;
}

V3_LifeMedDlg::V3_LifeMedDlg() : CompactLifeDisplay(kMedium) {}
V3_LifeMedDlg& V3_LifeMedDlg::GetInstance() {
    static V3_LifeMedDlg display;
    return display;
}

V3_LifeMinDlg::V3_LifeMinDlg() : CompactLifeDisplay(kSmall) {}
V3_LifeMinDlg& V3_LifeMinDlg::GetInstance() {
    static V3_LifeMinDlg display;
    return display;
}

CompactLifeDisplay* CompactLifeDisplayFor(uint8_t size) {
    switch (size) {
        case 1: return &V3_LifeMinDlg::GetInstance();
        case 2: return &V3_LifeMedDlg::GetInstance();
        case 3: return &V3_LifeLargeDlg::GetInstance();
        default: return nullptr;
    }
}

void DrawCompactLifeDisplays() {
    V3_LifeMinDlg::GetInstance().Draw(nullptr);
    V3_LifeMedDlg::GetInstance().Draw(nullptr);
    V3_LifeLargeDlg::GetInstance().Draw(nullptr);
}

#include "Interface/character/V3_StatsDlg.h"

#include "Interface/social/V3_InteractionRPDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"
#include "Network/RequestIds.h"

namespace {

constexpr int kStatsWindowHelp = 297;
constexpr uint16_t kPowerRequest = 151, kStatusRequest = 43, kCommitRequest = 58;
constexpr uint16_t kRolePlayRequest = 170, kPvpRequest = 180, kArenaRequest = 231;

// The attribute (1 to 7) shown on each raisable row.
constexpr int kRowAttribute[V3_StatsDlg::kRaisableRows] = {1, 2, 3, 5, 6};

// The raise's acceleration, shared by the five raise buttons.
int16_t g_repeatStep = 1;
int16_t g_repeatCount = 0;

tabbed::HotkeyGate g_statsHotkey;

void SendEmpty(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Comm::Get().SendPacket(p);
}

void StatsSetValue(StaticTextUI& text, const std::string& value, uint32_t colour, int fontKind = 0) {
    text.SetText(value, colour, Global::GetInstance().GetViewWidth(), 0, false, fontKind, false);
}

void SetPair(StaticTextUI& text, int32_t current, int32_t base, uint32_t colour) {
    StatsSetValue(text, FormatString("%d/%d", current, base), colour);
}

void StatsSetTooltip(GameUi& element, const std::string& text, uint32_t colour) {
    TextLabel* label = FontManager::Get().NewLabelFont0(text);
    if (label) label->SetColor(colour);
    element.SetTooltipLabel(label);
}

template <typename T>
int32_t Read(const Relaxed<T>& v) {
    return static_cast<int32_t>(VRKPlayer::Get(v));
}

}  // namespace

V3_StatsDlg& V3_StatsDlg::GetInstance() {
    static V3_StatsDlg window;
    return window;
}

V3_StatsDlg::V3_StatsDlg()
    : CharacterFrame({"V3_StatBack8n", "V3_StatBack8nMask", "V3_StatIcon", 0, 712}, g_statsHotkey),
      statPage_(&statPageEvent_, LocalizedTextTable::Get(1159), windowcolour::kTitle),
      prPage_(&powerPageEvent_, LocalizedTextTable::Get(1160), windowcolour::kTitle),
      commit_(&commitEvent_, LocalizedTextTable::Get(860), windowcolour::kTitle),
      pvp_(&pvpEvent_, LocalizedTextTable::Get(1225), windowcolour::kTitle),
      rp_(&rolePlayEvent_, LocalizedTextTable::Get(1216), windowcolour::kTitle) {
    for (EventVisitor* e : {static_cast<EventVisitor*>(&commitEvent_), static_cast<EventVisitor*>(&statPageEvent_),
                            static_cast<EventVisitor*>(&powerPageEvent_), static_cast<EventVisitor*>(&rolePlayEvent_),
                            static_cast<EventVisitor*>(&pvpEvent_)})
        EventVisitor::SetOwner(e, this);
    LoadRefusalSound();
    prBack_.SetSprites("V3_StatBack8n2", true, "V3_StatBack8nMask");
    statIcons_.SetSprites("V3_StatBackIconsn", false, "");
    prIcons_.SetSprites("V3_StatPuisBackIconsn", false, "");
    hIcon_.SetSprites("V3_StatIconH", false, "");
    fIcon_.SetSprites("V3_StatIconF", false, "");
    for (int i = 0; i < 2; ++i) {
        interIcon_[i].SetSprites("V3_IconInterPoints", false, "");
        interIcon_[i].SetTooltipTextId(811 + i);
        interValue_[i].SetTooltipTextId(811 + i);
        StatsSetValue(expLabel_[i], LocalizedTextTable::Get(1148 + i), windowcolour::kTitle);
    }
    StatsSetValue(pointsLabel_, LocalizedTextTable::Get(862), windowcolour::kTitle);
    StatsSetValue(alignLabel_, LocalizedTextTable::Get(865), windowcolour::kTitle);
    StatsSetValue(otherLabel_, LocalizedTextTable::Get(861), windowcolour::kTitle);
    for (auto [e, id] : {std::pair<GameUi*, int>{&statPage_, 1159},
                         {&prPage_, 1160},
                         {&commit_, 860},
                         {&pvp_, 1225},
                         {&rp_, 1216},
                         {&expLabel_[0], 1148},
                         {&expLabel_[1], 1149},
                         {&pointsLabel_, 862},
                         {&alignLabel_, 865},
                         {&otherLabel_, 861}})
        e->SetTextId(id);
    alignValue_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    statPage_.SetHoverSprites("V3_StatOngletSPR_H", false, "");
    prPage_.SetHoverSprites("V3_StatOngletSPR_H", false, "");
    for (int k = 0; k < kRaisableRows; ++k) {
        raise_[size_t(k)] = std::make_unique<ButtonUi>(&raiseEvents_[size_t(k)], "", 0);
        lower_[size_t(k)] = std::make_unique<ButtonUi>(&lowerEvents_[size_t(k)], "", 0);
        EventVisitor::SetOwner(&raiseEvents_[size_t(k)], this);
        EventVisitor::SetOwner(&lowerEvents_[size_t(k)], this);
        raise_[size_t(k)]->SetSprites("V3_SpinUP_N", false, "");
        raise_[size_t(k)]->SetHoverSprites("V3_SpinUP_H", false, "");
        lower_[size_t(k)]->SetSprites("V3_SpinDN_N", false, "");
        lower_[size_t(k)]->SetHoverSprites("V3_SpinDN_H", false, "");
        raise_[size_t(k)]->SetAutoRepeat();
        lower_[size_t(k)]->SetAutoRepeat();
    }
    tabbed::SetButtonSprites(commit_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    commit_.SetHelpTextId(295);
    for (ButtonUi* b : {&pvp_, &rp_})
        tabbed::SetButtonSprites(*b, "V3_Btn130x24_N", "V3_Btn130x24_D", "V3_Btn130x24_H");
    pvp_.SetHelpTextId(792);
    rp_.SetHelpTextId(748);
    rightValue_[2].SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    rightValue_[3].SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    SetTooltipTextId(kStatsWindowHelp);

    AddChild(&background_);
    AddChild(&prBack_);
    AddChild(&statIcons_);
    AddChild(&prIcons_);
    AddChild(&icon_);
    AddChild(&hIcon_);
    AddChild(&fIcon_);
    AddChild(&close_);
    for (int i = 0; i < 2; ++i) {
        AddChild(&interIcon_[i]);
        AddChild(&interValue_[i]);
    }
    for (StaticTextUI* t : {&level_, &name_, &pointsLabel_, &pointsValue_, &alignLabel_, &alignValue_, &otherLabel_,
                            &otherValue_, &expLabel_[0], &expLabel_[1], &expValue_[0], &expValue_[1]})
        AddChild(t);
    AddChild(&statPage_);
    AddChild(&prPage_);
    for (auto& t : tabs_) AddChild(t.get());
    AddChild(&dragBar_);
    for (auto& b : raise_) AddChild(b.get());
    for (auto& b : lower_) AddChild(b.get());
    AddChild(&commit_);
    AddChild(&pvp_);
    AddChild(&rp_);
    AddChild(&skills_.SkillRows());
    AddChild(&skills_.AddMacroButton());
    for (int k = 0; k < kRows; ++k) {
        AddChild(&leftValue_[size_t(k)]);
        AddChild(&rightValue_[size_t(k)]);
        AddChild(&leftZone_[size_t(k)]);
        AddChild(&rightZone_[size_t(k)]);
    }
    prBack_.GameUi::Hide();
    prIcons_.GameUi::Hide();
    hIcon_.GameUi::Hide();
    fIcon_.GameUi::Hide();
    for (auto& b : raise_) b->GameUi::Hide();
    for (auto& b : lower_) b->GameUi::Hide();
    commit_.GameUi::Hide();
    skills_.AddMacroButton().GameUi::Hide();

    Attach();
    PlaceAtStart();
    // The skill list is asked for at every entry (RequestSkills): the window is built before any
    // connection exists.
    skills_.BuildSkillMacrosFromSave();
}

void V3_StatsDlg::RequestSkills() { SendEmpty(request::kSkillList); }

void V3_StatsDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    prBack_.SetRect(at(0, 0, kWidth, kHeight));
    statIcons_.SetRect(at(40, 181, 216, 393));
    prIcons_.SetRect(at(40, 181, 216, 393));
    hIcon_.SetRect(at(38, 92, 50, 107));
    fIcon_.SetRect(at(38, 92, 50, 107));
    level_.SetRect(at(68, 90, 127, 107));
    name_.SetRect(at(127, 90, 309, 107));
    interIcon_[0].SetRect(at(315, 88, 335, 110));
    interValue_[0].SetRect(at(337, 91, 429, 105));
    interIcon_[1].SetRect(at(439, 88, 459, 110));
    interValue_[1].SetRect(at(463, 91, 558, 105));
    pointsLabel_.SetRect(at(40, 115, 159, 129));
    pointsValue_.SetRect(at(40, 131, 159, 148));
    alignLabel_.SetRect(at(184, 115, 303, 129));
    alignValue_.SetRect(at(184, 131, 303, 148));
    otherLabel_.SetRect(at(325, 115, 444, 129));
    otherValue_.SetRect(at(325, 131, 444, 148));
    statPage_.SetButtonRect(at(37, 153, 117, 173));
    prPage_.SetButtonRect(at(120, 153, 200, 173));
    for (int k = 0; k < kRows; ++k) {
        const int d = 36 * k;
        leftZone_[size_t(k)].SetButtonRect(at(39, 180 + d, 68, 213 + d));
        leftValue_[size_t(k)].SetRect(at(69, 184 + d, 159, 209 + d));
        rightZone_[size_t(k)].SetButtonRect(at(183, 180 + d, 212, 213 + d));
        rightValue_[size_t(k)].SetRect(at(213, 184 + d, 303, 209 + d));
        if (k < kRaisableRows) {
            raise_[size_t(k)]->SetButtonRect(at(163, 185 + d, 179, 196 + d));
            lower_[size_t(k)]->SetButtonRect(at(163, 198 + d, 179, 209 + d));
        }
    }
    commit_.SetButtonRect(at(125, 404, 217, 428));
    skills_.PlaceControls(x, y);
    expLabel_[0].SetRect(at(312, 355, 389, 372));
    expLabel_[1].SetRect(at(312, 377, 389, 394));
    expValue_[0].SetRect(at(392, 355, 573, 372));
    expValue_[1].SetRect(at(392, 377, 573, 394));
    pvp_.SetButtonRect(at(270, 404, 400, 428));
    rp_.SetButtonRect(at(410, 404, 540, 428));
}

std::vector<ButtonUi*> V3_StatsDlg::CaptionedButtons() {
    std::vector<ButtonUi*> out{&commit_, &rp_, &pvp_, &statPage_, &prPage_, &skills_.AddMacroButton()};
    for (ButtonUi* t : Tabs()) out.push_back(t);
    return out;
}

void V3_StatsDlg::OpeningSteps() {
    SendEmpty(request::kSkillList);
    SendEmpty(kPowerRequest);
    SendEmpty(kStatusRequest);
}

// ---- the sheet ----

uint32_t V3_StatsDlg::CompareColor(int32_t base, int32_t current, int32_t pending) {
    if (current > base) return pending == 0 ? 0x00FF00 : 0x32FF32;
    if (current < base) return pending == 0 ? 0x0000FF : 0x3232FF;
    return pending == 0 ? windowcolour::kValue : 0xFFFFFF;
}

int V3_StatsDlg::AlignmentText(int32_t a) {
    if (a >= 400) return 300;
    if (a >= 300) return 301;
    if (a >= 200) return 302;
    if (a >= 100) return 303;
    if (a >= -100) return 304;
    if (a >= -200) return 305;
    if (a >= -300) return 306;
    if (a >= -400) return 307;
    return 308;
}

void V3_StatsDlg::WriteStatRows() {
    const VRKPlayer& p = VRKPlayer::Instance();
    for (int k = 0; k < kRaisableRows; ++k) {
        const size_t attribute = size_t(kRowAttribute[k]);
        const int32_t current = Read(p.m_attributeCurrent[attribute]);
        const int32_t base = Read(p.m_attributeBase[attribute]);
        const int32_t pending = pending_[size_t(k)];
        SetPair(leftValue_[size_t(k)], current + pending, base + pending, CompareColor(base, current, pending));
    }
}

void V3_StatsDlg::WritePoints() {
    StatsSetValue(pointsLabel_, LocalizedTextTable::Get(862), windowcolour::kTitle);
    const int32_t points = int16_t(VRKPlayer::Get(VRKPlayer::Instance().m_freeStatPoints));
    StatsSetValue(pointsValue_, std::to_string(points - pendingTotal_), windowcolour::kValue);
}

void V3_StatsDlg::WriteVitalTooltip(bool life) {
    const VRKPlayer& p = VRKPlayer::Instance();
    const int64_t value = life ? int64_t(VRKPlayer::Get(p.m_health)) : int64_t(VRKPlayer::Get(p.m_mana));
    const int64_t max = life ? int64_t(VRKPlayer::Get(p.m_healthMax)) : int64_t(VRKPlayer::Get(p.m_manaMax));
    const int64_t base = life ? int64_t(VRKPlayer::Get(p.m_baseLifeMax)) : int64_t(VRKPlayer::Get(p.m_baseManaMax));
    const std::string text =
        max == base ? std::string()
                    : std::to_string(value) + " / " + std::to_string(max) + "(" + std::to_string(base) + ")";
    StatsSetTooltip(rightValue_[life ? 2 : 3], text, windowcolour::kValue);
}

void V3_StatsDlg::UpdateCharCheet(const char* from) {
    CriticalSectionLock hold(InterfaceUiLock());
    DebugLog::Write("Interface\\V3_StatDlg", 685, "UpdateCharCheet from %s", from ? from : "");
    const VRKPlayer& p = VRKPlayer::Instance();
    const bool statPage = page_ == kStatPage;
    hud::SetShown(background_, statPage);
    hud::SetShown(statIcons_, statPage);
    hud::SetShown(prBack_, !statPage);
    hud::SetShown(prIcons_, !statPage);
    if (statPage) {
        WriteStatRows();
        SetPair(rightValue_[0], Read(p.m_armorCurrent), Read(p.m_armorBase),
                CompareColor(Read(p.m_armorBase), Read(p.m_armorCurrent), 0));
        SetPair(rightValue_[1], Read(p.m_attributeCurrent[7]), Read(p.m_attributeBase[7]),
                CompareColor(Read(p.m_attributeBase[7]), Read(p.m_attributeCurrent[7]), 0));
        SetPair(rightValue_[2], Read(p.m_health), Read(p.m_healthMax),
                CompareColor(Read(p.m_baseLifeMax), Read(p.m_healthMax), 0));
        SetPair(rightValue_[3], Read(p.m_mana), Read(p.m_manaMax),
                CompareColor(Read(p.m_baseManaMax), Read(p.m_manaMax), 0));
        SetPair(rightValue_[4], Read(p.m_weight), Read(p.m_weightMax), windowcolour::kValue);
        StatsSetValue(leftValue_[5], std::to_string(Read(p.m_statusValue2)), windowcolour::kValue);
        StatsSetValue(rightValue_[5], std::to_string(Read(p.m_statusValue1)), windowcolour::kValue);
        static constexpr int kLeftTips[kRows] = {262, 263, 264, 265, 266, 581};
        static constexpr int kRightTips[kRows] = {445, 596, 286, 287, 486, 582};
        for (int k = 0; k < kRows; ++k) {
            leftZone_[size_t(k)].SetTooltipTextId(kLeftTips[k]);
            rightZone_[size_t(k)].SetTooltipTextId(kRightTips[k]);
        }
    } else {
        for (int k = 0; k < kRows; ++k) {
            const int32_t lb = Read(p.m_prLeftBase[size_t(k)]), lc = Read(p.m_prLeftCurrent[size_t(k)]);
            const int32_t rb = Read(p.m_prRightBase[size_t(k)]), rc = Read(p.m_prRightCurrent[size_t(k)]);
            SetPair(leftValue_[size_t(k)], lc, lb, CompareColor(lb, lc, 0));
            SetPair(rightValue_[size_t(k)], rc, rb, CompareColor(rb, rc, 0));
            leftZone_[size_t(k)].SetTooltipTextId(714 + k);
            rightZone_[size_t(k)].SetTooltipTextId(720 + k);
        }
    }
    WriteVitalTooltip(true);
    WriteVitalTooltip(false);
    const uint64_t experience = uint64_t(VRKPlayer::Get(p.m_experience));
    const uint64_t next = uint64_t(VRKPlayer::Get(p.m_experienceNext));
    StatsSetValue(expLabel_[0], LocalizedTextTable::Get(1148), windowcolour::kTitle);
    StatsSetValue(expLabel_[1], LocalizedTextTable::Get(1149), windowcolour::kTitle);
    StatsSetValue(expValue_[0], FormatThousandsU64(next - experience, ' '), windowcolour::kValue);
    StatsSetValue(expValue_[1], FormatThousandsU64(experience, ' '), windowcolour::kValue);
    StatsSetValue(level_, LocalizedTextTable::Get(1210) + std::to_string(VRKPlayer::Get(p.m_level)),
                  windowcolour::kValue);
    StatsSetValue(name_, p.m_name, windowcolour::kValue, 2);
    StatsSetValue(interValue_[0], std::to_string(Read(p.m_interactionPoints1)), windowcolour::kValue);
    StatsSetValue(interValue_[1], std::to_string(Read(p.m_interactionPoints2)), windowcolour::kValue);
    const bool female = (VRKPlayer::Get(p.m_iconFlag) & 0xFF) != 0;
    hud::SetShown(hIcon_, !female);
    hud::SetShown(fIcon_, female);
    const int32_t alignment = VRKPlayer::Get(p.m_alignment);
    StatsSetValue(alignLabel_, LocalizedTextTable::Get(865), windowcolour::kTitle);
    StatsSetValue(alignValue_, LocalizedTextTable::Get(AlignmentText(alignment)), windowcolour::kValue);
    StatsSetTooltip(alignValue_, std::to_string(alignment), windowcolour::kValue);
    WritePoints();
    StatsSetValue(otherLabel_, LocalizedTextTable::Get(861), windowcolour::kTitle);
    StatsSetValue(otherValue_, std::to_string(int16_t(VRKPlayer::Get(p.m_otherPoints))), windowcolour::kValue);
    const bool spending = VRKPlayer::Get(p.m_freeStatPoints) != 0 && statPage;
    for (auto& b : raise_) hud::SetShown(*b, spending);
    for (auto& b : lower_) hud::SetShown(*b, spending);
    hud::SetShown(commit_, spending);
}

void V3_StatsDlg::UpdateLifeText() {
    CriticalSectionLock hold(InterfaceUiLock());
    WriteVitalTooltip(true);
}

void V3_StatsDlg::TakeCharacterName(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    VRKPlayer::Instance().m_name = name;
    StatsSetValue(name_, name, windowcolour::kValue, 2);
}

void V3_StatsDlg::UpdateManaText() {
    CriticalSectionLock hold(InterfaceUiLock());
    WriteVitalTooltip(false);
}

void V3_StatsDlg::UpdateWeightText() {
    CriticalSectionLock hold(InterfaceUiLock());
    const VRKPlayer& p = VRKPlayer::Instance();
    SetPair(rightValue_[4], Read(p.m_weight), Read(p.m_weightMax), windowcolour::kValue);
}

void V3_StatsDlg::RefreshStatTexts() {
    WriteStatRows();
    WritePoints();
}

// ---- spending ----

void V3_StatsDlg::ResetRepeat() {
    g_repeatStep = 1;
    g_repeatCount = 0;
}

void V3_StatsDlg::Raise(int row) {
    if (row < 1 || row > kRaisableRows) return;
    int32_t held = 0;
    for (auto& b : raise_) held += b->GetRepeatCount();
    if (held != 0) {
        if (++g_repeatCount > 10) {
            g_repeatCount = 0;
            g_repeatStep = int16_t(std::min(g_repeatStep * 2, 100));
        }
    } else {
        g_repeatStep = 1;
        g_repeatCount = 0;
    }
    const int32_t points = int16_t(VRKPlayer::Get(VRKPlayer::Instance().m_freeStatPoints));
    // A status message may have lowered the points under what is already pending: the step then
    // adds nothing rather than taking points back.
    const int32_t step = std::max(0, std::min<int32_t>(g_repeatStep, points - pendingTotal_));
    pending_[size_t(row - 1)] += step;
    pendingTotal_ = int16_t(pendingTotal_ + step);
    RefreshStatTexts();
}

void V3_StatsDlg::Lower(int row) {
    if (row < 1 || row > kRaisableRows) return;
    if (pending_[size_t(row - 1)] <= 0) {
        PlayRefusalSound();
        return;
    }
    --pending_[size_t(row - 1)];
    --pendingTotal_;
    RefreshStatTexts();
}

void V3_StatsDlg::Commit() {
    bool any = false;
    for (int32_t v : pending_) any = any || v != 0;
    if (!any) return;
    VRKPacket packet;
    packet.Put16(kCommitRequest);
    packet.Put16(uint32_t(pending_[0]) & 0xFFFF)
        .Put16(uint32_t(pending_[1]) & 0xFFFF)
        .Put16(uint32_t(pending_[2]) & 0xFFFF)
        .Put16(0)
        .Put16(uint32_t(pending_[3]) & 0xFFFF)
        .Put16(uint32_t(pending_[4]) & 0xFFFF)
        .Put16(0);
    Comm::Get().SendPacket(packet);
    VRKPlayer& p = VRKPlayer::Instance();
    for (int k = 0; k < kRaisableRows; ++k) {
        const size_t attribute = size_t(kRowAttribute[k]);
        VRKPlayer::Set(p.m_attributeCurrent[attribute],
                       VRKPlayer::Get(p.m_attributeCurrent[attribute]) + pending_[size_t(k)]);
        VRKPlayer::Set(p.m_attributeBase[attribute],
                       VRKPlayer::Get(p.m_attributeBase[attribute]) + pending_[size_t(k)]);
    }
    VRKPlayer::Set(p.m_freeStatPoints, VRKPlayer::Get(p.m_freeStatPoints) - pendingTotal_);
    pending_.fill(0);
    pendingTotal_ = 0;
    UpdateCharCheet("OK-StatsCommitEvent::LeftClicked");
}

void V3_StatsDlg::ShowPage(int32_t page) {
    page_ = page;
    UpdateCharCheet(page == kStatPage ? "OK-OngletStatEvent::LeftClicked" : "OK-OngletPREvent::LeftClicked");
}

void V3_StatsDlg::OpenRolePlay() {
    Hide();
    SendEmpty(kRolePlayRequest);
    V3_InteractionRPDlg::GetInstance().Toggle();
}

void V3_StatsDlg::OpenPvp() {
    Hide();
    V3_ArenePointsDlg& arena = V3_ArenePointsDlg::GetInstance();
    if (arena.IsVisible()) {
        VRKPacket packet;
        packet.Put16(kArenaRequest).Put32(arena.GetArenaKey1()).Put32(arena.GetArenaKey2());
        Comm::Get().SendPacket(packet);
        return;
    }
    SendEmpty(kPvpRequest);
    V3_InteractionPVPDlg::GetInstance().Toggle();
}

void V3_StatsDlg::RowEvent::LeftClicked() {
    auto* window = static_cast<V3_StatsDlg*>(GetOwner());
    if (raise_)
        window->Raise(row_);
    else
        window->Lower(row_);
}

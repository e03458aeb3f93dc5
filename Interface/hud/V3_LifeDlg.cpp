#include "Interface/hud/V3_LifeDlg.h"

#include <cstdio>

#include "Interface/character/V3_SpellDlg.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "core/TickTimer.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "game/Walking.h"
#include "sprites/FontManager.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

using hud::ShowIf;

constexpr uint32_t kLifeGreen = 0x00FF00, kLifeRed = 0x0000FF, kLifeOrange = 0x0080FF, kLifeBlue = 0xFF9B00;
constexpr uint32_t kShadow = 0x000000;

std::atomic<TextFont*> g_indicatorFont{nullptr};

std::string DefaultName() { return VRKPlayer::Instance().m_name; }

int32_t DefaultOwnSkin() {
    VisualObjectList& list = VisualObjectList::Instance();
    ObjectsHold hold(list);  // after the UI lock, as every reader of the objects from a window
    return list.OwnSkinIndex();
}

void DefaultDrawOwnFigure(int32_t x, int32_t y, int direction, const RECT& clip) {
    VisualObjectList& list = VisualObjectList::Instance();
    ObjectsHold hold(list);
    list.DrawCharacterFigure(x, y, direction, &clip, list.GetOwnObject());
}

bool DefaultAutoWalk() { return GetKeyboardWalkState().mode.load() != 0; }

void DefaultSend(const VRKPacket& packet) { Comm::Get().SendPacket(packet); }

V3_LifeDlg::Sources& Sources() {
    static V3_LifeDlg::Sources sources{&DefaultName, &DefaultOwnSkin, &DefaultDrawOwnFigure, &DefaultAutoWalk,
                                       &DefaultSend};
    return sources;
}

template <typename E>
V3_LifeDlg* LifeOwner(E* event) {
    return static_cast<V3_LifeDlg*>(event->GetOwner());
}

int32_t LifeViewWidth() { return Global::GetInstance().GetViewWidth(); }

void PlaceButton(ButtonUi& b, int32_t l, int32_t t, int32_t r, int32_t bottom) {
    b.SetButtonRect(UIRect(l, t, r, bottom));
}

}  // namespace

void V3_LifeDlg::SetSources(const Sources& sources) {
    V3_LifeDlg::Sources& s = ::Sources();
    s.name = sources.name ? sources.name : &DefaultName;
    s.ownSkin = sources.ownSkin ? sources.ownSkin : &DefaultOwnSkin;
    s.drawOwnFigure = sources.drawOwnFigure ? sources.drawOwnFigure : &DefaultDrawOwnFigure;
    s.autoWalk = sources.autoWalk ? sources.autoWalk : &DefaultAutoWalk;
    s.send = sources.send ? sources.send : &DefaultSend;
}

void V3_LifeDlg::SetIndicatorFont(TextFont* font) { g_indicatorFont.store(font); }

V3_LifeDlg::V3_LifeDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kSelfBar),
      dragArea_(&spellSafeDrag_, "", 0),
      lifeHover_(EmptyEvent::Instance(), "", 0),
      manaHover_(EmptyEvent::Instance(), "", 0),
      restoreButton_(&restoreEvent_, LocalizedTextTable::Get(kTextRestore), windowcolour::kTitle),
      pinOn_(&pinEvent_, "", 0),
      pinOff_(&pinEvent_, "", 0),
      portraits_(new GraphUI[kPortraits]) {
    SetDragArea(dragArea_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&restoreEvent_, &pinEvent_})
        EventVisitor::SetOwner(e, this);
    backNormal_.SetSprites("V3_LifeBackF", true, "V3_LifeBackFMask");
    backNormalArmour_.SetSprites("V3_LifeBackAcF", true, "V3_LifeBackAcFMask");
    backDeath_.SetSprites("V3_LifeBackFD", true, "V3_LifeBackFDMask");
    backDeathArmour_.SetSprites("V3_LifeBackAcFD", true, "V3_LifeBackAcFMask");
    restoreButton_.SetSprites("V3_Btn72x16_N", false, "");
    restoreButton_.SetDownSprites("V3_Btn72x16_D", false, "");
    restoreButton_.SetHoverSprites("V3_Btn72x16_H", false, "");
    pinOn_.SetSprites("V3_BtnPinOn_N", false, "");
    pinOn_.SetHoverSprites("V3_BtnPinOn_H", false, "");
    pinOff_.SetSprites("V3_BtnPinOff_N", false, "");
    pinOff_.SetHoverSprites("V3_BtnPinOff_H", false, "");
    lifeBar_.SetSprites("V3_PVBar", true, "V3_PVBarMask");
    manaBar_.SetSprites("V3_PMBar", true, "V3_PMBarMask");
    deathBar_.SetSprites("V3_DeathBar", true, "V3_PVBarMask");
    deadImage_.SetSprites("V3_lifeDeadImage", false, "");
    for (int k = 0; k < kPortraits; ++k) portraits_[size_t(k)].SetSprites(FormatString("%04d", k), false, "");
    indicators_[0].SetSprites("64kIconXPOff", false, "");
    indicators_[1].SetSprites("V3_AttackStatic", true, "V3_AttackStaticMask");
    indicators_[2].SetSprites("64kIconAutoWalk", false, "");
    indicators_[3].SetSprites("64kIconScrollXP", false, "");
    indicators_[4].SetSprites("64kIconScrollGold", false, "");
    lifeHover_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    manaHover_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    lifeValue_.outline = true;
    manaValue_.outline = true;
    hud::SetLabel(lifeLabel_, LocalizedTextTable::Get(kTextLife), windowcolour::kValue);
    hud::SetLabel(manaLabel_, LocalizedTextTable::Get(kTextMana), windowcolour::kValue);
    lifeLabel_.SetTextId(kTextLife);
    manaLabel_.SetTextId(kTextMana);
    restoreButton_.SetTextId(kTextRestore);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetSelfBarX(), layout.GetSelfBarY());
    deathMode_ = 0;
    MoveTo(placement_.X(), placement_.Y());
    for (GameUi* child : std::initializer_list<GameUi*>{
             &backNormal_, &backDeath_, &backNormalArmour_, &backDeathArmour_, &lifeLabel_, &manaLabel_, &levelText_,
             &armourText_, &nameText_, &dragArea_, &lifeHover_, &manaHover_, &restoreButton_, &pinOn_, &pinOff_})
        AddChild(child);
    placement_.SetPinned(layout.IsSelfPinned());
    ShowPinState();
    for (GameUi* hidden : std::initializer_list<GameUi*>{&deathBar_, &restoreButton_, &backNormal_, &backDeath_,
                                                         &backNormalArmour_, &backDeathArmour_, &armourText_})
        hidden->GameUi::Hide();
    RootBoxUI::GetInstance().AddChild(this);
    ApplySettings();
}

V3_LifeDlg::~V3_LifeDlg() = default;

V3_LifeDlg& V3_LifeDlg::GetInstance() {
    static V3_LifeDlg window;
    return window;
}

int V3_LifeDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    WindowLayout& layout = WindowLayout::Instance();
    placement_.SetPinned(layout.IsSelfPinned());
    ShowPinState();
    placement_.StoreInView(layout.GetSelfBarX(), layout.GetSelfBarY());
    MoveTo(placement_.X(), placement_.Y());
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        for (GameUi* e : std::initializer_list<GameUi*>{&backNormal_, &backNormalArmour_, &backDeath_,
                                                        &backDeathArmour_, &restoreButton_, &pinOn_, &pinOff_,
                                                        &lifeBar_, &manaBar_, &deathBar_, &deadImage_})
            hud::LoadPictureAgain(*e);
        for (GraphUI& icon : indicators_) hud::LoadPictureAgain(icon);
        for (int k = 0; k < kPortraits; ++k) hud::LoadPictureAgain(portraits_[size_t(k)]);
        hud::RenderTextAgain(lifeLabel_);
        hud::RenderTextAgain(manaLabel_);
    }
    Show(true, true);
    return 0;
}

void V3_LifeDlg::Hide() { BoxUi::Hide(); }

void V3_LifeDlg::MoveTo(int32_t x, int32_t y) {
    const int32_t s = CharacterOptions::Instance().GetShowMinAcValues() ? 4 : 0;
    shift_ = s;
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    backNormal_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    backDeath_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    backNormalArmour_.SetRect(UIRect(x, y, x + kWidth + s, y + kHeight));
    backDeathArmour_.SetRect(UIRect(x, y, x + kWidth + s, y + kHeight));
    const int32_t X = x + s;
    lifeLabel_.SetRect(UIRect(X + 31, y + 33, X + 45, y + 40));
    manaLabel_.SetRect(UIRect(X + 31, y + 50, X + 45, y + 57));
    levelText_.SetRect(UIRect(X + 164, y + 62, X + 200, y + 71));
    armourText_.SetRect(UIRect(X + 8, y + 47, X + 32, y + 60));
    nameText_.SetRect(UIRect(X, y + 8, X + 160, y + 19));
    PlaceButton(dragArea_, X + 149, y, X + 216, y + 74);
    PlaceButton(lifeHover_, X + 46, y + 30, X + 149, y + 43);
    PlaceButton(manaHover_, X + 46, y + 47, X + 149, y + 60);
    PlaceButton(restoreButton_, X + 58, y + 47, X + 130, y + 63);
    PlaceButton(pinOn_, X + 196, y, X + 216, y + 20);
    PlaceButton(pinOff_, X + 196, y, X + 216, y + 20);
    lifeBar_.SetRect(UIRect(X + 46, y + 30, X + 146, y + 43));
    manaBar_.SetRect(UIRect(X + 46, y + 47, X + 146, y + 60));
    deathBar_.SetRect(UIRect(X + 46, y + 30, X + 146, y + 43));
    deadImage_.SetRect(UIRect(X + 163, y + 5, X + 198, y + 59));
    lifeValue_.SetRect(lifeBar_.GetRect());
    manaValue_.SetRect(manaBar_.GetRect());
    const UIRect portrait(X + 154, y + 7, X + 189, y + 61);
    for (int k = 0; k < kPortraits; ++k) portraits_[size_t(k)].SetRect(portrait);
}

void V3_LifeDlg::ShowLayoutControls(bool death) {
    const bool armour = CharacterOptions::Instance().GetShowMinAcValues();
    ShowIf(backNormal_, !death && !armour);
    ShowIf(backNormalArmour_, !death && armour);
    ShowIf(backDeath_, death && !armour);
    ShowIf(backDeathArmour_, death && armour);
    ShowIf(armourText_, armour);
}

void V3_LifeDlg::ApplySettings() {
    CriticalSectionLock hold(InterfaceUiLock());
    const bool death = backDeath_.IsVisible() || backDeathArmour_.IsVisible();
    ShowLayoutControls(death);
    MoveTo(placement_.X(), placement_.Y());
}

void V3_LifeDlg::ClearBarTexts() {
    CriticalSectionLock hold(InterfaceUiLock());
    hud::SetLabel(lifeValue_, "", hud::kClearedText);
    hud::SetLabel(manaValue_, "", hud::kClearedText);
}

void V3_LifeDlg::SetDeathMode(uint8_t mode, bool hideRestore) {
    CriticalSectionLock hold(InterfaceUiLock());
    deathProgress_ = 0;
    deathTotal_ = 0;
    restoreAllowed_ = 0;
    if (hideRestore) restoreButton_.GameUi::Hide();
    const bool death = mode == 1;
    for (GameUi* normal : std::initializer_list<GameUi*>{&lifeBar_, &manaBar_, &lifeLabel_, &manaLabel_})
        ShowIf(*normal, !death);
    ShowIf(deathBar_, death);
    ShowLayoutControls(death);
    // The mode is read without the lock (the ambient light, other threads): it changes only once
    // the layout matches it.
    deathMode_ = mode;
}

void V3_LifeDlg::SetDeathProgress(uint16_t progress, uint16_t total, uint8_t restoreAllowed) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (deathMode_ == 0) deathMode_ = 1;
    deathProgress_ = progress;
    deathTotal_ = total;
    restoreAllowed_ = restoreAllowed;
    ShowIf(restoreButton_, restoreAllowed != 0);
}

void V3_LifeDlg::DrawBarPercent(GameUi& control, int64_t percent) { hud::DrawPercentBar(control, percent); }

uint32_t V3_LifeDlg::GetCompareColor(uint32_t reference, uint32_t value) {
    if (value > reference) return kLifeGreen;
    if (value < reference) return kLifeRed;
    return windowcolour::kValue;
}

uint32_t V3_LifeDlg::NameColor(int8_t status) {
    if (status == 5) return kLifeGreen;
    if (status == 100) return kLifeRed;
    if (status >= 6 && status <= 99) return kLifeOrange;
    return kLifeBlue;
}

void V3_LifeDlg::Draw(const DrawParams*) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!IsVisible()) return;
    CharacterOptions& options = CharacterOptions::Instance();
    if (!options.GetHpBar()) {
        Hide();
        return;
    }
    const UIPoint origin = FollowDrag();
    const int32_t x = origin.x, y = origin.y;

    VRKPlayer& player = VRKPlayer::Instance();
    const int8_t status = static_cast<int8_t>(VRKPlayer::Get(player.m_nameColorCode));
    hud::SetLabel(nameText_, ::Sources().name(), NameColor(status));
    hud::SetLabel(levelText_, std::to_string(VRKPlayer::Get(player.m_level)), windowcolour::kValue);
    if (options.GetShowMinAcValues()) {
        const uint32_t armour = VRKPlayer::Get(player.m_armorCurrent);
        const uint32_t base = VRKPlayer::Get(player.m_armorBase);
        hud::SetLabel(armourText_, std::to_string(armour), GetCompareColor(base, armour));
    }
    GameUi::Draw(nullptr);

    if (deathMode_ == 0) {
        DrawNormal(x, y);
    } else {
        const int32_t percent = deathTotal_ == 0 ? 0 : deathProgress_ * 100 / deathTotal_;
        DrawBarPercent(deathBar_, percent);
        deadImage_.Draw(nullptr);
        if (backNormal_.IsVisible() || backNormalArmour_.IsVisible()) SetDeathMode(1, false);
    }
    DrawIndicators(x, y);
    if (restoreButton_.IsVisible()) {
        BackBufferDc dc;
        if (dc.Get()) restoreButton_.DrawCaption(dc.Get());
    }
}

void V3_LifeDlg::DrawNormal(int32_t x, int32_t y) {
    CharacterOptions& options = CharacterOptions::Instance();
    const auto [life, lifeMax, mana, manaMax, lifePercent, manaPercent] = hud::ReadOwnVitals();
    DrawBarPercent(lifeBar_, lifePercent);
    DrawBarPercent(manaBar_, manaPercent);
    if (options.GetShowHpMpValues()) {
        lifeValue_.SetRect(lifeBar_.GetRect());
        manaValue_.SetRect(manaBar_.GetRect());
        std::string lifeText, manaText;
        if (options.GetShowHpMpPercent()) {
            lifeText = std::to_string(lifePercent) + " %";
            manaText = std::to_string(manaPercent) + " %";
        } else if (options.GetShowMaxHp()) {
            lifeText = FormatString("%lu / %lu", static_cast<unsigned long>(life), static_cast<unsigned long>(lifeMax));
            manaText = FormatString("%lu / %lu", static_cast<unsigned long>(mana), static_cast<unsigned long>(manaMax));
        } else {
            lifeText = std::to_string(life);
            manaText = std::to_string(mana);
        }
        hud::SetLabel(lifeValue_, lifeText, hud::kBarText);
        hud::SetLabel(manaValue_, manaText, hud::kBarText);
        lifeValue_.Draw(nullptr);
        manaValue_.Draw(nullptr);
    }
    const int32_t skin = ::Sources().ownSkin();
    const int32_t X = x + shift_;
    if (skin == kFigureSkin) {
        const RECT clip{X + 153, 0, LifeViewWidth(), y + 60};
        ::Sources().drawOwnFigure(X + 158, y + 80, 1, clip);
        drawnPicture_ = kFigureSkin;
    } else if (skin >= 0 && skin < kPortraits) {
        SpriteDrawParams mirrored;
        mirrored.flags = DrawMirrored;
        portraits_[size_t(skin)].Draw(&mirrored);
        drawnPicture_ = skin;
    } else {
        drawnPicture_ = -1;
    }
}

void V3_LifeDlg::DrawScrollIndicator(int which, int32_t x, int32_t y, int32_t column, std::atomic<uint16_t>& counter,
                                     uint16_t value) {
    GraphUI& icon = indicators_[size_t(which)];
    icon.SetRect(UIRect(x + column, y + kIndicatorTop, x + column + 24, y + 98));
    icon.Draw(nullptr);
    if (TextFont* font = g_indicatorFont.load()) {
        BackBufferDc dc;
        if (dc.Get()) {
            const std::string text = std::to_string(value);
            font->DrawColorText(dc.Get(), x + column + 1, y + 67, kShadow, 0, text, 0);
            font->DrawColorText(dc.Get(), x + column + 3, y + 69, kShadow, 0, text, 0);
            font->DrawColorText(dc.Get(), x + column + 2, y + 68, kLifeGreen, 0, text, 0);
        }
    }
    // A counter of drawn frames: past ten seconds of frames (or wrapping from 65535) it is cleared.
    // The delivery thread restarts it, or clears it on a reload, at any time: the step is one
    // exchange, so that a restart stored between reading and writing the count is never
    // overwritten by the older count, and a count cleared since the frame looked stays cleared.
    const uint32_t limit = 10 * uint32_t(TickTimer::Instance().GetRate());
    uint16_t seen = counter.load();
    uint16_t next;
    do {
        if (seen == 0) return;
        next = static_cast<uint16_t>(seen + 1);
        if (next > limit) next = 0;
    } while (!counter.compare_exchange_weak(seen, next));
}

void V3_LifeDlg::DrawIndicators(int32_t x, int32_t y) {
    ClientState& state = GetClientState();
    VRKPlayer& player = VRKPlayer::Instance();
    int32_t column = kFirstColumn;
    drawnIndicatorCount_ = 0;
    auto mark = [&](int which) {
        drawnIndicators_[size_t(drawnIndicatorCount_++)] = which;
        column -= kColumnStep;
    };
    auto plain = [&](int which, int32_t bottom) {
        GraphUI& icon = indicators_[size_t(which)];
        icon.SetRect(UIRect(x + column, y + kIndicatorTop, x + column + 14, y + bottom));
        icon.Draw(nullptr);
        mark(which);
    };
    if (state.experienceOff.load() != 0) plain(0, 88);
    if (VRKPlayer::Get(player.m_combatMode) != 0) plain(1, 88);
    if (::Sources().autoWalk()) plain(2, 98);
    if (state.experienceScrollCounter.load() != 0) {
        DrawScrollIndicator(3, x, y, column, state.experienceScrollCounter, state.experienceScrollValue.load());
        mark(3);
    }
    if (state.goldScrollCounter.load() != 0) {
        DrawScrollIndicator(4, x, y, column, state.goldScrollCounter, state.goldScrollValue.load());
        mark(4);
    }
}

bool V3_LifeDlg::RightButtonUp(UIPoint p) {
    CriticalSectionLock hold(InterfaceUiLock());
    hud::BarTooltip(lifeHover_, lifeBar_.GetRect(), manaBar_.GetRect(), p);
    return true;
}

void V3_LifeDlg::ShowPinState() {
    ShowIf(pinOn_, placement_.Pinned() != 0);
    ShowIf(pinOff_, placement_.Pinned() == 0);
}

void V3_LifeDlg::TogglePin() {
    const bool pinned = placement_.TogglePin();
    ShowPinState();
    WindowLayout::Instance().SetSelfPinned(pinned);
    MoveTo(placement_.X(), placement_.Y());
}

// ---- events ----

bool V3_LifeDlg::SpellSafeDrag::CanDrag(GameUi*) { return !V3_SpellDlg::GetInstance().IsDragSource(); }

void V3_LifeDlg::DeathRestoreEvent::LeftClicked() {
    VRKPacket request;
    request.Put16(kRestoreRequest);
    ::Sources().send(request);
}

void V3_LifeDlg::PinEvent::LeftClicked() {
    if (V3_LifeDlg* w = LifeOwner(this)) w->TogglePin();
}

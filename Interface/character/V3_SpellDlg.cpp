#include "Interface/character/V3_SpellDlg.h"

#include <mutex>
#include <optional>
#include <string>

#include "Interface/character/SpellCasting.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "core/Global.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {
constexpr int kSpellBookTextPickBusy = 444, kSpellBookTextEmptyLine = 375;
constexpr int kHandFrames = 24;
constexpr int64_t kReCastGapMs = 200;

constexpr uint32_t kSelectedColour = 0xA3AE30;
constexpr int32_t kNameWidth = 180;

tabbed::HotkeyGate g_spellBookHotkey;
WindowSound g_pageSound{"Page turning sound"};
WindowSound g_selectSound{"Generic Drop Item"};
void CreateBookSounds() {
    g_pageSound.Load();
    LoadRefusalSound();
    g_selectSound.Load();
}

struct SignetLook {
    const char* normal;
    const char* hover;
    int tooltip;
};
// By element, fire to dark; the neutral signet shows its hover picture at rest and the reverse.
constexpr std::array<SignetLook, 7> kSignets{{{"V3_SignetFire_N", "V3_SignetFire_H", 507},
                                              {"V3_SignetWater_N", "V3_SignetWater_H", 508},
                                              {"V3_SignetAir_N", "V3_SignetAir_H", 510},
                                              {"V3_SignetTerre_N", "V3_SignetTerre_H", 509},
                                              {"V3_SignetLight_N", "V3_SignetLight_H", 511},
                                              {"V3_SignetNeutre_H", "V3_SignetNeutre_N", 512},
                                              {"V3_SignetDark_N", "V3_SignetDark_H", 513}}};

std::atomic<IClock*> g_reCastClock{nullptr};
IClock& ReCastClock() {
    IClock* c = g_reCastClock.load();
    return c ? *c : SystemClock();
}

}  // namespace

V3_SpellDlg::V3_SpellDlg()
    : CharacterFrame({"V3_SpellBack", "V3_SpellBackMask", "V3_SpellIcon", 2, 871}, g_spellBookHotkey) {
    CreateBookSounds();
    handCursor_ = std::make_unique<AnimV2Sprite>();
    handCursor_->SetFirstFrame("Handmg0000", "Handmg0000Mask");
    for (int i = 1; i < kHandFrames; ++i) {
        const std::string frame = "Handmg00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        handCursor_->AddFrame(frame.c_str(), (frame + "Mask").c_str());
    }
    for (int i = 0; i < spellbook::kLines; ++i) {
        lines_[size_t(i)].SetLine(this, i);
        lines_[size_t(i)].SetHelpTextId(349);
        lines_[size_t(i)].Clear();
    }
    for (int32_t e = spellbook::kFire; e <= spellbook::kDark; ++e) {
        const SignetLook& look = kSignets[size_t(e - 1)];
        signetEvents_.push_back(std::make_unique<BookEvent>(&V3_SpellDlg::OpenElement, e));
        EventVisitor::SetOwner(signetEvents_.back().get(), this);
        auto signet = std::make_unique<ButtonUi>(signetEvents_.back().get(), "", 0);
        signet->SetSprites(look.normal, false, "");
        signet->SetHoverSprites(look.hover, false, "");
        signet->SetHelpTextId(look.tooltip);
        signets_[size_t(e - 1)] = std::move(signet);
        signetBacks_[size_t(e - 1)].SetSprites("V3_SignetBack", true, "V3_SignetBackMask");
    }
    for (int i = 0; i < spellbook::kLines; ++i) {
        addEvents_.push_back(std::make_unique<BookEvent>(&V3_SpellDlg::AddLineMacro, i));
        EventVisitor::SetOwner(addEvents_.back().get(), this);
        auto add = std::make_unique<ButtonUi>(addEvents_.back().get(), "", 0);
        tabbed::SetButtonSprites(*add, "V3_BtnPP_N", "V3_BtnPP_D", "V3_BtnPP_H");
        add->SetHelpTextId(345);
        addButtons_[size_t(i)] = std::move(add);
    }
    EventVisitor::SetOwner(&previousEvent_, this);
    EventVisitor::SetOwner(&nextEvent_, this);
    previous_.SetSprites("V3_SpellLArrow_N", false, "");
    previous_.SetHoverSprites("V3_SpellLArrow_H", false, "");
    previous_.SetHelpTextId(346);
    next_.SetSprites("V3_SpellRArrow_N", false, "");
    next_.SetHoverSprites("V3_SpellRArrow_H", false, "");
    next_.SetHelpTextId(347);
    SetTooltipTextId(297);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& t : tabs_) AddChild(t.get());
    for (SpellPageUI& line : lines_) AddChild(&line);
    for (GraphUI& back : signetBacks_) AddChild(&back);
    for (int32_t e : {spellbook::kAir, spellbook::kFire, spellbook::kEarth, spellbook::kWater, spellbook::kLight,
                      spellbook::kNeutral, spellbook::kDark})
        AddChild(signets_[size_t(e - 1)].get());
    for (auto& add : addButtons_) AddChild(add.get());
    AddChild(&previous_);
    AddChild(&next_);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
    RefreshSignets();
    spellMacroEvent_.RestoreSaved();
}

V3_SpellDlg& V3_SpellDlg::GetInstance() {
    static V3_SpellDlg window;
    return window;
}

void V3_SpellDlg::SetSpells(std::vector<spellbook::SpellInfo> spells) {
    CriticalSectionLock ui(InterfaceUiLock());
    std::lock_guard<std::mutex> hold(mutex_);
    pages_.SetSpells(std::move(spells));
    RebuildPages();
}

spellbook::SpellPages V3_SpellDlg::Pages() const {
    CriticalSectionLock ui(InterfaceUiLock());
    std::lock_guard<std::mutex> hold(mutex_);
    return pages_;
}

void V3_SpellDlg::RequestSpells() { GetSpellCastWorld().Send(spellbook::SpellsRequest()); }

CV2Sprite* V3_SpellDlg::GetTargetingCursor() const { return handCursor_.get(); }

bool V3_SpellDlg::IsDragSource() const {
    return GetSpellCastWorld().CurrentCursor() == static_cast<CV2Sprite*>(handCursor_.get());
}

void V3_SpellDlg::SetReCastClock(IClock* clock) { g_reCastClock.store(clock); }

void V3_SpellDlg::CastSpell(const spellbook::SpellInfo& info, bool onSelf, bool immediate) {
    using spellbook::CastPlan;
    SpellCastWorld& world = GetSpellCastWorld();
    lastSpellId_ = info.id;
    const spellbook::CastRule rule = spellbook::RuleFor(info.targetKind, onSelf);
    switch (rule.plan) {
        case CastPlan::kOnSelf:
            world.Send(spellbook::CastRequest(info.id, uint16_t(world.OwnX()), uint16_t(world.OwnY()), world.OwnId()));
            return;  // the book stays open
        case CastPlan::kWithoutTarget: world.Send(spellbook::CastRequest(info.id, 0, 0, 0)); break;
        case CastPlan::kPickUnit:
        case CastPlan::kPickUnitOrGround: {
            if (rule.relationMode != 0) {
                world.LockObjects();
                world.SetRelationMode(rule.relationMode);
                world.UnlockObjects();
            }
            const bool orGround = rule.plan == CastPlan::kPickUnitOrGround;
            auto* pending = new spellbook::SpellInfo(info);
            if (immediate) {
                RunPick(pending, orGround);
                break;
            }
            if (world.ArmLeftClick(pending, orGround ? &CastOnPickedUnitOrGround : &CastOnPickedUnit)) {
                targeting_ = true;
                world.SetCursor(handCursor_.get());
            } else {
                world.Notice(LocalizedTextTable::Get(kSpellBookTextPickBusy), true);
                delete pending;
            }
            break;
        }
        case CastPlan::kNothing: break;
    }
    CriticalSectionLock ui(InterfaceUiLock());
    if (IsVisible()) Hide();
}

void V3_SpellDlg::CastOnPickedUnit(void* pending, int) {
    GetInstance().RunPick(static_cast<spellbook::SpellInfo*>(pending), false);
}

void V3_SpellDlg::CastOnPickedUnitOrGround(void* pending, int) {
    GetInstance().RunPick(static_cast<spellbook::SpellInfo*>(pending), true);
}

void V3_SpellDlg::RunPick(spellbook::SpellInfo* pending, bool orGround) {
    std::unique_ptr<spellbook::SpellInfo> spell(pending);
    SpellCastWorld& world = GetSpellCastWorld();
    int32_t px = 0, py = 0;
    world.PointerPosition(px, py);
    const uint32_t own = world.OwnId();
    uint32_t candidate = world.LockedTarget();
    bool fromWindow = false;
    uint32_t member = 0;
    if (world.AtTargetFrame(px, py)) {
        candidate = world.CurrentTarget();
        fromWindow = true;
    } else if (world.PartyMemberAt(px, py, member)) {
        candidate = member;
        fromWindow = true;
    } else if (world.AtLifeDragBar(px, py)) {
        candidate = own;
    }
    int32_t tileX = 0, tileY = 0;
    world.ScreenToTile(px, py, tileX, tileY);

    std::optional<VRKPacket> request;
    world.LockObjects();
    const uint32_t hover = world.HoverId();
    int16_t dx = 0, dy = 0;
    if (hover == own || candidate == own) {
        request = spellbook::CastRequest(spell->id, uint16_t(world.OwnX()), uint16_t(world.OwnY()), own);
    } else if (fromWindow && candidate != 0 && world.UnitPos(candidate, dx, dy)) {
        request = spellbook::CastOnUnitRequest(spell->id, world.OwnX(), world.OwnY(), dx, dy, candidate);
        world.SetCurrentTarget(candidate);
    } else if (hover != 0 && world.UnitPos(hover, dx, dy)) {
        request = spellbook::CastOnUnitRequest(spell->id, world.OwnX(), world.OwnY(), dx, dy, hover);
        world.SetCurrentTarget(hover);
    } else if (orGround) {
        request = spellbook::CastRequest(spell->id, uint16_t(tileX), uint16_t(tileY), 0);
    }
    world.UnlockObjects();
    if (request) world.Send(*request);
    world.SetCursor(nullptr);
    targeting_ = false;
}

void V3_SpellDlg::CastSelectedSpell() {
    if (!CharacterOptions::Instance().GetCtrlReCast()) return;
    std::optional<spellbook::SpellInfo> spell;
    {
        CriticalSectionLock ui(InterfaceUiLock());
        std::lock_guard<std::mutex> hold(mutex_);
        const auto now = static_cast<int64_t>(ReCastClock().NowMs64());
        if (reCastBefore_ && now - lastReCastMs_ < kReCastGapMs) return;
        reCastBefore_ = true;
        lastReCastMs_ = now;
        if (const spellbook::SpellInfo* s = pages_.FindById(lastSpellId_.load())) spell = *s;
    }
    if (spell) CastSpell(*spell, false, true);
}

bool V3_SpellDlg::FindSpell(uint32_t spellId, bool onSelf) {
    std::optional<spellbook::SpellInfo> spell;
    {
        CriticalSectionLock ui(InterfaceUiLock());
        std::lock_guard<std::mutex> hold(mutex_);
        if (const spellbook::SpellInfo* s = pages_.FindById(spellId)) spell = *s;
    }
    if (!spell) return false;
    CastSpell(*spell, onSelf, false);
    return true;
}

bool V3_SpellDlg::IsSelectedSpellKnown() const {
    CriticalSectionLock ui(InterfaceUiLock());
    std::lock_guard<std::mutex> hold(mutex_);
    return pages_.FindById(lastSpellId_.load()) != nullptr;
}

void V3_SpellDlg::AddLineMacro(int32_t line) {
    std::optional<spellbook::SpellInfo> spell;
    {
        CriticalSectionLock ui(InterfaceUiLock());
        std::lock_guard<std::mutex> hold(mutex_);
        if (const spellbook::SpellInfo* s = pages_.Line(line)) spell = *s;
    }
    if (!spell || spell->id == 0) {
        GetSpellCastWorld().Notice(LocalizedTextTable::Get(kSpellBookTextEmptyLine), false);
        return;
    }
    spellMacroEvent_.AddToMacroWindow(*spell);
}

// ---- the pages ----

V3_SpellDlg::SpellPageUI::SpellPageUI() {
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    int i = 0;
    for (int text : {1169, 1171, 1170, 1172})
        labels_[size_t(i++)].SetText(LocalizedTextTable::Get(text), windowcolour::kTitle, wrap, 0, false, 2, false);
}

void V3_SpellDlg::SpellPageUI::SetSpell(const spellbook::SpellInfo& spell, bool selected) {
    spell_ = spell;
    selected_ = selected;
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    nameColour_ = selected ? kSelectedColour : windowcolour::kValue;
    name_.SetText(spell.name, nameColour_, kNameWidth, 0, false, 2, false);
    name_.Ellipsize(kNameWidth);
    values_[0].SetText(LocalizedTextTable::Get(spell.flag == 1 ? 514 : 515), windowcolour::kValue, wrap, 0, false, 2,
                       false);
    values_[1].SetText(std::to_string(spell.displayValue), windowcolour::kValue, wrap, 0, false, 2, false);
    values_[2].SetText(spellbook::TimeText(spell.timeMs), windowcolour::kValue, wrap, 0, false, 2, false);
    values_[3].SetText(std::to_string(spell.orderValue), windowcolour::kValue, wrap, 0, false, 2, false);
    icon_.SetExternalSprite(SpellIcons().Get(spell.iconId));
    if (TextLabel* tip = GetTooltipLabel())
        tip->SetText(spell.description.empty() ? spell.name : spell.description, windowcolour::kValue, wrap, 0, true,
                     true, false, false);
    ShowSelected(selected);
}

void V3_SpellDlg::SpellPageUI::Clear() {
    spell_ = spellbook::SpellInfo();
    nameColour_ = windowcolour::kValue;
    name_.SetText("", windowcolour::kValue, kNameWidth, 0, false, 2, false);
    for (StaticTextUI& v : values_)
        v.SetText("", windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 2, false);
    icon_.SetExternalSprite(nullptr);
}

void V3_SpellDlg::SpellPageUI::SetSelected(bool selected) {
    // Every selection sounds, that of the line already selected too.
    if (selected) g_selectSound.Play(1);
    ShowSelected(selected);
}

void V3_SpellDlg::SpellPageUI::ShowSelected(bool selected) {
    selected_ = selected;
    for (StaticTextUI& l : labels_) l.SetColor(selected ? kSelectedColour : windowcolour::kTitle);
    if (spell_.id != 0) {
        nameColour_ = selected ? kSelectedColour : windowcolour::kValue;
        name_.SetColor(nameColour_);
    }
}

bool V3_SpellDlg::SpellPageUI::LeftButtonUp(UIPoint) {
    if (!book_) return true;
    if (UiClick::IsDoubleClick())
        book_->CastLine(line_);
    else
        book_->SelectLine(line_);
    return true;
}

void V3_SpellDlg::SpellPageUI::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    name_.Draw(params);
    for (StaticTextUI& l : labels_) l.Draw(params);
    for (StaticTextUI& v : values_) v.Draw(params);
    icon_.Draw(params);
}

void V3_SpellDlg::SpellPageUI::SetRect(const UIRect& rect) {
    GameUi::SetRect(rect);
    const UIRect::Origin at{rect.left, rect.top};
    name_.SetRect(at(40, 0, 220, 12));
    labels_[0].SetRect(at(40, 14, 72, 26));
    values_[0].SetRect(at(80, 14, 150, 26));
    labels_[1].SetRect(at(160, 14, 190, 26));
    values_[1].SetRect(at(195, 14, 220, 26));
    labels_[2].SetRect(at(40, 26, 72, 38));
    values_[2].SetRect(at(80, 26, 150, 38));
    labels_[3].SetRect(at(160, 26, 190, 38));
    values_[3].SetRect(at(195, 26, 220, 38));
    icon_.SetRect(at(4, 4, 36, 36));
}

void V3_SpellDlg::RebuildPages() {
    CriticalSectionLock ui(InterfaceUiLock());
    for (int i = 0; i < spellbook::kLines; ++i) {
        SpellPageUI& line = lines_[size_t(i)];
        line.Clear();
        if (const spellbook::SpellInfo* s = pages_.Line(i)) line.SetSpell(*s, pages_.SelectedLine() == i);
    }
    RefreshSignets();
}

void V3_SpellDlg::RefreshSignets() {
    CriticalSectionLock ui(InterfaceUiLock());
    const UIPoint at = Position();
    PlaceControls(at.x, at.y);
    for (size_t i = 0; i < signets_.size(); ++i) {
        signets_[i]->Unhide(false);
        signetBacks_[i].Unhide(false);
    }
    if (const spellbook::SpellInfo* first = pages_.Line(0)) {
        if (first->element >= spellbook::kFire && first->element <= spellbook::kDark) {
            signets_[size_t(first->element - 1)]->Hide();
            signetBacks_[size_t(first->element - 1)].Hide();
        }
    }
}

void V3_SpellDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    for (int i = 0; i < 5; ++i) {
        lines_[size_t(i)].SetRect(at(46, 135 + 47 * i, 268, 175 + 47 * i));
        lines_[size_t(5 + i)].SetRect(at(314, 135 + 47 * i, 536, 175 + 47 * i));
        addButtons_[size_t(i)]->SetButtonRect(at(274, 146 + 47 * i, 294, 166 + 47 * i));
        addButtons_[size_t(5 + i)]->SetButtonRect(at(542, 146 + 47 * i, 562, 166 + 47 * i));
    }
    const int32_t open = pages_.OpenElement();
    for (int32_t e = spellbook::kFire; e <= spellbook::kDark; ++e) {
        const int32_t sx = spellbook::SignetX(e, open);
        signets_[size_t(e - 1)]->SetButtonRect(at(sx, 85, sx + 32, 125));
        signetBacks_[size_t(e - 1)].SetRect(at(sx, 85, sx + 38, 134));
    }
    previous_.SetButtonRect(at(44, 372, 71, 389));
    next_.SetButtonRect(at(534, 372, 561, 389));
}

void V3_SpellDlg::PreDraw() {
    if (pages_.HasPreviousPage())
        previous_.Unhide(false);
    else
        previous_.Hide();
    if (pages_.HasNextPage())
        next_.Unhide(false);
    else
        next_.Hide();
}

void V3_SpellDlg::Hide() {
    CriticalSectionLock ui(InterfaceUiLock());
    pages_.ClearSelection();
    for (SpellPageUI& line : lines_) line.SetSelected(false);
    RefreshSignets();
    BoxUi::Hide();
}

void V3_SpellDlg::SelectLine(int line) {
    CriticalSectionLock ui(InterfaceUiLock());
    pages_.Select(line);
    for (int i = 0; i < spellbook::kLines; ++i) lines_[size_t(i)].SetSelected(pages_.SelectedLine() == i);
}

void V3_SpellDlg::CastLine(int line) {
    std::optional<spellbook::SpellInfo> spell;
    {
        CriticalSectionLock ui(InterfaceUiLock());
        if (const spellbook::SpellInfo* s = pages_.Line(line)) spell = *s;
    }
    if (!spell) {
        PlayRefusalSound();
        return;
    }
    CastSpell(*spell, false, false);
}

void V3_SpellDlg::OpenElement(int32_t element) {
    CriticalSectionLock ui(InterfaceUiLock());
    if (pages_.ShowElement(element)) RebuildPages();
}

void V3_SpellDlg::PreviousPage() {
    CriticalSectionLock ui(InterfaceUiLock());
    if (pages_.PreviousPage())
        g_pageSound.Play(1);
    else
        PlayRefusalSound();
    RebuildPages();
}

void V3_SpellDlg::NextPage() {
    CriticalSectionLock ui(InterfaceUiLock());
    if (!pages_.NextPage()) {
        PlayRefusalSound();
        return;
    }
    RebuildPages();
    g_pageSound.Play(1);
}

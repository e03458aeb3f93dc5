#include "Interface/CharacterWindows.h"

#include <optional>
#include <string>

#include "Interface/SpellCasting.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "ui/RootBoxUI.h"

namespace {
constexpr int kTextPickBusy = 444;
constexpr int kHandFrames = 24;
constexpr int64_t kReCastGapMs = 200;

std::atomic<IClock*> g_reCastClock{nullptr};
IClock& ReCastClock() {
    IClock* c = g_reCastClock.load();
    return c ? *c : SystemClock();
}

CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
}  // namespace

V3_SpellDlg::V3_SpellDlg() : LayoutWindow(420, 460) {
    handCursor_ = std::make_unique<AnimV2Sprite>();
    handCursor_->SetFirstFrame("Handmg0000", "Handmg0000Mask");
    for (int i = 1; i < kHandFrames; ++i) {
        const std::string frame = "Handmg00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        handCursor_->AddFrame(frame.c_str(), (frame + "Mask").c_str());
    }
    Attach();
}

V3_SpellDlg& V3_SpellDlg::GetInstance() {
    static V3_SpellDlg window;
    return window;
}

void V3_SpellDlg::SetSpells(std::vector<spellbook::SpellInfo> spells) {
    CriticalSectionLock ui(UiLock());
    std::lock_guard<std::mutex> hold(mutex_);
    pages_.SetSpells(std::move(spells));
}

spellbook::SpellPages V3_SpellDlg::Pages() const {
    CriticalSectionLock ui(UiLock());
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
        case CastPlan::kWithoutTarget:
            world.Send(spellbook::CastRequest(info.id, 0, 0, 0));
            break;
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
                world.Notice(LocalizedTextTable::Get(kTextPickBusy), true);
                delete pending;
            }
            break;
        }
        case CastPlan::kNothing:
            break;
    }
    CriticalSectionLock ui(UiLock());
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
        CriticalSectionLock ui(UiLock());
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
        CriticalSectionLock ui(UiLock());
        std::lock_guard<std::mutex> hold(mutex_);
        if (const spellbook::SpellInfo* s = pages_.FindById(spellId)) spell = *s;
    }
    if (!spell) return false;
    CastSpell(*spell, onSelf, false);
    return true;
}

bool V3_SpellDlg::IsSelectedSpellKnown() const {
    CriticalSectionLock ui(UiLock());
    std::lock_guard<std::mutex> hold(mutex_);
    return pages_.FindById(lastSpellId_.load()) != nullptr;
}

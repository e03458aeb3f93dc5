#include "Interface/hud/V3_EffectStatusDlg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/chat/ChatRequests.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

namespace {

WindowLayout& EffectStatusLayout() { return WindowLayout::Instance(); }
const CharacterOptions& EffectStatusOptions() { return CharacterOptions::Instance(); }

constexpr int kRemainingText = 442, kPermanentText = 531, kDayText = 601, kEffectStatusNoItemText = 376;
constexpr uint16_t kItemUse = 23;
constexpr int kMinSlots = 2;
constexpr int32_t kLineEverySeconds = 2;
constexpr uint64_t kBlinkFromSeconds = 15, kBlinkOffMs = 300;

std::mutex g_effectStatusSourcesMutex;
IClock* g_effectStatusClock = nullptr;
std::function<int64_t()> g_wallClock;
EffectItemSource g_items;

uint64_t EffectStatusNow() {
    std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
    return (g_effectStatusClock ? *g_effectStatusClock : SystemClock()).NowMs64();
}

int64_t WallSeconds() {
    std::function<int64_t()> clock;
    {
        std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
        clock = g_wallClock;
    }
    return clock ? clock() : int64_t(std::time(nullptr));
}

bool Horizontal() { return EffectStatusOptions().GetHorizontalEffectBar() != 0; }

using hud::SetShown;

void SkinButton(ButtonUi& b, const char* normal, const char* down, const char* hover) {
    b.SetSprites(normal, false, "");
    if (down) b.SetDownSprites(down, false, "");
    if (hover) b.SetHoverSprites(hover, false, "");
}

bool StrictlyInside(const UIRect& r, UIPoint p) {
    return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom;
}

}  // namespace

// ---- a slot ----

V3_EffectStatusDlg::EffectDisplay::EffectDisplay() {
    SetSprites("V3_EffectStatusBar", false, "");
    indicator.SetSprites("64kSpellIconItemIndicator", true, "64kSpellIconItemIndicatorMask");
    emptyBar.SetSprites("V3_EffectStatusEmptyBar", false, "");
    // The effect's name is the server's: the tooltip draws it as it is, never read as tags.
    TextLabel* tooltip = FontManager::Get().NewLabelFont0("");
    if (tooltip) tooltip->SetStyle(TextLabel::kStyleLiteral);
    SetTooltipLabel(tooltip);
}

bool V3_EffectStatusDlg::EffectDisplay::LeftButtonUp(UIPoint) {
    const bool clicked = EffectStatusOptions().GetOneClickMacros() ? UiClick::IsClick() : UiClick::IsDoubleClick();
    if (!clicked || !effect) return false;
    V3_EffectStatusDlg::GetInstance().UseSlot(*this);
    return true;
}

void V3_EffectStatusDlg::UseSlot(EffectDisplay& slot) {
    Effect& e = *slot.effect;
    if (V3_SpellDlg::GetInstance().FindSpell(e.id, true)) return;
    if (e.itemType == 0) return;
    EffectItemSource items;
    {
        std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
        items = g_items;
    }
    const int64_t now = WallSeconds();
    const bool withLine = now > int64_t(slot.lastMessageTime) + kLineEverySeconds;
    uint32_t itemId = 0;
    std::string line;
    if (!items.useFirstOfType || !items.useFirstOfType(e.itemType, withLine, itemId, line)) {
        Notices::Post(LocalizedTextTable::Get(kEffectStatusNoItemText), Notices::Style::kOnScreenWithBreaks);
        return;
    }
    VRKPacket packet;
    packet.Put16(kItemUse).Put16(0).Put16(0).Put32(itemId);
    SendChatPacket(packet);
    if (withLine) {
        if (!line.empty()) Notices::Post(line, Notices::Style::kOnScreenWithBreaks);
        slot.lastMessageTime = int32_t(now);
    }
}

void V3_EffectStatusDlg::EffectDisplay::Draw(const DrawParams* params) {
    iconDrawn = false;
    barRows = 0;
    if (!effect) return;
    GameUi::Draw(params);
    const int32_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
    const int32_t w = r - l, h = b - t;
    CV2Sprite* icon = effect->GetExternalSprite();
    const int32_t iw = icon ? icon->GetWidth() : 0, ih = icon ? icon->GetHeight() : 0;
    const int32_t ix = l + 10 + (w - 10) / 2 - iw / 2, iy = t + h / 2 - ih / 2;
    effect->SetRect(UIRect(ix, iy, ix + iw, iy + ih));
    const uint64_t now = EffectStatusNow();
    const uint64_t remaining = effect->expiry - now;
    if (!(remaining / 1000 <= kBlinkFromSeconds && remaining % 1000 < kBlinkOffMs)) {
        effect->Draw(params);
        iconDrawn = true;
    }
    uint64_t f = 0;
    if (!effect->permanent) {
        if (effect->maximum == 0 || effect->maximum < remaining)
            f = kBarRows;
        else
            f = kBarRows - remaining * kBarRows / effect->maximum;
    }
    barRows = int(f);
    emptyBar.SetRect(UIRect(l + 2, t + 1, r, b));
    const RECT clip{l, t, r, t + int32_t(f) + 1};
    SpriteDrawParams barParams;
    barParams.clipRect = &clip;
    emptyBar.Draw(&barParams);
    if (effect->fromItem && iconDrawn && EffectStatusOptions().GetShowFromItemIndicator()) {
        indicator.SetRect(effect->GetRect());
        indicator.Draw(params);
    }
}

// ---- the window ----

// The placement keeps the anchor (the first slot's corner), so that one slot stays inside the view.
V3_EffectStatusDlg::V3_EffectStatusDlg()
    : LayoutWindow(kSlotWidth, kSlotHeight, WindowLayout::kStatus),
      moveButton_(&dragEvent_, "", 0),
      sizeV_(&sizeVEvent_, "", 0),
      sizeH_(&sizeHEvent_, "", 0),
      scrollUp_(&scrollUpEvent_, "", 0),
      scrollDown_(&scrollDownEvent_, "", 0),
      pinOn_(&pinEvent_, "", 0),
      pinOff_(&pinEvent_, "", 0) {
    SetDragArea(moveButton_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&scrollUpEvent_, &scrollDownEvent_, &sizeVEvent_,
                                                                &sizeHEvent_, &pinEvent_})
        EventVisitor::SetOwner(e, this);
    placement_.Store(EffectStatusLayout().GetStatusX(), EffectStatusLayout().GetStatusY());
    slotCount_ = EffectStatusLayout().GetEffectSize();
    SkinButton(moveButton_, "V3_BtnMoveOn_N", "V3_BtnMoveOn_N", "V3_BtnMoveOn_H");
    SkinButton(sizeH_, "V3_EffectStatusEmptyBar", "V3_EffectStatusEmptyBar", "V3_EffectStatusEmptyBar");
    SkinButton(sizeV_, "V3_EffectTrack", "V3_EffectTrack", "V3_EffectTrack");
    SkinButton(scrollUp_, "V3_StatusBarUp", nullptr, nullptr);
    SkinButton(scrollDown_, "V3_StatusBarDown", nullptr, nullptr);
    SkinButton(pinOn_, "V3_BtnPinOn_N", nullptr, "V3_BtnPinOn_H");
    SkinButton(pinOff_, "V3_BtnPinOff_N", nullptr, "V3_BtnPinOff_H");
    scrollUp_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    scrollDown_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    for (EffectDisplay& slot : slots_) AddChild(&slot);
    placement_.SetPinned(EffectStatusLayout().IsStatusPinned());
    ShowPinState();
    MoveTo(placement_.X(), placement_.Y());
    scrollUp_.GameUi::Hide();
    scrollDown_.GameUi::Hide();
    for (GameUi* b :
         std::initializer_list<GameUi*>{&moveButton_, &sizeV_, &sizeH_, &scrollUp_, &scrollDown_, &pinOn_, &pinOff_})
        AddChild(b);
    Attach();
}

V3_EffectStatusDlg::~V3_EffectStatusDlg() = default;

V3_EffectStatusDlg& V3_EffectStatusDlg::GetInstance() {
    static V3_EffectStatusDlg window;
    return window;
}

void V3_EffectStatusDlg::SetClock(IClock* clock) {
    std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
    g_effectStatusClock = clock;
}

void V3_EffectStatusDlg::SetWallClock(std::function<int64_t()> seconds) {
    std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
    g_wallClock = std::move(seconds);
}

void V3_EffectStatusDlg::SetItemSource(EffectItemSource source) {
    std::lock_guard<std::mutex> hold(g_effectStatusSourcesMutex);
    g_items = std::move(source);
}

void V3_EffectStatusDlg::ShowPinState() {
    const bool pinned = placement_.Pinned() != 0, horizontal = Horizontal();
    SetShown(pinOn_, pinned);
    SetShown(pinOff_, !pinned);
    SetShown(moveButton_, !pinned);
    SetShown(sizeH_, !pinned && horizontal);
    SetShown(sizeV_, !pinned && !horizontal);
}

void V3_EffectStatusDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    slotCount_ = EffectStatusLayout().GetEffectSize();
    placement_.SetPinned(EffectStatusLayout().IsStatusPinned());
    ShowPinState();
    // A window of one slot inside the view (the drawing drops the slots past the screen's edge).
    if (Horizontal()) {
        const UIPoint at = PlaceInView(EffectStatusLayout().GetStatusX() - kLead, EffectStatusLayout().GetStatusY(),
                                       kLead + kSlotWidth + 58, kSlotHeight);
        placement_.Store(at.x + kLead, at.y);
    } else {
        const UIPoint at = PlaceInView(EffectStatusLayout().GetStatusX(), EffectStatusLayout().GetStatusY() - 48,
                                       kSlotWidth, 48 + kSlotHeight + 58);
        placement_.Store(at.x, at.y + 48);
    }
    MoveTo(placement_.X(), placement_.Y());
    ShowWindow();
}

void V3_EffectStatusDlg::ShowWindow() { Show(true, true); }

void V3_EffectStatusDlg::Hide() { BoxUi::Hide(); }

void V3_EffectStatusDlg::ApplySettings(bool applyButtons) {
    if (applyButtons) ShowPinState();
    MoveTo(placement_.X(), placement_.Y());
}

void V3_EffectStatusDlg::RecomputeScroll() {
    const int count = int(effects_.size());
    if (count > shownSlots_) {
        scrollEnabled_ = true;
        scrollRange_ = count - shownSlots_ + 1;
        if (scrollPosition_ > scrollRange_ - 1) scrollPosition_ = scrollRange_ - 1;
    } else {
        scrollEnabled_ = false;
        scrollRange_ = 0;
        scrollPosition_ = 0;
    }
}

void V3_EffectStatusDlg::MoveTo(int32_t x, int32_t y) {
    const bool horizontal = Horizontal();
    int n = slotCount_;
    UIRect r = horizontal ? UIRect(x - kLead, y, x + kSlotWidth * n + 58, y + kSlotHeight)
                          : UIRect(x, y - 48, x + kSlotWidth, y + kSlotHeight * n + 58);
    const Global& g = Global::GetInstance();
    int k = 0;
    if (horizontal && r.right > g.GetClientWidth())
        k = (r.right - g.GetClientWidth() + kSlotWidth - 1) / kSlotWidth;
    else if (!horizontal && r.bottom > g.GetClientHeight())
        k = (r.bottom - g.GetClientHeight() + kSlotHeight - 1) / kSlotHeight;
    if (n - k <= 0) k = n - 1;
    if (k > 0) {
        n -= k;
        if (horizontal)
            r.right -= kSlotWidth * k;
        else
            r.bottom -= kSlotHeight * k;
    }
    shownSlots_ = n;
    RecomputeScroll();
    SetRect(r);
    RefreshSlots();
    for (int i = 0; i < kSlots; ++i)
        slots_[size_t(i)].SetRect(horizontal ? UIRect(x + 24 + 44 * i, y, x + 68 + 44 * i, y + 42)
                                             : UIRect(x, y + 24 + 42 * i, x + 44, y + 66 + 42 * i));
    if (horizontal) {
        scrollUp_.SetButtonRect(UIRect(x - 19, y + 11, x - 2, y + 38));
        scrollDown_.SetButtonRect(UIRect(x + 34 + 44 * n, y + 11, x + 78 + 44 * n, y + 38));
        moveButton_.SetButtonRect(UIRect(x + 2, y + 22, x + 22, y + 42));
        pinOn_.SetButtonRect(UIRect(x + 2, y, x + 22, y + 20));
        sizeH_.SetButtonRect(UIRect(x + 44 * n + 26, y, x + 44 * n + 32, y + 42));
    } else {
        scrollUp_.SetButtonRect(UIRect(x + 11, y - 19, x + 38, y - 2));
        scrollDown_.SetButtonRect(UIRect(x + 11, y + 34 + 42 * n, x + 38, y + 76 + 42 * n));
        moveButton_.SetButtonRect(UIRect(x + 22, y + 2, x + 42, y + 22));
        pinOn_.SetButtonRect(UIRect(x, y + 2, x + 20, y + 22));
        sizeV_.SetButtonRect(UIRect(x, y + 42 * n + 26, x + 44, y + 42 * n + 32));
    }
    pinOff_.SetButtonRect(pinOn_.GetRect());
}

void V3_EffectStatusDlg::RefreshSlots() {
    std::stable_sort(
        effects_.begin(), effects_.end(),
        [](const std::unique_ptr<Effect>& a, const std::unique_ptr<Effect>& b) { return a->expiry < b->expiry; });
    const bool showPermanent = EffectStatusOptions().GetShowEffectBarInfinite() != 0;
    int skip = scrollPosition_;
    int slot = 0;
    const int shown = std::min(shownSlots_, int(kSlots));
    for (const auto& e : effects_) {
        if (e->permanent && !showPermanent) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (slot >= shown) break;
        EffectDisplay& d = slots_[size_t(slot++)];
        if (d.effect != e.get()) d.tooltipBuilt = false;
        d.effect = e.get();
    }
    for (; slot < kSlots; ++slot) slots_[size_t(slot)].effect = nullptr;
    SetShown(scrollUp_, scrollPosition_ != 0);
    SetShown(scrollDown_, scrollRange_ != 0 && scrollPosition_ < scrollRange_ - 1);
}

// ---- the setters ----

void V3_EffectStatusDlg::AddOrUpdateEffect(uint32_t id, uint64_t duration, uint64_t maximum, uint32_t iconId,
                                           const std::string& name, uint16_t itemType, bool fromItem) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (duration == 0) return;
    if (maximum != kPermanentDuration && maximum < duration) maximum = duration;
    const uint64_t now = EffectStatusNow();
    const bool permanent = duration == kPermanentDuration;
    const uint64_t expiry = permanent ? kPermanentTick : now + duration;
    for (auto& e : effects_)
        if (e->id == id) {
            e->permanent = permanent;
            e->expiry = expiry;
            e->maximum = maximum;
            e->itemType = itemType;
            RefreshSlots();
            return;
        }
    auto e = std::make_unique<Effect>();
    e->id = id;
    e->permanent = permanent;
    e->expiry = expiry;
    e->maximum = maximum;
    e->name = name;
    e->itemType = itemType;
    CV2Sprite* icon = SpellIcons().Get(iconId);
    e->SetExternalSprite(icon);
    e->SetRect(UIRect(0, 0, icon ? icon->GetWidth() : 0, icon ? icon->GetHeight() : 0));
    e->fromItem = fromItem;
    e->arrival = arrivals_++;
    if (effects_.size() >= kMaxEffects)
        EraseEffect(std::min_element(effects_.begin(), effects_.end(),
                                     [](const auto& a, const auto& b) { return a->arrival < b->arrival; }));
    effects_.push_back(std::move(e));
    RecomputeScroll();
    RefreshSlots();
    ApplySettings(false);
}

void V3_EffectStatusDlg::EraseEffect(std::vector<std::unique_ptr<Effect>>::iterator it) {
    for (EffectDisplay& slot : slots_)
        if (slot.effect == it->get()) slot.effect = nullptr;
    effects_.erase(it);
}

void V3_EffectStatusDlg::RemoveEffect(uint32_t id) {
    CriticalSectionLock hold(InterfaceUiLock());
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const auto& e) { return e->id == id; });
    if (it != effects_.end()) EraseEffect(it);
    RecomputeScroll();
    RefreshSlots();
}

void V3_EffectStatusDlg::ClearEffects() {
    CriticalSectionLock hold(InterfaceUiLock());
    for (EffectDisplay& slot : slots_) slot.effect = nullptr;
    effects_.clear();
    RecomputeScroll();
    RefreshSlots();
}

// ---- timers and tooltips ----

std::string V3_EffectStatusDlg::RemainingTimeText(uint64_t secs, const std::string& dayWord) {
    const uint64_t days = secs / 86400, h = (secs % 86400) / 3600, m = (secs % 3600) / 60, s = secs % 60;
    std::string text;
    char part[64];
    if (days > 0) {
        std::snprintf(part, sizeof part, "%d ", int(days));
        text += part + dayWord + ", ";
    }
    if (h > 0) {
        std::snprintf(part, sizeof part, "%02u:", unsigned(h));
        text += part;
    }
    if (h > 0 || m > 0) {
        std::snprintf(part, sizeof part, "%02u:", unsigned(m));
        text += part;
    }
    if (h > 0 || m > 0 || s > 0) {
        std::snprintf(part, sizeof part, "%02u", unsigned(s));
        text += part;
    }
    return text;
}

void V3_EffectStatusDlg::UpdateTimers() {
    const uint64_t now = EffectStatusNow();
    std::vector<uint32_t> expired;
    for (const auto& e : effects_)
        if (!e->permanent && e->expiry <= now) expired.push_back(e->id);
    for (uint32_t id : expired) RemoveEffect(id);
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    for (int i = 0; i < shownSlots_ && i < kSlots; ++i) {
        EffectDisplay& slot = slots_[size_t(i)];
        if (!slot.effect || (slot.tooltipBuilt && !slot.IsTooltipShown())) continue;
        slot.tooltipBuilt = true;
        const Effect& e = *slot.effect;
        std::string text = e.name + LocalizedTextTable::Get(kRemainingText);
        if (e.permanent)
            text += LocalizedTextTable::Get(kPermanentText);
        else
            text += RemainingTimeText((e.expiry - now) / 1000, LocalizedTextTable::Get(kDayText));
        if (TextLabel* label = slot.GetTooltipLabel())
            label->SetText(text, windowcolour::kValue, wrap, 0, true, true, false, false);
        slot.RefreshTooltip();
    }
}

// ---- drawing ----

void V3_EffectStatusDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    if (!EffectStatusOptions().GetActiveSpell()) {
        Hide();
        return;
    }
    UpdateTimers();
    FollowDrag();
    if (resizing_) {
        const UIPoint pointer = hud::PointerPosition();
        const int32_t d = (Horizontal() ? pointer.x : pointer.y) - resizePress_;
        if (d < 0)
            slotCount_ = std::max(kMinSlots, resizeStartCount_ - (-d + 24) / 42);
        else
            slotCount_ = std::min(WindowLayout::GetMaxEffectSize(), resizeStartCount_ + (d + 24) / 42);
        MoveTo(placement_.X(), placement_.Y());
    }
    GameUi::Draw(params);
}

// ---- mouse ----

bool V3_EffectStatusDlg::LeftButtonDown(UIPoint p) {
    CriticalSectionLock hold(InterfaceUiLock());
    ButtonUi& size = Horizontal() ? sizeH_ : sizeV_;
    if (moveButton_.IsVisible() && moveButton_.GetRect().Contains(p)) {
        BeginMove(p);
    } else if (size.IsVisible() && size.GetRect().Contains(p)) {
        BeginResize(p);
    } else if (pinOn_.GetRect().Contains(p)) {
        TogglePin();
    } else if (scrollEnabled_) {
        if (scrollUp_.IsVisible() && scrollUp_.GetRect().Contains(p)) {
            if (scrollPosition_ > 0) --scrollPosition_;
            RefreshSlots();
        } else if (scrollDown_.IsVisible() && scrollDown_.GetRect().Contains(p)) {
            if (scrollPosition_ < scrollRange_ - 1) ++scrollPosition_;
            RefreshSlots();
        }
    }
    return true;
}

bool V3_EffectStatusDlg::LeftButtonUp(UIPoint p) {
    CriticalSectionLock hold(InterfaceUiLock());
    EndMove();
    EndResize();
    for (int i = 0; i < kSlots; ++i) {
        EffectDisplay& slot = slots_[size_t(i)];
        if (slot.effect && StrictlyInside(slot.GetRect(), p)) {
            slot.LeftButtonUp(p);
            break;
        }
    }
    return true;
}

bool V3_EffectStatusDlg::RightButtonUp(UIPoint p) {
    CriticalSectionLock hold(InterfaceUiLock());
    for (int i = 0; i < kSlots; ++i) {
        EffectDisplay& slot = slots_[size_t(i)];
        if (slot.effect && StrictlyInside(slot.GetRect(), p)) {
            if (UiClick::IsClick()) slot.ShowTooltip(true, p.x, p.y);
            break;
        }
    }
    return true;
}

void V3_EffectStatusDlg::TogglePin() {
    const bool pinned = placement_.TogglePin();
    ShowPinState();
    EffectStatusLayout().SetStatusPinned(pinned);
    MoveTo(placement_.X(), placement_.Y());
}

void V3_EffectStatusDlg::BeginMove(UIPoint p) {
    if (!resizing_) LayoutWindow::BeginMove(p);
}

void V3_EffectStatusDlg::BeginResize(UIPoint p) {
    if (!EffectStatusOptions().GetCustomizableInterfaces() || placement_.IsMoving() || resizing_ || placement_.Pinned())
        return;
    resizing_ = true;
    const bool horizontal = Horizontal();
    resizePress_ = horizontal ? p.x : p.y;
    RootBoxUI::GetInstance().SetMouseCapture(horizontal ? &sizeH_ : &sizeV_);
    resizeStartCount_ = slotCount_;
    WindowLayout::SetWindowMoving(true);
}

void V3_EffectStatusDlg::EndResize() {
    if (!resizing_) return;
    MoveTo(placement_.X(), placement_.Y());
    EffectStatusLayout().SetEffectSize(slotCount_);
    resizing_ = false;
    WindowLayout::SetWindowMoving(false);
    RootBoxUI::GetInstance().SetMouseCapture(nullptr);
}

void V3_EffectStatusDlg::SizeVEvent::LeftClicked() { V3_EffectStatusDlg::GetInstance().EndResize(); }
void V3_EffectStatusDlg::SizeHEvent::LeftClicked() { V3_EffectStatusDlg::GetInstance().EndResize(); }

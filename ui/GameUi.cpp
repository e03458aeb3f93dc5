#include "ui/GameUi.h"

#include <algorithm>
#include <cstdlib>

#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/UiState.h"

void GameUi::HideEvent::LeftClicked() {
    if (GameUi* owner = GetOwner()) owner->Hide();
}

GameUi::GameUi() { EventVisitor::SetOwner(&hideEvent_, this); }

GameUi::~GameUi() { MarkTooltipShown(false); }

// The update of a frame walks every element of every window (hidden ones too: hiding keeps a shown
// tooltip) only to draw or drop shown tooltips, so with none shown it need not walk at all. The
// count says whether any is shown.
void GameUi::MarkTooltipShown(bool shown) {
    // The exchange counts each change once, even when two threads change the same element.
    if (tooltipShown_.exchange(shown, std::memory_order_relaxed) != shown)
        shownTooltips_.fetch_add(shown ? 1 : -1, std::memory_order_relaxed);
}

void GameUi::Hide() {
    sprite_.Release();
    maskSprite_.Release();
    hidden_ = true;
}

void GameUi::Unhide(bool) {
    if (!spriteName_.empty()) sprite_.Load(spriteName_, 0, 1);
    if (!maskName_.empty()) maskSprite_.Load(maskName_, 0, 1);
    hidden_ = false;
}

void GameUi::SetTranslucent(bool on) { translucent_ = on; }
bool GameUi::LeftButtonDown(UIPoint) { return false; }
bool GameUi::LeftButtonUp(UIPoint) { return false; }
bool GameUi::RightButtonDown(UIPoint) { return false; }

bool GameUi::RightButtonUp(UIPoint p) {
    CriticalSectionLock hold(lock_);
    if (UiClick::IsClick()) ShowTooltip(true, p.x, p.y);
    return false;
}

bool GameUi::WheelDown(UIPoint) { return false; }
bool GameUi::WheelUp(UIPoint) { return false; }
bool GameUi::MouseDrag(UIPoint) { return false; }
bool GameUi::OnChar(char) { return false; }
bool GameUi::OnKeyDown(HotKey) { return false; }
bool GameUi::IsNumeric() { return false; }
char GameUi::GetPadChar() { return ' '; }
void GameUi::SetNumeric(bool) {}
void GameUi::SetPadChar(char) {}

void GameUi::AddChild(GameUi* child) {
    CriticalSectionLock hold(lock_);
    children_.push_front(child);
}

void GameUi::SetTextId(int id) {
    textSource_ = [id] { return LocalizedTextTable::Get(id); };
}

void GameUi::Retext() {
    if (textSource_) ApplySourcedText(textSource_());
    std::function<std::string()> tooltipSource;
    {
        CriticalSectionLock hold(lock_);
        tooltipSource = tooltipSource_;
    }
    if (tooltipSource) SetTooltipSource(std::move(tooltipSource));
    std::deque<GameUi*> children;
    {
        CriticalSectionLock hold(lock_);
        children = children_;
    }
    for (GameUi* child : children)
        if (child) child->Retext();
}

void GameUi::RemoveChild(GameUi* child) {
    CriticalSectionLock hold(lock_);
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void GameUi::DeleteChild(GameUi* child) {
    CriticalSectionLock hold(lock_);
    RemoveChild(child);
    delete child;
}

void GameUi::BringToFront(GameUi* child) {
    CriticalSectionLock hold(lock_);
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || it == children_.begin()) return;
    children_.erase(it);
    children_.push_front(child);
}

void GameUi::SendToBack(GameUi* child) {
    CriticalSectionLock hold(lock_);
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || std::next(it) == children_.end()) return;
    children_.erase(it);
    children_.push_back(child);
}

void GameUi::SetExclusive(bool on) { exclusive_ = on; }
bool GameUi::IsExclusive() { return exclusive_; }

void GameUi::DrawOwnSprite(const DrawParams* params) {
    if (spriteName_.empty()) return;
    if (translucent_) {
        sprite_.DrawRawEx(rect_.left, rect_.top, params, 1,
                          static_cast<uint8_t>(Global::GetInstance().GetInterfaceAlpha()));
    } else if (highlighted_) {
        sprite_.SetType(12);
        sprite_.DrawEx(rect_.left, rect_.top, params, &maskSprite_);
    } else {
        sprite_.SetType(1);
        sprite_.DrawEx(rect_.left, rect_.top, params, nullptr);
    }
}

void GameUi::Draw(const DrawParams* params) {
    CriticalSectionLock hold(lock_);
    if (hidden_) return;
    DrawOwnSprite(params);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        GameUi* child = *it;
        if (!child->IsVisible() || child->IsDrawnByRoot()) continue;
        child->Draw(params);
    }
}

void GameUi::Update(const DrawParams* params) {
    if (shownTooltips_.load(std::memory_order_relaxed) == 0) return;  // nothing below to draw or drop
    if (tooltipShown_.load(std::memory_order_relaxed)) {
        int32_t mx = 0, my = 0;
        Mouse::GetPosition(mx, my);
        if (2 * std::abs(mx - anchorX_) + 2 * std::abs(my - anchorY_) >= 2 * kTooltipLeaveDistance) {
            MarkTooltipShown(false);
        } else if (tooltip_) {
            tooltip_->Draw(tooltipX_, tooltipY_ - tooltip_->GetHeight() - kTooltipGap, nullptr);
        }
    }
    for (GameUi* child : children_) child->Update(params);
}

void GameUi::SetRect(const UIRect& rect) { rect_ = rect; }
UIRect GameUi::GetRect() { return rect_; }
bool GameUi::ContainsPoint(UIPoint p) { return rect_.Contains(p); }
CV2Sprite* GameUi::GetSprite() { return &sprite_; }
int64_t GameUi::GetValue() const { return 0; }

void GameUi::Reset() {
    CriticalSectionLock hold(lock_);
    for (GameUi* child : children_) child->Reset();
}

void GameUi::Shutdown() {
    CriticalSectionLock hold(lock_);
    for (GameUi* child : children_) child->Shutdown();
}

void GameUi::SetText(const std::string&) {}
void GameUi::SetTextColor(uint32_t) {}
std::string GameUi::GetText() { return {}; }

void GameUi::SetSprites(const std::string& name, bool highlightMode, const std::string& maskName) {
    highlighted_ = highlightMode;
    spriteName_ = name;
    maskName_ = maskName;
}

void GameUi::SetHighlight(bool on) {
    CriticalSectionLock hold(lock_);
    sprite_.SetType(on ? 12 : 1);
    highlighted_ = on;
}

std::string GameUi::GetSpriteName() { return spriteName_; }
bool GameUi::HasSprite() { return !spriteName_.empty(); }
GameUi* GameUi::GetActiveChild() { return activeChild_; }

void GameUi::DrawPlain(const DrawParams* params) {
    CriticalSectionLock hold(lock_);
    if (hidden_) return;
    sprite_.DrawEx(rect_.left, rect_.top, params, nullptr);
    for (GameUi* child : children_) child->Draw(params);
}

bool GameUi::HasChild(const GameUi* child) const {
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

bool GameUi::HasModalBox(const GameUi*) { return GetModalBox() != nullptr; }

// ---- tooltips ----

int32_t GameUi::TooltipViewWidth() {
    const int32_t w = Global::GetInstance().GetViewWidth();
    return w / Global::kCellWidth * Global::kCellWidth;
}

void GameUi::SetTooltipLabel(TextLabel* label) {
    {
        CriticalSectionLock hold(lock_);
        tooltip_.reset(label);
        tooltipSource_ = nullptr;
    }
    RefreshTooltip();
}

void GameUi::ShowTooltip(bool show, int32_t x, int32_t y) {
    CriticalSectionLock hold(lock_);
    MarkTooltipShown(show);
    tooltipX_ = anchorX_ = x;
    tooltipY_ = anchorY_ = y;
    if (!tooltip_) return;
    const int32_t w = TooltipViewWidth();
    int32_t wrap = tooltipWrapWidth_;
    if (x + tooltipWrapWidth_ >= w) wrap = w - x;
    const int32_t rendered = tooltip_->GetTextWidth();
    if (x + tooltipWrapWidth_ > w && rendered + x > w) {
        const int32_t newX = rendered < tooltipWrapWidth_ ? w - rendered : w - tooltipWrapWidth_;
        tooltipX_ = newX;
        wrap = w - newX;
    }
    tooltipWrap_ = wrap;
    tooltip_->SetWrapWidth(wrap, -1);
    const int32_t h = tooltip_->GetHeight();
    if (tooltipY_ - h < 0) tooltipY_ = h;
}

void GameUi::RefreshTooltip() {
    CriticalSectionLock hold(lock_);
    if (!tooltipShown_ || !tooltip_) return;
    const int32_t w = TooltipViewWidth();
    int32_t wrap = tooltipWrapWidth_;
    if (tooltipX_ + tooltipWrapWidth_ >= w) wrap = w - tooltipX_;
    tooltipWrap_ = wrap;
    tooltip_->SetWrapWidth(wrap, -1);
}

void GameUi::SetTooltipTextId(int id) {
    SetTooltipSource([id] { return LocalizedTextTable::Get(id); });
}

void GameUi::SetTooltipSource(std::function<std::string()> source) {
    SetTooltipLabel(FontManager::Get().NewLabelFont0(source()));
    CriticalSectionLock hold(lock_);
    tooltipSource_ = std::move(source);
}

void GameUi::SetTooltipText(const std::string& text) {
    if (text.empty()) return;
    SetTooltipLabel(FontManager::Get().NewLabelFont0(text));
}

void GameUi::StartDragSprite(int32_t dx, int32_t dy) {
    const int32_t hx = -(rect_.Width() / 2);
    const int32_t hy = -(rect_.Height() / 2);
    MouseCursor::Instance().SetCursor(GetSprite(), hx, hy, false, nullptr);
    Mouse::SetPosition(rect_.left + dx - hx, rect_.top + dy - hy);
}

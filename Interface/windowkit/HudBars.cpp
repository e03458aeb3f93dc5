#include "Interface/windowkit/HudBars.h"

#include <algorithm>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "Interface/windowkit/WindowColours.h"

namespace hud {

int64_t Percent(uint64_t value, uint64_t maximum) {
    if (maximum == 0) return 0;
    // Both come from 32-bit fields, so value x 100 stays far below 2^64.
    return static_cast<int64_t>(value * 100 / maximum);
}

OwnVitals ReadOwnVitals() {
    VRKPlayer& player = VRKPlayer::Instance();
    OwnVitals v{VRKPlayer::Get(player.m_health),
                VRKPlayer::Get(player.m_healthMax),
                VRKPlayer::Get(player.m_mana),
                VRKPlayer::Get(player.m_manaMax),
                0,
                0};
    v.lifePercent = Percent(v.life, v.lifeMax);
    v.manaPercent = Percent(v.mana, v.manaMax);
    return v;
}

void DrawPercentBar(GameUi& bar, int64_t percent) {
    const int64_t p = std::clamp<int64_t>(percent, 0, 100);
    const UIRect r = bar.GetRect();
    const int32_t width = r.right - r.left;
    const int32_t cut = static_cast<int32_t>(int64_t(width) * (100 - p) / 100);
    if (r.right - cut <= r.left) return;  // nothing of the bar shows
    const RECT clip{r.left, r.top, r.right - cut, r.bottom};
    SpriteDrawParams params;
    params.clipRect = &clip;
    bar.Draw(&params);
}

void SetLabel(StaticTextUI& text, const std::string& value, uint32_t colour) {
    text.SetText(value, colour, Global::GetInstance().GetViewWidth(), 0, false, kFontKind, false);
}

void BarTooltip(ButtonUi& hover, const UIRect& lifeBar, const UIRect& manaBar, UIPoint p) {
    VRKPlayer& player = VRKPlayer::Instance();
    uint32_t value = 0, maximum = 0;
    if (lifeBar.Contains(p)) {
        value = VRKPlayer::Get(player.m_health);
        maximum = VRKPlayer::Get(player.m_healthMax);
    } else if (manaBar.Contains(p)) {
        value = VRKPlayer::Get(player.m_mana);
        maximum = VRKPlayer::Get(player.m_manaMax);
    } else {
        return;
    }
    TextLabel* label = hover.GetTooltipLabel();
    if (!label) return;
    label->SetText(FormatString("%lu/%lu", static_cast<unsigned long>(value), static_cast<unsigned long>(maximum)),
                   windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, true, true, false, false);
    if (UiClick::IsClick()) hover.ShowTooltip(true, p.x, p.y);
}

void ShowIf(GameUi& element, bool shown) {
    if (shown) {
        if (!element.IsVisible()) element.Unhide();
    } else if (element.IsVisible()) {
        element.GameUi::Hide();
    }
}

void LoadPictureAgain(GameUi& element) {
    if (!element.IsVisible()) return;
    element.GameUi::Hide();
    element.Unhide();
}

void RenderTextAgain(StaticTextUI& text) {
    if (TextLabel* label = text.GetLabel()) label->FreeSurface();
}

UIPoint PointerPosition() {
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    return {x, y};
}

UIPoint HudPlacement::Following() const {
    const UIPoint p = PointerPosition();
    const Global& g = Global::GetInstance();
    int32_t x = x_ + (p.x - pressX_);
    if (x < 0) x = 0;
    if (x + width_ > g.GetViewWidth()) x = g.GetViewWidth() - width_;
    if (sidewaysOnly_) return {x, y_};
    int32_t y = y_ + (p.y - pressY_);
    if (y < 0) y = 0;
    if (y + height_ > g.GetViewHeight()) y = g.GetViewHeight() - height_;
    return {x, y};
}

void HudPlacement::StoreInView(int32_t x, int32_t y) {
    const UIPoint at = BoxUi::PlaceInView(x, y, width_, height_);
    Store(at.x, at.y);
}

bool HudPlacement::Begin(UIPoint pressed, GameUi* dragArea) {
    if (!CharacterOptions::Instance().GetCustomizableInterfaces() || moving_ || pinned_) return false;
    moving_ = true;
    pressX_ = pressed.x;
    pressY_ = pressed.y;
    RootBoxUI::GetInstance().SetMouseCapture(dragArea);
    WindowLayout::SetWindowMoving(true);
    return true;
}

bool HudPlacement::End() {
    if (!moving_) return false;
    const UIPoint at = Following();
    x_ = at.x;
    y_ = at.y;
    moving_ = false;
    WindowLayout::SetWindowMoving(false);
    RootBoxUI::GetInstance().SetMouseCapture(nullptr);
    return true;
}

void SetShown(GameUi& control, bool shown) {
    if (shown && !control.IsVisible())
        control.Unhide(true);
    else if (!shown && control.IsVisible())
        control.GameUi::Hide();
}

}  // namespace hud

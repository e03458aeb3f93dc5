#include "Interface/hud/MainBarExperience.h"

#include <algorithm>
#include <cstdio>

#include "Interface/hud/MainBarShared.h"
#include "Interface/windowkit/HudBars.h"
#include "core/CharacterOptions.h"
#include "world/VRKPlayer.h"

namespace {
// Relative to the bar's top-left corner, before the shift.
const UIRect kXpBarRect(79, 75, 622, 82), kXpTextRect(315, 75, 384, 82);
// At the top of the view.
constexpr int32_t kXpTextHalf = 39, kXpTopY = 5, kXpBottomY = 12;
}  // namespace

MainBarExperience::MainBarExperience() {
    empty_.SetSprites("V3_MainXPBarEmpty", true, "V3_MainXPBarEmptyMask");
    full_.SetSprites("V3_MainXPBar", false, "");
}

void MainBarExperience::Place(int32_t x, int32_t y, int32_t s) {
    if (!CharacterOptions::Instance().GetXpBar()) {
        empty_.SetRect(MainBarShifted(kXpBarRect, x, y, s));
        full_.SetRect(MainBarShifted(kXpBarRect, x, y, s));
        text_.SetRect(MainBarShifted(kXpTextRect, x, y, s));
        return;
    }
    CV2Sprite* sprite = empty_.GetSprite();
    const int32_t w = sprite ? int32_t(uint16_t(sprite->GetWidth())) : kXpBarRect.right - kXpBarRect.left;
    const int32_t left = (MainBarViewWidth() - w) / 2;
    empty_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    full_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    text_.SetRect(UIRect(left + w / 2 - kXpTextHalf, kXpTopY, left + w / 2 + kXpTextHalf, kXpBottomY));
}

void MainBarExperience::ShowAtTop(bool onTop) {
    if (onTop && !empty_.IsVisible()) {
        text_.outline = true;
        empty_.Unhide(true);
    } else if (!onTop && empty_.IsVisible()) {
        text_.outline = false;
        empty_.GameUi::Hide();
    }
}

float MainBarExperience::CurrentPercent() {
    const VRKPlayer& player = VRKPlayer::Instance();
    return Percent(player.m_experience, player.m_experienceNext, player.m_experienceLevelStart);
}

void MainBarExperience::ShowFigure(float percent) { MainBarSetLabel(text_, Text(percent), kMainBarLabelFont); }

void MainBarExperience::DrawFill(float percent) {
    // The figure shows what the server's values give; the bar can only be empty or full beyond the
    // level's range (and a figure past any integer must not be converted as it stands).
    hud::DrawPercentBar(full_, int64_t(std::clamp(percent, 0.0f, 100.0f)));
}

float MainBarExperience::Percent(int64_t experience, int64_t nextLevel, int64_t levelStart) {
    const int64_t span = int64_t(uint64_t(nextLevel) - uint64_t(levelStart));
    if (span == 0) return 0.0f;
    const int64_t reached = int64_t(uint64_t(experience) - uint64_t(levelStart));
    return float(double(reached) * 100.0 / double(span));
}

std::string MainBarExperience::Text(float percent) {
    char text[30];
    std::snprintf(text, sizeof text, "%.2f %%", double(percent));
    return text;
}

// The main bar's experience bar: the share of the current level reached, as a figure and a
// filled bar, on the bar or (XP_BAR) centred at the top of the view.
#include <cstdio>

#include "Interface/hud/MainBarShared.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/CharacterOptions.h"

namespace {
// Relative to the bar's top-left corner, before the shift.
const UIRect kXpBarRect(79, 75, 622, 82), kXpTextRect(315, 75, 384, 82);
// At the top of the view.
constexpr int32_t kXpTextHalf = 39, kXpTopY = 5, kXpBottomY = 12;
}  // namespace

void V3_MainBarDlg::PlaceExperience(int32_t x, int32_t y, int32_t s) {
    if (!CharacterOptions::Instance().GetXpBar()) {
        xpEmpty_.SetRect(MainBarShifted(kXpBarRect, x, y, s));
        xpFull_.SetRect(MainBarShifted(kXpBarRect, x, y, s));
        xpText_.SetRect(MainBarShifted(kXpTextRect, x, y, s));
        return;
    }
    CV2Sprite* sprite = xpEmpty_.GetSprite();
    const int32_t w = sprite ? int32_t(uint16_t(sprite->GetWidth())) : kXpBarRect.right - kXpBarRect.left;
    const int32_t left = (MainBarViewWidth() - w) / 2;
    xpEmpty_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    xpFull_.SetRect(UIRect(left, kXpTopY, left + w, kXpBottomY));
    xpText_.SetRect(UIRect(left + w / 2 - kXpTextHalf, kXpTopY, left + w / 2 + kXpTextHalf, kXpBottomY));
}

float V3_MainBarDlg::ExperiencePercent(int64_t experience, int64_t nextLevel, int64_t levelStart) {
    const int64_t span = int64_t(uint64_t(nextLevel) - uint64_t(levelStart));
    if (span == 0) return 0.0f;
    const int64_t reached = int64_t(uint64_t(experience) - uint64_t(levelStart));
    return float(double(reached) * 100.0 / double(span));
}

std::string V3_MainBarDlg::ExperienceText(float percent) {
    char text[30];
    std::snprintf(text, sizeof text, "%.2f %%", double(percent));
    return text;
}

// The main bar's experience bar: the share of the current level reached, as a figure and a filled
// bar, on the bar or (XP_BAR) centred at the top of the view. The bar adds the figure and the
// empty bar among its own controls and places them with it; the fill is drawn over them.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class MainBarExperience {
public:
    MainBarExperience();
    MainBarExperience(const MainBarExperience&) = delete;
    MainBarExperience& operator=(const MainBarExperience&) = delete;

    // Places the bar and its figure for the main bar's top-left (x, y), its controls shifted `s`
    // left; with XP_BAR at the top of the view instead.
    void Place(int32_t x, int32_t y, int32_t s);
    // The Escape presets' switch of the top bar: on, the empty bar shows and the figure is
    // outlined; off, the bar hides and the figure is plain (nothing changes when it already is so).
    void ShowAtTop(bool onTop);
    // The player's share of the current level now.
    static float CurrentPercent();
    // Writes the figure of `percent` in the label.
    void ShowFigure(float percent);
    // Draws the fill for `percent`: empty or full beyond the level's range.
    void DrawFill(float percent);

    // The percentage of the current level's experience reached: (E - B) x 100 / (N - B), 0 when
    // the level spans nothing.
    static float Percent(int64_t experience, int64_t nextLevel, int64_t levelStart);
    // The percentage as the bar writes it ("%.2f %%").
    static std::string Text(float percent);

    // ---- controls ----
    GraphUI& Bar() { return empty_; }
    GraphUI& Fill() { return full_; }
    StaticTextUI& Figure() { return text_; }

private:
    GraphUI empty_, full_;
    StaticTextUI text_;
};

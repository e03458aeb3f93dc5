// The item information window: the item's name in its colour, its requirements against the
// player's values, its damage with attack rate and damage per second, and its bonuses. It has no
// data of its own: every frame it draws the item-information record (Global), which the answer to
// request 122 fills; the interface's frame opens and closes it by that record.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Global.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class TextFont;

// One text of the window, relative to its top-left corner.
struct ItemInfoLine {
    int32_t x = 0, y = 0;
    uint32_t colour = 0;
    std::string text;
    bool operator==(const ItemInfoLine&) const = default;
};

// The player's values the requirements are compared with: attributes 1, 2, 3, 5 and 6 (current),
// and the skill the skill requirement names.
struct ItemInfoPlayerValues {
    uint32_t attributes[5] = {0, 0, 0, 0, 0};
    uint32_t skill = 0;
};

class V3_ItemInfoDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 408, kHeight = 428;
    static constexpr uint32_t kLabelColour = windowcolour::kTitle;
    static constexpr uint32_t kRed = 0x0000FF;

    static V3_ItemInfoDlg& GetInstance();
    // Hidden (giving up the modal place when it holds it), and the item information record is
    // cleared in any case, so that the window never opens again on the same answer.
    void Hide() override;
    void Draw(const DrawParams* params) override;
    // The window and its controls with the top-left corner at (x, y); the saved position stays.
    void MoveTo(int32_t x, int32_t y) override;
    ButtonUi& CloseButton() { return close_; }
    // The window's drag control.
    ButtonUi& TitleBar() { return titleBar_; }
    StaticTextUI& NameText() { return name_; }

    // The label of a bonus kind; empty for a kind without one.
    static std::string BonusText(int kind);
    // The texts below the name for a record; `width` measures a text in pixels.
    static std::vector<ItemInfoLine> Layout(const ItemInfoData& record, const ItemInfoPlayerValues& player,
                                            const std::function<int32_t(const std::string&)>& width);
    static ItemInfoPlayerValues ReadPlayerValues();
    static void SetTextFont(TextFont* font);

private:
    V3_ItemInfoDlg();

    GraphUI background_, icon_;
    ButtonUi close_;
    StaticTextUI name_;
    ButtonUi titleBar_;
};

// The cells the trainer lists share: text cells sized to their text, the icon cell and the spinner
// (an up arrow over a down arrow whose clicks the list decides by the pointer's height).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class CV2Sprite;

namespace trainrows {
constexpr uint32_t kRefusedColour = 0x0000FF;

// A new text cell sized to its text (centring off: the list centres the cell in its column).
StaticTextUI* TextCell(const std::string& text, uint32_t colour, int32_t wrap, int fontKind);
// The name cell: font 1, wrapped at 198 and shortened with "..." to 398 pixels.
StaticTextUI* NameCell(const std::string& text, uint32_t colour);
// The element takes the sprite and its size.
void ShowIcon(GraphUI& element, CV2Sprite* sprite);
ListUI* NewSpinner();
// True when the pointer's y is in the spinner's upper half (height / 2 pixels).
bool IsUpClick(GameUi* spinner, int32_t pointerY);
// The list's last click when it fell on a row's spinner (column 4): the row, and whether the
// pointer is on the up arrow.
struct SpinnerClick {
    int32_t row;
    bool up;
};
std::optional<SpinnerClick> ClickedSpinner(ListUI& list);
// A value text of the panels: the value colour, wrapped at the view width.
void SetValue(StaticTextUI& text, const std::string& value);
void SetCaption(StaticTextUI& text, int textId);
void Notice(int textId);

// The list of a trainer window with what stands over it: five centred columns 38 high (icon, name,
// cost, value, spinner), the row marker, the scroll arrows and the headers of the name, cost and
// value columns.
class TrainerList {
public:
    // `event` takes the list's clicks; the headers show the three texts.
    TrainerList(EventVisitor* event, int nameHeader, int costHeader, int valueHeader);
    ListUI& List() { return list_; }
    // The list, then the three headers, join the window's children.
    void AddTo(GameUi& window);
    // At their places from the window's corner.
    void Place(int32_t x, int32_t y);
    // A row: `first` (its icon cell, which the list owns from then on), the name, the cost and the
    // value in `colour`, and a spinner.
    void AddRow(GraphUI* first, const std::string& name, const std::string& cost, const std::string& value,
                uint32_t colour);

private:
    ListUI list_;
    GraphUI rowMarker_, upArrow_, downArrow_;
    StaticTextUI nameHeader_, costHeader_, valueHeader_;
};
}  // namespace trainrows

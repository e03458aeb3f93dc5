#include "Interface/character/TrainerRows.h"

#include <initializer_list>

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "ui/ButtonUi.h"
#include "ui/EventVisitor.h"

namespace trainrows {

StaticTextUI* TextCell(const std::string& text, uint32_t colour, int32_t wrap, int fontKind) {
    auto* cell = new StaticTextUI;
    cell->centred = false;
    cell->SetText(text, colour, wrap, 0, false, fontKind, false);
    TextLabel* label = cell->GetLabel();
    cell->SetRect(UIRect(0, 0, label ? label->GetTextWidth() : 0, label ? label->GetHeight() : 0));
    return cell;
}

StaticTextUI* NameCell(const std::string& text, uint32_t colour) {
    auto* cell = new StaticTextUI;
    cell->centred = false;
    cell->SetText(text, colour, 198, 0, false, 1, false);
    cell->Ellipsize(398);
    TextLabel* label = cell->GetLabel();
    cell->SetRect(UIRect(0, 0, label ? label->GetTextWidth() : 0, label ? label->GetHeight() : 0));
    return cell;
}

void ShowIcon(GraphUI& element, CV2Sprite* sprite) {
    element.SetExternalSprite(sprite);
    element.SetRect(UIRect(0, 0, sprite ? sprite->GetWidth() : 0, sprite ? sprite->GetHeight() : 0));
}

ListUI* NewSpinner() {
    auto* spin = new ListUI(EmptyEvent::Instance());
    spin->SetRect(UIRect(0, 0, 16, 21));
    spin->SetColumns(1, 10, UIRect(0, 0, 0, 1));
    spin->SetColumnWidth(0, 16);
    const struct {
        const char *normal, *hover;
        int tooltip;
    } arrows[] = {{"V3_SpinUP_N", "V3_SpinUP_H", 337}, {"V3_SpinDN_N", "V3_SpinDN_H", 338}};
    for (const auto& a : arrows) {
        auto* b = new ButtonUi(EmptyEvent::Instance(), "", 0);
        b->SetSprites(a.normal, false, "");
        b->SetHoverSprites(a.hover, false, "");
        b->SetTooltipTextId(a.tooltip);
        b->SetRect(UIRect(0, 0, 16, 11));
        spin->AddRow(false);
        spin->SetLastRowCell(0, b);
    }
    return spin;
}

bool IsUpClick(GameUi* spinner, int32_t pointerY) {
    if (!spinner) return false;
    const UIRect r = spinner->GetRect();
    return pointerY < r.top + r.Height() / 2;
}

std::optional<SpinnerClick> ClickedSpinner(ListUI& list) {
    if (list.GetClickedColumn() != 4 || !list.GetClickedItem()) return std::nullopt;
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    return SpinnerClick{list.GetClickedRow(), IsUpClick(list.GetCellInClickedRow(4), y)};
}

void SetValue(StaticTextUI& text, const std::string& value) {
    text.SetText(value, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
}

void SetCaption(StaticTextUI& text, int textId) {
    text.SetText(LocalizedTextTable::Get(textId), windowcolour::kTitle, Global::GetInstance().GetViewWidth(), 0, false,
                 0, false);
}

void Notice(int textId) { Notices::Post(LocalizedTextTable::Get(textId), Notices::Style::kLogOnly); }
TrainerList::TrainerList(EventVisitor* event, int nameHeader, int costHeader, int valueHeader) : list_(event) {
    list_.SetColumns(5, 38, UIRect(0, 0, 2, 0));
    const int widths[] = {40, 198, 70, 44, 24};
    for (int c = 0; c < 5; ++c) {
        list_.SetColumnWidth(c, widths[c]);
        list_.SetColumnCentered(c, true);
    }
    rowMarker_.SetSprites("V3_BuyBackListSelect", false, "");
    rowMarker_.SetRect(UIRect(0, 0, 384, 38));
    list_.SetSelectionMarker(&rowMarker_, 0, 0);
    list_.SetUpButton(&upArrow_);
    list_.SetDownButton(&downArrow_);
    SetCaption(nameHeader_, nameHeader);
    SetCaption(costHeader_, costHeader);
    SetCaption(valueHeader_, valueHeader);
}

void TrainerList::AddTo(GameUi& window) {
    for (GameUi* c : std::initializer_list<GameUi*>{&list_, &nameHeader_, &costHeader_, &valueHeader_})
        window.AddChild(c);
}

void TrainerList::Place(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    list_.SetLayout(x, y, 20, 40, 92, 444, 395, &upArrow_, &downArrow_);
    nameHeader_.SetRect(at(78, 68, 278, 85));
    costHeader_.SetRect(at(283, 68, 350, 85));
    valueHeader_.SetRect(at(355, 68, 396, 85));
}

void TrainerList::AddRow(GraphUI* first, const std::string& name, const std::string& cost, const std::string& value,
                         uint32_t colour) {
    const int32_t wide = Global::GetInstance().GetViewWidth();
    list_.AddRow(false);
    list_.SetLastRowCell(0, first);
    list_.SetLastRowCell(1, NameCell(name, colour));
    list_.SetLastRowCell(2, TextCell(cost, colour, wide, 0));
    list_.SetLastRowCell(3, TextCell(value, colour, wide, 0));
    list_.SetLastRowCell(4, NewSpinner());
}

}  // namespace trainrows

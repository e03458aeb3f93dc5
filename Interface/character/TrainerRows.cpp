#include "Interface/character/TrainerRows.h"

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
void SetUpList(ListUI& list, GraphUI& rowMarker, GraphUI& upArrow, GraphUI& downArrow) {
    list.SetColumns(5, 38, UIRect(0, 0, 2, 0));
    const int widths[] = {40, 198, 70, 44, 24};
    for (int c = 0; c < 5; ++c) {
        list.SetColumnWidth(c, widths[c]);
        list.SetColumnCentered(c, true);
    }
    rowMarker.SetSprites("V3_BuyBackListSelect", false, "");
    rowMarker.SetRect(UIRect(0, 0, 384, 38));
    list.SetSelectionMarker(&rowMarker, 0, 0);
    list.SetUpButton(&upArrow);
    list.SetDownButton(&downArrow);
}

}  // namespace trainrows

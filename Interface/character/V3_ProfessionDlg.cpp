#include "Interface/character/V3_ProfessionDlg.h"

#include <atomic>
#include <cstdio>

#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "sprites/CV2Sprite.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

namespace {

constexpr int32_t kProfessionRowWrap = 640;
constexpr int kCraftText = 601, kLeftHeadingText = 603, kRightHeadingText = 606, kProfessionWindowHelp = 261;
constexpr int kProfessionHelpText = 1081;

tabbed::HotkeyGate g_professionHotkey;
std::atomic<TextFont*> g_professionRowFont{nullptr};

// Holds the Player lock for a read of the crafting data.
class PlayerRead {
public:
    PlayerRead() { VRKPlayer::Instance().Lock(); }
    ~PlayerRead() { VRKPlayer::Instance().Unlock(); }
    PlayerRead(const PlayerRead&) = delete;
    PlayerRead& operator=(const PlayerRead&) = delete;
    const CraftingEntry* Data() const { return VRKPlayer::Instance().FirstCrafting(); }
};

// Text cut to what a 256-byte field holds.
std::string Fit(std::string s) {
    if (s.size() > V3_ProfessionDlg::kLineBytes) s.resize(V3_ProfessionDlg::kLineBytes);
    return s;
}

void ProfessionSetRowText(V3_ProfessionDlg::ListDlgUI& row, const std::string& text) {
    row.SetText(text, windowcolour::kValue, kProfessionRowWrap, 0, false, 0, false);
    row.text = text;
    const int32_t height = row.GetLabel() ? row.GetLabel()->GetHeight() : 0;
    row.SetRect(UIRect(0, 0, row.GetTextWidth(), height));
}

V3_ProfessionDlg::ListDlgUI* NewRow(const std::string& text, int32_t id, bool centred) {
    auto* row = new V3_ProfessionDlg::ListDlgUI;
    row->centred = centred;
    ProfessionSetRowText(*row, text);
    row->kind = 1;
    row->id = id;
    return row;
}

// The clicked row when it is one the window built and names a recipe (or a profession).
const V3_ProfessionDlg::ListDlgUI* UsableRow(GameUi* clicked, bool needsId) {
    auto* row = dynamic_cast<V3_ProfessionDlg::ListDlgUI*>(clicked);
    if (!row || row->kind <= 0 || (needsId && row->id < 0)) return nullptr;
    return row;
}

}  // namespace

V3_ProfessionDlg& V3_ProfessionDlg::GetInstance() {
    static V3_ProfessionDlg window;
    return window;
}

void V3_ProfessionDlg::SetRowFont(TextFont* font) { g_professionRowFont.store(font); }

V3_ProfessionDlg::V3_ProfessionDlg()
    : CharacterFrame({"V3_ProfessionBack2", "V3_ProfessionBack2Mask", "V3_ProfessionIcon", 3, kLeftHeadingText},
                     g_professionHotkey),
      craft_(&craftEvent_, LocalizedTextTable::Get(kCraftText), windowcolour::kTitle),
      professions_(&professionEvent_),
      recipes_(&recipeEvent_),
      product_(&productEvent_) {
    for (EventVisitor* e : {static_cast<EventVisitor*>(&craftEvent_), static_cast<EventVisitor*>(&professionEvent_),
                            static_cast<EventVisitor*>(&recipeEvent_)})
        EventVisitor::SetOwner(e, this);
    for (auto& b : ingredientButtons_) {
        b = std::make_unique<ButtonUi>(&ingredientEvent_, "", 0);
        b->SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    }
    tabbed::SetButtonSprites(craft_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    craft_.SetHelpTextId(kCraftText);
    craft_.Hide();

    professions_.SetColumns(2, 18, UIRect(0, 0, 4, 1));
    professions_.SetColumnWidth(0, 89);
    professions_.SetColumnWidth(1, 44);
    professions_.SetColumnCentered(1, true);
    professionMarker_.SetSprites("V3_ProfessionSelect", false, "");
    professionMarker_.SetRect(UIRect(0, 0, 137, 18));
    professions_.SetSelectionMarker(&professionMarker_, -2, 0);

    recipes_.SetColumns(1, 20, UIRect(0, 0, 0, 1));
    recipes_.SetColumnWidth(0, 508);
    recipeMarker_.SetSprites("V3_ProfessionIngredientSelect2", false, "");
    recipeMarker_.SetRect(UIRect(0, 0, 508, 20));
    recipes_.SetSelectionMarker(&recipeMarker_, 0, 0);

    product_.SetColumns(1, 138, UIRect(0, 0, 0, 0));
    product_.SetColumnWidth(0, 140);
    product_.SetColumnCentered(0, true);

    for (auto* h : {&leftHeading_, &rightHeading_}) h->centred = false;
    const int32_t view = Global::GetInstance().GetViewWidth();
    leftHeading_.SetText(LocalizedTextTable::Get(kLeftHeadingText), windowcolour::kTitle, view, 0, false, 0, false);
    rightHeading_.SetText(LocalizedTextTable::Get(kRightHeadingText), windowcolour::kTitle, view, 0, false, 0, false);
    SetTooltipTextId(kProfessionWindowHelp);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& t : tabs_) AddChild(t.get());
    for (auto& b : ingredientButtons_) AddChild(b.get());
    AddChild(&craft_);
    AddChild(&professions_);
    AddChild(&recipes_);
    AddChild(&product_);
    AddChild(&leftHeading_);
    AddChild(&rightHeading_);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

void V3_ProfessionDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    for (int k = 0; k < kRows; ++k)
        ingredientButtons_[size_t(k)]->SetButtonRect(at(362, 123 + 11 * k, 509, 134 + 11 * k));
    craft_.SetButtonRect(at(257, 404, 349, 428));
    professions_.SetRect(at(38, 120, 174, 232));
    recipes_.SetLayout(x, y, 20, 37, 245, 566, 390, &recipeUp_, &recipeDown_);
    product_.SetRect(at(179, 96, 318, 233));
    leftHeading_.SetRect(at(38, 97, 174, 114));
    rightHeading_.SetRect(at(331, 97, 565, 114));
}

std::vector<ButtonUi*> V3_ProfessionDlg::CaptionedButtons() {
    std::vector<ButtonUi*> out = Tabs();
    out.push_back(&craft_);
    return out;
}

void V3_ProfessionDlg::OpeningSteps() {
    craft_.Hide();
    professions_.Clear();
    recipes_.Clear();
    ClearIngredientRows();
    VRKPacket p;
    p.Put16(kDataRequest);
    Comm::Get().SendPacket(p);
}

void V3_ProfessionDlg::ClearIngredientRows() {
    product_.Clear();
    rows_.fill(IngredientRow{});
    tooltipState_.fill(kNoTooltip);
}

void V3_ProfessionDlg::SetProfessions() {
    CriticalSectionLock ui(InterfaceUiLock());
    professions_.Clear();
    PlayerRead read;
    const CraftingEntry* data = read.Data();
    if (!data) return;
    for (const auto& p : data->professions) {
        professions_.AddRow(false);
        const std::string name = p->name;
        ListDlgUI* nameRow = NewRow(name, p->index, false);
        nameRow->SetTooltipLabel(
            FontManager::Get().NewLabelFont0(LocalizedTextTable::Get(kProfessionHelpText + p->index)));
        professions_.SetLastRowCell(0, nameRow);
        professions_.SetLastRowCell(1, NewRow(std::to_string(p->value), p->index, true));
    }
    professions_.SetPosition(0);
}

void V3_ProfessionDlg::FillRecipeList(int32_t professionIndex) {
    CriticalSectionLock ui(InterfaceUiLock());
    recipes_.Clear();
    if (professionIndex == -1) return;
    PlayerRead read;
    const CraftingEntry* data = read.Data();
    if (!data) return;
    for (const auto& r : data->formulas) {
        if (r->professionIndex != professionIndex) continue;
        recipes_.AddRow(false);
        recipes_.SetLastRowCell(0, NewRow(Fit(r->name), r->recipeId, false));
    }
    recipes_.SetPosition(0);
}

void V3_ProfessionDlg::ProfessionClicked() {
    GameUi* clicked = professions_.GetClickedItem();
    ClearIngredientRows();
    const ListDlgUI* row = UsableRow(clicked, false);
    FillRecipeList(row ? row->id : -1);
}

std::string V3_ProfessionDlg::FullLine(int32_t needed, const std::string& name, int32_t owned) {
    char buffer[kLineBytes + 1];
    std::snprintf(buffer, sizeof buffer, "%d x  %s  (%d/%d)", needed, name.c_str(), owned, needed);
    return buffer;
}

std::string V3_ProfessionDlg::ShortLine(const std::string& name) {
    std::string shown = Fit(name);
    if (shown.size() > kNameShown) shown = shown.substr(0, kNameCut) + "...";
    char buffer[kLineBytes + 1];
    std::snprintf(buffer, sizeof buffer, "x  %s", shown.c_str());
    return buffer;
}

void V3_ProfessionDlg::FillFormulaDetails() {
    CriticalSectionLock ui(InterfaceUiLock());
    ClearIngredientRows();
    for (auto& b : ingredientButtons_)
        if (TextLabel* l = b->GetTooltipLabel()) l->SetTextKeepStyle("");
    const ListDlgUI* row = UsableRow(recipes_.GetClickedItem(), true);
    if (!row) {
        if (craft_.IsVisible()) craft_.Hide();
        return;
    }
    PlayerRead read;
    const CraftingEntry* data = read.Data();
    if (!data) return;
    for (const auto& r : data->formulas) {
        if (r->recipeId != row->id) continue;
        CV2Sprite* sprite = ItemIcons().Get(r->iconId);
        auto* picture = new GraphUI;
        picture->SetExternalSprite(sprite);
        picture->SetRect(UIRect(0, 0, sprite ? sprite->GetWidth() : 0, sprite ? sprite->GetHeight() : 0));
        product_.AddRow(false);
        product_.SetLastRowCell(0, picture);
        // Every ingredient counts for the button; the rows show the first ten.
        bool allEnough = true;
        for (size_t k = 0; k < r->ingredients.size(); ++k) {
            const CraftingIngredient& in = *r->ingredients[k];
            const bool enough = in.owned >= in.needed;
            allEnough = allEnough && enough;
            if (k >= size_t(kRows)) continue;
            IngredientRow& out = rows_[k];
            out.present = true;
            out.needed = in.needed;
            out.owned = in.owned;
            out.colour = enough ? kEnoughColour : kShortColour;
            out.fullLine = FullLine(in.needed, in.name, in.owned);
            out.shortLine = ShortLine(in.name);
            tooltipState_[k] = kTooltipPending;
        }
        if (allEnough && !craft_.IsVisible()) craft_.Unhide();
        if (!allEnough && craft_.IsVisible()) craft_.Hide();
        return;
    }
}

void V3_ProfessionDlg::SetFormulas() {
    CriticalSectionLock ui(InterfaceUiLock());
    {
        PlayerRead read;
        const CraftingEntry* data = read.Data();
        if (!data) return;
        int32_t n = 0;
        for (const auto& p : data->professions) {
            auto* cell = dynamic_cast<ListDlgUI*>(professions_.GetCell(1, n++));
            if (cell) ProfessionSetRowText(*cell, std::to_string(p->value));
        }
    }
    FillFormulaDetails();
}

void V3_ProfessionDlg::Craft() {
    const ListDlgUI* row = UsableRow(recipes_.GetClickedItem(), true);
    if (!row) return;
    VRKPacket p;
    p.Put16(kCraftRequest).Put16(uint16_t(row->id & 0xFFFF));
    Comm::Get().SendPacket(p);
}

void V3_ProfessionDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    CharacterFrame::Draw(params);
    DrawRows();
    ApplyTooltips();
}

void V3_ProfessionDlg::DrawRows() {
    TextFont* font = g_professionRowFont.load();
    if (!font) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    const UIRect r = GetRect();
    for (int k = 0; k < kRows; ++k) {
        const IngredientRow& row = rows_[size_t(k)];
        if (!row.present) continue;
        const int32_t y = r.top + 121 + 11 * k;
        char counts[64];
        std::snprintf(counts, sizeof counts, "%d", row.needed);
        font->DrawColorText(dc.Get(), r.left + 332, y, row.colour, 0, counts, 0);
        font->DrawColorText(dc.Get(), r.left + 353, y, row.colour, 0, row.shortLine, 0);
        std::snprintf(counts, sizeof counts, "(%d/%d)", row.owned, row.needed);
        font->DrawColorText(dc.Get(), r.left + 510, y, row.colour, 0, counts, 0);
    }
}

void V3_ProfessionDlg::ApplyTooltips() {
    for (int k = 0; k < kRows; ++k) {
        if (tooltipState_[size_t(k)] != kTooltipPending) continue;
        ButtonUi& b = *ingredientButtons_[size_t(k)];
        if (TextLabel* l = b.GetTooltipLabel())
            l->SetText(rows_[size_t(k)].fullLine, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, true,
                       true, false, false);
        b.RefreshTooltip();
        tooltipState_[size_t(k)] = kTooltipDone;
    }
}

void V3_ProfessionDlg::CraftEvent::LeftClicked() { static_cast<V3_ProfessionDlg*>(GetOwner())->Craft(); }
void V3_ProfessionDlg::ProfessionListEvent::LeftClicked() {
    static_cast<V3_ProfessionDlg*>(GetOwner())->ProfessionClicked();
}
void V3_ProfessionDlg::RecipeListEvent::LeftClicked() {
    static_cast<V3_ProfessionDlg*>(GetOwner())->FillFormulaDetails();
}

// The crafting window (tab 3 of the tabbed windows): the player's professions with their numbers,
// the recipes of the clicked profession, and for the clicked recipe its product's picture, up to
// ten ingredient lines (needed, name, owned) and a craft button shown only while every ingredient
// is there in sufficient number. Every count comes from the server (request 203 on opening,
// request 205 to craft); the window never looks at the inventory.
//
// Locks: SetProfessions, SetFormulas, FillRecipeList, the opening and the recipe click take the UI
// lock themselves; the other clicks and Draw run inside the UI root's handling, which holds it.
// The crafting data is read under the Player lock, inside the UI lock.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class TextFont;

class V3_ProfessionDlg : public CharacterFrame {
public:
    static constexpr int kRows = 10;
    static constexpr size_t kLineBytes = 255;
    static constexpr size_t kNameShown = 25, kNameCut = 22;
    static constexpr uint16_t kDataRequest = 203, kCraftRequest = 205;
    static constexpr uint32_t kEnoughColour = 0x00FF00, kShortColour = windowcolour::kValue;

    // A row of the profession and recipe lists: its text, kind (1 for every row built here) and
    // id (a profession index or a recipe id).
    class ListDlgUI : public StaticTextUI {
    public:
        std::string text;
        int32_t kind = 0;
        int32_t id = 0;
    };

    struct IngredientRow {
        bool present = false;
        std::string fullLine;   // "%d x  %s  (%d/%d)": the tooltip of the ingredient button
        std::string shortLine;  // "x  %s" with the name cut to 22 characters and "..." past 25
        int32_t needed = 0;
        int32_t owned = 0;
        uint32_t colour = 0;
    };
    enum TooltipState : int32_t { kNoTooltip = 0, kTooltipPending = 1, kTooltipDone = 2 };

    static V3_ProfessionDlg& GetInstance();
    // The third game font, in which the ingredient lines are drawn (none: not drawn).
    static void SetRowFont(TextFont* font);

    void SetProfessions();
    void SetFormulas();
    void FillRecipeList(int32_t professionIndex);
    void FillFormulaDetails();
    void ClearIngredientRows();
    void Craft();
    void ProfessionClicked();
    void Draw(const DrawParams* params) override;

    // The ingredient line texts (tests and the draw).
    static std::string FullLine(int32_t needed, const std::string& name, int32_t owned);
    static std::string ShortLine(const std::string& name);

    const IngredientRow& Row(int k) const { return rows_[size_t(k)]; }
    int32_t TooltipStateOf(int k) const { return tooltipState_[size_t(k)]; }
    ListUI& ProfessionList() { return professions_; }
    ListUI& RecipeList() { return recipes_; }
    ListUI& ProductList() { return product_; }
    ButtonUi& CraftButton() { return craft_; }
    ButtonUi& IngredientButton(int k) { return *ingredientButtons_[size_t(k)]; }

private:
    V3_ProfessionDlg();
    void OpeningSteps() override;
    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override;
    void DrawRows();
    void ApplyTooltips();

    class CraftEvent : public EventVisitor {
        void LeftClicked() override;
    };
    class ProfessionListEvent : public EventVisitor {
        void LeftClicked() override;
    };
    class RecipeListEvent : public EventVisitor {
        void LeftClicked() override;
    };
    class NothingEvent : public EventVisitor {};

    CraftEvent craftEvent_;
    ProfessionListEvent professionEvent_;
    RecipeListEvent recipeEvent_;
    NothingEvent productEvent_, ingredientEvent_;

    std::array<std::unique_ptr<ButtonUi>, kRows> ingredientButtons_;
    ButtonUi craft_;
    ListUI professions_, recipes_, product_;
    GraphUI professionMarker_, recipeMarker_, recipeUp_, recipeDown_;
    StaticTextUI leftHeading_, rightHeading_;
    std::array<IngredientRow, kRows> rows_{};
    std::array<int32_t, kRows> tooltipState_{};
};

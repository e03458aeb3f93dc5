// The main bar's macro row: the 108 macro buttons (nine pages of twelve) linked to the macro
// window's slots, the page shown with its number, and the page up/down buttons. The bar adds the
// row's controls among its own and places them with it.
#pragma once
#include <array>
#include <cstdint>

#include "ui/ButtonUi.h"
#include "ui/EventVisitor.h"
#include "ui/StaticTextUI.h"

class MacroItemUI;

// One of the 108 macro buttons: it links to the macro row in the macro window's slot of the same
// page and column, draws that row's icon centred with the quantity under it, and runs the macro on
// a click (a single click with ONE_CLICK_MACROS, else a double click). It owns nothing of the
// macro; an empty button still takes the clicks.
class MacroButtonUI final : public GraphUI {
public:
    // Quantities above it show as it.
    static constexpr int64_t kMaxShownQuantity = 9999;

    MacroButtonUI();
    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    void Draw(const DrawParams* params) override;
    void SetLink(MacroItemUI* link) { link_ = link; }
    MacroItemUI* GetLink() const { return link_; }
    void SetIndex(int index) { index_ = index; }
    int GetIndex() const { return index_; }
    StaticTextUI& QuantityLabel() { return quantity_; }

private:
    void Run();
    MacroItemUI* link_ = nullptr;
    int index_ = 0;
    StaticTextUI quantity_;
};

class MainBarMacroRow {
public:
    static constexpr int kPages = 9, kColumns = 12;

    // The page buttons' events; each turns this row's page.
    class PageUpEvent final : public EventVisitor {
    public:
        explicit PageUpEvent(MainBarMacroRow& row) : row_(row) {}
        void LeftClicked() override;

    private:
        MainBarMacroRow& row_;
    };
    class PageDownEvent final : public EventVisitor {
    public:
        explicit PageDownEvent(MainBarMacroRow& row) : row_(row) {}
        void LeftClicked() override;

    private:
        MainBarMacroRow& row_;
    };

    // Numbers the buttons and shows the first page.
    MainBarMacroRow();
    MainBarMacroRow(const MainBarMacroRow&) = delete;
    MainBarMacroRow& operator=(const MainBarMacroRow&) = delete;

    // Places the page number, the page buttons and every macro button for the bar's top-left
    // (x, y), its controls shifted `s` left.
    void Place(int32_t x, int32_t y, int32_t s);
    // Writes the shown page's number (from 1) in the number label.
    void ShowPageNumber();
    // Links every button to the macro window's slot of its page and column, with the macro's name
    // as its tooltip.
    void RefreshButtons();
    // From now on the buttons copy the macro window's slots whenever they change.
    void FollowMacroWindow();
    // Page up goes one page back (below the first to the last), page down one forward (past the
    // last to the first); the twelve buttons of the new page show, all others hide.
    void PageUp();
    void PageDown();
    int GetPage() const { return page_; }

    // ---- controls ----
    MacroButtonUI& Button(int page, int column) { return buttons_[size_t(page)][size_t(column)]; }
    StaticTextUI& PageNumber() { return pageNumber_; }
    ButtonUi& PageUpButton() { return pageUp_; }
    ButtonUi& PageDownButton() { return pageDown_; }
    PageUpEvent& PageUpClicks() { return pageUpEvent_; }
    PageDownEvent& PageDownClicks() { return pageDownEvent_; }

private:
    void ShowPage(int page);

    int page_ = 0;
    PageUpEvent pageUpEvent_{*this};
    PageDownEvent pageDownEvent_{*this};
    StaticTextUI pageNumber_;
    ButtonUi pageUp_, pageDown_;
    std::array<std::array<MacroButtonUI, kColumns>, kPages> buttons_;
};

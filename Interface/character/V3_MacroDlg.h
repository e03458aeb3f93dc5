// The macro window: the player's spell, skill and item macros as a list of rows (icon, name, key)
// and the 9 x 12 slots of the macro bar, which the main bar copies. Rows are made by the windows
// that own the macros' sources (the spell book, the statistics window, the inventory) through
// AddMacro; the window binds keys to them through the key-capture prompt, places them in slots,
// deletes them, stores them when the character files are saved and runs them from their keys.
//
// Locks: AddMacro, StoreMacros, ReloadMacros, ClearMacroButtons, the delete click, IsKeyBound
// and the lookup of TriggerMacroKey take the UI lock themselves; the other handlers run inside
// the UI root's input and draw handling, which holds it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/MacroContract.h"
#include "input/HotKey.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_MacroDlg : public CharacterFrame, public MacroBook {
public:
    static constexpr int kPages = 9, kColumns = 12;
    static constexpr int kSlots = kPages * kColumns;

    // One slot of the macro bar: the row it holds (not owned) and its index (page x 12 + slot).
    class MacroButtonUI : public GraphUI {
    public:
        MacroItemUI* row = nullptr;
        int32_t index = 0;
        // The second click of a double click runs the held macro at once; every press is taken.
        bool LeftButtonDown(UIPoint p) override;
        // A held row is taken out (its flag cleared); an empty slot takes the selected row.
        bool RightButtonDown(UIPoint p) override;
        // The held row's icon centred in the slot.
        void Draw(const DrawParams* params) override;
    };

    static V3_MacroDlg& GetInstance();

    // Keeps a new macro of a source unless a row of the same name and source kind exists (with
    // CAN_ADD_SAME_MACRO off); announced adds and refusals are told in the chat log. The window
    // takes the control either way.
    bool AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce) override;
    // Every source ever handed to AddMacro stores the macros of its kind, in list order.
    void StoreMacros();
    // The default macros of every source that has some (the three item macros) and nothing else;
    // the slots-changed listeners hear of it.
    void ReloadMacros();
    // Called, under the UI lock, whenever the slots change (the main bar copies them).
    void AddSlotsChangedListener(std::function<void()> listener);
    // No macro and no slot in use; the main bar's copies are emptied in the same locked call.
    void ClearMacroButtons();
    // Empties every slot that holds the row.
    void UnbindMacro(MacroItemUI* row);
    // True when a macro was bound to the combination (run or held back by the repeat guard);
    // false for a refused typing key, while a key is being captured and when no macro has it.
    bool TriggerMacroKey(HotKey key);
    // True when a macro has the combination.
    bool IsKeyBound(HotKey key);
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;

    // The clicks.
    void EditSelectedKey();
    void DeleteSelected();
    void PageUp();
    void PageDown();

    // Under the UI lock. Null outside the grid or for an empty slot.
    MacroItemUI* GetSlot(int page, int column);
    // Under the UI lock: puts a row into a slot (null empties it) and refreshes the main bar. A
    // slot outside the grid changes nothing.
    void SetSlot(int page, int column, MacroItemUI* item);
    // Empties every slot and refreshes the main bar.
    void ClearSlots();
    // The controls of a source's rows, in list order.
    std::vector<MacroDataUI*> MacrosOf(MacroEvent* source);

    // What tests look at.
    ListUI& List() { return list_; }
    MacroButtonUI& Slot(int index) { return slots_[size_t(index)]; }
    int32_t CurrentPage() const { return page_; }
    bool IsCapturingKey() const { return capturing_; }
    int32_t RowCount() { return list_.RowCount(); }
    MacroItemUI* Row(int32_t i) { return dynamic_cast<MacroItemUI*>(list_.GetCell(0, i)); }
    StaticTextUI* KeyText(int32_t i) { return dynamic_cast<StaticTextUI*>(list_.GetCell(2, i)); }
    StaticTextUI& PageNumber() { return pageNumber_; }
    // Forgets the repeat guard (tests).
    static void ResetRepeatGuard();

protected:
    void PlaceControls(int32_t x, int32_t y) override;
    void PreDraw() override;
    std::vector<ButtonUi*> CaptionedButtons() override;

private:
    V3_MacroDlg();

    class ClickEvent : public EventVisitor {
    public:
        explicit ClickEvent(void (V3_MacroDlg::*action)()) : action_(action) {}
        void LeftClicked() override { (static_cast<V3_MacroDlg*>(GetOwner())->*action_)(); }

    private:
        void (V3_MacroDlg::*action_)();
    };
    class MacroListEvent : public EventVisitor {
    public:
        void LeftDoubleClicked() override { static_cast<V3_MacroDlg*>(GetOwner())->EditSelectedKey(); }
    };

    void EmptySlots();
    void ShowPageSlots();
    void SlotsChanged();
    MacroItemUI* FindRow(HotKey key);

    int32_t page_ = 0;
    int32_t editedSerial_ = -1;
    bool capturing_ = false;
    std::vector<MacroEvent*> registry_;
    std::vector<std::function<void()>> slotsChanged_;

    MacroListEvent listEvent_;
    ClickEvent deleteEvent_{&V3_MacroDlg::DeleteSelected};
    ClickEvent upEvent_{&V3_MacroDlg::PageUp};
    ClickEvent downEvent_{&V3_MacroDlg::PageDown};
    ListUI list_;
    GraphUI marker_, scrollUp_, scrollDown_;
    StaticTextUI nameHeading_, keyHeading_, pageNumber_;
    ButtonUi delete_;
    std::array<MacroButtonUI, kSlots> slots_;
    ButtonUi pageUp_, pageDown_;
    int32_t shownPage_ = -1;
};

// The shared drop-down list: a small pop-up list of text entries standing in for a combo box. The
// owner fills it, opens it next to its own button and receives the clicked entry's text in
// OnComboResult (mode, text) while the list is still open and modal; the list hides afterwards.
// Closed without a choice it tells nobody. It takes no keys. While shown, the on-screen notices
// move 176 pixels right. Every operation runs under the UI lock, taken by the caller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_ComboDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 176, kHeight = 141;
    static constexpr int32_t kRowHeight = 20;

    // A row of the list: a label that keeps its entry's text.
    class ComboDlgUI : public StaticTextUI {
    public:
        std::string entry;
    };

    static V3_ComboDlg& GetInstance();
    ~V3_ComboDlg() override;

    // Every entry goes.
    void Clear();
    void AddEntry(const std::string& text);
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    BoxUi* GetOwner() const { return owner_; }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Scrolls to the row (past the range: the last page), lays the list out and shows it.
    void Open(int mode, int firstVisibleRow);
    void MoveTo(int32_t x, int32_t y);
    bool OnKeyDown(HotKey key) override;
    // A click on an entry: the owner hears it, then the list hides.
    void EntryClicked();
    // The entries' texts in list order.
    const std::vector<std::string>& Entries() const { return entries_; }

    int GetMode() const { return mode_; }
    ListUI& List() { return list_; }
    ButtonUi& CloseButton() { return close_; }

private:
    class CbListEvent final : public EventVisitor {
    public:
        explicit CbListEvent(V3_ComboDlg* c) : combo(c) {}
        void LeftClicked() override { combo->EntryClicked(); }
        V3_ComboDlg* combo;
    };

    V3_ComboDlg();

    BoxUi* owner_ = nullptr;
    std::vector<std::string> entries_;
    int32_t x_ = 0, y_ = 0;
    int mode_ = 0;
    CbListEvent listEvent_{this};
    GraphUI background_, marker_, up_, down_;
    ListUI list_{&listEvent_};
    ButtonUi close_{&hideEvent_, "", 0};
};

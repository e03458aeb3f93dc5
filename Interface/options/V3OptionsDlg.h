// The options window: one of the nine tabbed windows (the character windows' frame), with the
// per-character on/off options in nine categories, one button per category, and the Reset, Reset
// GUI and Low CPU buttons. Each row is a label and a check box; a click in the check-box column
// runs the row's action (OptionCatalogue) and the list is built again from the option values.
// The window keeps no option values of its own. A list filled before the display existed (the
// window is built at start-up) is filled again when the window opens.
//
// Locks: every entry point runs under the UI lock (re-entrant); ShowCategory takes it itself.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/HudBars.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3OptionsDlg : public CharacterFrame {
public:
    static constexpr int kLastTab = 7;
    static constexpr int kTitleText = 1158;
    static constexpr int kResetGuiText = 1190;

    // One row's label: the text, the value shown when it was made and the row's action.
    class OptDlgUi : public StaticTextUI {
    public:
        std::string label;
        bool ticked = false;
        void (*action)() = nullptr;
        bool header = false;
    };
    // One row's check box; its pictures follow the value it was made with.
    class OptDlgToggleUi : public ButtonUi {
    public:
        OptDlgToggleUi() : ButtonUi(nullptr, "", 0) {}
        std::string label;
        bool ticked = false;
    };

    static V3OptionsDlg& GetInstance();

    // The frame's Toggle (last tab 7), OnHotkey, Draw, MoveTo and moves.
    void BeginDrag(UIPoint pressed) { BeginMove(pressed); }
    void EndDrag() { EndMove(); }
    bool IsDragging() const { return IsMoving(); }

    // The list shows the category's header and rows (0..8; another number empties it), keeping
    // its scroll position as far as the new rows allow.
    void ShowCategory(int category);
    int CurrentCategory() const { return category_.load(); }
    // The current category again, with the values as they are now.
    void RebuildList();
    uint32_t RebuildCount() const { return rebuilds_.load(); }

    // A click in the list: column 1 runs the row's action, then the list is rebuilt.
    void ClickRow(int32_t row, int32_t column);
    // The three action buttons.
    void ResetOptions();
    void AskResetGui();
    void ResetGui();
    void ApplyLowCpu();
    void OnConfirmResult(bool yes, int mode) override;

    // After a character's options were read again: every HUD window takes them.
    void ApplyAll();

    // What tests look at.
    ListUI& List() { return list_; }
    ButtonUi& CategoryButton(int i) { return *categories_[size_t(i)]; }

protected:
    // A list whose rows could not draw their captions when it was filled is filled again.
    void OpeningSteps() override;
    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override;

private:
    V3OptionsDlg();

    class CategoryEvent : public EventVisitor {
    public:
        explicit CategoryEvent(int category) : category_(category) {}
        void LeftClicked() override;

    private:
        int category_;
    };
    class OptionsListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ResetEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ResetGuiEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class LowCpuEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    void AddOptionRow(const std::string& label, void (*action)(), bool ticked, bool centred, bool header);
    // Every row's caption has its picture (none can be made before the display exists).
    bool RowCaptionsDrawn();

    std::atomic<int> category_{0};
    std::atomic<uint32_t> rebuilds_{0};
    // Whether the last filling drew every row's caption; under the UI lock.
    bool captionsDrawn_ = false;

    std::array<CategoryEvent, 9> categoryEvents_{CategoryEvent(0), CategoryEvent(1), CategoryEvent(2),
                                                 CategoryEvent(3), CategoryEvent(4), CategoryEvent(5),
                                                 CategoryEvent(6), CategoryEvent(7), CategoryEvent(8)};
    OptionsListEvent listEvent_;
    ResetEvent resetEvent_;
    ResetGuiEvent resetGuiEvent_;
    LowCpuEvent lowCpuEvent_;

    std::array<std::unique_ptr<ButtonUi>, 9> categories_;
    ListUI list_;
    GraphUI marker_, up_, down_;
    ButtonUi reset_, resetGui_, lowCpu_;
};

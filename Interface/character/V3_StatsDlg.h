// The statistics window: the own character's sheet on two pages (attributes and powers), the
// spending of attribute points with an accelerating raise and a commit request, and the buttons
// of the role-play and PvP interaction windows. It keeps no character values of its own: it shows
// what the dispatcher stored in VRKPlayer and turns clicks into requests.
//
// It also shows the player's skills (SkillUse.h: the list of message 39, a skill used from its icon
// at once or on a unit or place picked with the next left click, made into a macro of the macro
// window, and used again by an Alt-click on the world); it places the list and the add-macro
// button and gives way to a pick.
//
// Locks: UpdateCharCheet and the three row setters take the UI lock themselves (the dispatcher
// calls them from the delivery thread); the events run inside the UI root's handling.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/character/SkillUse.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_StatsDlg : public CharacterFrame {
public:
    static constexpr int kRaisableRows = 5;
    static constexpr int kRows = 6;
    enum Page : int32_t { kStatPage = 0, kPowerPage = 1 };

    static V3_StatsDlg& GetInstance();

    // Rebuilds every text of the sheet from the stored values, the pending points and the page.
    void UpdateCharCheet(const char* from);
    // The tooltip of the life (or mana) row only.
    void UpdateLifeText();
    void UpdateManaText();
    // The character's name, renamed by the server: the player record and the sheet take it.
    void TakeCharacterName(const std::string& name);
    // The weight row from the stored weight and limit.
    void UpdateWeightText();
    // The five raisable rows and the points after a raise or a lower.
    void RefreshStatTexts();
    // Above base: green, below: red, equal: the value colour; lighter while points are pending.
    static uint32_t CompareColor(int32_t base, int32_t current, int32_t pending);
    // The alignment band's text.
    static int AlignmentText(int32_t alignment);

    // The clicks (row 1 to 5).
    void Raise(int row);
    void Lower(int row);
    void Commit();
    void ShowPage(int32_t page);
    void OpenRolePlay();
    void OpenPvp();

    // ---- skills ----
    // The skill list, its uses and its macros (SkillUse.h).
    SkillUse& Skills() { return skills_; }
    // What the program's wiring asks of the skills: the Alt-click reuse, the macros' source and
    // their reload from the save.
    int32_t FindSkillRow() { return skills_.FindSkillRow(); }
    SkillMacroEvent& SkillMacroSource() { return skills_.SkillMacroSource(); }
    void ReloadSkillMacros() { skills_.BuildSkillMacrosFromSave(); }
    // Asks the server for the skill list (39), which the skill macros and the item information
    // need whether or not the window was ever opened.
    void RequestSkills();

    // What tests look at.
    int32_t CurrentPage() const { return page_; }
    int32_t Pending(int row) const { return pending_[size_t(row - 1)]; }
    int16_t PendingTotal() const { return pendingTotal_; }
    StaticTextUI& LeftValue(int row) { return leftValue_[size_t(row - 1)]; }
    StaticTextUI& RightValue(int row) { return rightValue_[size_t(row - 1)]; }
    ButtonUi& LeftZone(int row) { return leftZone_[size_t(row - 1)]; }
    ButtonUi& RightZone(int row) { return rightZone_[size_t(row - 1)]; }
    ButtonUi& RaiseButton(int row) { return *raise_[size_t(row - 1)]; }
    ButtonUi& LowerButton(int row) { return *lower_[size_t(row - 1)]; }
    ButtonUi& CommitButton() { return commit_; }
    StaticTextUI& NameValue() { return name_; }
    StaticTextUI& PointsValue() { return pointsValue_; }
    StaticTextUI& AlignmentValue() { return alignValue_; }
    StaticTextUI& ExperienceLeft() { return expValue_[0]; }
    StaticTextUI& ExperienceDone() { return expValue_[1]; }
    GraphUI& HIcon() { return hIcon_; }
    GraphUI& FIcon() { return fIcon_; }
    GraphUI& PowerBackground() { return prBack_; }
    // Forgets the raise's acceleration (tests).
    static void ResetRepeat();

protected:
    void OpeningSteps() override;
    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override;

private:
    V3_StatsDlg();

    class RowEvent : public EventVisitor {
    public:
        RowEvent(int row, bool raise) : row_(row), raise_(raise) {}
        void LeftClicked() override;

    private:
        int row_;
        bool raise_;
    };
    class ClickEvent : public EventVisitor {
    public:
        explicit ClickEvent(void (V3_StatsDlg::*action)()) : action_(action) {}
        void LeftClicked() override { (static_cast<V3_StatsDlg*>(GetOwner())->*action_)(); }

    private:
        void (V3_StatsDlg::*action_)();
    };

    void StatPage() { ShowPage(kStatPage); }
    void PowerPage() { ShowPage(kPowerPage); }
    void WriteStatRows();
    void WriteVitalTooltip(bool life);
    void WritePoints();

    int32_t page_ = kStatPage;
    std::array<int32_t, kRaisableRows> pending_{};
    int16_t pendingTotal_ = 0;

    std::array<RowEvent, kRaisableRows> raiseEvents_{RowEvent(1, true), RowEvent(2, true), RowEvent(3, true),
                                                     RowEvent(4, true), RowEvent(5, true)};
    std::array<RowEvent, kRaisableRows> lowerEvents_{RowEvent(1, false), RowEvent(2, false), RowEvent(3, false),
                                                     RowEvent(4, false), RowEvent(5, false)};
    ClickEvent commitEvent_{&V3_StatsDlg::Commit};
    ClickEvent statPageEvent_{&V3_StatsDlg::StatPage};
    ClickEvent powerPageEvent_{&V3_StatsDlg::PowerPage};
    ClickEvent rolePlayEvent_{&V3_StatsDlg::OpenRolePlay};
    ClickEvent pvpEvent_{&V3_StatsDlg::OpenPvp};

    GraphUI prBack_, statIcons_, prIcons_, hIcon_, fIcon_;
    GraphUI interIcon_[2];
    StaticTextUI interValue_[2];
    StaticTextUI level_, name_, pointsLabel_, pointsValue_, alignLabel_, alignValue_, otherLabel_, otherValue_;
    StaticTextUI expLabel_[2], expValue_[2];
    ButtonUi statPage_, prPage_;
    std::array<std::unique_ptr<ButtonUi>, kRaisableRows> raise_, lower_;
    ButtonUi commit_, pvp_, rp_;
    std::array<StaticTextUI, kRows> leftValue_, rightValue_;
    std::array<ButtonUi, kRows> leftZone_{ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0),
                                          ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0)};
    std::array<ButtonUi, kRows> rightZone_{ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0),
                                           ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0),
                                           ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0)};

    SkillUse skills_{*this};
};

// The statistics window: the own character's sheet on two pages (attributes and powers), the
// spending of attribute points with an accelerating raise and a commit request, and the buttons
// of the role-play and PvP interaction windows. It keeps no character values of its own: it shows
// what the dispatcher stored in VRKPlayer and turns clicks into requests.
//
// It also lists the player's skills (message 39): a skill is used from its icon at once or on a
// unit or place picked with the next left click, made into a macro of the macro window, and
// used again by an Alt-click on the world.
//
// Locks: UpdateCharCheet, the three row setters and SetSkills take the UI lock themselves (the
// dispatcher calls them from the delivery thread); the events run inside the UI root's handling.
// Every row and every waiting pick holds its own copy of its skill.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/character/Skills.h"
#include "Interface/character/V3_MacroDlg.h"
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
    // The icon cell of a skill row; it keeps its own copy of the skill.
    class SkillUI : public GraphUI {
    public:
        explicit SkillUI(const skills::SkillInfo& skill) : skill_(skill) {}
        const skills::SkillInfo& Skill() const { return skill_; }

    private:
        skills::SkillInfo skill_;
    };
    class SkillMacroUI : public MacroDataUI {
    public:
        std::string name;
        uint32_t skillId = 0;
    };
    class SkillMacroEvent : public MacroEvent {
    public:
        void Run(MacroDataUI* macro) override;
        void Store(const std::vector<MacroDataUI*>& macros) override;
        int64_t GetCount(MacroDataUI*) override { return 0; }
    };

    // Rebuilds the rows from the skill list (UI lock taken here).
    void SetSkills();
    // Uses a skill: refused (kind 0), at once (kind 1) or through a pick of the next left click.
    void UseSkill(const skills::SkillInfo& skill);
    // The add-macro button follows the last clicked icon: shown for a usable skill.
    void OnSkillSelected(const skills::SkillInfo& skill);
    // The pick callbacks; they own and free the waiting skill.
    static void OnSkillTargetOrGroundPicked(void* skill, int button);
    static void OnSkillTargetPicked(void* skill, int button);
    // The Alt-click on the world: the last used skill again, a picking one on what is under the
    // pointer at once. Returns the row count.
    int32_t FindSkillRow();
    // The add-macro button.
    void AddSkillMacro();
    // The saved skill macros handed to the macro window (also after a character reload).
    void BuildSkillMacrosFromSave();
    void ReloadSkillMacros() { BuildSkillMacrosFromSave(); }
    SkillMacroEvent& SkillMacroSource() { return skillMacroEvent_; }
    uint32_t LastSkillId() const { return lastSkillId_.load(); }
    ListUI& SkillRows() { return skillList_; }
    ButtonUi& AddMacroButton() { return addMacro_; }
    // The pick cursor: the animated glove of the cursor table.
    static CV2Sprite* GloveCursor();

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
    std::array<ButtonUi, kRows> rightZone_{ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0),
                                           ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0), ButtonUi(nullptr, "", 0)};

    class SkillListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftDoubleClicked() override;
    };
    static void RunSkillPick(skills::SkillInfo* skill, bool orGround);
    SkillMacroUI* NewSkillMacro(uint32_t skillId, const std::string& name);

    SkillListEvent skillListEvent_;
    ClickEvent addMacroEvent_{&V3_StatsDlg::AddSkillMacro};
    SkillMacroEvent skillMacroEvent_;
    ListUI skillList_{&skillListEvent_};
    GraphUI skillMarker_, skillUp_, skillDown_;
    ButtonUi addMacro_;
    std::atomic<uint32_t> lastSkillId_{0};
};

// The skill half of the statistics window: the rows of the skill list (message 39), the use of a
// skill at once or through a pick of the next left click, the Alt-click reuse of the last skill,
// the add-macro button and the skill macros of the macro window with their saved records. The
// window it lives in shows the list and the button among its controls; a pick makes it give way.
//
// Locks: SetSkills takes the UI lock itself (the dispatcher calls it from the delivery thread);
// the events run inside the UI root's handling. Every row and every waiting pick holds its own
// copy of its skill.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Interface/character/Skills.h"
#include "Interface/windowkit/MacroContract.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"

class CV2Sprite;
class SkillUse;

// The icon cell of a skill row; it keeps its own copy of the skill.
class SkillUI : public GraphUI {
public:
    explicit SkillUI(const skills::SkillInfo& skill) : skill_(skill) {}
    const skills::SkillInfo& Skill() const { return skill_; }

private:
    skills::SkillInfo skill_;
};

// A macro of one skill: its id and name.
class SkillMacroUI : public MacroDataUI {
public:
    std::string name;
    uint32_t skillId = 0;
};

// Runs a skill macro with the skill as the list holds it now; stores the macros' records.
class SkillMacroEvent : public MacroEvent {
public:
    explicit SkillMacroEvent(SkillUse& skills) : skills_(skills) {}
    void Run(MacroDataUI* macro) override;
    void Store(const std::vector<MacroDataUI*>& macros) override;
    int64_t GetCount(MacroDataUI*) override { return 0; }

private:
    SkillUse& skills_;
};

class SkillUse {
public:
    // `window` is the window showing the list: it hides when a use waits for its pick.
    explicit SkillUse(GameUi& window);
    SkillUse(const SkillUse&) = delete;
    SkillUse& operator=(const SkillUse&) = delete;

    // Rebuilds the rows from the skill list (UI lock taken here).
    void SetSkills();
    // Uses a skill: refused (kind 0), at once (kind 1) or through a pick of the next left click.
    void UseSkill(const skills::SkillInfo& skill);
    // Uses the listed skill with the id; false, nothing done, when no row has it.
    bool UseListedSkill(uint32_t skillId);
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
    SkillMacroEvent& SkillMacroSource() { return skillMacroEvent_; }
    uint32_t LastSkillId() const { return lastSkillId_.load(); }
    ListUI& SkillRows() { return skillList_; }
    ButtonUi& AddMacroButton() { return addMacro_; }
    // The list and the add-macro button at their offsets from the window's corner (x, y).
    void PlaceControls(int32_t x, int32_t y);
    // The pick cursor: the animated glove of the cursor table.
    static CV2Sprite* GloveCursor();

private:
    class SkillListEvent : public EventVisitor {
    public:
        explicit SkillListEvent(SkillUse& skills) : skills_(skills) {}
        void LeftClicked() override;
        void LeftDoubleClicked() override;

    private:
        SkillUse& skills_;
    };
    class AddMacroEvent : public EventVisitor {
    public:
        explicit AddMacroEvent(SkillUse& skills) : skills_(skills) {}
        void LeftClicked() override { skills_.AddSkillMacro(); }

    private:
        SkillUse& skills_;
    };

    static void RunSkillPick(skills::SkillInfo* skill, bool orGround);
    // The listed skill with the id (UI lock taken here), with the row count.
    std::optional<skills::SkillInfo> ListedSkill(uint32_t skillId, int32_t& rows);

    GameUi& window_;
    SkillListEvent skillListEvent_{*this};
    AddMacroEvent addMacroEvent_{*this};
    SkillMacroEvent skillMacroEvent_{*this};
    ListUI skillList_{&skillListEvent_};
    GraphUI skillMarker_, skillUp_, skillDown_;
    ButtonUi addMacro_;
    std::atomic<uint32_t> lastSkillId_{0};
};

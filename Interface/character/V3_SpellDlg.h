// The spell book: the known spells as the server sent them, in book order with their paging, and
// the casting of a spell (at once, or through a pick of the next left click with the book's hand
// cursor), also from the Ctrl re-cast of the world mouse actions and the effect icons; the plus
// button of a line makes the line's spell a macro (SpellMacros.h). A window singleton that adds
// itself to the root.
//
// Locks: the list is read and replaced under the UI lock (the setter and the re-cast take it
// themselves); the pick callbacks run on the mouse-action thread and lock only the objects.
#pragma once
#include <array>
#include <atomic>
#include <string>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/character/SpellBook.h"
#include "Interface/character/SpellMacros.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "core/Clock.h"
#include "sprites/AnimV2Sprite.h"
#include "sprites/TextLabel.h"
#include "ui/StaticTextUI.h"

class V3_SpellDlg : public CharacterFrame {
public:
    static V3_SpellDlg& GetInstance();

    // One spell line: icon, name and four labelled values; a click selects, a double click casts.
    class SpellPageUI : public ControlUi {
    public:
        SpellPageUI();
        void SetSpell(const spellbook::SpellInfo& spell, bool selected);
        void Clear();
        // Selects (with the selection sound) or deselects the line.
        void SetSelected(bool selected);
        bool LeftButtonUp(UIPoint p) override;
        void Draw(const DrawParams* params) override;
        void SetRect(const UIRect& rect) override;
        void SetLine(V3_SpellDlg* book, int line) { book_ = book, line_ = line; }
        uint16_t SpellId() const { return spell_.id; }
        std::string NameText() { return Shown(name_); }
        std::string ValueText(int i) { return Shown(values_[size_t(i)]); }
        uint32_t NameColour() const { return nameColour_; }

    private:
        static std::string Shown(StaticTextUI& text) { return text.GetLabel() ? text.GetLabel()->GetText() : ""; }
        // The colours of the state, without a sound: a page turn keeps the mark silently.
        void ShowSelected(bool selected);
        spellbook::SpellInfo spell_;
        bool selected_ = false;
        uint32_t nameColour_ = 0;
        V3_SpellDlg* book_ = nullptr;
        int line_ = 0;
        StaticTextUI name_;
        std::array<StaticTextUI, 4> labels_, values_;
        GraphUI icon_;
    };

    // ---- spell macros ----
    // The plus button of a line: the line's spell becomes a macro of the macro window.
    void AddLineMacro(int32_t line);
    // The saved spell macros handed to the macro window (also after a character reload).
    void RebuildMacroSlots() { spellMacroEvent_.RestoreSaved(); }
    SpellMacroEvent& SpellMacroSource() { return spellMacroEvent_; }
    ButtonUi& AddButton(int line) { return *addButtons_[size_t(line)]; }

    // Deselects every line and puts the signets back before hiding.
    void Hide() override;
    // The clicks of the book: a line, a double click on a line, a signet, the two arrows.
    void SelectLine(int line);
    void CastLine(int line);
    void OpenElement(int32_t element);
    void PreviousPage();
    void NextPage();

    // What tests look at.
    SpellPageUI& Line(int i) { return lines_[size_t(i)]; }
    ButtonUi& Signet(int32_t element) { return *signets_[size_t(element - 1)]; }
    ButtonUi& PreviousArrow() { return previous_; }
    ButtonUi& NextArrow() { return next_; }

    // The known spells as the server last sent them: replaced by a sorted copy, the page start
    // kept. Takes the UI lock.
    void SetSpells(std::vector<spellbook::SpellInfo> spells);
    // Asks the server for the known spells (request 62).
    void RequestSpells();
    // A copy of the book's list and paging, read under the UI lock.
    spellbook::SpellPages Pages() const;

    // Casts a spell by its target kind: at once (on self, or without target), or through a pick
    // of the next single left click (at once from the current pointer with `immediate`). The
    // book hides afterwards whatever happened.
    void CastSpell(const spellbook::SpellInfo& info, bool onSelf, bool immediate);
    // The pick callbacks; they own and free the pending cast.
    static void CastOnPickedUnit(void* pending, int button);
    static void CastOnPickedUnitOrGround(void* pending, int button);
    // Ctrl re-cast of the last spell: CTRL_RE_CAST on, 200 ms since the last accepted one.
    void CastSelectedSpell();
    // Casts the first known spell with this id; false, nothing changed, when none has it.
    bool FindSpell(uint32_t spellId, bool onSelf);
    // Some known spell has the id last cast.
    bool IsSelectedSpellKnown() const;
    uint32_t LastSpellId() const { return lastSpellId_.load(); }
    // A pick waits (from arming until its callback has run).
    bool IsAwaitingTarget() const { return targeting_.load(); }
    // The cursor is the book's hand: window drags give way to the pick.
    bool IsDragSource() const;
    CV2Sprite* GetTargetingCursor() const;
    // The clock of the re-cast guard (a steady clock unless a test sets another; null restores).
    static void SetReCastClock(IClock* clock);

protected:
    void OpeningSteps() override { RequestSpells(); }
    void PlaceControls(int32_t x, int32_t y) override;
    void PreDraw() override;

private:
    V3_SpellDlg();
    void RunPick(spellbook::SpellInfo* pending, bool orGround);
    // Lines from the page start, then the signets (UI lock held).
    void RebuildPages();
    void RefreshSignets();

    class BookEvent : public EventVisitor {
    public:
        BookEvent(void (V3_SpellDlg::*action)(int32_t), int32_t arg) : action_(action), arg_(arg) {}
        void LeftClicked() override { (static_cast<V3_SpellDlg*>(GetOwner())->*action_)(arg_); }

    private:
        void (V3_SpellDlg::*action_)(int32_t);
        int32_t arg_;
    };
    void PreviousPageEvent(int32_t) { PreviousPage(); }
    void NextPageEvent(int32_t) { NextPage(); }

    std::array<SpellPageUI, spellbook::kLines> lines_;
    std::vector<std::unique_ptr<BookEvent>> addEvents_;
    std::array<std::unique_ptr<ButtonUi>, spellbook::kLines> addButtons_;
    // The spell macros cast the known spell of their id as the book's own search does.
    SpellMacroEvent spellMacroEvent_{[this](uint32_t spellId, bool onSelf) { return FindSpell(spellId, onSelf); }};
    std::vector<std::unique_ptr<BookEvent>> signetEvents_;
    std::array<std::unique_ptr<ButtonUi>, 7> signets_;
    std::array<GraphUI, 7> signetBacks_;
    BookEvent previousEvent_{&V3_SpellDlg::PreviousPageEvent, 0}, nextEvent_{&V3_SpellDlg::NextPageEvent, 0};
    ButtonUi previous_{&previousEvent_, "", 0}, next_{&nextEvent_, "", 0};

    mutable std::mutex mutex_;
    spellbook::SpellPages pages_;
    std::atomic<uint32_t> lastSpellId_{0};
    std::atomic<bool> targeting_{false};
    std::unique_ptr<AnimV2Sprite> handCursor_;
    int64_t lastReCastMs_ = 0;
    bool reCastBefore_ = false;
};

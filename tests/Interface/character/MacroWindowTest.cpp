// The macro window: adding macros with the duplicate rule, placing them in the macro bar's slots,
// deleting them, the pages, the key edit through the key-capture prompt, the defaults and the
// clearing of a character switch, and the save records of every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <typeinfo>

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/SaveGame.h"
#include "input/HotKeyList.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

// A source that keeps what it was asked; each subclass is a kind of its own.
class RecordingSource : public MacroEvent {
public:
    void Run(MacroDataUI* macro) override { runs.push_back(macro); }
    void Store(const std::vector<MacroDataUI*>& macros) override {
        for (MacroDataUI* m : macros) {
            MacroSaveRecord r{};
            r.iconId = 7;
            r.sourceId = 70;
            r.hotKey = m->key.GetValue();
            std::memcpy(r.barCells, m->barCells.data(), sizeof r.barCells);
            const std::string& name = names.count(m) ? names[m] : std::string();
            std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
            Add(r);
        }
        stored.push_back(macros.size());
    }
    int64_t GetCount(MacroDataUI*) override { return 0; }
    virtual void Add(const MacroSaveRecord& r) = 0;

    std::vector<MacroDataUI*> runs;
    std::vector<size_t> stored;
    // The names of the controls handed to the window, as a real source's controls carry them.
    static inline std::map<MacroDataUI*, std::string> names;
};
class SpellSource : public RecordingSource {
    void Add(const MacroSaveRecord& r) override { SaveGame::GetInstance().AddSpellMacro(r); }
};
class SkillSource : public RecordingSource {
    void Add(const MacroSaveRecord& r) override { SaveGame::GetInstance().AddSkillMacro(r); }
};

class MacroWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"355": "already %s", "356": "added %s", "359": "nothing selected",
                       "434": "Healing potion", "435": "Remedy", "436": "Mana potion"}})",
            0));
        Reset();
    }
    void TearDown() override {
        Reset();
        CharacterWindowTest::TearDown();
    }
    void Reset() {
        V3_AskValueDlg::GetInstance().ForceClose();
        BoxUi::ClearModalBox();
        HotKeyList::Instance().Enable();
        while (w().CurrentPage() > 0) w().PageUp();
        w().ClearMacroButtons();
        SaveGame::GetInstance().ClearLists();
        V3_ChatLogDlg::GetInstance().Clear();
        RecordingSource::names.clear();
        for (RecordingSource* r : {static_cast<RecordingSource*>(&spells), static_cast<RecordingSource*>(&spells2),
                                   static_cast<RecordingSource*>(&skills)}) {
            r->stored.clear();
            r->runs.clear();
        }
    }
    static V3_MacroDlg& w() { return V3_MacroDlg::GetInstance(); }
    MacroDataUI* Add(const std::string& name, MacroEvent* source, bool announce = false,
                     std::initializer_list<int> slots = {}, uint32_t key = 0) {
        auto* m = new MacroDataUI;
        m->key = HotKey(key);
        for (int s : slots) m->barCells[size_t(s)] = 1;
        RecordingSource::names[m] = name;
        return w().AddMacro(m, name, source, announce) ? m : nullptr;
    }
    // Selects row i as a click on it would.
    void Select(int32_t i) { w().List().SelectRow(i); }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const LogLine& l : TakeLogLines()) out.push_back(l.text);
        return out;
    }

    // The window keeps every source it was handed for the whole run: these live as long.
    static SpellSource& Spells() {
        static SpellSource source;
        return source;
    }
    static SpellSource& Spells2() {
        static SpellSource source;
        return source;
    }
    static SkillSource& Skills() {
        static SkillSource source;
        return source;
    }
    SpellSource& spells = Spells();
    SpellSource& spells2 = Spells2();
    SkillSource& skills = Skills();
};

TEST_F(MacroWindowTest, ASameNamedMacroOfTheSameKindIsRefusedUnlessAllowed) {
    struct Case {
        const char* name;
        MacroEvent* second;
        const char* secondName;
        bool sameAllowed;
        bool added;
    };
    const Case cases[] = {
        {"same name, same source", &spells, "Fire", false, false},
        {"same name, another source of the kind", &spells2, "Fire", false, false},
        {"same name, another kind", &skills, "Fire", false, true},
        {"other name, same kind", &spells, "Fire2", false, true},
        {"bytes differ only in case", &spells, "fire", false, true},
        {"same name and kind, allowed", &spells, "Fire", true, true},
    };
    for (const Case& c : cases) {
        for (bool announce : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (announce ? ", announced" : ", silent"));
            Reset();
            CharacterOptions::Instance().SetCanAddSameMacro(c.sameAllowed);
            ASSERT_NE(Add("Fire", &spells), nullptr);
            const bool added = Add(c.secondName, c.second, announce) != nullptr;
            EXPECT_EQ(added, c.added);
            EXPECT_EQ(w().RowCount(), c.added ? 2 : 1);
            const std::vector<std::string> lines = LogTexts();
            if (!announce)
                EXPECT_TRUE(lines.empty());
            else
                EXPECT_EQ(lines,
                          std::vector<std::string>{(c.added ? "added " : "already ") + std::string(c.secondName)});
        }
    }
}

TEST_F(MacroWindowTest, AnAddedMacroTakesTheSlotsItsFlagsName) {
    MacroDataUI* a = Add("A", &spells, false, {0, 13, 107});
    EXPECT_EQ(w().GetSlot(0, 0)->GetIcon(), a);
    EXPECT_EQ(w().GetSlot(1, 1)->GetIcon(), a);
    EXPECT_EQ(w().GetSlot(8, 11)->GetIcon(), a);
    MacroDataUI* b = Add("B", &spells, false, {13});
    EXPECT_EQ(w().GetSlot(1, 1)->GetIcon(), b) << "the later row takes a slot claimed twice";
    EXPECT_EQ(a->barCells[13], 1) << "the earlier row keeps its flag";
    EXPECT_NE(w().Row(0)->GetSerial(), w().Row(1)->GetSerial());
    EXPECT_LT(w().Row(0)->GetSerial(), w().Row(1)->GetSerial());
}

TEST_F(MacroWindowTest, RightClickOnASlotTakesOutOrPlaces) {
    MacroDataUI* a = Add("A", &spells, false, {2});
    MacroDataUI* b = Add("B", &spells);
    struct Step {
        const char* name;
        int select;  // row to select, -1 none
        MacroDataUI* held;
    };
    // Slot 2 holds A; B selected: the first click empties it, the second places B; with nothing
    // selected a click on an empty slot places nothing.
    const Step steps[] = {{"B selected on A", 1, nullptr},
                          {"B selected on empty", 1, b},
                          {"nothing selected on B", -1, nullptr},
                          {"nothing selected on empty", -1, nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.select >= 0)
            Select(s.select);
        else
            w().List().ForgetClick();
        EXPECT_TRUE(w().Slot(2).RightButtonDown({0, 0}));
        MacroItemUI* held = w().GetSlot(0, 2);
        EXPECT_EQ(held ? held->GetIcon() : nullptr, s.held);
    }
    EXPECT_EQ(a->barCells[2], 0);
    EXPECT_EQ(b->barCells[2], 0);
}

TEST_F(MacroWindowTest, TheMainBarFollowsSlotChanges) {
    // The bar listens to the window's slots from the moment it is built (the program builds it at
    // start-up).
    V3_MainBarDlg::GetInstance();
    Add("A", &spells);
    Select(0);
    w().Slot(5).RightButtonDown({0, 0});
    EXPECT_EQ(V3_MainBarDlg::GetInstance().MacroButton(0, 5).GetLink(), w().Row(0));
    w().ClearMacroButtons();
    EXPECT_EQ(V3_MainBarDlg::GetInstance().MacroButton(0, 5).GetLink(), nullptr)
        << "the main bar lets go of the rows in the same call";
}

TEST_F(MacroWindowTest, DeletingTheSelectedMacroEmptiesItsSlots) {
    Add("A", &spells, false, {1, 30});
    Add("B", &spells);
    w().DeleteSelected();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"nothing selected"});
    EXPECT_EQ(w().RowCount(), 2);

    Select(0);
    w().DeleteSelected();
    EXPECT_EQ(w().RowCount(), 1);
    EXPECT_EQ(w().Row(0)->GetName(), "B");
    EXPECT_EQ(w().GetSlot(0, 1), nullptr);
    EXPECT_EQ(w().GetSlot(2, 6), nullptr);
    w().Slot(1).RightButtonDown({0, 0});
    EXPECT_EQ(w().GetSlot(0, 1), nullptr) << "no row stays selected after a deletion";
}

TEST_F(MacroWindowTest, PagesStayWithinOneToNine) {
    w().PageUp();
    EXPECT_EQ(w().CurrentPage(), 0);
    for (int i = 0; i < 12; ++i) w().PageDown();
    EXPECT_EQ(w().CurrentPage(), 8);
    for (int i = 0; i < 108; ++i) EXPECT_EQ(w().Slot(i).IsVisible(), i / 12 == 8) << i;
    w().PageUp();
    EXPECT_EQ(w().CurrentPage(), 7);
    w().Toggle();
    w().Draw(nullptr);
    EXPECT_EQ(w().PageNumber().GetLabel()->GetText(), "8");
}

TEST_F(MacroWindowTest, AKeyEditEndsWithTheCapturedKey) {
    Add("A", &spells, false, {}, HotKey::Make(113, false, false, false).GetValue());
    Add("B", &spells);
    w().Toggle();
    Select(1);
    w().EditSelectedKey();
    EXPECT_TRUE(w().IsCapturingKey());
    EXPECT_FALSE(HotKeyList::Instance().IsEnabled());
    EXPECT_TRUE(V3_AskValueDlg::GetInstance().IsVisible());
    const HotKey ctrlQ = HotKey::Make('Q', true, false, false);
    // The closing answer comes first; the OK answer must still find the row.
    w().OnAskValueResult(false, 0, nullptr, nullptr, HotKey());
    EXPECT_FALSE(w().IsCapturingKey());
    EXPECT_TRUE(HotKeyList::Instance().IsEnabled());
    w().OnAskValueResult(true, 0, "CTRL-Q", "", ctrlQ);
    EXPECT_EQ(w().Row(1)->GetIcon()->key, ctrlQ);
    EXPECT_EQ(w().KeyText(1)->GetLabel()->GetText(), "CTRL-Q");
    EXPECT_TRUE(w().IsKeyBound(ctrlQ));
    EXPECT_TRUE(w().IsKeyBound(HotKey::Make(113, false, false, false)));
    EXPECT_FALSE(w().IsKeyBound(HotKey::Make('W', true, false, false)));

    w().OnAskValueResult(true, 3, "X", "", HotKey::Make('X', false, false, false));
    EXPECT_EQ(w().Row(1)->GetIcon()->key, ctrlQ) << "another mode changes no key";
}

TEST_F(MacroWindowTest, DefaultsAndClearing) {
    // The inventory is the source of the default macros once it is built (at start-up in the
    // program); the window asks every such source and knows none of them.
    V3_InvDlg::GetInstance();
    Add("A", &spells, false, {4});
    Add("B", &skills);
    w().ReloadMacros();
    ASSERT_EQ(w().RowCount(), 3);
    const uint32_t keys[] = {113, 114, 115};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w().Row(i)->GetIcon()->key, HotKey::Make(keys[i], false, false, false)) << i;
    for (int i = 0; i < 108; ++i) EXPECT_EQ(w().Slot(i).row, nullptr) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(V3_MainBarDlg::GetInstance().MacroButton(0, i).GetLink(), nullptr);
    w().ClearMacroButtons();
    EXPECT_EQ(w().RowCount(), 0);
}

TEST_F(MacroWindowTest, EveryKindStoresItsRecordsInListOrder) {
    MacroDataUI* fire = Add("Fire", &spells, false, {0, 107}, HotKey::Make('F', true, false, false).GetValue());
    Add("Hide", &skills, false, {12});
    Add("Ice", &spells2);
    const std::string longName(300, 'n');
    Add(longName, &skills);
    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    w().StoreMacros();
    ASSERT_EQ(save.SpellMacroCount(), 2u) << "both spell sources' rows, once";
    ASSERT_EQ(save.SkillMacroCount(), 2u);

    // Through the file image and back.
    const std::vector<uint8_t> image = save.EncodeMacros();
    save.ClearLists();
    ASSERT_TRUE(save.DecodeMacros(image.data(), image.size()));
    const auto r = save.GetSpellMacro(0);
    ASSERT_NE(r, std::nullopt);
    EXPECT_STREQ(r->name, "Fire");
    EXPECT_EQ(r->hotKey, fire->key.GetValue());
    EXPECT_EQ(r->barCells[0], 1);
    EXPECT_EQ(r->barCells[107], 1);
    EXPECT_EQ(r->barCells[1], 0);
    EXPECT_STREQ(save.GetSpellMacro(1)->name, "Ice");
    EXPECT_STREQ(save.GetSkillMacro(0)->name, "Hide");
    EXPECT_EQ(save.GetSkillMacro(0)->barCells[12], 1);
    EXPECT_EQ(std::string(save.GetSkillMacro(1)->name), std::string(255, 'n')) << "cut to 255 bytes";
}

TEST_F(MacroWindowTest, AnEmptyListStoresNothing) {
    Add("Fire", &spells);
    w().ClearMacroButtons();
    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    spells.stored.clear();
    w().StoreMacros();
    EXPECT_EQ(spells.stored, std::vector<size_t>{0}) << "each registered source is asked, with an empty list";
    EXPECT_EQ(save.SpellMacroCount(), 0u);
}

}  // namespace

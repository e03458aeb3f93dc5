// Macro keys: which key combinations may run a macro while typing and walking use the keyboard,
// the first row bound to the combination, the repeat guard shared by every macro (longer for the
// same item again, across the clock's wrap), the key capture holding macros back, and the slot's
// double click that runs without the guard.
#include <gtest/gtest.h>

#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

class CountingSource : public MacroEvent {
public:
    void Run(MacroDataUI* macro) override {
        runs.push_back(macro);
        All().push_back(macro);
    }
    void Store(const std::vector<MacroDataUI*>&) override {}
    int64_t GetCount(MacroDataUI*) override { return 0; }
    // Every run of every source, in order.
    static std::vector<MacroDataUI*>& All() {
        static std::vector<MacroDataUI*> all;
        return all;
    }
    std::vector<MacroDataUI*> runs;
};
class OtherSource : public CountingSource {};

class MacroKeysTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        language_ = UserSettings::Instance().GetGameLanguage();
        typing_ = g_boChatTyping.load();
        w().ClearMacroButtons();
        V3_MacroDlg::ResetRepeatGuard();
        for (CountingSource* s : {&spells, &items, static_cast<CountingSource*>(&skills)}) s->runs.clear();
    }
    void TearDown() override {
        w().ClearMacroButtons();
        w().Hide();  // an open macro window would take the next suite's clicks
        UserSettings::Instance().SetGameLanguage(language_);
        g_boChatTyping = typing_;
        CharacterWindowTest::TearDown();
    }
    static V3_MacroDlg& w() { return V3_MacroDlg::GetInstance(); }
    MacroDataUI* Bind(HotKey key, MacroEvent* source, const std::string& name) {
        auto* m = new MacroDataUI;
        m->key = key;
        w().AddMacro(m, name, source, false);
        return m;
    }
    MacroDataUI* BindItem(HotKey key, uint16_t itemKey, const std::string& name) {
        auto* m = new V3_InvDlg::ItemMacroUI;
        m->key = key;
        m->layoutKey = itemKey;
        w().AddMacro(m, name, &items, false);
        return m;
    }
    static HotKey Key(uint32_t code, bool ctrl = false, bool shift = false, bool alt = false) {
        return HotKey::Make(code, ctrl, shift, alt);
    }

    // The window keeps every source it was handed for the whole run: these live as long.
    static CountingSource& Source(int i) {
        static CountingSource sources[2];
        return sources[i];
    }
    static OtherSource& Other() {
        static OtherSource source;
        return source;
    }
    CountingSource& spells = Source(0);
    CountingSource& items = Source(1);
    OtherSource& skills = Other();
    uint8_t language_ = 0;
    bool typing_ = false;
};

TEST_F(MacroKeysTest, TypingKeysAreMacroKeysOnlyWhenTheyWouldNotType) {
    struct Case {
        bool enterChat, typing, wasd, frenchOrGerman;
        HotKey key;
        bool runs;
    };
    const uint32_t kF5 = 116, kNumpad1 = 97;
    const Case cases[] = {
        // The chat line takes every key: only combinations with a modifier and non-typing keys.
        {false, false, false, false, Key('1'), false},
        {false, false, false, false, Key('Q'), false},
        {false, false, false, false, Key(' '), false},
        {false, true, true, false, Key('Q'), false},
        {false, false, false, false, Key('1', true), true},
        {false, false, false, false, Key('Q', false, true), true},
        {false, false, false, false, Key('Q', false, false, true), true},
        {false, false, false, false, Key(kF5), true},
        {false, false, false, false, Key(kNumpad1), true},
        // Enter opens the chat line: while it is closed every key is a macro key.
        {true, false, false, false, Key('1'), true},
        {true, false, true, false, Key('Q'), true},
        // Typing without walking keys: every letter, digit and space, modifiers or not.
        {true, true, false, false, Key('W'), false},
        {true, true, false, false, Key('1', true), false},
        {true, true, false, false, Key(kF5), true},
        // Typing with walking keys: the four walking letters of the language run.
        {true, true, true, false, Key('W'), true},
        {true, true, true, false, Key('A'), true},
        {true, true, true, false, Key('S'), true},
        {true, true, true, false, Key('D'), true},
        {true, true, true, false, Key('Q'), false},
        {true, true, true, false, Key('E'), false},
        {true, true, true, false, Key(' '), false},
        {true, true, true, false, Key('1'), false},
        {true, true, true, true, Key('Z'), true},
        {true, true, true, true, Key('Q'), true},
        {true, true, true, true, Key('S'), true},
        {true, true, true, true, Key('W'), false},
        {true, true, true, true, Key('A'), false},
    };
    CharacterOptions& o = CharacterOptions::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.ToText() + " enter " + std::to_string(c.enterChat) + " typing " + std::to_string(c.typing) +
                     " wasd " + std::to_string(c.wasd) + " fr/de " + std::to_string(c.frenchOrGerman));
        w().ClearMacroButtons();
        spells.runs.clear();
        clock.Advance(1000);
        o.SetChatUseEnterKey(c.enterChat);
        o.SetCanUseWasd(c.wasd);
        g_boChatTyping = c.typing;
        UserSettings::Instance().SetGameLanguage(c.frenchOrGerman ? 1 : 0);
        Bind(c.key, &spells, "m");
        EXPECT_EQ(w().TriggerMacroKey(c.key), c.runs);
        EXPECT_EQ(spells.runs.size(), c.runs ? 1u : 0u);
    }
}

TEST_F(MacroKeysTest, OnlyTheFirstBoundRowRunsAndUnboundKeysGoOn) {
    MacroDataUI* first = Bind(Key(116), &spells, "a");
    Bind(Key(116), &skills, "b");
    EXPECT_TRUE(w().TriggerMacroKey(Key(116)));
    EXPECT_EQ(spells.runs, std::vector<MacroDataUI*>{first});
    EXPECT_TRUE(skills.runs.empty());
    EXPECT_FALSE(w().TriggerMacroKey(Key(117)));
}

TEST_F(MacroKeysTest, TheRepeatGuardIsSharedAndLongerForTheSameItem) {
    MacroDataUI* spell = Bind(Key(116), &spells, "spell");
    MacroDataUI* skill = Bind(Key(117), &skills, "skill");
    MacroDataUI* potion = BindItem(Key(118), 40623, "potion");
    MacroDataUI* remedy = BindItem(Key(119), 40015, "remedy");
    struct Press {
        uint32_t after;  // ms since the previous press
        HotKey key;
        MacroDataUI* runs;  // null: held back
    };
    const Press presses[] = {
        {0, Key(116), spell},    {40, Key(116), nullptr},                           // within 50 ms
        {20, Key(116), spell},                                                      // 60 ms after the run
        {30, Key(117), nullptr},                                                    // the guard is shared by kinds
        {50, Key(117), skill},   {60, Key(118), potion},  {80, Key(118), nullptr},  // the same item: 100 ms
        {60, Key(119), remedy},                                                     // another item: 50 ms
        {60, Key(116), spell},   {60, Key(119), nullptr},  // a spell between leaves the last item
        {41, Key(119), remedy},
    };
    clock.Advance(5000);
    std::vector<MacroDataUI*>& all = CountingSource::All();
    all.clear();
    for (size_t i = 0; i < std::size(presses); ++i) {
        const Press& p = presses[i];
        clock.Advance(p.after);
        const size_t before = all.size();
        EXPECT_TRUE(w().TriggerMacroKey(p.key)) << "press " << i << ": bound keys are taken even when held back";
        if (!p.runs) {
            EXPECT_EQ(all.size(), before) << "press " << i;
            continue;
        }
        ASSERT_EQ(all.size(), before + 1) << "press " << i;
        EXPECT_EQ(all.back(), p.runs) << "press " << i;
    }
}

TEST_F(MacroKeysTest, TheGuardWorksAcrossTheClockWrap) {
    Bind(Key(116), &spells, "spell");
    clock.Set(0xFFFFFFFFull - 10);
    EXPECT_TRUE(w().TriggerMacroKey(Key(116)));
    clock.Advance(40);  // past the wrap
    w().TriggerMacroKey(Key(116));
    EXPECT_EQ(spells.runs.size(), 1u);
    clock.Advance(20);
    w().TriggerMacroKey(Key(116));
    EXPECT_EQ(spells.runs.size(), 2u);
}

TEST_F(MacroKeysTest, NothingRunsWhileAKeyIsCaptured) {
    Bind(Key(116), &spells, "spell");
    w().Toggle();
    w().List().SelectRow(0);
    w().EditSelectedKey();
    EXPECT_FALSE(w().TriggerMacroKey(Key(116))) << "the key goes on to the prompt";
    EXPECT_TRUE(spells.runs.empty());
    w().OnAskValueResult(false, 0, nullptr, nullptr, HotKey());
    V3_AskValueDlg::GetInstance().Hide();  // as its cancel button does
    BoxUi::ClearModalBox();
    clock.Advance(1000);
    EXPECT_TRUE(w().TriggerMacroKey(Key(116)));
    EXPECT_EQ(spells.runs.size(), 1u);
}

TEST_F(MacroKeysTest, ADoubleClickOnASlotRunsWithoutTheGuard) {
    MacroDataUI* spell = Bind(Key(116), &spells, "spell");
    spell->barCells[3] = 1;
    w().SetSlot(0, 3, w().Row(0));
    clock.Advance(1000);
    w().TriggerMacroKey(Key(116));
    ASSERT_EQ(spells.runs.size(), 1u);

    UiClick::OnPress(true, clock.NowMs());
    EXPECT_TRUE(w().Slot(3).LeftButtonDown({0, 0}));
    EXPECT_EQ(spells.runs.size(), 1u) << "a single click runs nothing";
    UiClick::OnRelease(true, clock.NowMs());
    clock.Advance(10);
    UiClick::OnPress(true, clock.NowMs());
    ASSERT_TRUE(UiClick::IsDoubleClick());
    EXPECT_TRUE(w().Slot(3).LeftButtonDown({0, 0}));
    EXPECT_EQ(spells.runs.size(), 2u) << "within 50 ms of a key run";
    clock.Advance(45);
    w().TriggerMacroKey(Key(116));
    EXPECT_EQ(spells.runs.size(), 3u) << "the double click did not move the guard's time";
    EXPECT_TRUE(w().Slot(4).LeftButtonDown({0, 0})) << "an empty slot takes the press too";
}

}  // namespace

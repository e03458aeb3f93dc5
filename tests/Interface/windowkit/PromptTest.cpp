// The shared prompts: the answer protocol (hidden and no longer modal while the owner hears, each
// request answered once, a prompt asked for behind another modal box waiting its turn), the text
// prompt's fields, keys and key capture, the quantity prompt's guard and amount, the confirmation
// box and the drop-down list.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "Interface/hud/PromptPaste.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/WindowSounds.h"
#include "core/CharacterOptions.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "input/HotKeyList.h"
#include "tests/Interface/PromptTestSupport.h"

namespace {

constexpr uint32_t kEscape = 27, kEnter = 13;
HotKey Plain(uint32_t key) { return HotKey::Make(key, false, false, false); }

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"357": "cannot bind", "358": "already bound", "940": "Clear", "944": "World"}})", 0);
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetChatUseEnterKey(0);
        o.SetCanUseWasd(0);
        o.SetWasdModeEnabled(0);
        places_ = {Text().GetRect(), Amount().GetRect(), Confirm().GetRect(), Combo().GetRect()};
    }
    // The cases open the prompts at places of their own, as their owners do; each goes back where
    // the case found it.
    void TearDown() override {
        V3_AskValueDlg::SetMacroKeyCheck(nullptr);
        PutBack(Text(), places_[0]);
        PutBack(Amount(), places_[1]);
        PutBack(Confirm(), places_[2]);
        PutBack(Combo(), places_[3]);
    }
    template <typename Prompt>
    static void PutBack(Prompt& prompt, const UIRect& place) {
        prompt.SetPosition(place.left, place.top);
        prompt.MoveTo(place.left, place.top);
    }

    static V3_AskValueDlg& Text() { return V3_AskValueDlg::GetInstance(); }
    static V3_AskValueSldDlg& Amount() { return V3_AskValueSldDlg::GetInstance(); }
    static V3_ConfirmDlg& Confirm() { return V3_ConfirmDlg::GetInstance(); }
    static V3_ComboDlg& Combo() { return V3_ComboDlg::GetInstance(); }
    static RootBoxUI& Root() { return RootBoxUI::GetInstance(); }

    // Each opens its prompt the way the owner windows do, ending with the modal box.
    static void OpenText(RecordingOwner& owner, int mode, const std::string& initial = "") {
        owner.Watch(&Text());
        Text().SetPrompt(false, HotKey{}, "Name", initial, 20, 0);
        Text().SetButtons("OK", "Cancel", 738, 739, false);
        Text().SetOwner(&owner);
        Text().SetPosition(100, 100);
        Text().Open(mode, false);
        owner.SetModalBox(&Text());
    }
    static void OpenKeyCapture(RecordingOwner& owner, int mode) {
        owner.Watch(&Text());
        Text().SetPrompt(true, HotKey{}, "Key", "", 100, 0);
        Text().SetButtons("OK", "Cancel", 467, 468, true);
        Text().SetOwner(&owner);
        Text().SetPosition(100, 100);
        Text().Open(mode, false);
        owner.SetModalBox(&Text());
    }
    static void OpenAmount(RecordingOwner& owner, int mode, int64_t maximum, int64_t sliderValue = 0) {
        owner.Watch(&Amount());
        Amount().SetPrompt("How many", maximum, 0, 1);
        Amount().SetButtons("OK", "Cancel", 738, 739);
        Amount().SetOwner(&owner);
        Amount().SetClickDelay(500);
        Amount().SetPosition(100, 100);
        Amount().Open(mode, sliderValue);
        owner.SetModalBox(&Amount());
    }
    static void OpenConfirm(RecordingOwner& owner, int mode, const std::string& message = "Join?") {
        owner.Watch(&Confirm());
        Confirm().SetMessage(message);
        Confirm().SetButtons("Yes", "No", 738, 739);
        Confirm().SetOwner(&owner);
        Confirm().SetPosition(100, 100);
        Confirm().Open(mode);
        owner.SetModalBox(&Confirm());
    }
    static void OpenCombo(RecordingOwner& owner, int entries, int firstRow = 0) {
        owner.Watch(&Combo());
        Combo().Clear();
        for (int i = 0; i < entries; ++i) Combo().AddEntry("Channel " + std::to_string(i));
        Combo().SetOwner(&owner);
        Combo().SetPosition(300, 300);
        Combo().Open(0, firstRow);
        owner.SetModalBox(&Combo());
    }
    static void Click(ButtonUi& button) { button.GetEvent()->LeftClicked(); }
    static void Type(BoxUi& prompt, const std::string& text) {
        for (char c : text) prompt.OnChar(c);
    }

    PromptWorld world;
    std::array<UIRect, 4> places_;
};

// ---- the protocol ----

TEST_F(PromptTest, EachPromptHidesAndLeavesTheModalPlaceBeforeItsOwnerHears) {
    struct Case {
        const char* what;
        std::function<BoxUi&(RecordingOwner&)> open;
        std::function<void()> answer;
        std::string kind;
        bool ok;
        int mode;
    };
    auto advance = [this] { world.clock.Advance(500); };
    const Case cases[] = {
        {"text OK",
         [](RecordingOwner& o) -> BoxUi& {
             OpenText(o, 7);
             return Text();
         },
         [] { Click(Text().OkButton()); }, "text", true, 7},
        {"text Cancel",
         [](RecordingOwner& o) -> BoxUi& {
             OpenText(o, 7);
             return Text();
         },
         [] { Click(Text().CancelButton()); }, "text", false, 0},
        {"amount OK",
         [](RecordingOwner& o) -> BoxUi& {
             OpenAmount(o, 8, 10);
             return Amount();
         },
         [&] {
             advance();
             Click(Amount().OkButton());
         },
         "amount", true, 8},
        {"amount Cancel",
         [](RecordingOwner& o) -> BoxUi& {
             OpenAmount(o, 8, 10);
             return Amount();
         },
         [&] {
             advance();
             Click(Amount().CancelButton());
         },
         "amount", false, 0},
        {"confirm OK",
         [](RecordingOwner& o) -> BoxUi& {
             OpenConfirm(o, 9);
             return Confirm();
         },
         [] { Click(Confirm().OkButton()); }, "confirm", true, 9},
        {"confirm Cancel",
         [](RecordingOwner& o) -> BoxUi& {
             OpenConfirm(o, 9);
             return Confirm();
         },
         [] { Click(Confirm().CancelButton()); }, "confirm", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOwner owner;
        BoxUi& prompt = c.open(owner);
        ASSERT_TRUE(prompt.IsVisible());
        ASSERT_EQ(GetModalBox(), &prompt);
        c.answer();
        ASSERT_EQ(owner.answers.size(), 1u);
        const Answer& a = owner.answers[0];
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.ok, c.ok);
        EXPECT_EQ(a.mode, c.mode);
        EXPECT_FALSE(a.promptShown);
        EXPECT_FALSE(a.promptModal);
        EXPECT_EQ(GetModalBox(), nullptr);
        c.answer();
        EXPECT_EQ(owner.answers.size(), 1u) << "a closed prompt answers nothing more";
    }
    EXPECT_NE(Text().GetOwner(), nullptr) << "the owner stays set after the answer";
}

TEST_F(PromptTest, TheDropDownAnswersWhileStillOpenAndModalAndTellsNobodyWhenClosed) {
    RecordingOwner owner;
    OpenCombo(owner, 3);
    Combo().List().SelectRow(1);
    Combo().EntryClicked();
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].kind, "combo");
    EXPECT_EQ(owner.answers[0].text, "Channel 1");
    EXPECT_TRUE(owner.answers[0].promptShown);
    EXPECT_TRUE(owner.answers[0].promptModal);
    EXPECT_FALSE(Combo().IsVisible());
    EXPECT_EQ(GetModalBox(), nullptr);

    OpenCombo(owner, 3);
    EXPECT_TRUE(Root().OnKeyDown(Plain(kEscape)));
    EXPECT_TRUE(Combo().IsVisible()) << "the drop-down takes no keys";
    Click(Combo().CloseButton());
    EXPECT_FALSE(Combo().IsVisible());

    OpenCombo(owner, 3);
    RecordingOwner asker;
    OpenConfirm(asker, 1);
    EXPECT_FALSE(Combo().IsVisible()) << "the confirmation box closes the list first";
    EXPECT_EQ(GetModalBox(), &Confirm());
    EXPECT_EQ(owner.answers.size(), 1u);
}

TEST_F(PromptTest, InputRulesGoBackToTheirDefaultsAfterAButtonAnswer) {
    for (bool viaOk : {true, false}) {
        SCOPED_TRACE(viaOk ? "OK" : "Cancel");
        RecordingOwner owner;
        OpenText(owner, 1);
        Text().SetLettersOnly(true);
        Text().SetAllowSpaces(false);
        Type(Text(), "a1 b-c");
        EXPECT_EQ(Text().GetFirstText(), "abc");
        Click(viaOk ? Text().OkButton() : Text().CancelButton());
        EXPECT_TRUE(Text().AllowsSpaces());
        EXPECT_FALSE(Text().IsLettersOnly());
    }
}

TEST_F(PromptTest, AnOwnerMayOpenAPromptFromItsAnswer) {
    RecordingOwner owner;
    owner.then = [&] {
        OpenText(owner, 2);
        Text().SetLettersOnly(true);
    };
    OpenText(owner, 1);
    Click(Text().OkButton());
    EXPECT_TRUE(Text().IsVisible());
    EXPECT_EQ(GetModalBox(), &Text());
    EXPECT_EQ(Text().GetMode(), 2);
    EXPECT_TRUE(Text().IsLettersOnly()) << "the new request keeps the rules its owner set";
    ASSERT_EQ(owner.answers.size(), 1u) << "the reopened prompt refused nobody";

    owner.then = [&] { OpenConfirm(owner, 5); };
    Click(Text().OkButton());
    EXPECT_TRUE(Confirm().IsVisible());
    EXPECT_EQ(GetModalBox(), &Confirm());
    EXPECT_FALSE(Text().IsVisible());
}

TEST_F(PromptTest, OpeningAPromptForANewRequestFirstGivesTheEarlierOwnerItsCloseAnswer) {
    struct Case {
        const char* what;
        std::function<void(RecordingOwner&, int)> open;
        std::string kind;
        int earlierMode;  // the mode the refusal carries
    };
    const Case cases[] = {
        {"confirm", [](RecordingOwner& o, int m) { OpenConfirm(o, m); }, "confirm", 3},
        {"text", [](RecordingOwner& o, int m) { OpenText(o, m); }, "text", 0},
        {"amount", [](RecordingOwner& o, int m) { OpenAmount(o, m, 5); }, "amount", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOwner first, second;
        c.open(first, 3);
        c.open(second, 4);
        ASSERT_EQ(first.answers.size(), 1u);
        EXPECT_EQ(first.answers[0].kind, c.kind);
        EXPECT_FALSE(first.answers[0].ok);
        EXPECT_EQ(first.answers[0].mode, c.earlierMode);
        EXPECT_TRUE(second.answers.empty());
        PromptWorld::Reset();
    }
    RecordingOwner first, second;
    OpenConfirm(first, 3, "Join the party?");
    OpenConfirm(second, 4, "Trade?");
    EXPECT_EQ(Confirm().GetMessage(), "Trade?");
    Click(Confirm().OkButton());
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_TRUE(second.answers[0].ok);
    EXPECT_EQ(second.answers[0].mode, 4);
    EXPECT_EQ(first.answers.size(), 1u);
}

TEST_F(PromptTest, APromptAskedForBehindAnotherModalBoxWaitsAndOpensWhenThatOneCloses) {
    RecordingOwner typer, inviter, later;
    OpenText(typer, 1);
    OpenConfirm(inviter, 5);
    EXPECT_FALSE(Confirm().IsVisible());
    EXPECT_EQ(GetModalBox(), &Text()) << "a hidden box never takes the modal place";
    Type(Text(), "abc");
    EXPECT_EQ(Text().GetFirstText(), "abc") << "input still reaches the prompt the player sees";

    OpenConfirm(later, 6, "Trade?");
    ASSERT_EQ(inviter.answers.size(), 1u) << "the waiting request is declined, not lost";
    EXPECT_FALSE(inviter.answers[0].ok);
    EXPECT_EQ(inviter.answers[0].mode, 5);

    Click(Text().OkButton());
    ASSERT_EQ(typer.answers.size(), 1u);
    EXPECT_EQ(typer.answers[0].text, "abc");
    EXPECT_TRUE(Confirm().IsVisible());
    EXPECT_EQ(GetModalBox(), &Confirm());
    EXPECT_EQ(Confirm().GetMode(), 6);

    EXPECT_TRUE(Root().OnKeyDown(Plain(kEscape)));
    ASSERT_EQ(later.answers.size(), 1u);
    EXPECT_FALSE(later.answers[0].ok);
    EXPECT_EQ(later.answers[0].mode, 6);
    EXPECT_EQ(GetModalBox(), nullptr);
}

TEST_F(PromptTest, TheConfirmationKeysAnswerLikeItsButtons) {
    struct Case {
        const char* what;
        HotKey key;
        bool answered, yes;
    } cases[] = {
        {"Escape", Plain(kEscape), true, false},
        {"Enter", Plain(kEnter), true, true},
        {"Shift+Escape", HotKey::Make(kEscape, false, true, false), false, false},
        {"a letter", Plain('Y'), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOwner owner;
        OpenConfirm(owner, 12);
        EXPECT_TRUE(Root().OnKeyDown(c.key)) << "every combination is taken";
        ASSERT_EQ(owner.answers.size(), c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(owner.answers[0].ok, c.yes);
            EXPECT_EQ(owner.answers[0].mode, 12);
        }
        EXPECT_EQ(Confirm().IsVisible(), !c.answered);
        PromptWorld::Reset();
    }
}

TEST_F(PromptTest, TheDropDownShowsItsLastPageForARowPastTheRange) {
    RecordingOwner owner;
    OpenCombo(owner, 20, 50);
    ListUI& list = Combo().List();
    ASSERT_GT(list.GetRange(), 0u);
    EXPECT_EQ(list.GetPosition(), list.GetRange() - 1);
    OpenCombo(owner, 20, 3);
    EXPECT_EQ(list.GetPosition(), 3u);
    OpenCombo(owner, 2, 5);
    EXPECT_EQ(list.GetPosition(), 0u) << "a list that does not scroll stays at its top";
}

// ---- the text prompt ----

TEST_F(PromptTest, TabMovesBetweenTheShownFieldsAndEnterAcceptsEvenAnEmptyField) {
    RecordingOwner owner;
    OpenText(owner, 1);
    Root().OnChar('\t');
    Root().OnChar('x');
    EXPECT_EQ(Text().GetFirstText(), "x") << "without a second field Tab keeps the main field";

    OpenText(owner, 2);
    Text().SetSecondField("Password", "", 16, 0);
    Root().OnChar('a');
    Root().OnChar('\t');
    Root().OnChar('b');
    Root().OnChar('\t');
    Root().OnChar('c');
    EXPECT_EQ(Text().GetFirstText(), "ac");
    EXPECT_EQ(Text().GetSecondText(), "b");

    Root().OnKeyDown(Plain(kEscape));
    EXPECT_TRUE(Text().IsVisible()) << "Escape does not close a text prompt";

    OpenText(owner, 3);
    Root().OnChar(char(kEnter));
    ASSERT_FALSE(owner.answers.empty());
    const Answer& a = owner.answers.back();
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.mode, 3);
    EXPECT_EQ(a.text, "");
    EXPECT_FALSE(Text().IsVisible());
}

TEST_F(PromptTest, AMandatoryPromptStaysOpenUntilForcedClosed) {
    RecordingOwner owner, other;
    owner.Watch(&Text());
    Text().SetPrompt(false, HotKey{}, "Name", "Ann", 20, 0);
    Text().SetOwner(&owner);
    Text().Open(4, true);
    owner.SetModalBox(&Text());
    EXPECT_FALSE(Text().CancelButton().IsVisible());
    EXPECT_TRUE(Text().IsMandatory());
    Click(Text().OkButton());
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_TRUE(owner.answers[0].ok);
    EXPECT_EQ(owner.answers[0].text, "Ann");
    EXPECT_TRUE(Text().IsVisible());
    Text().Hide();
    EXPECT_TRUE(Text().IsVisible());
    OpenText(other, 9);
    EXPECT_EQ(Text().GetMode(), 4) << "no other request takes a mandatory prompt";
    Text().ForceClose();
    EXPECT_FALSE(Text().IsVisible());
    EXPECT_FALSE(Text().IsMandatory());
    EXPECT_EQ(owner.answers.size(), 1u);
    EXPECT_TRUE(other.answers.empty());
}

TEST_F(PromptTest, PastedTextIsCutAtTheFirstLineBreakAndPassesThePromptsRules) {
    RecordingOwner owner;
    OpenText(owner, 1);
    Text().SetLettersOnly(true);
    Text().SetAllowSpaces(false);
    PasteGate gate(world.clock);
    auto text = gate.Take("ab1 c!d\r\nsecond line");
    ASSERT_TRUE(text);
    EXPECT_EQ(FeedPaste(*text, PromptPasteTargets()), 1);
    EXPECT_EQ(Text().GetFirstText(), "abcd");

    Text().SetPrompt(false, HotKey{}, "Long", "", 255, 0);
    world.clock.Advance(PasteGate::kIntervalMs);
    text = gate.Take(std::string(300, 'q'));
    ASSERT_TRUE(text);
    FeedPaste(*text, PromptPasteTargets());
    EXPECT_EQ(Text().GetFirstText().size(), PasteGate::kMaxChars);

    PromptWorld::Reset();
    OpenAmount(owner, 1, 100);
    Amount().AmountField().SetText("");
    EXPECT_EQ(FeedPaste("4x2", PromptPasteTargets()), 2);
    EXPECT_EQ(Amount().AmountField().GetText(), "42") << "the amount field keeps digits only";
}

// ---- key capture ----

TEST_F(PromptTest, KeyCaptureTakesOnlyCombinationsThatMayBeBound) {
    static int refusedSound = 0;
    static int plays = 0;
    SetUiSoundHooks(
        {[](const std::string& name) -> UiSoundHandle { return name == kRefusalSoundName ? &refusedSound : nullptr; },
         [](UiSoundHandle h, uint8_t) {
             if (h == &refusedSound) ++plays;
         }});
    const HotKey registered = HotKey::Make('Q', true, false, false);
    const HotKey macro = HotKey::Make('M', true, false, false);
    HotKeyList::Instance().Register(
        registered, [](void*) {}, nullptr);
    V3_AskValueDlg::SetMacroKeyCheck([macro](HotKey k) { return k == macro; });
    UserSettings& settings = UserSettings::Instance();
    const int language = settings.GetGameLanguage();

    struct Case {
        const char* what;
        HotKey key;
        bool wasd, enterKey;
        int language;
        int refusal;  // 0: captured
    } cases[] = {
        {"Alt+F4", HotKey::Make(115, false, false, true), false, false, 0, 357},
        {"Ctrl+F4", HotKey::Make(115, true, false, false), false, false, 0, 0},
        {"Alt+F5", HotKey::Make(116, false, false, true), false, false, 0, 0},
        {"Shift+A", HotKey::Make('A', false, true, false), false, false, 0, 357},
        {"Shift+F1", HotKey::Make(112, false, true, false), false, false, 0, 0},
        {"Shift+Escape", HotKey::Make(kEscape, false, true, false), false, false, 0, 357},
        {"F1", Plain(112), true, true, 0, 357},
        {"F2", Plain(113), false, false, 0, 0},
        {"a letter without Enter-to-chat", Plain('K'), true, false, 0, 357},
        {"a letter with Enter-to-chat", Plain('K'), false, true, 0, 0},
        {"German Z in WASD mode", Plain('Z'), true, true, 2, 357},
        {"German W in WASD mode", Plain('W'), true, true, 2, 0},
        {"English W in WASD mode", Plain('W'), true, true, 0, 357},
        {"a registered hotkey", registered, false, false, 0, 358},
        {"a macro's key", macro, false, false, 0, 358},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterOptions::Instance().SetCanUseWasd(c.wasd);
        CharacterOptions::Instance().SetChatUseEnterKey(c.enterKey);
        settings.SetGameLanguage(c.language);
        RecordingOwner owner;
        OpenKeyCapture(owner, 1);
        const int playsBefore = plays;
        EXPECT_TRUE(Root().OnKeyDown(c.key));
        if (c.refusal == 0) {
            EXPECT_EQ(Text().GetCapturedKey(), c.key);
            EXPECT_EQ(Text().GetFirstText(), c.key.ToText());
            EXPECT_EQ(plays, playsBefore);
        } else {
            EXPECT_EQ(Text().GetCapturedKey(), HotKey{});
            EXPECT_EQ(plays, playsBefore + 1);
            EXPECT_EQ(V3_ChatLogDlg::GetInstance().Page().GetEntries().back().text, LocalizedTextTable::Get(c.refusal));
        }
        EXPECT_TRUE(Text().IsVisible());
        EXPECT_TRUE(owner.answers.empty());
        PromptWorld::Reset();
    }
    settings.SetGameLanguage(language);
    HotKeyList::Instance().Unregister(registered);
    SetUiSoundHooks({});
}

TEST_F(PromptTest, EscapeFirstClearsTheCapturedKeyThenCloses) {
    RecordingOwner owner;
    OpenKeyCapture(owner, 6);
    const HotKey key = HotKey::Make('G', true, false, false);
    Root().OnKeyDown(key);
    ASSERT_EQ(Text().GetCapturedKey(), key);
    Root().OnKeyDown(Plain(kEscape));
    EXPECT_EQ(Text().GetCapturedKey(), HotKey{});
    EXPECT_EQ(Text().GetFirstText(), "");
    EXPECT_TRUE(Text().IsVisible());
    Root().OnKeyDown(Plain(kEscape));
    EXPECT_FALSE(Text().IsVisible());
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_FALSE(owner.answers[0].ok);
    EXPECT_EQ(owner.answers[0].mode, 0);

    OpenKeyCapture(owner, 6);
    Root().OnKeyDown(key);
    Root().OnChar('x');
    EXPECT_EQ(Text().GetFirstText(), key.ToText()) << "typed characters do not reach a key capture";
    Root().OnKeyDown(Plain(kEnter));
    ASSERT_EQ(owner.answers.size(), 2u);
    EXPECT_TRUE(owner.answers[1].ok);
    EXPECT_EQ(owner.answers[1].mode, 6);
    EXPECT_EQ(owner.answers[1].key, key);

    OpenKeyCapture(owner, 6);
    Root().OnKeyDown(key);
    Click(Text().ClearButton());
    EXPECT_EQ(Text().GetCapturedKey(), HotKey{});
    EXPECT_TRUE(Text().IsVisible());
    EXPECT_EQ(owner.answers.size(), 2u) << "the clear button answers nothing";
}

TEST_F(PromptTest, TheClearButtonMovesOkAndCancelAtTheNextOpenOnly) {
    RecordingOwner owner;
    OpenText(owner, 1);
    const UIRect plain = Text().OkButton().GetRect();
    Text().SetButtons("OK", "Cancel", 0, 0, true);
    EXPECT_EQ(Text().OkButton().GetRect(), plain);
    Text().Open(1, false);
    EXPECT_EQ(Text().OkButton().GetRect().left, plain.left + 56);
    EXPECT_EQ(Text().CancelButton().GetRect().left, 100 + 263);
    EXPECT_TRUE(Text().ClearButton().IsVisible());
}

// ---- the quantity prompt ----

TEST_F(PromptTest, TheQuantityPromptIgnoresItsButtonsAndKeysForHalfASecond) {
    RecordingOwner owner;
    OpenAmount(owner, 4, 50);
    Root().OnKeyDown(Plain(kEnter));
    Root().OnKeyDown(Plain(kEscape));
    Click(Amount().MaxButton());
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_TRUE(Amount().IsVisible());
    EXPECT_EQ(Amount().AmountField().GetText(), "1");
    world.clock.Advance(499);
    Click(Amount().OkButton());
    EXPECT_TRUE(owner.answers.empty());
    world.clock.Advance(1);
    Click(Amount().OkButton());
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_TRUE(owner.answers[0].ok);
    EXPECT_EQ(owner.answers[0].mode, 4);
    EXPECT_EQ(owner.answers[0].amount, 1);
}

TEST_F(PromptTest, TheAnswerIsTheFieldsNumberUnchecked) {
    struct Case {
        std::string typed;
        int64_t amount;
    } cases[] = {
        {"0", 0},
        {"", 0},
        {"75", 75},
        {"12x3", 123},
        {std::string(20, '9'), INT64_MAX},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingOwner owner;
        OpenAmount(owner, 2, 50);
        Root().OnChar('\b');
        Type(Amount(), c.typed);
        world.clock.Advance(500);
        Root().OnKeyDown(Plain(kEnter));
        ASSERT_EQ(owner.answers.size(), 1u);
        EXPECT_TRUE(owner.answers[0].ok);
        EXPECT_EQ(owner.answers[0].amount, c.amount);
        EXPECT_EQ(owner.answers[0].text, Amount().AmountField().GetText());
    }
}

TEST_F(PromptTest, MaxAndTheSliderWriteTheFieldAndOpenClampsTheSlider) {
    RecordingOwner owner;
    OpenAmount(owner, 1, 40);
    EXPECT_EQ(Amount().Slider().GetValue(), 1) << "a slider value of 0 starts at 1";
    world.clock.Advance(500);
    Click(Amount().MaxButton());
    EXPECT_EQ(Amount().AmountField().GetText(), "40");
    EXPECT_EQ(Amount().Slider().GetValue(), 40);
    const UIRect track = Amount().Slider().GetTrack();
    Amount().Slider().LeftButtonDown(UIPoint{track.left + track.Width() / 4, track.top + 2});
    EXPECT_LT(Amount().Slider().GetValue(), 40);
    EXPECT_EQ(Amount().AmountField().GetText(), std::to_string(Amount().Slider().GetValue()));
    Type(Amount(), "7");
    EXPECT_EQ(Amount().AmountField().GetText(), std::to_string(Amount().Slider().GetValue()) + "7")
        << "typing moves no slider";

    OpenAmount(owner, 1, 40, 1000);
    EXPECT_EQ(Amount().Slider().GetValue(), 40);
}

}  // namespace

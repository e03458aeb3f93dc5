// The edit field: typing, filters and limits, the numeric mode, caret moves, scrolling and the
// caret's blink. Text is measured by a fixed-metric device: every character is 10 pixels wide.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "sprites/TextLabel.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "ui/EditUI.h"

namespace {

constexpr char kBackspace = 8;

class EditFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        device.charWidth = 10;
        device.lineHeight = 16;
        field.SetRect({100, 50, 150, 66});
    }
    void Type(const std::string& text) {
        for (char c : text) field.OnChar(c);
    }
    HeadlessDisplay display{256, 128};
    RecordingTextDevice device;
    EditUI field{"", 256};
};

TEST_F(EditFieldTest, NumericModeGroupsDigitsByThreeWithABlank) {
    field.SetNumeric(true);
    const std::pair<char, std::string> steps[] = {{'1', "1"}, {'2', "12"}, {'3', "123"}, {'4', "1 234"}};
    for (const auto& [c, shown] : steps) {
        EXPECT_TRUE(field.OnChar(c));
        EXPECT_EQ(field.GetShownText(), shown);
        EXPECT_EQ(field.GetCaret(), shown.size()) << "the caret goes to the end after regrouping";
    }
    EXPECT_EQ(field.GetText(), "1234") << "the caller never sees the separators";
    field.OnChar(kBackspace);
    EXPECT_EQ(field.GetShownText(), "123");

    struct Case {
        std::string set, shown, digits;
    };
    const Case cases[] = {
        {"a1b2c3d4e5", "12 345", "12345"},
        {"no digits", "", ""},
        {"007", "7", "7"},
        {"0", "0", "0"},
        {"-9 876 543", "9 876 543", "9876543"},
        {"1234567890123456789012", "123 456 789 012 345 678", "123456789012345678"},  // 18 digits kept
    };
    for (const Case& c : cases) {
        field.SetText(c.set);
        EXPECT_EQ(field.GetShownText(), c.shown) << c.set;
        EXPECT_EQ(field.GetText(), c.digits) << c.set;
    }
}

TEST_F(EditFieldTest, NumericTypingAtTheLimitsAndWithoutFilter) {
    field.SetNumeric(true);
    field.SetMaxLength(18);
    Type("12345678901234567890");
    EXPECT_EQ(field.GetShownText(), "12 345 678 901 234") << "18 characters hold 14 digits";
    EXPECT_EQ(field.GetText(), "12345678901234");

    field.SetMaxLength(40);
    field.SetText("");
    Type("99999999999999999999999");
    EXPECT_EQ(field.GetText(), std::string(18, '9')) << "never more digits than a 64-bit number holds";

    field.SetText("");
    EXPECT_TRUE(field.OnChar('a'));
    EXPECT_EQ(field.GetShownText(), "") << "a letter in an empty numeric field leaves it empty";
    Type("07");
    EXPECT_EQ(field.GetShownText(), "7") << "leading zeros vanish";
    field.SetText("1 234");
    field.MoveCaret(-10000, 0);
    EXPECT_FALSE(field.DeleteAtCaret()) << "Delete does nothing in numeric mode";
    EXPECT_EQ(field.GetText(), "1234");
    field.MoveCaret(-10000, 0);
    field.OnChar(kBackspace);
    EXPECT_EQ(field.GetText(), "1234") << "Backspace with the caret at 0 does nothing";
    field.MoveCaret(2, 0);
    field.OnChar(kBackspace);
    EXPECT_EQ(field.GetShownText(), "123") << "numeric Backspace always takes the last digit";
}

TEST_F(EditFieldTest, TypingFiltersLimitsAndBlanks) {
    struct DigitsOnlyFilter : EditUI::Filter {
        bool Accept(char c, std::string) override { return c >= '0' && c <= '9'; }
    } filter;
    EXPECT_FALSE(field.OnChar(' ')) << "a leading blank is refused and not consumed";
    EXPECT_EQ(field.GetShownText(), "");
    Type("ab");
    EXPECT_TRUE(field.OnChar(' '));
    Type("cd");
    EXPECT_EQ(field.GetShownText(), "ab cd");
    EXPECT_TRUE(field.OnChar(13));
    EXPECT_EQ(field.GetShownText(), "ab cd") << "Enter is consumed and changes nothing";

    field.MoveCaret(-3, 0);
    field.OnChar('X');
    EXPECT_EQ(field.GetShownText(), "abX cd") << "inserted at the caret";
    EXPECT_EQ(field.GetCaret(), 3u);
    EXPECT_TRUE(field.DeleteAtCaret());
    EXPECT_EQ(field.GetShownText(), "abXcd");
    field.MoveCaret(10000, 0);
    EXPECT_FALSE(field.DeleteAtCaret()) << "nothing after the caret";

    field.SetMaxLength(5);
    EXPECT_TRUE(field.OnChar('z'));
    EXPECT_EQ(field.GetShownText(), "abXcd") << "at the maximum a character is consumed and dropped";

    field.SetFilter(&filter);
    field.SetMaxLength(256);
    EXPECT_TRUE(field.OnChar('q'));
    field.OnChar('5');
    EXPECT_EQ(field.GetShownText(), "abXcd5");

    EditUI one("", 10);
    one.OnChar('a');
    one.OnChar(kBackspace);
    EXPECT_EQ(one.GetShownText(), "");
    EXPECT_EQ(one.GetCaret(), 0u);
    one.OnChar(kBackspace);
    EXPECT_EQ(one.GetCaret(), 0u);
}

TEST_F(EditFieldTest, CaretMovesByCharacterAndByWord) {
    struct Case {
        std::string text;
        uint32_t from;
        int delta, mode;
        uint32_t to;
    };
    const Case cases[] = {
        {"ab cd", 4, -1, 1, 3},                             // inside a word: to its start
        {"ab cd", 3, -1, 1, 0},                             // from a word's start: to the previous word's start
        {"ab cd", 0, -1, 1, 0},     {"ab cd", 0, 1, 1, 3},  // to the start of the next word
        {"ab cd", 2, 1, 1, 5},                              // just before the blank: past the next word to the end
        {"ab cd ef", 2, 1, 1, 6},   {"ab cd", 5, 1, 1, 5}, {"ab cd", 2, 10000, 0, 5},
        {"ab cd", 2, -10000, 0, 0}, {"ab cd", 2, 1, 0, 3}, {"ab cd", 2, 1, 7, 2},  // unknown mode: the caret stays
    };
    for (const Case& c : cases) {
        field.SetText(c.text);
        field.MoveCaret(-10000, 0);
        field.MoveCaret(int(c.from), 0);
        ASSERT_EQ(field.GetCaret(), c.from);
        field.MoveCaret(c.delta, c.mode);
        EXPECT_EQ(field.GetCaret(), c.to) << c.text << " from " << c.from << " by " << c.delta << " mode " << c.mode;
    }
}

TEST_F(EditFieldTest, TheTextSlidesSoThatTheCaretStaysInTheField) {
    field.SetText("abc");
    EXPECT_EQ(field.GetScrollOffset(), 0);
    EXPECT_EQ(field.Caret().GetRect().left, 130);
    field.SetText("abcdefgh");  // 80 pixels in a 50-pixel field
    EXPECT_EQ(field.GetScrollOffset(), 30);
    EXPECT_EQ(field.Caret().GetRect().left, 150) << "the caret sits at the right edge";
    EXPECT_EQ(field.Caret().GetRect().top, 50);
    field.MoveCaret(-10000, 0);
    EXPECT_EQ(field.GetScrollOffset(), 0);
    EXPECT_EQ(field.Caret().GetRect().left, 100);
    field.MoveCaret(6, 0);
    EXPECT_EQ(field.GetScrollOffset(), 10);

    // The text is drawn from the scrolled position.
    device.Forget();
    field.GetLabel()->FreeSurface();
    field.Draw(nullptr);
    ASSERT_FALSE(device.drawn.empty());
    EXPECT_EQ(device.drawn.back().text, "abcdefgh");
    EXPECT_EQ(device.drawn.back().color, EditUI::kTextColour);
}

TEST_F(EditFieldTest, TheCaretBlinksOnlyWhileFocusedAndForTheActiveChild) {
    field.SetText("ab");
    field.Draw(nullptr);
    EXPECT_FALSE(field.IsCaretPhaseOn()) << "unfocused: the blink clock stands still";
    field.SetFocused(true);
    field.Draw(nullptr);
    EXPECT_FALSE(field.CaretDrawn()) << "the first focused draw only turns the phase on";
    EXPECT_TRUE(field.IsCaretPhaseOn());
    // 300 ms shown, 300 ms hidden; each draw shows the phase it finds, then toggles when due.
    const std::pair<uint64_t, bool> frames[] = {{0, true},    {299, true}, {1, true}, {1, false},
                                                {298, false}, {1, false},  {1, true}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        clock.Advance(frames[i].first);
        field.Draw(nullptr);
        EXPECT_EQ(field.CaretDrawn(), frames[i].second) << "frame " << i;
    }

    struct Window : BoxUi {
        void SetActive(GameUi* child) { activeChild_ = child; }
    } owner;
    EditUI other("", 10);
    owner.SetActive(&other);
    field.SetOwner(&owner);
    while (!field.IsCaretPhaseOn()) {
        clock.Advance(300);
        field.Draw(nullptr);
    }
    field.Draw(nullptr);
    EXPECT_FALSE(field.CaretDrawn()) << "another control is active";
    field.SetAlwaysShowCaret(true);
    field.Draw(nullptr);
    EXPECT_TRUE(field.CaretDrawn());
    field.SetAlwaysShowCaret(false);
    owner.SetActive(&field);
    field.Draw(nullptr);
    EXPECT_TRUE(field.CaretDrawn());
}

}  // namespace

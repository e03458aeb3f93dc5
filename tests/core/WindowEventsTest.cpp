#include "core/WindowEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowEventsTest, CloseCodesInAndOutOfGame) {
    struct Case {
        uint32_t code;
        bool inGame;
        CloseAction action;
        CloseSource source = CloseSource::kWindow;
    };
    const Case cases[] = {
        {kCloseConnectionLost, false, CloseAction::kExit},
        {kCloseWithoutConfirm, false, CloseAction::kExit},
        {kCloseFromCharacterScreens, false, CloseAction::kExit},
        {0, false, CloseAction::kExit},
        {kCloseConnectionLost, true, CloseAction::kExitWithoutLogout},
        {kCloseWithoutConfirm, true, CloseAction::kExitWithoutLogout},
        {kCloseFromCharacterScreens, true, CloseAction::kAskExit},
        {0, true, CloseAction::kAskExit},
        {0x6968, true, CloseAction::kAskExit},
        // A shutdown (signal, display gone) cannot wait for the player's answer.
        {0, true, CloseAction::kExitWithLogout, CloseSource::kShutdown},
        {kCloseFromCharacterScreens, true, CloseAction::kExitWithLogout, CloseSource::kShutdown},
        {kCloseConnectionLost, true, CloseAction::kExitWithoutLogout, CloseSource::kShutdown},
        {0, false, CloseAction::kExit, CloseSource::kShutdown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideWindowClose(c.code, c.inGame, c.source), c.action)
            << std::hex << c.code << " in game " << c.inGame << " shutdown " << (c.source == CloseSource::kShutdown);
}

TEST(WindowEventsTest, PendingFrontEndKey) {
    FrontEndKey key;
    key.OnChar('a', 0);
    EXPECT_EQ(key.Peek(), 'a');
    key.OnChar(kVkTab, 0);      // a typed Tab is not stored...
    key.OnKeyDown(kVkTab, 0);   // ...its key-down is
    key.OnKeyDown(kVkLeft, 0);  // other keys store nothing
    key.OnKeyDown(kVkDown, 0);
    EXPECT_EQ(key.Peek(), 'a');
    EXPECT_EQ(key.Take(), 'a');  // keys typed faster than they are taken wait in order
    EXPECT_EQ(key.Take(), FrontEndKey::kTab);
    EXPECT_EQ(key.Take(), FrontEndKey::kDown);
    EXPECT_EQ(key.Take(), 0);
    key.OnChar('b', 25);  // nothing in game
    key.OnKeyDown(kVkDown, 25);
    key.OnKeyDown(kVkReturn, 25);
    EXPECT_EQ(key.Take(), 0);
}

TEST(WindowEventsTest, FastTypingLosesNoKeyUpToTheCapacity) {
    FrontEndKey key;
    const std::string name = "Kira Stormwind";
    for (char c : name) key.OnChar(static_cast<uint8_t>(c), 6);
    std::string taken;
    while (uint8_t c = key.Take()) taken += static_cast<char>(c);
    EXPECT_EQ(taken, name);
    // A full queue drops the newest keys, keeping the order of the rest; Clear empties it.
    for (size_t i = 0; i < FrontEndKey::kCapacity + 5; ++i) key.OnChar(static_cast<uint8_t>('a' + i % 26), 0);
    EXPECT_EQ(key.Take(), 'a');
    key.Clear();
    EXPECT_EQ(key.Take(), 0);
    // The queue wraps around its end.
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < FrontEndKey::kCapacity - 1; ++i) {
            key.OnChar('x', 0);
            EXPECT_EQ(key.Take(), 'x');
        }
}

// A held key repeats at the screens' pace: its repeat is kept only while no key waits, so holding
// it never queues a run of keys to be replayed after it is let go.
TEST(WindowEventsTest, AHeldKeysRepeatsNeverPileUp) {
    FrontEndKey key;
    key.OnKeyDown(kVkBackspace, 6);
    for (int i = 0; i < 10; ++i) key.OnKeyDown(kVkBackspace, 6, true);
    EXPECT_EQ(key.Take(), 8);
    EXPECT_EQ(key.Take(), 0);
    key.OnKeyDown(kVkBackspace, 6, true);  // taken: the next repeat waits
    key.OnKeyDown(kVkBackspace, 6, true);
    EXPECT_EQ(key.Take(), 8);
    EXPECT_EQ(key.Take(), 0);
    key.OnChar('a', 6);  // a new key waits behind another, a repeat does not
    key.OnChar('b', 6);
    key.OnChar('b', 6, true);
    EXPECT_EQ(key.Take(), 'a');
    EXPECT_EQ(key.Take(), 'b');
    EXPECT_EQ(key.Take(), 0);
}

TEST(WindowEventsTest, CharacterScreensTakeKeysInTheirCase) {
    struct Case {
        int state;
        bool keyDown;
        uint32_t input;
        uint8_t stored;
    };
    const Case cases[] = {
        {0, false, 'B', 'B'},                            // the login screen keeps the case
        {5, false, 'B', 'b'},                            // the menu compares in lower case
        {10, false, 'E', 'e'},    {6, false, 'B', 'B'},  // a name keeps its case
        {19, false, 'B', 'B'},                           // so does the deletion confirmation
        {10, false, 0xC9, 0xC9},                         // only ASCII letters change
        {5, true, kVkReturn, 13},                        // keys that type no character store their codes
        {0, true, kVkEscape, 27}, {6, true, kVkBackspace, 8}, {10, true, kVkDown, FrontEndKey::kDown},
        {22, false, 'x', 'x'},
    };
    for (const Case& c : cases) {
        FrontEndKey key;
        if (c.keyDown)
            key.OnKeyDown(c.input, c.state);
        else
            key.OnChar(static_cast<uint8_t>(c.input), c.state);
        EXPECT_EQ(key.Take(), c.stored) << "state " << c.state << " input " << c.input;
    }
}

TEST(WindowEventsTest, EscapeAndArrowsSuppressTheNextCharacter) {
    TypedCharFilter filter;
    EXPECT_TRUE(filter.Pass());
    for (uint32_t vk : {kVkEscape, kVkLeft, kVkUp, kVkRight, kVkDown}) {
        filter.OnKeyDown(vk);
        EXPECT_FALSE(filter.Pass()) << vk;
        EXPECT_TRUE(filter.Pass()) << vk;
    }
    filter.OnKeyDown('A');
    EXPECT_TRUE(filter.Pass());
    // An arrow types nothing: the next key's character is not the one dropped.
    filter.OnKeyDown(kVkDown);
    filter.OnKeyDown('D');
    EXPECT_TRUE(filter.Pass());
}

TEST(WindowEventsTest, PasteIsLimitedInRateAndLength) {
    ManualClock clock(1000);
    PasteGate gate(clock);
    EXPECT_EQ(gate.Take("hello\r\nworld").value_or("?"), "hello");
    clock.Advance(249);
    EXPECT_FALSE(gate.Take("again").has_value());
    clock.Advance(1);
    EXPECT_EQ(gate.Take(std::string(300, 'x')).value_or("?"), std::string(249, 'x'));
    clock.Advance(500);
    EXPECT_FALSE(gate.Take("\nsecond line only").has_value());  // empty first line: nothing
    EXPECT_EQ(gate.Take("line\nmore").value_or("?"), "line");   // and the interval was not used
}

TEST(WindowEventsTest, PasteGoesToTheFirstVisiblePrompt) {
    std::string value, slider, chat;
    bool valueVisible = true, sliderVisible = true, chatVisible = true;
    PasteTargets t;
    t.askValueVisible = [&] { return valueVisible; };
    t.askValueChar = [&](char c) { value += c; };
    t.askValueSldVisible = [&] { return sliderVisible; };
    t.askValueSldChar = [&](char c) { slider += c; };
    t.chatChar = [&](char c) { chat += c; };
    EXPECT_EQ(FeedPaste("ab", t), 1);
    valueVisible = false;
    EXPECT_EQ(FeedPaste("cd", t), 2);
    sliderVisible = false;
    EXPECT_EQ(FeedPaste("ef", t), 3);
    EXPECT_EQ(value, "ab");
    EXPECT_EQ(slider, "cd");
    EXPECT_EQ(chat, "ef");
    EXPECT_EQ(FeedPaste("gh", PasteTargets{}), 0);

    // A chat input that is not shown takes nothing; a prompt shown over it still does.
    t.chatVisible = [&] { return chatVisible; };
    chatVisible = false;
    EXPECT_EQ(FeedPaste("ij", t), 0);
    EXPECT_EQ(chat, "ef");
    valueVisible = true;
    EXPECT_EQ(FeedPaste("kl", t), 1);
    EXPECT_EQ(value, "abkl");
}

}  // namespace

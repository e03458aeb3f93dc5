// The keyboard facade over the platform's input snapshot, driven by scripted SDL events.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/DirectXInput.h"
#include "platform/Input.h"
#include "tests/SdlInputEvents.h"

namespace {

namespace pt = qyx::platform;

SDL_Event Pointer(float x, float y) { return sdltest::Motion(x, y); }

void Press(SDL_Scancode sc) { pt::HandleInputEvent(sdltest::Key(sc, true)); }
void Release(SDL_Scancode sc) { pt::HandleInputEvent(sdltest::Key(sc, false)); }

class DirectXInputTest : public ::testing::Test {
protected:
    void SetUp() override { pt::ResetInputState(true, true); }
    void TearDown() override { pt::ResetInputState(true, true); }
    DirectXInput input;
};

TEST_F(DirectXInputTest, DeviceKindFollowsTheGuidAndGatesTheKeyboardReads) {
    Press(SDL_SCANCODE_SPACE);
    uint8_t keys[256];
    std::memset(keys, 0xAB, sizeof keys);
    // No device yet: the caller's buffer stays as it was.
    input.GetKeyboardState(keys);
    EXPECT_EQ(keys[0x39], 0xAB);
    EXPECT_EQ(keys[0], 0xAB);

    input.CreateDevice(GUID_SysMouse);
    EXPECT_EQ(input.DeviceKind(), DirectXInput::kMouseDevice);
    input.GetKeyboardState(keys);
    EXPECT_EQ(keys[0x39], 0xAB);
    EXPECT_EQ(input.ReadKey(), 0);
    EXPECT_EQ(input.HeldKey(), 0);

    InputGuid other = GUID_SysKeyboard;
    other.data4[7] ^= 1;  // one byte off is another device
    input.CreateDevice(other);
    EXPECT_EQ(input.DeviceKind(), DirectXInput::kOtherDevice);

    input.CreateDevice(GUID_SysKeyboard);
    EXPECT_EQ(input.DeviceKind(), DirectXInput::kKeyboardDevice);
    input.GetKeyboardState(keys);
    EXPECT_NE(keys[0x39], 0);  // Space, in DirectInput numbering
    EXPECT_EQ(keys[0x1C], 0);  // Enter up
    EXPECT_EQ(keys[0], 0);     // the whole buffer is the snapshot's
}

TEST_F(DirectXInputTest, CreatedFlagBelongsToTheFacade) {
    DirectXInput other;
    input.Release();
    EXPECT_FALSE(other.IsCreated());
    input.Create();
    EXPECT_TRUE(other.IsCreated());
    other.Release();
    EXPECT_FALSE(input.IsCreated());
}

TEST_F(DirectXInputTest, ReadKeyReportsOneKeyOnRelease) {
    input.CreateDevice(GUID_SysKeyboard);
    EXPECT_EQ(input.ReadKey(), 0);  // nothing down

    // Space and Enter down together: Enter, later in the table, is remembered.
    Press(SDL_SCANCODE_SPACE);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(input.ReadKey(), 0);
    EXPECT_EQ(input.HeldKey(), 'E');
    EXPECT_EQ(input.ReadKey(), 0);  // still down
    Release(SDL_SCANCODE_SPACE);
    EXPECT_EQ(input.ReadKey(), 0);  // Space was not the remembered key
    Release(SDL_SCANCODE_RETURN);
    EXPECT_EQ(input.ReadKey(), 'E');
    EXPECT_EQ(input.HeldKey(), 0);
    EXPECT_EQ(input.ReadKey(), 0);  // reported once
}

TEST_F(DirectXInputTest, ReadKeyTableCharacters) {
    input.CreateDevice(GUID_SysKeyboard);
    struct Case {
        SDL_Scancode scancode;
        char expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, ' '},   {SDL_SCANCODE_BACKSPACE, 'B'}, {SDL_SCANCODE_ESCAPE, 'S'},
        {SDL_SCANCODE_KP_PLUS, '+'}, {SDL_SCANCODE_KP_MINUS, '-'},  {SDL_SCANCODE_RETURN, 'E'},
        {SDL_SCANCODE_Q, 'q'},       {SDL_SCANCODE_M, 'm'},         {SDL_SCANCODE_L, 'l'},
        {SDL_SCANCODE_1, '1'},       {SDL_SCANCODE_0, '0'},         {SDL_SCANCODE_PERIOD, '.'},
        {SDL_SCANCODE_COMMA, ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Press(c.scancode);
        EXPECT_EQ(input.ReadKey(), 0);
        Release(c.scancode);
        EXPECT_EQ(input.ReadKey(), c.expected);
    }
    // A key outside the table is never reported.
    Press(SDL_SCANCODE_F5);
    EXPECT_EQ(input.ReadKey(), 0);
    Release(SDL_SCANCODE_F5);
    EXPECT_EQ(input.ReadKey(), 0);
    EXPECT_EQ(DirectXInput::KeyTable().size(), 44u);
}

TEST_F(DirectXInputTest, MouseCellFromTheGrid) {
    IdGrid grid(11, 9);
    grid.At(3, 2) = 77;
    int32_t cx = -1, cy = -1, button = 9;
    // Not a mouse device: nothing is answered.
    input.CreateDevice(GUID_SysKeyboard);
    input.SetMouseRect(0, 0, 320, 128);
    input.SetMouseGrid(&grid);
    EXPECT_FALSE(input.GetMouseCell(cx, cy, button));

    input.CreateDevice(GUID_SysMouse);
    EXPECT_FALSE(input.GetMouseCell(cx, cy, button));  // no grid yet
    input.SetMouseRect(0, 0, 320, 128);
    input.SetMouseGrid(&grid);
    EXPECT_EQ(input.CellWidth(), 32);   // 320 / (11 - 1)
    EXPECT_EQ(input.CellHeight(), 16);  // 128 / (9 - 1)

    // (3 x 32 - 48, 2 x 16 + 8) lies in cell (3, 2), which holds an id; no button down.
    pt::HandleInputEvent(Pointer(48.0f, 40.0f));
    ASSERT_TRUE(input.GetMouseCell(cx, cy, button));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(button, 9);  // unchanged

    // An empty cell gives (0, 0) and still reports the button; the last button down wins.
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 100.0f, 100.0f));
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_MIDDLE, true, 100.0f, 100.0f));
    ASSERT_TRUE(input.GetMouseCell(cx, cy, button));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(button, 3);

    // Far outside the grid: (0, 0), no read outside it.
    pt::HandleInputEvent(Pointer(-5000.0f, 90000.0f));
    ASSERT_TRUE(input.GetMouseCell(cx, cy, button));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);

    int32_t x = 0, y = 0;
    ASSERT_TRUE(input.GetMousePos(x, y));
    EXPECT_EQ(x, -5000);
    EXPECT_EQ(y, 90000);
}

TEST_F(DirectXInputTest, GridOfOneColumnHasNoCellSize) {
    input.CreateDevice(GUID_SysMouse);
    input.SetMouseRect(0, 0, 320, 128);
    IdGrid thin(1, 9);
    input.SetMouseGrid(&thin);
    EXPECT_EQ(input.CellWidth(), 0);
    int32_t cx = 0, cy = 0, button = 0;
    EXPECT_FALSE(input.GetMouseCell(cx, cy, button));
    input.SetMouseGrid(nullptr);
    EXPECT_FALSE(input.GetMouseCell(cx, cy, button));
}

TEST(DirectXInputErrorTest, MessageFillsTheValueWithoutReadingTheTextAsAFormat) {
    EXPECT_EQ(DirectXInput::InputErrorText("Input device failure (%lu).", -2147024809, "", 42),
              "Input device failure (42). Input error -2147024809");
    EXPECT_EQ(DirectXInput::InputErrorText("Code %d", 7, "Acquire", 5),
              "Code 5 Input error 7 Debug Information: Acquire");
    // "%n" stays text and conversions beyond the one value are emptied: nothing is read or written
    // through the arguments.
    EXPECT_EQ(DirectXInput::InputErrorText("%s%n%x %d", 1, "", 3), "3%n  Input error 1");
}

}  // namespace

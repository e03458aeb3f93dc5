// The emote picker: each cell answers its emote number once to the owner it was opened for and
// hides the picker; it opens with its top-left at the anchor it is given.
#include "Interface/chat/V3_SmileDlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class EmotePickerOwner final : public BoxUi {
public:
    void OnSmileResult(int emote) override { emotes.push_back(emote); }
    std::vector<int> emotes;
};

TEST(EmotePicker, CellsAnswerTheirNumbersToTheOwner) {
    GivenBackInterface givenBack;  // the view the chat world sets
    ResetChatWorld();
    EmotePickerOwner owner;
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    GivenBackInterface pickerPlace;  // where the picker was, once built: it opens at each anchor
    struct Case {
        int row, column, number;
    } cases[] = {{0, 0, 1}, {0, 16, 17}, {1, 0, 18}, {7, 16, 136}};
    for (const Case& c : cases) {
        ToggleEmotePicker(owner, {10, 20});
        ASSERT_TRUE(picker.IsVisible());
        EXPECT_EQ(picker.GetOwner(), &owner);
        picker.Cell(c.row, c.column).GetEvent()->LeftClicked();
        EXPECT_FALSE(picker.IsVisible());
        EXPECT_EQ(owner.emotes, std::vector<int>{c.number});
        owner.emotes.clear();
    }
    ToggleEmotePicker(owner, {10, 20});
    picker.CloseButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_TRUE(owner.emotes.empty()) << "closing answers nothing";
    picker.SetOwner(nullptr);
    BoxUi::ClearModalBox();
}

TEST(EmotePicker, OpensAtTheAnchorItIsGiven) {
    EmotePickerOwner owner;
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    GivenBackInterface pickerPlace;
    for (const UIPoint anchor : {UIPoint{266, 424}, UIPoint{194, 10}}) {
        ToggleEmotePicker(owner, anchor);
        ASSERT_TRUE(picker.IsVisible());
        const UIRect r = picker.GetRect();
        EXPECT_EQ(r.left, anchor.x);
        EXPECT_EQ(r.top, anchor.y);
        EXPECT_EQ(r.right - r.left, 360);
        const UIRect last = picker.Cell(7, 16).GetRect();
        EXPECT_EQ(last.left, r.left + 2 + 21 * 16);
        EXPECT_EQ(last.top, r.top + 20 + 21 * 7);
        ToggleEmotePicker(owner, anchor);
        EXPECT_FALSE(picker.IsVisible()) << "a second toggle hides it";
    }
    picker.SetOwner(nullptr);
    BoxUi::ClearModalBox();
}

}  // namespace

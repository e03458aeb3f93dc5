// The emote picker: each cell answers its emote number once and hides the picker.
#include "Interface/chat/V3_SmileDlg.h"

#include <gtest/gtest.h>

#include "Interface/hud/V3_MainBarDlg.h"
#include "tests/Interface/ChatTestSupport.h"

namespace {

TEST(EmotePicker, CellsAnswerTheirNumbersThroughTheMainBar) {
    ResetChatWorld();
    CaughtRequests requests;
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    struct Case {
        int row, column, number;
    } cases[] = {{0, 0, 1}, {0, 16, 17}, {1, 0, 18}, {7, 16, 136}};
    for (const Case& c : cases) {
        ToggleEmotePicker();
        ASSERT_TRUE(picker.IsVisible());
        picker.Cell(c.row, c.column).GetEvent()->LeftClicked();
        EXPECT_FALSE(picker.IsVisible());
        EXPECT_EQ(requests.Take(), std::vector<std::vector<uint8_t>>{Bytes().U16(159).U16(c.number).b}) << c.number;
    }
    ToggleEmotePicker();
    picker.CloseButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_TRUE(requests.Take().empty()) << "closing answers nothing";
}

TEST(EmotePicker, OpensAboveTheMainBar) {
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    const UIPoint b = bar.StoredPosition();
    ToggleEmotePicker();
    const UIRect r = picker.GetRect();
    EXPECT_EQ(r.left, b.x + 216 - bar.GetShortBarInset());
    EXPECT_EQ(r.top, b.y - 176);
    EXPECT_EQ(r.right - r.left, 360);
    const UIRect last = picker.Cell(7, 16).GetRect();
    EXPECT_EQ(last.left, r.left + 2 + 21 * 16);
    EXPECT_EQ(last.top, r.top + 20 + 21 * 7);
    ToggleEmotePicker();
    EXPECT_FALSE(picker.IsVisible());
}

}  // namespace

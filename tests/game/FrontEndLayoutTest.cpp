// Where the character screens' elements stand and what a click hits; the text pages' scroll, the
// list rows, the turning figure and the caret.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/FrontEndLayout.h"

namespace {

using C = FrontEndClick;
using S = FrontEndSprite;

SpriteSize Sizes(S s) {
    switch (s) {
        case S::IntroBack: return {600, 400};
        case S::ConnectBack: return {480, 260};
        case S::ConnectBackErr: return {480, 220};
        case S::MenuButtonN: return {160, 24};
        case S::PrevN: return {40, 30};
        case S::NextN: return {40, 30};
        case S::SelectBack: return {520, 360};
        case S::GuiButtonN: return {79, 20};
        case S::GuiButton2N: return {79, 20};
        case S::Create01:
        case S::Create02:
        case S::Create03:
        case S::Create04: return {640, 440};
        case S::MenN:
        case S::WomenN: return {96, 90};
        case S::RerollN: return {60, 30};
        default: return {};
    }
}

FrontEndGeometry Geometry() {
    FrontEndGeometry g;
    g.viewWidth = 800;
    g.viewHeight = 592;
    g.size = Sizes;
    return g;
}

TEST(FrontEndLayout, PanelsStandCentredOrTwoFifthsDown) {
    const FrontEndGeometry g = Geometry();
    struct Case {
        int8_t state;
        int x, y;
    };
    const Case cases[] = {
        {kScreenMessagePage, 100, 96},  // (800 - 600) / 2, (592 - 400) / 2
        {kScreenMainMenu, 160, 132},    // ((592 - 260) / 5) x 2
        {kScreenError, 160, 148},       // ((592 - 220) / 5) x 2
        {kScreenConnectionLost, 160, 148}, {kScreenCharacterList, 140, 116},  {kScreenDeleteCharacter, 140, 116},
        {kScreenStartCreation, 80, 76},    {kScreenCreateStatistics, 80, 76},
    };
    for (const Case& c : cases) {
        const ScreenPanel p = PanelOf(c.state, g);
        EXPECT_EQ(p.x, c.x) << int(c.state);
        EXPECT_EQ(p.y, c.y) << int(c.state);
    }
    EXPECT_EQ(g.CornerBack(), std::make_pair(10, 592 - 30 - 10));
}

TEST(FrontEndLayout, ClicksHitTheElementsWithBothEndsIncluded) {
    const FrontEndGeometry g = Geometry();
    struct Case {
        const char* what;
        int8_t state;
        int x, y;
        C click;
        int index;
        int firstRow = 0;
        int count = 3;
    };
    // Menu panel at (160, 132): buttons at (200, 176 + 29 i), 160 x 24.
    // List panel at (140, 116): rows x 165..318, y 163 + 21 r; buttons at y 440; enter area
    // x 558..635, y 442..459. Creation panels at (80, 76).
    const Case cases[] = {
        {"menu button 0, top-left", kScreenMainMenu, 200, 176, C::MenuButton, 0},
        {"menu button 0, last column", kScreenMainMenu, 360, 176, C::MenuButton, 0},
        {"menu button 0, one past", kScreenMainMenu, 361, 176, C::Elsewhere, 0},
        {"menu button 3", kScreenMainMenu, 250, 176 + 87 + 24, C::MenuButton, 3},
        {"menu corner back", kScreenMainMenu, 10, 552, C::CornerBack, 0},
        {"menu empty panel", kScreenMainMenu, 170, 140, C::Elsewhere, 0},
        {"text page back", kScreenIntroPage, 50, 582, C::CornerBack, 0},
        {"text page elsewhere", kScreenIntroPage, 400, 300, C::Elsewhere, 0},
        {"list row 0", kScreenCharacterList, 165, 163, C::Row, 0},
        {"list row 2", kScreenCharacterList, 318, 163 + 42 + 10, C::Row, 2},
        {"list row 3 does not exist", kScreenCharacterList, 200, 163 + 63 + 10, C::Elsewhere, 0},
        {"list scrolled: top row is entry 1", kScreenCharacterList, 200, 170, C::Row, 1, 1, 12},
        {"list scrolled: bottom row is entry 11", kScreenCharacterList, 200, 163 + 210 + 5, C::Row, 11, 1, 12},
        {"list create", kScreenCharacterList, 164, 440, C::Create, 0},
        {"list delete", kScreenCharacterList, 243 + 79, 460, C::Delete, 0},
        {"list enter area", kScreenCharacterList, 635, 459, C::EnterArea, 0},
        {"list enter area, below", kScreenCharacterList, 600, 460, C::Elsewhere, 0},
        {"delete confirm", kScreenDeleteCharacter, 483, 440, C::Confirm, 0},
        {"delete cancel", kScreenDeleteCharacter, 567, 450, C::Cancel, 0},
        {"delete: rows are not clickable", kScreenDeleteCharacter, 200, 170, C::Elsewhere, 0},
        {"name next", kScreenCreateName, 670, 487, C::Next, 0},
        {"start creation is drawn as the name step", kScreenStartCreation, 710, 517, C::Next, 0},
        {"gender panel back", kScreenCreateGender, 90, 487, C::PanelBack, 0},
        {"gender men", kScreenCreateGender, 433, 167, C::Men, 0},
        {"gender women", kScreenCreateGender, 550, 167, C::Women, 0},
        {"answer box 0", kScreenCreateQuestions, 363, 210, C::AnswerBox, 0},
        {"answer box 4, bottom edge", kScreenCreateQuestions, 695, 76 + 179 + 192, C::AnswerBox, 4},
        {"between answer boxes", kScreenCreateQuestions, 400, 76 + 180, C::Elsewhere, 0},
        {"statistics re-roll", kScreenCreateStatistics, 593, 405, C::Reroll, 0},
        {"statistics corner back", kScreenCreateStatistics, 10, 552, C::CornerBack, 0},
        {"error screen: any click", kScreenError, 400, 300, C::Elsewhere, 0},
    };
    for (const Case& c : cases) {
        const FrontEndInput hit = HitTest(ScreenElements(c.state, g, c.firstRow, c.count), c.x, c.y);
        EXPECT_EQ(hit.click, c.click) << c.what;
        EXPECT_EQ(hit.index, c.index) << c.what;
    }
}

TEST(FrontEndLayout, PointInSpriteNeedsTheClickAndCountsBothEnds) {
    const SpriteSize s{10, 5};
    EXPECT_TRUE(IsPointInSprite(true, 20, 30, s, 10, 25));
    EXPECT_TRUE(IsPointInSprite(true, 10, 25, s, 10, 25));
    EXPECT_FALSE(IsPointInSprite(false, 15, 27, s, 10, 25));
    EXPECT_FALSE(IsPointInSprite(true, 21, 27, s, 10, 25));
    EXPECT_FALSE(IsPointInSprite(true, 15, 24, s, 10, 25));
}

TEST(FrontEndLayout, TextPagesStartBelowThePanelAndClimb) {
    const int top = 100, height = 400, lh = 23;
    int p = NextScrollPosition(-1, top, height);
    EXPECT_EQ(p, 2 * 500 - 80);
    auto lines = VisiblePageLines(p, top, height, lh, 50);
    ASSERT_EQ(lines.size(), 1u);  // 40 pixels above the bottom edge, the next line still hidden
    EXPECT_EQ(lines[0].index, 0u);
    EXPECT_EQ(lines[0].y, 460);
    p = NextScrollPosition(p, top, height);
    EXPECT_EQ(VisiblePageLines(p, top, height, lh, 50)[0].y, 459);
    // Brute force against the rule over a long climb.
    for (int pos = 920; pos > -3000; pos -= 2) {
        std::vector<PageLine> expect;
        for (uint32_t i = 0; i < 50; ++i) {
            const int y = pos / 2 + int(i) * lh;
            if (top < y && y < top + height - 30) expect.push_back({i, y});
        }
        const auto got = VisiblePageLines(pos, top, height, lh, 50);
        ASSERT_EQ(got.size(), expect.size()) << pos;
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].index, expect[k].index) << pos;
            ASSERT_EQ(got[k].y, expect[k].y) << pos;
        }
    }
    EXPECT_TRUE(VisiblePageLines(-3000, top, height, lh, 50).empty());  // all lines gone
    EXPECT_TRUE(VisiblePageLines(600, top, height, lh, 0).empty());
}

TEST(FrontEndLayout, RowsFigureAndCaret) {
    EXPECT_EQ(VisibleRows(0, 3).end, 3);
    EXPECT_EQ(VisibleRows(1, 12).first, 1);
    EXPECT_EQ(VisibleRows(1, 12).end, 12);
    EXPECT_EQ(VisibleRows(0, 0).end, 0);

    FigurePose pose;
    std::vector<int> directions;
    for (int i = 0; i < 9 * 10; ++i) {
        pose.Advance();
        if (pose.counter == 0) directions.push_back(pose.direction);
    }
    EXPECT_EQ(directions, (std::vector<int>{1, 4, 7, 8, 8, 7, 4, 1, 2, 2}));

    CaretBlink caret;
    std::string pattern;
    for (int i = 0; i < 44; ++i) {
        caret.Pass();
        pattern += caret.on ? '1' : '0';
    }
    EXPECT_EQ(pattern, std::string(10, '0') + std::string(11, '1') + std::string(11, '0') + std::string(11, '1') + "0");
}

TEST(FrontEndLayout, SpriteNames) {
    EXPECT_EQ(FrontEndSpriteName(S::Background, 3), "back-loading-3");
    EXPECT_EQ(FrontEndSpriteName(S::GuiButton2Mask, 1), "V3_GUIBtn80_NMask");
    EXPECT_EQ(FrontEndSpriteName(S::RerollH, 1), "V3_DeeBtn_H");
    EXPECT_EQ(FrontEndSpriteName(S::Count, 1), "");
}

}  // namespace

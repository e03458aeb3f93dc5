#include "game/FrontEndLayout.h"

#include <algorithm>

#include "core/StringUtils.h"

namespace {
using S = FrontEndSprite;

constexpr const char* kSpriteNames[kFrontEndSpriteCount] = {
    nullptr,  // the background, numbered
    "V3_IntroBack",
    "V3_IntroBackMask",
    "V3_ConnectBack",
    "V3_ConnectBackMask",
    "V3_ConnectBackErr",
    "V3_ConnectBackErrMask",
    "V3_Btn160x24_N",
    "V3_Btn160x24_H",
    "V3_PrevArrow_N",
    "V3_PrevArrow_H",
    "V3_PrevArrow_NMask",
    "V3_NextArrow_N",
    "V3_NextArrow_H",
    "V3_NextArrow_NMask",
    "V3_SelectPlayerBack",
    "V3_SelectPlayerBackMask",
    "V3_PodiumGlow",
    "V3_PodiumGlowMask",
    "V3_GUIBtn80_N",
    "V3_GUIBtn80_H",
    "V3_GUIBtn80_NMask",
    "V3_GUIBtn80_N",
    "V3_GUIBtn80_H",
    "V3_GUIBtn80_NMask",
    "V3_Create01",
    "V3_Create01Mask",
    "V3_Create02",
    "V3_Create02Mask",
    "V3_Create03",
    "V3_Create03Mask",
    "V3_Create04",
    "V3_Create04Mask",
    "V3_Create05",
    "V3_Create05Mask",
    "V3_MenBtn_N",
    "V3_MenBtn_H",
    "V3_MenBtn_NMask",
    "V3_WomenBtn_N",
    "V3_WomenBtn_H",
    "V3_WomenBtn_NMask",
    "V3_QuestionN",
    "V3_QuestionH",
    "V3_QuestionNMask",
    "V3_ConnectStr",
    "V3_ConnectEnd",
    "V3_ConnectAgi",
    "V3_ConnectWis",
    "V3_ConnectInt",
    "V3_ConnectLck",
    "V3_ConnectHP",
    "V3_ConnectMp",
    "V3_ConnectMask",
    "V3_DeeBtn_N",
    "V3_DeeBtn_H",
    "V3_DeeBtn_NMask",
};

FrontEndElement SpriteElement(const FrontEndGeometry& g, FrontEndClick click, int index, S normal, int x, int y) {
    const SpriteSize s = g.Size(normal);
    return FrontEndElement{click, index, x, y, s.width, s.height, normal};
}

FrontEndElement RectElement(FrontEndClick click, int index, int left, int top, int right, int bottom) {
    return FrontEndElement{click, index, left, top, right - left, bottom - top, S::Count};
}
}  // namespace

std::string FrontEndSpriteName(FrontEndSprite sprite, int backgroundId) {
    if (sprite == S::Background) return FormatString("back-loading-%d", backgroundId);
    const int i = static_cast<int>(sprite);
    if (i < 0 || i >= kFrontEndSpriteCount) return {};
    return kSpriteNames[i];
}

std::pair<int, int> FrontEndGeometry::Centred(FrontEndSprite panel) const {
    const SpriteSize s = Size(panel);
    return {(viewWidth - s.width) / 2, (viewHeight - s.height) / 2};
}

std::pair<int, int> FrontEndGeometry::MenuPosition(FrontEndSprite panel) const {
    const SpriteSize s = Size(panel);
    return {(viewWidth - s.width) / 2, ((viewHeight - s.height) / 5) * 2};
}

std::pair<int, int> FrontEndGeometry::CornerBack() const { return {10, viewHeight - Size(S::PrevN).height - 10}; }

ScreenPanel PanelOf(int8_t state, const FrontEndGeometry& g) {
    ScreenPanel p;
    bool menu = false;
    switch (state) {
        case kScreenIntroPage:
        case kScreenMessagePage:
        case kScreenVersionPage:
            p.sprite = S::IntroBack;
            p.mask = S::IntroBackMask;
            break;
        case kScreenMainMenu:
            p.sprite = S::ConnectBack;
            p.mask = S::ConnectBackMask;
            menu = true;
            break;
        case kScreenError:
        case kScreenConnectionLost:
            p.sprite = S::ConnectBackErr;
            p.mask = S::ConnectBackErrMask;
            menu = true;
            break;
        case kScreenCharacterList:
        case kScreenDeleteCharacter:
            p.sprite = S::SelectBack;
            p.mask = S::SelectBackMask;
            break;
        case kScreenCreateName:
        case kScreenStartCreation:
            p.sprite = S::Create01;
            p.mask = S::Create01Mask;
            break;
        case kScreenCreateGender:
            p.sprite = S::Create02;
            p.mask = S::Create02Mask;
            break;
        case kScreenCreateQuestions:
            p.sprite = S::Create03;
            p.mask = S::Create03Mask;
            break;
        case kScreenCreateStatistics:
            p.sprite = S::Create04;
            p.mask = S::Create04Mask;
            break;
        default:
            p.x = g.viewWidth / 2;
            p.y = g.viewHeight / 2;
            return p;
    }
    const auto [x, y] = menu ? g.MenuPosition(p.sprite) : g.Centred(p.sprite);
    p.x = x;
    p.y = y;
    return p;
}

std::vector<FrontEndElement> ScreenElements(int8_t state, const FrontEndGeometry& g, int firstRow, int count) {
    using C = FrontEndClick;
    using P = ScreenSpot;
    std::vector<FrontEndElement> e;
    const ScreenPanel p = PanelOf(state, g);
    const int x = p.x, y = p.y;
    // A sprite button at its row, and the repeated box i of a row.
    auto button = [&](C click, S normal, const SpotRow& at) {
        return SpriteElement(g, click, 0, normal, at.Left(x), at.Top(y));
    };
    auto box = [&](C click, int index, const SpotRow& at, int i) {
        const int left = at.Left(x, i), top = at.Top(y, i);
        return RectElement(click, index, left, top, left + at.width, top + at.height);
    };
    const auto [bx, by] = g.CornerBack();
    const FrontEndElement back = SpriteElement(g, C::CornerBack, 0, S::PrevN, bx, by);
    const FrontEndElement panelBack = button(C::PanelBack, S::PrevN, Place(layout::kCreationSteps, P::PanelBack));
    const FrontEndElement next = button(C::Next, S::NextN, Place(layout::kCreationSteps, P::PanelNext));
    switch (state) {
        case kScreenIntroPage:
        case kScreenMessagePage:
        case kScreenVersionPage: e.push_back(back); break;
        case kScreenMainMenu: {
            constexpr SpotRow menu = Place(layout::kMainMenu, P::MenuButton);
            for (int i = 0; i < 4; ++i)
                e.push_back(SpriteElement(g, C::MenuButton, i, S::MenuButtonN, menu.Left(x, i), menu.Top(y, i)));
            e.push_back(back);
            break;
        }
        case kScreenCharacterList: {
            const RowRange rows = VisibleRows(firstRow, count);
            for (int i = rows.first; i < rows.end; ++i)
                e.push_back(box(C::Row, i, Place(layout::kListScreens, P::ListRow), i - firstRow));
            e.push_back(back);
            e.push_back(button(C::Create, S::GuiButtonN, Place(layout::kCharacterList, P::CreateButton)));
            e.push_back(button(C::Delete, S::GuiButton2N, Place(layout::kCharacterList, P::DeleteButton)));
            e.push_back(box(C::EnterArea, 0, Place(layout::kCharacterList, P::EnterArea), 0));
            break;
        }
        case kScreenDeleteCharacter:
            e.push_back(back);
            e.push_back(button(C::Cancel, S::GuiButtonN, Place(layout::kDeleteCharacter, P::CancelButton)));
            e.push_back(button(C::Confirm, S::GuiButtonN, Place(layout::kDeleteCharacter, P::ConfirmButton)));
            break;
        case kScreenCreateName:
        case kScreenStartCreation:
            e.push_back(next);
            e.push_back(back);
            break;
        case kScreenCreateGender:
            e.push_back(back);
            e.push_back(panelBack);
            e.push_back(next);
            e.push_back(button(C::Men, S::MenN, Place(layout::kCreateGender, P::MenButton)));
            e.push_back(button(C::Women, S::WomenN, Place(layout::kCreateGender, P::WomenButton)));
            break;
        case kScreenCreateQuestions:
            for (int i = 0; i < 5; ++i)
                e.push_back(box(C::AnswerBox, i, Place(layout::kCreateQuestions, P::AnswerBox), i));
            e.push_back(back);
            e.push_back(panelBack);
            e.push_back(next);
            break;
        case kScreenCreateStatistics:
            e.push_back(back);
            e.push_back(panelBack);
            e.push_back(next);
            e.push_back(button(C::Reroll, S::RerollN, Place(layout::kCreateStatistics, P::RerollButton)));
            break;
        default: break;
    }
    return e;
}

bool IsPointInSprite(bool click, int px, int py, const SpriteSize& sprite, int x, int y) {
    return click && x <= px && px <= x + sprite.width && y <= py && py <= y + sprite.height;
}

FrontEndInput HitTest(const std::vector<FrontEndElement>& elements, int px, int py) {
    if (const FrontEndElement* e = HoverTest(elements, px, py)) return {0, e->click, e->index};
    return {0, FrontEndClick::Elsewhere, 0};
}

const FrontEndElement* HoverTest(const std::vector<FrontEndElement>& elements, int px, int py) {
    for (const FrontEndElement& e : elements)
        if (e.Contains(px, py)) return &e;
    return nullptr;
}

int NextScrollPosition(int position, int panelTop, int panelHeight) {
    if (position == -1) return 2 * (panelTop + panelHeight) - 80;
    return position - 2;
}

std::vector<PageLine> VisiblePageLines(int position, int panelTop, int panelHeight, int lineHeight,
                                       uint32_t lineCount) {
    std::vector<PageLine> out;
    const int base = position / 2;
    const int low = panelTop, high = panelTop + panelHeight - 30;
    if (lineCount == 0 || high <= low + 1) return out;
    if (lineHeight <= 0) {
        // Every line on the same row: all or none.
        if (low < base && base < high)
            for (uint32_t i = 0; i < lineCount; ++i) out.push_back({i, base});
        return out;
    }
    // First i with base + i * lh > low, last with base + i * lh < high.
    int64_t first = base > low ? 0 : (int64_t(low) - base) / lineHeight + 1;
    int64_t last = base < high ? (int64_t(high) - 1 - base) / lineHeight : -1;
    last = std::min<int64_t>(last, int64_t(lineCount) - 1);
    for (int64_t i = first; i <= last; ++i) out.push_back({uint32_t(i), int(base + i * lineHeight)});
    return out;
}

PageBox TextPageBox(int panelX, int panelY, int panelWidth, int panelHeight) {
    return {panelX + kPageBorderX, panelY + kPageBorderY, panelX + std::max(panelWidth - kPageBorderX, kPageBorderX),
            panelY + std::max(panelHeight - kPageBorderY, kPageBorderY)};
}

RowRange VisibleRows(int firstRow, int count) {
    RowRange r;
    r.first = std::max(firstRow, 0);
    r.end = std::max(r.first, std::min(firstRow + FrontEnd::kVisibleRows, count));
    return r;
}

int FigurePose::DirectionOf(int pose) {
    static constexpr int kDirections[5] = {2, 1, 4, 7, 8};
    return pose >= 0 && pose <= 4 ? kDirections[pose] : 2;
}

void FigurePose::Advance() {
    if (++counter < 9) return;
    counter = 0;
    pose += step;
    if (pose > 4) {
        pose = 4;
        step = -1;
    } else if (pose < 0) {
        pose = 0;
        step = 1;
    }
    direction = DirectionOf(pose);
}

void CaretBlink::Pass() {
    if (++passes > 10) {
        passes = 0;
        on = !on;
    }
}

// Where the elements of the character screens stand, and the small per-pass computations of those
// screens that do not draw: the hit test of a click or a hover, the scroll of the text pages, the
// visible rows of the list, the turning figure and the blinking caret.
//
// Positions follow from the view size and from the sizes of the sprites drawn; both the drawing and
// the hit test take them from here, so what is drawn is what is clicked.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/FrontEnd.h"

// Every sprite the screens load at entry, in load order.
enum class FrontEndSprite : uint8_t {
    Background,  // "back-loading-%d"
    IntroBack,
    IntroBackMask,
    ConnectBack,
    ConnectBackMask,
    ConnectBackErr,
    ConnectBackErrMask,
    MenuButtonN,
    MenuButtonH,
    PrevN,
    PrevH,
    PrevMask,
    NextN,
    NextH,
    NextMask,
    SelectBack,
    SelectBackMask,
    PodiumGlow,
    PodiumGlowMask,
    GuiButtonN,
    GuiButtonH,
    GuiButtonMask,
    GuiButton2N,
    GuiButton2H,
    GuiButton2Mask,  // the second, independent set
    Create01,
    Create01Mask,
    Create02,
    Create02Mask,
    Create03,
    Create03Mask,
    Create04,
    Create04Mask,
    Create05,
    Create05Mask,
    MenN,
    MenH,
    MenMask,
    WomenN,
    WomenH,
    WomenMask,
    QuestionN,
    QuestionH,
    QuestionMask,
    ConnectStr,
    ConnectEnd,
    ConnectAgi,
    ConnectWis,
    ConnectInt,
    ConnectLck,
    ConnectHP,
    ConnectMp,
    ConnectMask,
    RerollN,
    RerollH,
    RerollMask,
    Count,
};
inline constexpr int kFrontEndSpriteCount = static_cast<int>(FrontEndSprite::Count);

// The database name of a sprite; the background's number comes from the settings (1 to 4).
std::string FrontEndSpriteName(FrontEndSprite sprite, int backgroundId);

struct SpriteSize {
    int width = 0;
    int height = 0;
};
using SpriteSizeOf = std::function<SpriteSize(FrontEndSprite)>;

// The view size (whole 32 x 16 cells) and the sizes of the loaded sprites.
struct FrontEndGeometry {
    int viewWidth = 0;
    int viewHeight = 0;
    SpriteSizeOf size;

    SpriteSize Size(FrontEndSprite s) const { return size ? size(s) : SpriteSize{}; }
    // Top-left corner of a panel centred on the view.
    std::pair<int, int> Centred(FrontEndSprite panel) const;
    // Top-left corner of the menu and error panels: centred across, two fifths down.
    std::pair<int, int> MenuPosition(FrontEndSprite panel) const;
    // The back arrow in the bottom-left corner.
    std::pair<int, int> CornerBack() const;
};

// The panel of a screen and its top-left corner (Count and the view centre for a screen without).
struct ScreenPanel {
    FrontEndSprite sprite = FrontEndSprite::Count;
    FrontEndSprite mask = FrontEndSprite::Count;
    int x = 0;
    int y = 0;
};
ScreenPanel PanelOf(int8_t state, const FrontEndGeometry& g);

// ---- the layout table ----
//
// Where the elements of each screen stand: a table per screen (and one for what several screens
// share), a row per element, measured from the top-left corner of the screen's panel (the titles
// from the view's top edge). The drawers and the hit test read the same rows, so moving an element
// is changing its row.

enum class ScreenSpot : uint8_t {
    // every screen
    Title,  // its top; centred across the view
    // the main menu
    MenuButton,
    MenuLabel,  // centred in the button's width
    // the error and lost-connection screens
    ErrorLine1,
    ErrorLine2,
    ErrorHint,
    // the list and the deletion
    ListRow,      // the hit box of a row
    ListRowText,  // its number and name
    ListTitle,
    CharacterName,
    LevelLabel,
    Level,
    ListFigure,
    PodiumTurning,  // the glow behind the turning figure of the list
    PodiumStill,    // behind the still figure of the deletion
    FootCaption,    // a foot button's caption, from its button's corner
    // the list
    CreateButton,
    DeleteButton,
    EnterArea,  // the pointer inside it lights the arrow; a click in it enters
    EnterArrow,
    EnterCaption,  // its room ends at the arrow
    // the deletion
    ConfirmButton,
    CancelButton,
    DeletePrompt,
    TypedConfirmation,
    DeleteWarning,
    // the creation steps
    StepLabels,
    HintFirstLine,
    HintLine,
    CreationFigure,
    CreationPodium,
    PanelBack,
    PanelNext,
    OwnName,
    // the name step
    NamePrompt,
    TypedName,
    NameError,
    // the gender step
    GenderPrompt,
    MenButton,
    WomenButton,
    MenLabel,
    WomenLabel,
    // the questions
    QuestionHeading,
    QuestionFirstLine,
    QuestionLine,
    AnswerBox,
    AnswerFirstLine,
    AnswerLine,
    // the statistics
    StatisticsHeading,
    LeftIcons,
    RightIcons,
    LeftLabels,
    LeftValues,
    RightLabels,
    RightValues,
    RightNote,
    RerollButton,
};

// One element: its left and top edge, its size (a text's width is the room it is centred in) and,
// for an element that repeats (rows, buttons, answers, columns), the distance to the next one.
struct SpotRow {
    ScreenSpot spot;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int stepX = 0, stepY = 0;
    // The repeated element i, from a panel corner at (panelX, panelY).
    int Left(int panelX, int i = 0) const { return panelX + x + stepX * i; }
    int Top(int panelY, int i = 0) const { return panelY + y + stepY * i; }
};

// The row of `spot` in a screen's table, looked up while compiling: a spot its table lacks stops
// the build.
template <size_t N>
consteval SpotRow Place(const SpotRow (&table)[N], ScreenSpot spot) {
    for (const SpotRow& row : table)
        if (row.spot == spot) return row;
    throw "no row for this spot in the screen's table";
}

namespace layout {
using P = ScreenSpot;
// clang-format off
// Columns: spot, x, y, width, height, stepX, stepY (left out: 0).
inline constexpr SpotRow kEveryScreen[] = {
    {P::Title,                       0,  20},
};
inline constexpr SpotRow kMainMenu[] = {
    {P::MenuButton,                 40,  44,    0,    0,    0,   29},
    {P::MenuLabel,                  40,  49,    0,    0,    0,   29},
};
inline constexpr SpotRow kError[] = {
    {P::ErrorLine1,                  0,  50,  480},
    {P::ErrorLine2,                  0,  90,  480},
    {P::ErrorHint,                   0, 166,  480},
};
// What the list and the deletion share.
inline constexpr SpotRow kListScreens[] = {
    {P::ListRow,                    25,  47,  153,   21,    0,   21},
    {P::ListRowText,                26,  49,    0,    0,    0,   21},
    {P::ListTitle,                  25,  25,  153},
    {P::CharacterName,             282,  30,  118},
    {P::LevelLabel,                295, 248,   94},
    {P::Level,                     295, 271,   94},
    {P::ListFigure,                323, 199},
    {P::PodiumTurning,             285,  67},
    {P::PodiumStill,               285,  57},
    {P::FootCaption,                 0,   2,   79},
};
inline constexpr SpotRow kCharacterList[] = {
    {P::CreateButton,               24, 324},
    {P::DeleteButton,              103, 324},
    {P::EnterArea,                 418, 326,   77,   17},
    {P::EnterArrow,                468, 326},
    {P::EnterCaption,              418, 324},
};
inline constexpr SpotRow kDeleteCharacter[] = {
    {P::ConfirmButton,             343, 324},
    {P::CancelButton,              427, 324},
    {P::DeletePrompt,              282,  75,  118},
    {P::TypedConfirmation,         282, 100,  118},
    {P::DeleteWarning,              25, 324,  316},
};
// What the creation steps share.
inline constexpr SpotRow kCreationSteps[] = {
    {P::StepLabels,                 74, 406,   80,    0,  100},
    {P::HintFirstLine,              22, 270,    0,    0,    0,   13},
    {P::HintLine,                   14, 270,    0,    0,    0,   13},
    {P::CreationFigure,            126, 187},
    {P::CreationPodium,             88,  60},
    {P::PanelBack,                  10, 411},
    {P::PanelNext,                 590, 411},
};
inline constexpr SpotRow kCreateName[] = {
    {P::NamePrompt,                333, 170,  253},
    {P::TypedName,                 333, 218,  253},
    {P::NameError,                 303, 310,  313},
};
inline constexpr SpotRow kCreateGender[] = {
    {P::GenderPrompt,              333,  50,  253},
    {P::OwnName,                    94,  50,   98},
    {P::MenButton,                 353,  91},
    {P::WomenButton,               470,  91},
    {P::MenLabel,                  353, 185,   96},
    {P::WomenLabel,                470, 185,   96},
};
inline constexpr SpotRow kCreateQuestions[] = {
    {P::QuestionHeading,           283,  50,  332},
    {P::OwnName,                    94,  50,   98},
    {P::QuestionFirstLine,         288,  85},
    {P::QuestionLine,              280,  85},
    {P::AnswerBox,                 283, 134,  332,   45,    0,   48},
    {P::AnswerFirstLine,           288, 137,    0,    0,    0,   48},
    {P::AnswerLine,                280, 137,    0,    0,    0,   48},
};
inline constexpr SpotRow kCreateStatistics[] = {
    {P::StatisticsHeading,         296,  87,  307},
    {P::OwnName,                    94,  90,   98},
    {P::LeftIcons,                 299, 131,    0,    0,    0,   49},
    {P::RightIcons,                459, 131,    0,    0,    0,   49},
    {P::LeftLabels,                329, 127,  113,    0,    0,   49},
    {P::LeftValues,                329, 147,  113,    0,    0,   49},
    {P::RightLabels,               489, 127,  113,    0,    0,   49},
    {P::RightValues,               489, 147,  113,    0,    0,   49},
    {P::RightNote,                 456, 300,  147},
    {P::RerollButton,              513, 329},
};
// clang-format on

// No table names a spot twice (the lookup would take the first and hide the second).
template <size_t N>
constexpr bool SpotsDistinct(const SpotRow (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (table[i].spot == table[j].spot) return false;
    return true;
}
static_assert(SpotsDistinct(kEveryScreen) && SpotsDistinct(kMainMenu) && SpotsDistinct(kError) &&
              SpotsDistinct(kListScreens) && SpotsDistinct(kCharacterList) && SpotsDistinct(kDeleteCharacter) &&
              SpotsDistinct(kCreationSteps) && SpotsDistinct(kCreateName) && SpotsDistinct(kCreateGender) &&
              SpotsDistinct(kCreateQuestions) && SpotsDistinct(kCreateStatistics));
}  // namespace layout

// A clickable element: a sprite button (tested against its normal sprite where it is drawn) or a
// plain rectangle. Both ends of each range count.
struct FrontEndElement {
    FrontEndClick click = FrontEndClick::None;
    int index = 0;
    int x = 0, y = 0, width = 0, height = 0;
    FrontEndSprite normal = FrontEndSprite::Count;  // Count: not a sprite
    bool Contains(int px, int py) const { return x <= px && px <= x + width && y <= py && py <= y + height; }
};

// The clickable elements of a screen in the order its input rules test them. `firstRow` and
// `count` place the list rows.
std::vector<FrontEndElement> ScreenElements(int8_t state, const FrontEndGeometry& g, int firstRow, int count);

// The test of every front-end button: the click flag set and the point inside the sprite placed at
// (x, y), both ends included.
bool IsPointInSprite(bool click, int px, int py, const SpriteSize& sprite, int x, int y);

// What a click at (px, py) hit: the first element that contains it, else Elsewhere.
FrontEndInput HitTest(const std::vector<FrontEndElement>& elements, int px, int py);
// The element under the pointer (for the highlight), or null.
const FrontEndElement* HoverTest(const std::vector<FrontEndElement>& elements, int px, int py);

// Text pages: the scroll position of the next pass (-1 restarts below the panel, else it climbs by
// two half-pixels) and the lines to draw at a position.
int NextScrollPosition(int position, int panelTop, int panelHeight);
struct PageLine {
    uint32_t index;
    int y;
};
// Lines i with panelTop < position / 2 + i x lineHeight < panelTop + panelHeight - 30.
std::vector<PageLine> VisiblePageLines(int position, int panelTop, int panelHeight, int lineHeight, uint32_t lineCount);

// The box inside a text page's panel (the panel less its border) that the scrolled lines are cut
// to, so that a line climbing out of it never covers the border or the title.
struct PageBox {
    int left, top, right, bottom;  // right and bottom excluded
};
inline constexpr int kPageBorderX = 20;
inline constexpr int kPageBorderY = 24;
PageBox TextPageBox(int panelX, int panelY, int panelWidth, int panelHeight);

// The list: rows firstRow .. firstRow + 10 that exist.
struct RowRange {
    int first = 0;
    int end = 0;  // one past the last
};
RowRange VisibleRows(int firstRow, int count);

// The turning figure of the list: every ninth drawing the pose moves by its step between 0 and 4,
// turning back at either end; the facing follows the pose.
struct FigurePose {
    int pose = 0;
    int step = 1;
    int direction = 2;
    int counter = 0;
    void Advance();
    static int DirectionOf(int pose);
};

// The blinking caret: shown for 11 passes, hidden for 11.
struct CaretBlink {
    int passes = 0;
    bool on = false;
    void Pass();
};

// Where the elements of the character screens stand, and the small per-pass computations of those
// screens that do not draw: the hit test of a click or a hover, the scroll of the text pages, the
// visible rows of the list, the turning figure and the blinking caret.
//
// Positions follow from the view size and from the sizes of the sprites drawn; both the drawing and
// the hit test take them from here, so what is drawn is what is clicked.
#pragma once
#include <array>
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

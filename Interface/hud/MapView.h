// The map of the radar and the large map window: a window-sized cut of the current world's picture
// (two picture pixels per tile across, one down) centred on the player, with the explored cells
// only while the fog switch is on, the object squares (radar), the player marker and the bookmark
// discs; the bookmark labels on the map sprite; and the right-click bookmark editor.
//
// One MapView belongs to one window. Everything runs under the UI lock; the object squares are
// gathered by the window (under the Objects lock) and handed over.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Bookmarks.h"
#include "core/CellGrid.h"
#include "platform/PortableText.h"
#include "ui/EventVisitor.h"

class BoxUi;
class CV2Sprite;
class DDrawSurface;
struct WorldMapPicture;

namespace minimap {

constexpr uint16_t kDiscInside = 0xFEE0;
constexpr uint16_t kDiscRing = 0xAC60;
constexpr uint32_t kLabelColour = 0xDCFF;
constexpr uint32_t kChatColour = 0xDCFF;
constexpr uint32_t kLabelFlags = 0x8825;  // centred, vertically centred, single line, no prefix, end ellipsis
// The stamp of one explored cell covers the cell and 8 pixels around it, no more.
constexpr int kStampWidth = 48, kStampHeight = 32;
constexpr int kWorldTiles = 3072;

// A control's click (and, for a drag area, its press) handed to the window.
class ActionEvent final : public EventVisitor {
public:
    void LeftClicked() override {
        if (click) click();
    }
    void LeftPressed(int x, int y) override {
        if (press) press(x, y);
    }
    std::function<void()> click;
    std::function<void(int, int)> press;
};

// The kind filters of the minimaps (hide switches: on hides the kind) and the attack range, with
// the text that names each in the chat line.
enum class Filter { kNpcs, kObjects, kPlayers, kMonsters, kAttackRange };
bool FilterOn(Filter f);
void SetFilter(Filter f, bool on);
int FilterText(Filter f);
// Flips a filter and says its new state; the attack range only on a large view (else text 1278
// alone and false). `lineBreaks` as for Say.
bool FlipFilter(Filter f, bool lineBreaks, const std::function<void()>& apply);

// Each channel of an RGB565 value shifted right by n bits in place.
constexpr uint16_t DarkenRgb565(uint16_t v, int n) {
    return static_cast<uint16_t>((((v >> 11) >> n) << 11) | ((((v >> 5) & 0x3F) >> n) << 5) | ((v & 0x1F) >> n));
}
// A 0x00BBGGRR colour as RGB565.
constexpr uint16_t Rgb565(uint32_t colour) { return qyx::platform::ColorRefToRgb565(colour); }

// The pixels of a surface while locked (the colour key read first); empty when the surface is
// missing or does not lock.
class LockedPixels {
public:
    explicit LockedPixels(DDrawSurface* surface);
    ~LockedPixels();
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;
    uint16_t* Row(int r) const { return reinterpret_cast<uint16_t*>(bytes_ + size_t(r) * size_t(pitch_)); }
    bool Ok() const { return bytes_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A pixel the sprite shows (not its colour key).
    bool Shown(uint16_t v) const { return !hasKey_ || v != key_; }
    bool HasKey() const { return hasKey_; }
    uint16_t Key() const { return key_; }

private:
    DDrawSurface* surface_ = nullptr;
    uint8_t* bytes_ = nullptr;
    int pitch_ = 0, width_ = 0, height_ = 0;
    uint16_t key_ = 0;
    bool hasKey_ = false;
};
// The surface of a loaded sprite, or null.
DDrawSurface* SpriteSurface(CV2Sprite* sprite);

// An object square of the radar: the object's tile and its style colour in RGB565.
struct ObjectSquare {
    int32_t tileX = 0, tileY = 0;
    uint16_t colour = 0;
};

// The NPCs, items and monsters in view whose kind is not hidden by its filter, in list order
// (takes the Objects lock).
void GatherObjectSquares(std::vector<ObjectSquare>& out);

// What the labels are drawn with: the portable device context of the map sprite's surface, or a
// recorder in tests.
class LabelDevice {
public:
    virtual ~LabelDevice() = default;
    virtual int32_t TextWidth(const std::string& text) = 0;
    virtual void DrawText(const std::string& text, const qyx::platform::RECT& rect, uint32_t colour,
                          uint32_t flags) = 0;
};

// The rectangle of a label for a bookmark at view pixel (col, row) on a W x H map: 18 pixels above
// the mark, 14 high, centred, at least 24 and at most W - 4 wide and kept 2 pixels inside the
// sides. False when nothing is left of it.
bool PlaceLabel(int32_t col, int32_t row, int32_t textWidth, int32_t width, int32_t height, qyx::platform::RECT& out);

// Where the data of a map comes from (unset members: the program's world-picture cache and the
// character's explored cells).
struct MapSources {
    std::function<const WorldMapPicture&(int world)> picture;
    std::function<bool(int tileX, int tileY, int world, int* column, int* row)> explored;
};
void SetMapSources(MapSources sources);

class MapView {
public:
    // What the window supplies for one composition.
    struct Frame {
        bool fog = false;            // only explored cells shown
        CV2Sprite* stamp = nullptr;  // "RT_MAP_Mask"
        bool playerMarker = false;
        bool onlyWhenMoved = false;                          // the large map: compose again only after a move
        const std::vector<ObjectSquare>* squares = nullptr;  // the radar's
    };

    // Frees the buffers and makes them again for a W x H map (invalidating it).
    void SetSize(int32_t width, int32_t height);
    void FreeBuffers();
    // Composes the map for the player's picture column cx = 2 x tile x and row cy = tile y on
    // world w (low byte; 0 to 7). False, changing nothing, for another world or, with
    // onlyWhenMoved, when neither the place nor the world changed since the last composition;
    // false with a black image when the world has no picture.
    bool Compose(int32_t cx, int32_t cy, int32_t world, const Frame& frame);
    // Copies the composed image onto a surface, leaving its colour-key pixels alone.
    bool CopyTo(DDrawSurface* surface) const;
    // The labels of the bookmarks the last composition marked (its world only), placed by
    // PlaceLabel, shadow first.
    void DrawBookmarkLabels(LabelDevice& device) const;
    // The labels through the surface's portable device context (nothing when it cannot be had).
    void DrawBookmarkLabels(DDrawSurface* surface) const;
    void InvalidateMap();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t HalfWidth() const { return halfWidth_; }
    int32_t HalfHeight() const { return halfHeight_; }
    const uint16_t* Image() const { return image_.get(); }
    uint16_t Pixel(int32_t i, int32_t j) const { return image_[size_t(j) * size_t(width_) + size_t(i)]; }
    const CellGrid& Grid() const { return grid_; }
    int32_t MaskWidth() const { return grid_.PixelWidth(); }
    int32_t MaskHeight() const { return grid_.PixelHeight(); }
    const uint8_t* Mask() const { return mask_.get(); }
    // Explored-state questions asked by the last composition.
    uint32_t ExploredQueries() const { return exploredQueries_; }
    int32_t OriginX() const { return labelX_; }
    int32_t OriginY() const { return labelY_; }
    int32_t LabelWorld() const { return labelWorld_; }

private:
    void BuildFogMask(bool fog, CV2Sprite* stamp);
    void DrawBookmarkMarks(int32_t ox, int32_t oy, int32_t world);

    int32_t width_ = 0, height_ = 0, halfWidth_ = 0, halfHeight_ = 0;
    std::unique_ptr<uint16_t[]> image_;
    std::unique_ptr<uint8_t[]> mask_;
    CellGrid grid_;
    int32_t lastX_ = -1, lastY_ = -1, lastWorld_ = -1;
    int32_t labelX_ = 0, labelY_ = 0, labelWorld_ = 255;
    uint32_t exploredQueries_ = 0;
    std::vector<Bookmark> marks_;  // the bookmarks of the last composition, storage kept between frames
};

// The right-click bookmark editor of one map window: a click on the map offers the nearest
// bookmark within 7 pixels on both axes for removal, else a new bookmark at the clicked tile; a
// new one asks for its label. The answers come back through the window's prompt results.
class BookmarkEditor {
public:
    enum State { kNone = 0, kConfirmNew = 1, kAskLabel = 2, kConfirmRemove = 3 };
    struct Modes {
        int confirmNew, confirmRemove, label;
    };
    BookmarkEditor(BoxUi* owner, Modes modes) : owner_(owner), modes_(modes) {}

    // A click at (dx, dy) of a W x H map whose player stands on (px, py) of world: false when it
    // lies outside the map or left of or above the world; else the edit starts (prompt opened).
    bool Pick(int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t px, int32_t py, int32_t world);
    // The prompts' answers; false when the answer was not the editor's (the window passes it on).
    // `changed` is called when a bookmark was added or removed.
    bool OnConfirm(bool yes, int mode, const std::function<void()>& changed);
    bool OnAskValue(bool ok, int mode, const char* text, const std::function<void()>& changed);
    void Clear();

    State GetState() const { return state_; }
    uint8_t World() const { return world_; }
    int16_t X() const { return x_; }
    int16_t Y() const { return y_; }
    const std::string& Label() const { return label_; }

private:
    void AskAction(bool found);
    void AskLabel();

    BoxUi* owner_;
    Modes modes_;
    State state_ = kNone;
    uint8_t world_ = 0;
    int16_t x_ = 0, y_ = 0;
    std::string label_;
};

// Chat lines of the map windows: "<text> : on|off" and the bookmark messages (empty sender,
// 0xDCFF, on-screen copy).
// `lineBreaks` is the chat log's line-break flag of the on-screen copy (the old map window sets it).
void SayToggle(int textId, bool on, bool lineBreaks = false);

// The maps' toggles change options the options window lists: the options window, once built,
// registers the step that rebuilds its list.
void SetOptionsListChanged(std::function<void()> step);
void OptionsListChanged();
void Say(const std::string& text, bool lineBreaks = false);

}  // namespace minimap

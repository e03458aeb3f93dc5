#include "Interface/hud/MapView.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "ui/ButtonUi.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "core/WorldMapCache.h"
#include "display/DDraw.h"
#include "sprites/CV2Sprite.h"
#include "input/HotKey.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace minimap {

namespace pt = qyx::platform;

// ---- surfaces ----

LockedPixels::LockedPixels(DDrawSurface* surface) : surface_(surface) {
    if (!surface_) return;
    DDCOLORKEY key{};
    if (surface_->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK) {
        key_ = static_cast<uint16_t>(key.dwColorSpaceLowValue);
        hasKey_ = true;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK || !desc.lpSurface || desc.lPitch <= 0) {
        surface_->Unlock(nullptr);
        surface_ = nullptr;
        return;
    }
    bytes_ = static_cast<uint8_t*>(desc.lpSurface);
    pitch_ = desc.lPitch;
    width_ = std::min<int>(static_cast<int>(desc.dwWidth), pitch_ / 2);
    height_ = static_cast<int>(desc.dwHeight);
}

LockedPixels::~LockedPixels() {
    if (surface_) surface_->Unlock(nullptr);
}

DDrawSurface* SpriteSurface(CV2Sprite* sprite) {
    if (!sprite || !sprite->GetRecord() || sprite->GetRecord()->kind != 1) return nullptr;
    return sprite->GetRecord()->surface;
}

// ---- sources ----

namespace {

std::mutex g_mapViewSourcesMutex;
MapSources g_sources;

MapSources MapViewSources() {
    std::lock_guard<std::mutex> hold(g_mapViewSourcesMutex);
    MapSources s = g_sources;
    if (!s.picture)
        s.picture = [](int world) -> const WorldMapPicture& { return WorldMapCache::GetInstance().Get(world); };
    if (!s.explored)
        s.explored = [](int x, int y, int world, int* column, int* row) {
            return SaveGame::GetInstance().IsExplored(x, y, world, column, row);
        };
    return s;
}

constexpr int kPictureWidth = 6144, kPictureHeight = 3072;

}  // namespace

void SetMapSources(MapSources sources) {
    std::lock_guard<std::mutex> hold(g_mapViewSourcesMutex);
    g_sources = std::move(sources);
}

// ---- labels ----

bool PlaceLabel(int32_t col, int32_t row, int32_t textWidth, int32_t width, int32_t height, pt::RECT& out) {
    int32_t top = row - 18;
    if (top < 0) top = 0;
    if (top > height - 14) top = height - 14;
    int32_t bottom = std::min(top + 14, height);
    int32_t w = std::max(textWidth + 8, 24);
    w = std::min(w, width - 4);
    int32_t left = col - w / 2;
    int32_t right = left + w;
    if (left < 2) {
        right += 2 - left;
        left = 2;
    }
    if (right > width - 2) {
        left -= right - (width - 2);
        right = width - 2;
    }
    if (left < 2) left = 2;
    if (left >= right) return false;
    out = {left, top, right, bottom};
    return true;
}

// ---- the map ----

void MapView::FreeBuffers() {
    image_.reset();
    mask_.reset();
    lastX_ = lastY_ = lastWorld_ = -1;
}

void MapView::SetSize(int32_t width, int32_t height) {
    FreeBuffers();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    halfWidth_ = width_ / 2;
    halfHeight_ = height_ / 2;
    grid_.Resize(width_ / 32 + 1, height_ / 16 + 1);
    mask_.reset(new uint8_t[size_t(grid_.PixelWidth()) * size_t(grid_.PixelHeight())]());
    image_.reset(new uint16_t[size_t(width_) * size_t(height_)]());
    InvalidateMap();
}

void MapView::InvalidateMap() {
    lastX_ = lastY_ = lastWorld_ = -1;
    labelX_ = labelY_ = 0;
    labelWorld_ = 255;
}

bool MapView::Compose(int32_t cx, int32_t cy, int32_t worldIndex, const Frame& frame) {
    const int8_t world = static_cast<int8_t>(worldIndex & 0xFF);
    if (!image_ || world < 0 || world > 7) return false;
    cx = static_cast<int16_t>(cx);
    if (frame.onlyWhenMoved && cx == lastX_ && cy == lastY_ && world == lastWorld_) return false;
    const size_t pixels = size_t(width_) * size_t(height_);
    std::fill(image_.get(), image_.get() + pixels, uint16_t{0});
    const MapSources sources = MapViewSources();
    const WorldMapPicture& picture = sources.picture(world);
    exploredQueries_ = 0;
    if (!picture.HasPicture()) return false;

    const int32_t ox = cx - halfWidth_, oy = cy - halfHeight_;
    const int32_t i0 = std::max(0, -ox), i1 = std::min(width_, kPictureWidth - ox);
    const int32_t j0 = std::max(0, -oy), j1 = std::min(height_, kPictureHeight - oy);

    // The explored cells the view touches, one question per cell (all tiles of a cell answer alike).
    grid_.Clear();
    int gx0 = 0, gy0 = 0;
    if (i0 < i1 && j0 < j1) {
        const int tx0 = (ox + i0) / 2, tx1 = (ox + i1 - 1) / 2;
        const int ty0 = oy + j0, ty1 = oy + j1 - 1;
        sources.explored(tx0, ty0, world, &gx0, &gy0);
        ++exploredQueries_;
        for (int gy = ty0 / 16; gy <= ty1 / 16; ++gy) {
            for (int gx = tx0 / 16; gx <= tx1 / 16; ++gx) {
                int column = 0, row = 0;
                const bool explored =
                    sources.explored(std::max(gx * 16, tx0), std::max(gy * 16, ty0), world, &column, &row);
                ++exploredQueries_;
                grid_.At(column - gx0, row - gy0) = explored ? 1u : 0u;
            }
        }
    }
    BuildFogMask(frame.fog, frame.stamp);

    uint16_t colours[256];
    for (int k = 0; k < 256; ++k)
        colours[k] =
            Rgb565(uint32_t(picture.palette[size_t(k) * 3]) | uint32_t(picture.palette[size_t(k) * 3 + 1]) << 8 |
                   uint32_t(picture.palette[size_t(k) * 3 + 2]) << 16);
    const int32_t maskWidth = grid_.PixelWidth(), maskHeight = grid_.PixelHeight();
    for (int32_t j = j0; j < j1; ++j) {
        const int32_t y = oy + j;
        const int32_t maskRow = y - gy0 * 16 + 8;
        if (maskRow < 0 || maskRow >= maskHeight) continue;
        const uint8_t* mask = mask_.get() + size_t(maskRow) * size_t(maskWidth);
        const uint8_t* source = picture.pixels.data() + size_t(y) * kPictureWidth;
        uint16_t* out = image_.get() + size_t(j) * size_t(width_);
        for (int32_t i = i0; i < i1; ++i) {
            const int32_t x = ox + i;
            const int32_t maskColumn = x - gx0 * 32 + 8;
            if (maskColumn < 0 || maskColumn >= maskWidth || !mask[maskColumn]) continue;
            out[i] = colours[source[x]];
        }
    }

    if (frame.squares) {
        for (const ObjectSquare& s : *frame.squares) {
            const int32_t col = 2 * s.tileX - ox, row = s.tileY - oy;
            if (!(col > 0 && col < width_ - 8 && row > 0 && row < height_ - 8)) continue;
            const uint16_t ring = DarkenRgb565(s.colour, 1);
            for (int b = 0; b < 5; ++b)
                for (int a = 0; a < 5; ++a)
                    image_[size_t(row + b) * size_t(width_) + size_t(col + a)] =
                        (a == 0 || a == 4 || b == 0 || b == 4) ? ring : s.colour;
        }
    }
    if (frame.playerMarker) {
        for (int b = 0; b < 5; ++b)
            for (int a = 0; a < 5; ++a) {
                const int32_t i = halfWidth_ + a, j = halfHeight_ + b;
                if (i < width_ && j < height_)
                    image_[size_t(j) * size_t(width_) + size_t(i)] =
                        (a == 0 || a == 4 || b == 0 || b == 4) ? 0x0000 : 0xFFFF;
            }
    }
    DrawBookmarkMarks(ox, oy, world);
    labelX_ = static_cast<int16_t>(ox);
    labelY_ = static_cast<int16_t>(oy);
    labelWorld_ = world;
    lastX_ = cx;
    lastY_ = cy;
    lastWorld_ = world;
    return true;
}

void MapView::BuildFogMask(bool fog, CV2Sprite* stamp) {
    const int32_t maskWidth = grid_.PixelWidth(), maskHeight = grid_.PixelHeight();
    const size_t bytes = size_t(maskWidth) * size_t(maskHeight);
    if (!fog) {
        std::fill(mask_.get(), mask_.get() + bytes, uint8_t{255});
        return;
    }
    std::fill(mask_.get(), mask_.get() + bytes, uint8_t{0});
    const LockedPixels pixels(SpriteSurface(stamp));
    if (!pixels.Ok()) return;
    const int stampWidth = std::min(pixels.Width(), kStampWidth);
    const int stampHeight = std::min(pixels.Height(), kStampHeight);
    for (int gy = 0; gy < grid_.Height(); ++gy) {
        for (int gx = 0; gx < grid_.Width(); ++gx) {
            if (grid_.At(gx, gy) != 1u) continue;
            for (int r = 0; r < stampHeight; ++r) {
                const int32_t maskRow = gy * 16 + r;
                if (maskRow >= maskHeight) break;
                const uint16_t* row = pixels.Row(r);
                uint8_t* out = mask_.get() + size_t(maskRow) * size_t(maskWidth);
                for (int c = 0; c < stampWidth; ++c) {
                    const int32_t maskColumn = gx * 32 + c;
                    if (maskColumn >= maskWidth) break;
                    if (pixels.Shown(row[c])) out[maskColumn] = 255;
                }
            }
        }
    }
}

void MapView::DrawBookmarkMarks(int32_t ox, int32_t oy, int32_t world) {
    Bookmarks::GetInstance().CopyEntries(marks_);
    for (const Bookmark& b : marks_) {
        if (b.world != world) continue;
        const int32_t col = 2 * b.x - ox, row = b.y - oy;
        if (col < 0 || col >= width_ || row < 0 || row >= height_) continue;
        for (int bb = -3; bb <= 3; ++bb) {
            for (int a = -3; a <= 3; ++a) {
                const int d = a * a + bb * bb;
                const int32_t i = col + a, j = row + bb;
                if (d > 13 || i < 0 || j < 0 || i >= width_ || j >= height_) continue;
                image_[size_t(j) * size_t(width_) + size_t(i)] = d < 8 ? kDiscInside : kDiscRing;
            }
        }
    }
}

bool MapView::CopyTo(DDrawSurface* surface) const {
    if (!image_) return false;
    const LockedPixels pixels(surface);
    if (!pixels.Ok()) return false;
    const int rows = std::min(pixels.Height(), height_), columns = std::min(pixels.Width(), width_);
    for (int r = 0; r < rows; ++r) {
        uint16_t* out = pixels.Row(r);
        const uint16_t* in = image_.get() + size_t(r) * size_t(width_);
        for (int c = 0; c < columns; ++c)
            if (pixels.Shown(out[c])) out[c] = in[c];
    }
    return true;
}

void MapView::DrawBookmarkLabels(LabelDevice& device) const {
    if (labelWorld_ == 255) return;
    // The bookmarks the composition marked, so that labels and discs agree.
    for (const Bookmark& b : marks_) {
        if (b.world != labelWorld_ || b.label.empty()) continue;
        const int32_t col = 2 * b.x - labelX_, row = b.y - labelY_;
        if (col < 0 || col >= width_ || row < 0 || row >= height_) continue;
        pt::RECT rect{};
        if (!PlaceLabel(col, row, device.TextWidth(b.label), width_, height_, rect)) continue;
        const pt::RECT shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
        device.DrawText(b.label, shadow, 0x000000, kLabelFlags);
        device.DrawText(b.label, rect, kLabelColour, kLabelFlags);
    }
}

namespace {

// The labels through a surface's portable device context, restoring what it changed.
class SurfaceLabelDevice final : public LabelDevice {
public:
    explicit SurfaceLabelDevice(DDrawSurface* surface) : surface_(surface) {
        if (!surface_ || surface_->GetDC(&dc_) != DD_OK) dc_ = nullptr;
        if (!dc_) return;
        oldMode_ = pt::PortableSetBkMode(dc_, pt::TRANSPARENT);
        oldColour_ = pt::PortableSetTextColor(dc_, 0);
        oldFont_ = pt::PortableSelectObject(dc_, pt::GetStockObject(pt::DEFAULT_GUI_FONT));
    }
    ~SurfaceLabelDevice() override {
        if (!dc_) return;
        pt::PortableSelectObject(dc_, oldFont_);
        pt::PortableSetTextColor(dc_, oldColour_);
        pt::PortableSetBkMode(dc_, oldMode_);
        surface_->ReleaseDC(dc_);
    }
    bool Ok() const { return dc_ != nullptr; }
    int32_t TextWidth(const std::string& text) override {
        pt::SIZE size{};
        pt::PortableGetTextExtentPoint32(dc_, text.c_str(), static_cast<int32_t>(text.size()), &size);
        return size.cx;
    }
    void DrawText(const std::string& text, const pt::RECT& rect, uint32_t colour, uint32_t flags) override {
        pt::RECT r = rect;
        pt::PortableSetTextColor(dc_, colour);
        pt::PortableDrawText(dc_, text.c_str(), static_cast<int32_t>(text.size()), &r, flags);
    }

private:
    DDrawSurface* surface_;
    pt::HDC dc_ = nullptr;
    int oldMode_ = 0;
    pt::COLORREF oldColour_ = 0;
    pt::HGDIOBJ oldFont_ = nullptr;
};

}  // namespace

void MapView::DrawBookmarkLabels(DDrawSurface* surface) const {
    SurfaceLabelDevice device(surface);
    if (device.Ok()) DrawBookmarkLabels(device);
}

// ---- object squares ----

void GatherObjectSquares(std::vector<ObjectSquare>& out) {
    out.clear();
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    objects.ForEachObject([&](const VRKObject& o) {
        if (!objects.IsListedType(o.m_type)) return;
        const LabelStyle style = o.GetLabelStyle(false, true);
        if (!style.m_visible) return;
        if (style.m_kind != LabelStyle::Npc && style.m_kind != LabelStyle::Item && style.m_kind != LabelStyle::Monster)
            return;
        out.push_back({int32_t(o.m_mapX), int32_t(o.m_mapY), Rgb565(style.m_color)});
    });
    objects.Unlock();
}

// ---- filters ----

bool FilterOn(Filter f) {
    const CharacterOptions& o = CharacterOptions::Instance();
    switch (f) {
        case Filter::kNpcs: return o.GetRadarNpcs();
        case Filter::kObjects: return o.GetRadarObjects();
        case Filter::kPlayers: return o.GetRadarPlayers();
        case Filter::kMonsters: return o.GetRadarMonsters();
        case Filter::kAttackRange: return o.GetRadarRange();
    }
    return false;
}

void SetFilter(Filter f, bool on) {
    CharacterOptions& o = CharacterOptions::Instance();
    switch (f) {
        case Filter::kNpcs: o.SetRadarNpcs(on); break;
        case Filter::kObjects: o.SetRadarObjects(on); break;
        case Filter::kPlayers: o.SetRadarPlayers(on); break;
        case Filter::kMonsters: o.SetRadarMonsters(on); break;
        case Filter::kAttackRange: o.SetRadarRange(on); break;
    }
}

int FilterText(Filter f) {
    switch (f) {
        case Filter::kNpcs: return 1269;
        case Filter::kObjects: return 1270;
        case Filter::kPlayers: return 1267;
        case Filter::kMonsters: return 1268;
        case Filter::kAttackRange: return 1277;
    }
    return 0;
}

bool FlipFilter(Filter f, bool lineBreaks, const std::function<void()>& apply) {
    constexpr int kTextAttackRangeSmallView = 1278;
    if (f == Filter::kAttackRange && !Global::GetInstance().IsLargeView()) {
        Say(LocalizedTextTable::Get(kTextAttackRangeSmallView), lineBreaks);
        return false;
    }
    const bool on = !FilterOn(f);
    SetFilter(f, on);
    if (apply) apply();
    SayToggle(FilterText(f), on, lineBreaks);
    return true;
}

// ---- chat lines ----

void SayToggle(int textId, bool on, bool lineBreaks) {
    Say(LocalizedTextTable::Get(textId) + " : " + (on ? "on" : "off"), lineBreaks);
}

namespace {
std::mutex g_optionsListMutex;
std::function<void()> g_optionsListChanged;
}  // namespace

void SetOptionsListChanged(std::function<void()> step) {
    std::lock_guard<std::mutex> hold(g_optionsListMutex);
    g_optionsListChanged = std::move(step);
}

void OptionsListChanged() {
    std::function<void()> step;
    {
        std::lock_guard<std::mutex> hold(g_optionsListMutex);
        step = g_optionsListChanged;
    }
    if (step) step();
}

void Say(const std::string& text, bool lineBreaks) {
    Notices::PostInColour(text, kChatColour,
                          lineBreaks ? Notices::Style::kOnScreenWithBreaks : Notices::Style::kOnScreen);
}

// ---- the bookmark editor ----

namespace {

constexpr int kTextAddAsk = 1376, kTextRemoveAsk = 1377, kTextLabelTitle = 1378, kTextAdded = 1379, kTextRemoved = 1380,
              kTextYes = 853, kTextNo = 854, kHelpYes = 738, kHelpNo = 739;

std::string Suffix(const std::string& label) { return label.empty() ? std::string() : " (" + label + ")"; }

// A localized text filled with exactly the values given, else the built-in English one.
std::string MapViewFilled(int id, std::initializer_list<TextArg> values, const std::string& fallback) {
    std::optional<std::string> text = FillChecked(LocalizedTextTable::Get(id), values);
    return text ? *text : fallback;
}

std::string Place(int16_t x, int16_t y, uint8_t world) {
    return std::to_string(x) + ", " + std::to_string(y) + " (world " + std::to_string(world) + ")";
}

}  // namespace

bool BookmarkEditor::Pick(int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t px, int32_t py,
                          int32_t world) {
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
    const int16_t baseX = static_cast<int16_t>(2 * px - width / 2);
    const int16_t tileX = static_cast<int16_t>((dx + baseX) / 2);
    if (tileX < 0) return false;
    const int16_t baseY = static_cast<int16_t>(py - height / 2);
    const int16_t tileY = static_cast<int16_t>(dy + baseY);
    if (tileY < 0) return false;
    // Past the world's right or bottom edge there is nothing to mark.
    if (tileX >= kWorldTiles || tileY >= kWorldTiles) return false;
    world_ = static_cast<uint8_t>(world);
    x_ = tileX;
    y_ = tileY;
    label_.clear();
    bool found = false;
    int32_t best = 0;
    for (const Bookmark& b : Bookmarks::GetInstance().Entries()) {
        if (b.world != world_) continue;
        const int32_t f = std::abs(2 * b.x - baseX - dx), g = std::abs(b.y - baseY - dy);
        if (f > 7 || g > 7) continue;
        if (found && f + g >= best) continue;
        found = true;
        best = f + g;
        x_ = b.x;
        y_ = b.y;
        label_ = b.label;
    }
    AskAction(found);
    return true;
}

void BookmarkEditor::AskAction(bool found) {
    V3_ConfirmDlg& confirm = V3_ConfirmDlg::GetInstance();
    confirm.SetOwner(owner_);
    const Global& g = Global::GetInstance();
    confirm.SetPosition(g.GetViewWidth() / 2 - 140, g.GetViewHeight() / 2 - 60);
    confirm.SetButtons(LocalizedTextTable::Get(kTextYes), LocalizedTextTable::Get(kTextNo), kHelpYes, kHelpNo);
    if (found) {
        confirm.SetMessage(
            MapViewFilled(kTextRemoveAsk, {Suffix(label_), int(x_), int(y_), unsigned(world_)},
                          "Remove the bookmark" + Suffix(label_) + " at " + Place(x_, y_, world_) + "?"));
        state_ = kConfirmRemove;
        confirm.Open(modes_.confirmRemove);
    } else {
        confirm.SetMessage(MapViewFilled(kTextAddAsk, {int(x_), int(y_), unsigned(world_)},
                                         "Add a bookmark at " + Place(x_, y_, world_) + "?"));
        state_ = kConfirmNew;
        confirm.Open(modes_.confirmNew);
    }
}

void BookmarkEditor::AskLabel() {
    V3_AskValueDlg& ask = V3_AskValueDlg::GetInstance();
    ask.SetOwner(owner_);
    const Global& g = Global::GetInstance();
    ask.SetPosition(g.GetViewWidth() / 2 - 160, g.GetViewHeight() / 2 - 70);
    ask.SetPrompt(false, HotKey::Make(0, 0, 0, 0), LocalizedTextTable::Get(kTextLabelTitle), label_, 32, 0);
    ask.SetButtons(LocalizedTextTable::Get(kTextYes), LocalizedTextTable::Get(kTextNo), kHelpYes, kHelpNo, false);
    ask.SetAllowSpaces(true);
    state_ = kAskLabel;
    ask.Open(modes_.label, false);
    owner_->SetModalBox(&ask);
}

bool BookmarkEditor::OnConfirm(bool yes, int mode, const std::function<void()>& changed) {
    if (yes && mode == modes_.confirmNew && state_ == kConfirmNew) {
        AskLabel();
        return true;
    }
    if (yes && (mode != modes_.confirmRemove || state_ != kConfirmRemove)) return false;
    if (yes && Bookmarks::GetInstance().Remove(world_, x_, y_)) {
        if (changed) changed();
        Say(MapViewFilled(kTextRemoved, {int(x_), int(y_), unsigned(world_)},
                          "Bookmark removed at " + Place(x_, y_, world_) + "."));
    }
    Clear();
    return true;
}

bool BookmarkEditor::OnAskValue(bool ok, int mode, const char* text, const std::function<void()>& changed) {
    // The prompt's Cancel answers without the mode; it still ends the edit.
    if (state_ != kAskLabel || (ok && mode != modes_.label) || (!ok && mode != modes_.label && mode != 0)) return false;
    if (ok) {
        const std::string label = text ? text : "";
        if (Bookmarks::GetInstance().Add(world_, x_, y_, label)) {
            if (changed) changed();
            Say(MapViewFilled(kTextAdded, {Suffix(label), int(x_), int(y_), unsigned(world_)},
                              "Bookmark" + Suffix(label) + " added at " + Place(x_, y_, world_) + "."));
        }
    }
    Clear();
    return true;
}

void BookmarkEditor::Clear() {
    state_ = kNone;
    world_ = 0;
    x_ = y_ = 0;
    label_.clear();
}

}  // namespace minimap

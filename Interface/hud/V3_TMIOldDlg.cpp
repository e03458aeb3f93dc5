#include "Interface/hud/V3_TMIOldDlg.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

CharacterOptions& TMIOldOptions() { return CharacterOptions::Instance(); }

std::mutex g_pathMutex;
V3_TMIOldDlg::PathResolver g_paths;

std::vector<std::string> TmiPaths(const std::string& server) {
    {
        std::lock_guard<std::mutex> hold(g_pathMutex);
        if (g_paths) return g_paths(server);
    }
    const UserSettings& s = UserSettings::Instance();
    std::vector<std::string> paths;
    if (!server.empty()) paths.push_back(s.GetTmiMapPath(server));
    paths.push_back(s.GetTmiMapPath(""));
    return paths;
}

}  // namespace

void V3_TMIOldDlg::SetPathResolver(PathResolver resolver) {
    std::lock_guard<std::mutex> hold(g_pathMutex);
    g_paths = std::move(resolver);
}

V3_TMIOldDlg::V3_TMIOldDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kRadarOld),
      cells_(new uint16_t[tmimap::kCells * tmimap::kCells]()),
      picture_(new tmimap::WorldPicture()),
      dragArea_(&dragEvent_, "", 0),
      npcs_(&npcsEvent_, "", 0),
      objects_(&objectsEvent_, "", 0),
      players_(&playersEvent_, "", 0),
      monsters_(&monstersEvent_, "", 0),
      range_(&rangeEvent_, "", 0) {
    SetDragArea(dragArea_);
    npcsEvent_.click = [this] { ToggleNpcs(true); };
    objectsEvent_.click = [this] { ToggleObjects(true); };
    playersEvent_.click = [this] { TogglePlayers(true); };
    monstersEvent_.click = [this] { ToggleMonsters(true); };
    rangeEvent_.click = [this] { ToggleAttackRange(true); };
    map_.SetSprites("V3_TMIMap", false, "");
    background_.SetSprites("V3_TMIBack", true, "V3_TMIBackMask");
    marker_.SetSprites("V3_PlayerPos", false, "");
    hud::SetLabel(posText_, "", windowcolour::kValue);
    struct Look {
        ButtonUi* button;
        const char* kind;
        int help;
    };
    for (const Look& l : {Look{&npcs_, "Npc", 1269}, Look{&objects_, "Obj", 1270}, Look{&players_, "Pc", 1267},
                          Look{&monsters_, "Mob", 1268}, Look{&range_, "Range", 1277}}) {
        const std::string kind = l.kind;
        l.button->SetSprites("V3_TMI_Btn_Off_" + kind, false, "");
        l.button->SetDownSprites("V3_TMI_Btn_D_" + kind, false, "");
        l.button->SetHoverSprites("V3_TMI_Btn_H_" + kind, false, "");
        l.button->SetCheckedSprites("V3_TMI_Btn_On_" + kind, false, "");
        l.button->SetHelpTextId(l.help);
    }
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetRadarOldX(), layout.GetRadarOldY());
    MoveTo(placement_.X(), placement_.Y());
    for (GameUi* child : std::initializer_list<GameUi*>{&map_, &background_, &posText_, &npcs_, &objects_, &players_,
                                                        &monsters_, &range_, &dragArea_})
        AddChild(child);
    Attach();
    RefreshFilterButtons(true);
}

V3_TMIOldDlg::~V3_TMIOldDlg() = default;

V3_TMIOldDlg& V3_TMIOldDlg::GetInstance() {
    static V3_TMIOldDlg window;
    return window;
}

void V3_TMIOldDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    map_.SetRect(UIRect(x + 26, y + 27, x + 122, y + 123));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    posText_.SetRect(UIRect(x + 33, y + 131, x + 113, y + 144));
    npcs_.SetButtonRect(UIRect(x + 11, y + 30, x + 27, y + 46));
    objects_.SetButtonRect(UIRect(x + 2, y + 51, x + 18, y + 67));
    players_.SetButtonRect(UIRect(x + 50, y + 2, x + 66, y + 18));
    monsters_.SetButtonRect(UIRect(x + 30, y + 11, x + 46, y + 27));
    range_.SetButtonRect(UIRect(x + 2, y + 85, x + 18, y + 101));
    dragArea_.SetButtonRect(UIRect(x + 28, y + 28, x + 120, y + 124));
    marker_.SetRect(UIRect(x + 72, y + 74, x + 76, y + 78));
}

int V3_TMIOldDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    PlaceFromLayout();
    ShowAtSavedPosition();
    return 0;
}

void V3_TMIOldDlg::ShowAtSavedPosition() {
    if (!picturesLoaded_) {
        // Built before the game's sprites were ready: the pictures are loaded again once.
        picturesLoaded_ = true;
        for (GameUi* picture : std::initializer_list<GameUi*>{&map_, &background_, &marker_}) {
            picture->GameUi::Hide();
            picture->Unhide(false);
        }
    }
    PlaceFromLayout();
    Show(true, true);
}

void V3_TMIOldDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    if (!TMIOldOptions().GetRadar()) {
        Hide();
        return;
    }
    FollowDrag();
    RefreshMap();
    GameUi::Draw(params);
    if (TMIOldOptions().GetYourRadarPosition()) marker_.Draw(params);
}

void V3_TMIOldDlg::LoadWorldImage(int world) {
    if (loading_) return;
    loading_ = true;
    if (world < 0 || world > 7) world = 0;
    if (world == loadedWorld_) {
        loading_ = false;
        return;
    }
    loadedWorld_ = world;
    ++pictureVersion_;
    tmimap::Load result = tmimap::Load::kNoFile;
    for (const std::string& path : TmiPaths(UserSettings::Instance().GetServerName())) {
        result = tmimap::LoadWorld(path, world, *picture_);
        if (result != tmimap::Load::kNoFile) {
            ++fileOpens_;
            break;
        }
    }
    if (result != tmimap::Load::kOk) picture_->Clear();
    loading_ = false;
}

void V3_TMIOldDlg::RefreshMap() {
    VRKPlayer& player = VRKPlayer::Instance();
    const int16_t px = VRKPlayer::Get(player.m_x), py = VRKPlayer::Get(player.m_y),
                  world = VRKPlayer::Get(player.m_world);
    if (DDrawSurface* surface = minimap::SpriteSurface(map_.GetSprite())) {
        LoadWorldImage(world);
        minimap::GatherObjectSquares(squares_);
        ComposeIfChanged(px, py);
        const minimap::LockedPixels pixels(surface);
        if (!pixels.Ok()) return;
        WriteCanvas(pixels);
    }
    if (!place_.valid || place_.x != px || place_.y != py || place_.world != world) {
        place_.text = FormatString("%d,%d,%d", int(px), int(py), int(world));
        place_.valid = true, place_.x = px, place_.y = py, place_.world = world;
    }
    hud::SetLabel(posText_, place_.text, windowcolour::kValue);
}

void V3_TMIOldDlg::ComposeIfChanged(int32_t px, int32_t py) {
    auto sameSquares = [](const std::vector<minimap::ObjectSquare>& a, const std::vector<minimap::ObjectSquare>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const minimap::ObjectSquare& l, const minimap::ObjectSquare& r) {
                              return l.tileX == r.tileX && l.tileY == r.tileY && l.colour == r.colour;
                          });
    };
    if (composed_.valid && composed_.picture == pictureVersion_ && composed_.px == px && composed_.py == py &&
        sameSquares(composed_.squares, squares_))
        return;
    tmimap::Compose(cells_.get(), *picture_, px, py, squares_);
    ++compositions_;
    composed_.valid = true;
    composed_.picture = pictureVersion_;
    composed_.px = px;
    composed_.py = py;
    composed_.squares = squares_;
}

void V3_TMIOldDlg::WriteCanvas(const minimap::LockedPixels& pixels) {
    const int rows = std::min(pixels.Height(), tmimap::kCells), columns = std::min(pixels.Width(), tmimap::kCells);
    // The write keeps the canvas's colour key where it shows, so writing the same cells over what
    // the last write left changes nothing.
    if (canvas_.cells == compositions_ && canvas_.Holds(pixels, rows, columns)) return;
    for (int r = 0; r < rows; ++r) {
        uint16_t* out = pixels.Row(r);
        for (int c = 0; c < columns; ++c)
            if (pixels.Shown(out[c])) out[c] = cells_[size_t(r) * tmimap::kCells + size_t(c)];
    }
    ++canvasWrites_;
    canvas_.cells = compositions_;
    canvas_.Keep(pixels, rows, columns);
}

bool V3_TMIOldDlg::Canvas::Holds(const minimap::LockedPixels& now, int r, int c) const {
    if (!valid || hasKey != now.HasKey() || key != now.Key() || rows != r || columns != c) return false;
    for (int k = 0; k < rows; ++k)
        if (std::memcmp(now.Row(k), pixels.data() + size_t(k) * size_t(columns), size_t(columns) * 2) != 0)
            return false;
    return true;
}

void V3_TMIOldDlg::Canvas::Keep(const minimap::LockedPixels& now, int r, int c) {
    valid = true;
    hasKey = now.HasKey();
    key = now.Key();
    rows = std::max(r, 0);
    columns = std::max(c, 0);
    pixels.resize(size_t(rows) * size_t(columns));
    for (int k = 0; k < rows; ++k)
        std::memcpy(pixels.data() + size_t(k) * size_t(columns), now.Row(k), size_t(columns) * 2);
}

void V3_TMIOldDlg::RefreshFilterButtons(bool rebuildOptions) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions& o = TMIOldOptions();
    players_.SetChecked(!o.GetRadarPlayers());
    monsters_.SetChecked(!o.GetRadarMonsters());
    npcs_.SetChecked(!o.GetRadarNpcs());
    objects_.SetChecked(!o.GetRadarObjects());
    range_.SetChecked(o.GetRadarRange());
    if (rebuildOptions) minimap::OptionsListChanged();
}

void V3_TMIOldDlg::ToggleFilter(minimap::Filter f, bool rebuildOptions) {
    if (!IsVisible()) return;
    minimap::FlipFilter(f, true, [&] { RefreshFilterButtons(rebuildOptions); });
}

void V3_TMIOldDlg::ToggleNpcs(bool rebuild) { ToggleFilter(minimap::Filter::kNpcs, rebuild); }
void V3_TMIOldDlg::ToggleObjects(bool rebuild) { ToggleFilter(minimap::Filter::kObjects, rebuild); }
void V3_TMIOldDlg::TogglePlayers(bool rebuild) { ToggleFilter(minimap::Filter::kPlayers, rebuild); }
void V3_TMIOldDlg::ToggleMonsters(bool rebuild) { ToggleFilter(minimap::Filter::kMonsters, rebuild); }
void V3_TMIOldDlg::ToggleAttackRange(bool rebuild) { ToggleFilter(minimap::Filter::kAttackRange, rebuild); }

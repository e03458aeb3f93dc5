#include "Interface/hud/V3_Radar.h"

#include <mutex>

#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "Interface/windowkit/UiLock.h"
#include "ui/WindowLayout.h"

namespace {

struct SizeLook {
    int32_t width, height;
    const char *background, *backgroundMask, *map, *mapMask;
};
constexpr SizeLook kSizes[3] = {
    {192, 225, "Radar_Low_Bg", "Radar_Low_Mask", "Radar_Low_Map", "Radar_Low_Map_Mask"},
    {356, 225, "Radar_Med_Bg", "Radar_Med_Mask", "Radar_Med_Map", "Radar_Med_Map_Mask"},
    {640, 480, "Radar_High_Bg", "Radar_High_Mask", "Radar_High_Map", "Radar_High_Map_Mask"},
};

std::mutex g_reloadMutex;
std::function<void()> g_reload;

CharacterOptions& RadarOptions() { return CharacterOptions::Instance(); }

}  // namespace

void V3_Radar::SetReloadStep(std::function<void()> reload) {
    std::lock_guard<std::mutex> hold(g_reloadMutex);
    g_reload = std::move(reload);
}

V3_Radar::V3_Radar()
    : MinimapWindow({6001, 6002, 6003, false}, WindowLayout::kRadar),
      resize_(&resizeEvent_, "", 0),
      objects_(&objectsEvent_, "", 0),
      npcs_(&npcsEvent_, "", 0),
      monsters_(&monstersEvent_, "", 0),
      players_(&playersEvent_, "", 0),
      range_(&rangeEvent_, "", 0),
      refresh_(&refreshEvent_, "", 0) {
    resizeEvent_.click = [this] { CycleSize(); };
    objectsEvent_.click = [this] { ToggleObjects(true); };
    npcsEvent_.click = [this] { ToggleNpcs(true); };
    monstersEvent_.click = [this] { ToggleMonsters(true); };
    playersEvent_.click = [this] { TogglePlayers(true); };
    rangeEvent_.click = [this] { ToggleAttackRange(true); };
    refreshEvent_.click = [] {
        std::function<void()> reload;
        {
            std::lock_guard<std::mutex> hold(g_reloadMutex);
            reload = g_reload;
        }
        if (reload) reload();
    };
    for (int k = 0; k < 3; ++k) {
        backgrounds_[size_t(k)].SetSprites(kSizes[k].background, true, kSizes[k].backgroundMask);
        maps_[size_t(k)].SetSprites(kSizes[k].map, true, kSizes[k].mapMask);
    }
    BuildCommonControls();
    SetButtonSprites(resize_, "Radar_Bnt_Resize_On", "Radar_Bnt_Resize_Off_H", "Radar_Bnt_Resize_On_H", nullptr);
    resize_.SetHelpTextId(1322);
    SetButtonSprites(objects_, "Radar_Bnt_Obj_Off", "Radar_Bnt_Obj_Off_H", "Radar_Bnt_Obj_On_H", "Radar_Bnt_Obj_On");
    objects_.SetHelpTextId(1270);
    SetButtonSprites(npcs_, "Radar_Bnt_Npc_Off", "Radar_Bnt_Npc_Off_H", "Radar_Bnt_Npc_On_H", "Radar_Bnt_Npc_On");
    npcs_.SetHelpTextId(1269);
    SetButtonSprites(monsters_, "Radar_Bnt_Mob_Off", "Radar_Bnt_Mob_Off_H", "Radar_Bnt_Mob_On_H", "Radar_Bnt_Mob_On");
    monsters_.SetHelpTextId(1268);
    SetButtonSprites(players_, "Radar_Bnt_Pc_Off", "Radar_Bnt_Pc_Off_H", "Radar_Bnt_Pc_On_H", "Radar_Bnt_Pc_On");
    players_.SetHelpTextId(1267);
    SetButtonSprites(range_, "Radar_Bnt_A_Range_Off", "Radar_Bnt_A_Range_Off_H", "Radar_Bnt_A_Range_On_H",
                     "Radar_Bnt_A_Range_On");
    range_.SetHelpTextId(1277);
    SetButtonSprites(refresh_, "Radar_Bnt_Refresh_On", "Radar_Bnt_Refresh_Off_H", "Radar_Bnt_Refresh_On_H", nullptr);
    refresh_.SetHelpTextId(970);

    // The last added is drawn last and hit first.
    for (GameUi* child : std::initializer_list<GameUi*>{
             &backgrounds_[0], &backgrounds_[1], &backgrounds_[2], &maps_[0], &maps_[1],  &maps_[2], &north_,  &south_,
             &west_,           &east_,           &posSprite_,      &pin_,     &dragArea_, &resize_,  &alpha_,  &fog_,
             &objects_,        &npcs_,           &monsters_,       &players_, &range_,    &refresh_, &posText_})
        AddChild(child);
    placement_.SetPinned(WindowLayout::Instance().IsRadarPinned());
    Attach();
    size_ = RadarOptions().GetRadarSize();
    ApplyOptions(true);
    ApplySize();
}

V3_Radar::~V3_Radar() = default;

V3_Radar& V3_Radar::GetInstance() {
    static V3_Radar radar;
    return radar;
}

std::vector<GameUi*> V3_Radar::Pictures() {
    return {&backgrounds_[0], &backgrounds_[1], &backgrounds_[2], &maps_[0], &maps_[1],  &maps_[2],
            &north_,          &south_,          &west_,           &east_,    &posSprite_};
}

std::vector<ButtonUi*> V3_Radar::ButtonColumn() {
    return {&pin_, &resize_, &alpha_, &fog_, &objects_, &npcs_, &monsters_, &players_, &range_, &refresh_};
}

bool V3_Radar::PositionShown() const { return RadarOptions().GetRadarPosition(); }
bool V3_Radar::PlayerMarkerShown() const { return RadarOptions().GetYourRadarPosition(); }
bool V3_Radar::IsPinnedInLayout() const { return WindowLayout::Instance().IsRadarPinned(); }
void V3_Radar::StorePinned(bool pinned) { WindowLayout::Instance().SetRadarPinned(pinned); }
void V3_Radar::StoreFog(bool on) { RadarOptions().SetRadarDiscovered(on); }
void V3_Radar::StoreAlpha(bool on) { RadarOptions().SetRadarAlpha(on); }

void V3_Radar::PlaceClamped() {
    WindowLayout& layout = WindowLayout::Instance();
    const Global& g = Global::GetInstance();
    int32_t x = layout.GetRadarX(Width()), y = layout.GetRadarY();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > g.GetViewWidth() - Width()) x = g.GetViewWidth() - Width();
    if (y > g.GetViewHeight() - Height()) y = g.GetViewHeight() - Height();
    placement_.Store(x, y);
    MoveTo(x, y);
}

int V3_Radar::Open(int) {
    CriticalSectionLock hold(InterfaceUiLock());
    PlaceClamped();
    Show(true, true);
    return 0;
}

void V3_Radar::ApplySize() {
    const uint8_t option = RadarOptions().GetRadarSize();
    size_ = option == 1 || option == 2 ? option : 0;
    for (int k = 0; k < 3; ++k) {
        backgrounds_[size_t(k)].Hide();
        maps_[size_t(k)].Hide();
    }
    backgrounds_[size_].Unhide(false);
    maps_[size_].Unhide(false);
    current_ = &backgrounds_[size_];
    SetMapSize(kSizes[size_].width, kSizes[size_].height);
    PlaceClamped();
}

void V3_Radar::CycleSize() {
    if (sizeChange_) return;
    sizeChange_ = true;
    RadarOptions().SetRadarSize(size_ == 1 ? 2 : size_ == 2 ? 0 : 1);
    sizeChange_ = false;
    ApplySize();
}

void V3_Radar::ApplyOptions(bool rebuildOptions) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions& o = RadarOptions();
    pin_.SetChecked(WindowLayout::Instance().IsRadarPinned());
    resize_.SetChecked(false);
    alpha_.SetChecked(!o.GetRadarAlpha());
    fog_.SetChecked(o.GetRadarDiscovered());
    objects_.SetChecked(!o.GetRadarObjects());
    npcs_.SetChecked(!o.GetRadarNpcs());
    monsters_.SetChecked(!o.GetRadarMonsters());
    players_.SetChecked(!o.GetRadarPlayers());
    range_.SetChecked(o.GetRadarRange());
    refresh_.SetChecked(false);
    SetMaskedDrawing(o.GetRadarAlpha());
    ShowControls(o.GetRadarButtons(), o.GetRadarPosition());
    if (rebuildOptions) minimap::OptionsListChanged();
}

void V3_Radar::ToggleOption(bool now, const std::function<void(bool)>& store, int textId, bool rebuildOptions) {
    if (!IsVisible()) return;
    store(!now);
    ApplyOptions(rebuildOptions);
    minimap::SayToggle(textId, !now);
}

void V3_Radar::ToggleFilter(minimap::Filter f, bool rebuildOptions) {
    if (!IsVisible()) return;
    minimap::FlipFilter(f, false, [&] { ApplyOptions(rebuildOptions); });
}

void V3_Radar::ToggleNpcs(bool rebuild) { ToggleFilter(minimap::Filter::kNpcs, rebuild); }
void V3_Radar::ToggleObjects(bool rebuild) { ToggleFilter(minimap::Filter::kObjects, rebuild); }
void V3_Radar::TogglePlayers(bool rebuild) { ToggleFilter(minimap::Filter::kPlayers, rebuild); }
void V3_Radar::ToggleMonsters(bool rebuild) { ToggleFilter(minimap::Filter::kMonsters, rebuild); }
void V3_Radar::ToggleAttackRange(bool rebuild) { ToggleFilter(minimap::Filter::kAttackRange, rebuild); }
void V3_Radar::ToggleButtons(bool rebuild) {
    ToggleOption(
        RadarOptions().GetRadarButtons(), [](bool v) { RadarOptions().SetRadarButtons(v); }, 1323, rebuild);
}
void V3_Radar::TogglePositionText(bool rebuild) {
    if (!IsVisible()) return;
    ToggleOption(
        RadarOptions().GetRadarPosition(), [](bool v) { RadarOptions().SetRadarPosition(v); }, 1326, rebuild);
    MoveTo(placement_.X(), placement_.Y());
}

const std::vector<minimap::ObjectSquare>* V3_Radar::GatherSquares() {
    minimap::GatherObjectSquares(squares_);
    return &squares_;
}

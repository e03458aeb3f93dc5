#include "Interface/hud/MinimapWindow.h"

#include "core/Global.h"
#include "core/StringUtils.h"
#include "world/VRKPlayer.h"
#include "Interface/windowkit/WindowColours.h"

MinimapWindow::MinimapWindow(Settings settings, WindowLayout::Pos place)
    : LayoutWindow(0, 0, place),
      settings_(settings),
      dragArea_(&dragEvent_, "", 0),
      pin_(&pinEvent_, "", 0),
      alpha_(&alphaEvent_, "", 0),
      fog_(&fogEvent_, "", 0),
      editor_(this, {settings.confirmNew, settings.confirmRemove, settings.label}) {
    SetDragArea(dragArea_);
    pinEvent_.click = [this] { TogglePin(); };
    alphaEvent_.click = [this] { ToggleAlpha(); };
    fogEvent_.click = [this] { ToggleFog(); };
}

MinimapWindow::~MinimapWindow() { view_.FreeBuffers(); }

void MinimapWindow::SetButtonSprites(ButtonUi& button, const char* normal, const char* pressed, const char* hover,
                                     const char* checked) {
    button.SetSprites(normal, true, "Radar_Btn_Mask");
    button.SetDownSprites(pressed, true, "Radar_Btn_Mask");
    button.SetHoverSprites(hover, true, "Radar_Btn_Mask");
    if (checked) button.SetCheckedSprites(checked, true, "Radar_Btn_Mask");
}

void MinimapWindow::BuildCommonControls() {
    north_.SetSprites("Radar_N", true, "Radar_N_Mask");
    south_.SetSprites("Radar_S", true, "Radar_S_Mask");
    west_.SetSprites("Radar_W", true, "Radar_W_Mask");
    east_.SetSprites("Radar_E", true, "Radar_E_Mask");
    posSprite_.SetSprites("Radar_Pos", true, "Radar_Pos_Mask");
    fogStamp_.SetSprites("RT_MAP_Mask", false, "");
    SetButtonSprites(pin_, "Radar_Bnt_Pin_Off", "Radar_Bnt_Pin_Off_H", "Radar_Bnt_Pin_On_H", "Radar_Bnt_Pin_On");
    SetButtonSprites(alpha_, "Radar_Bnt_Trans_Off", "Radar_Bnt_Trans_Off_H", "Radar_Bnt_Trans_On_H",
                     "Radar_Bnt_Trans_On");
    alpha_.SetHelpTextId(1324);
    SetButtonSprites(fog_, "Radar_Bnt_Fog_Off", "Radar_Bnt_Fog_Off_H", "Radar_Bnt_Fog_On_H", "Radar_Bnt_Fog_On");
    fog_.SetHelpTextId(1325);
    hud::SetLabel(posText_, "", windowcolour::kValue);
}

void MinimapWindow::LoadPicturesOnce() {
    if (picturesLoaded_) return;
    picturesLoaded_ = true;
    std::vector<GameUi*> pictures = Pictures();
    pictures.push_back(&fogStamp_);
    for (GameUi* picture : pictures) {
        if (!picture->IsVisible()) continue;
        picture->GameUi::Hide();
        picture->Unhide(false);
    }
}

void MinimapWindow::Show(bool bringToFront, bool playSound) {
    LoadPicturesOnce();
    BoxUi::Show(bringToFront, playSound);
}

void MinimapWindow::SetMapSize(int32_t width, int32_t height) {
    view_.SetSize(width, height);
    width_ = width;
    height_ = height;
    placement_.SetSize(width, height);
}

void MinimapWindow::MoveTo(int32_t x, int32_t y) {
    const int32_t w = Width(), h = Height(), hw = w / 2, hh = h / 2;
    SetRect(UIRect(x, y, x + w, y + h));
    for (GameUi* picture : Pictures())
        if (picture != &north_ && picture != &south_ && picture != &west_ && picture != &east_ &&
            picture != &posSprite_)
            picture->SetRect(UIRect(x, y, x + w, y + h));
    const bool position = PositionShown();
    const int32_t s = position ? 16 : 0;
    const int32_t v = w == 640 ? 1 : 21;
    north_.SetRect(UIRect(x + hw - 8, y + 8, x + hw + 8, y + 24));
    south_.SetRect(UIRect(x + hw - 8, y + h - s - 24, x + hw + 8, y + h - s - 8));
    west_.SetRect(UIRect(x + v + 8, y + hh - 8, x + v + 24, y + hh + 8));
    east_.SetRect(UIRect(x + w - 24, y + hh - 8, x + w - 8, y + hh + 8));
    if (position) {
        posSprite_.SetRect(UIRect(x + hw - 50, y + h - 24, x + hw + 50, y + h - 8));
        posText_.SetRect(UIRect(x + hw - 50, y + h - 24, x + hw + 50, y + h - 8));
    }
    dragArea_.SetButtonRect(IsPinned() ? UIRect(0, 0, 0, 0) : UIRect(x + 27, y, x + w, y + h));
    int32_t i = 0;
    for (ButtonUi* button : ButtonColumn()) {
        button->SetButtonRect(UIRect(x + 8, y + 8 + 19 * i, x + 28, y + 27 + 19 * i));
        ++i;
    }
}

void MinimapWindow::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    RefreshMap();
    GameUi::Draw(params);
}

void MinimapWindow::RefreshMap() {
    if (composing_ || !view_.Image() || sizeChange_) return;
    composing_ = true;
    VRKPlayer& player = VRKPlayer::Instance();
    const int16_t px = VRKPlayer::Get(player.m_x), py = VRKPlayer::Get(player.m_y),
                  world = VRKPlayer::Get(player.m_world);
    if (DDrawSurface* surface = minimap::SpriteSurface(MapControl().GetSprite())) {
        minimap::MapView::Frame frame;
        frame.fog = fog_.IsChecked();
        frame.stamp = fogStamp_.GetSprite();
        frame.playerMarker = PlayerMarkerShown();
        frame.onlyWhenMoved = settings_.onlyWhenMoved;
        frame.squares = GatherSquares();
        if (view_.Compose(2 * px, py, world, frame)) {
            view_.CopyTo(surface);
            view_.DrawBookmarkLabels(surface);
        }
    }
    if (posText_.IsVisible())
        posText_.SetText(FormatString("%d,%d,%d", int(px), int(py), int(world)), windowcolour::kValue,
                         Global::GetInstance().GetViewWidth(), 0, false, hud::kFontKind, false);
    composing_ = false;
}

void MinimapWindow::TogglePin() {
    const bool pinned = !IsPinnedInLayout();
    pin_.SetChecked(pinned);
    placement_.SetPinned(pinned);
    StorePinned(pinned);
    MoveTo(placement_.X(), placement_.Y());
}

void MinimapWindow::ToggleFog() {
    if (sizeChange_) return;
    sizeChange_ = true;
    const bool on = !fog_.IsChecked();
    fog_.SetChecked(on);
    StoreFog(on);
    sizeChange_ = false;
    ApplySize();
}

void MinimapWindow::ToggleAlpha() {
    if (sizeChange_) return;
    sizeChange_ = true;
    const bool was = alpha_.IsChecked();
    alpha_.SetChecked(!was);
    StoreAlpha(was);
    SetMaskedDrawing(was);
    sizeChange_ = false;
    ApplySize();
}

void MinimapWindow::ShowControls(bool buttons, bool position) {
    for (ButtonUi* button : ButtonColumn()) {
        if (buttons)
            button->Unhide(false);
        else
            button->Hide();
    }
    for (GameUi* element : std::initializer_list<GameUi*>{&posSprite_, &posText_}) {
        if (position)
            element->Unhide(false);
        else
            element->Hide();
    }
}

void MinimapWindow::SetMaskedDrawing(bool on) {
    for (GameUi* picture : Pictures()) picture->SetHighlight(on);
    for (ButtonUi* button : ButtonColumn()) button->SetHighlight(on);
}

bool MinimapWindow::RightButtonUp(UIPoint p) {
    if (RightClickArea().Contains(p)) {
        VRKPlayer& player = VRKPlayer::Instance();
        const UIRect r = GetRect();
        if (editor_.Pick(p.x - r.left, p.y - r.top, Width(), Height(), VRKPlayer::Get(player.m_x),
                         VRKPlayer::Get(player.m_y), VRKPlayer::Get(player.m_world) & 0xFF))
            return true;
    }
    return BoxUi::RightButtonUp(p);
}

void MinimapWindow::OnConfirmResult(bool yes, int mode) {
    if (!editor_.OnConfirm(yes, mode, [this] { view_.InvalidateMap(); })) BoxUi::OnConfirmResult(yes, mode);
}

void MinimapWindow::OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) {
    if (!editor_.OnAskValue(ok, mode, text, [this] { view_.InvalidateMap(); }))
        BoxUi::OnAskValueResult(ok, mode, text, text2, key);
}

#include "Interface/options/V3_DisplaySpecialDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/UiState.h"

V3_DisplaySpecialDlg& V3_DisplaySpecialDlg::GetInstance() {
    static V3_DisplaySpecialDlg viewer;
    return viewer;
}

UIPoint V3_DisplaySpecialDlg::OpeningPosition() {
    const Global& g = Global::GetInstance();
    return PlaceInView((g.GetViewWidth() - kWidth) / 2, (g.GetViewHeight() - kHeight) / 2 - 42, kWidth, kHeight);
}

V3_DisplaySpecialDlg::V3_DisplaySpecialDlg() {
    const UIPoint at = OpeningPosition();
    x_ = at.x;
    y_ = at.y;
    SetTooltipTextId(kTextTooltip);
    imageMask_.Load("ImageBDIMask", 0, 1);
    const std::string language = UserSettings::Instance().GetHelpLanguageName();
    for (int i = 0; i < kLetterPages; ++i) {
        const std::string name = i < 2 ? FormatString("%sLetter%d", language.c_str(), i) : std::string("LabyMap");
        letters_[size_t(i)].SetSprites(name, true, "ImageBDIMask");
    }
    for (int i = 0; i < kWorldMapPages; ++i)
        maps_[size_t(i)].SetSprites(FormatString("V3_Map_World%d", i), true, "ImageBDIMask");
    // The full-size pictures are loaded while they are shown only.
    for (GraphUI& page : letters_) page.Hide();
    for (GraphUI& page : maps_) page.Hide();
    icon_.SetSprites("V3_AHIcon", false, "");
    prompts::SetButtonPictures(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    prompts::SetButtonPictures(previous_, "V3_BtnP_N", "V3_BtnP_N", "V3_BtnP_H");
    prompts::SetButtonPictures(next_, "V3_BtnN_N", "V3_BtnN_N", "V3_BtnN_H");
    MoveTo(x_, y_);
    for (GameUi* child : std::initializer_list<GameUi*>{&icon_, &close_, &previous_, &next_}) AddChild(child);
    previous_.Hide();
    next_.Hide();
    RootBoxUI::GetInstance().AddChild(this);
}

V3_DisplaySpecialDlg::~V3_DisplaySpecialDlg() = default;

void V3_DisplaySpecialDlg::MoveTo(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    for (GraphUI& page : letters_) page.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    for (GraphUI& page : maps_) page.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    icon_.SetRect(UIRect(x + 27, y + 27, x + 51, y + 51));
    close_.SetButtonRect(UIRect(x + 554, y + 27, x + 581, y + 51));
    previous_.SetButtonRect(UIRect(x + 21, y + 408, x + 45, y + 434));
    next_.SetButtonRect(UIRect(x + 562, y + 408, x + 589, y + 434));
}

bool V3_DisplaySpecialDlg::ShowImage(const uint8_t* pixels, const uint8_t* palette, int width, int height,
                                     const std::string& title) {
    if (!pixels || !palette || width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX) return false;
    LoadMask();
    image_.Release();
    imagePalette_.assign(palette, palette + 768);
    image_.LoadSpriteData(pixels, imagePalette_.data(), uint16_t(width), uint16_t(height), 12);
    title_ = title;
    imageShown_ = true;
    PlaceForOpening();
    Show(true, true);
    return true;
}

void V3_DisplaySpecialDlg::PlaceForOpening() {
    // The viewer is built with the other windows, before the game view has its size (or the view
    // changed since): it opens centred in the view as it is now, and stays put while it is open.
    if (IsVisible()) return;
    const UIPoint at = OpeningPosition();
    MoveTo(at.x, at.y);
}

void V3_DisplaySpecialDlg::LoadMask() {
    if (imageMask_.GetRecord()) return;  // the sprites may not have been there at construction
    imageMask_.Release();
    imageMask_.Load("ImageBDIMask", 0, 1);
}

void V3_DisplaySpecialDlg::ShowLetter(int page, const std::string& title) {
    title_ = title;
    letterPage_ = (page < 0 || page >= kLetterPages) ? 0 : page;
    letters_[size_t(letterPage_)].Unhide();
    PlaceForOpening();
    Show(true, true);
}

void V3_DisplaySpecialDlg::ShowWorldMap() {
    title_ = prompts::Text(kTextWorldMaps);
    worldMapPage_ = 0;
    maps_[0].Unhide();
    next_.Unhide();
    previous_.Hide();
    PlaceForOpening();
    Show(true, true);
}

void V3_DisplaySpecialDlg::OnWorldMapHotkey() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (hotkey_.Allow(UiClock().NowMs())) ShowWorldMap();
}

void V3_DisplaySpecialDlg::PreviousMap() {
    if (worldMapPage_ <= 0) return;
    if (--worldMapPage_ == 0) previous_.Hide();
    maps_[size_t(worldMapPage_)].Unhide();
    next_.Unhide();
}

void V3_DisplaySpecialDlg::NextMap() {
    if (worldMapPage_ < 0 || worldMapPage_ > kWorldMapPages - 2) return;
    if (++worldMapPage_ == kWorldMapPages - 1) next_.Hide();
    maps_[size_t(worldMapPage_)].Unhide();
    previous_.Unhide();
}

void V3_DisplaySpecialDlg::Hide() {
    letterPage_ = -1;
    worldMapPage_ = -1;
    imageShown_ = false;
    image_.Release();
    imagePalette_.clear();
    for (GraphUI& page : letters_) page.Hide();
    for (GraphUI& page : maps_) page.Hide();
    previous_.Hide();
    next_.Hide();
    BoxUi::Hide();
}

bool V3_DisplaySpecialDlg::OnKeyDown(HotKey key) {
    // As the modal box (an item's picture) it takes no key: only its close button closes it.
    if (GetModalBox() == this || key.GetKey() != kEscapeKey) return false;
    Hide();
    return true;
}

void V3_DisplaySpecialDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    if (imageShown_)
        image_.DrawEx(x_, y_, params, imageMask_.IsLoaded() ? &imageMask_ : nullptr);
    else if (letterPage_ >= 0 && letterPage_ < kLetterPages)
        letters_[size_t(letterPage_)].Draw(params);
    else if (worldMapPage_ >= 0 && worldMapPage_ < kWorldMapPages)
        maps_[size_t(worldMapPage_)].Draw(params);
    GameUi::Draw(params);
    prompts::DrawTitle(x_ + 68, y_ + 30, title_, windowcolour::kTitle);
}

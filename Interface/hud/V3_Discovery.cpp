#include "Interface/hud/V3_Discovery.h"

#include "core/CharacterOptions.h"
#include "Interface/windowkit/UiLock.h"
#include "ui/WindowLayout.h"

namespace {
CharacterOptions& DiscoveryOptions() { return CharacterOptions::Instance(); }
}  // namespace

V3_Discovery::V3_Discovery() : MinimapWindow({6101, 6102, 6103, true}, WindowLayout::kDiscovery) {
    background_.SetSprites("Radar_High_Bg", true, "Radar_High_Mask");
    map_.SetSprites("Radar_High_Map", true, "Radar_High_Map_Mask");
    BuildCommonControls();
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &map_, &north_, &south_, &west_, &east_,
                                                        &posSprite_, &pin_, &dragArea_, &alpha_, &fog_, &posText_})
        AddChild(child);
    placement_.SetPinned(WindowLayout::Instance().IsDiscoveryPinned());
    Attach();
    ApplyOptions();
    ApplySize();
}

V3_Discovery::~V3_Discovery() = default;

V3_Discovery& V3_Discovery::GetInstance() {
    static V3_Discovery window;
    return window;
}

std::vector<GameUi*> V3_Discovery::Pictures() {
    return {&background_, &map_, &north_, &south_, &west_, &east_, &posSprite_};
}
std::vector<ButtonUi*> V3_Discovery::ButtonColumn() { return {&pin_, &alpha_, &fog_}; }

bool V3_Discovery::PositionShown() const { return DiscoveryOptions().GetDiscoveryPosition(); }
bool V3_Discovery::PlayerMarkerShown() const { return DiscoveryOptions().GetYourDiscoveryPosition(); }
bool V3_Discovery::IsPinnedInLayout() const { return WindowLayout::Instance().IsDiscoveryPinned(); }
void V3_Discovery::StorePinned(bool pinned) { WindowLayout::Instance().SetDiscoveryPinned(pinned); }
void V3_Discovery::StoreFog(bool on) { DiscoveryOptions().SetDiscoveryDiscovered(on); }
void V3_Discovery::StoreAlpha(bool on) { DiscoveryOptions().SetDiscoveryAlpha(on); }

void V3_Discovery::ApplySize() {
    background_.Unhide(false);
    map_.Unhide(false);
    SetMapSize(kWidth, kHeight);
    PlaceFromLayout();
}

void V3_Discovery::ApplyOptions() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions& o = DiscoveryOptions();
    pin_.SetChecked(WindowLayout::Instance().IsDiscoveryPinned());
    alpha_.SetChecked(!o.GetDiscoveryAlpha());
    SetMaskedDrawing(o.GetDiscoveryAlpha());
    fog_.SetChecked(o.GetDiscoveryDiscovered());
    ShowControls(o.GetDiscoveryButtons(), o.GetDiscoveryPosition());
}

void V3_Discovery::ToggleButtons() {
    const bool on = !DiscoveryOptions().GetDiscoveryButtons();
    DiscoveryOptions().SetDiscoveryButtons(on);
    ApplyOptions();
    minimap::SayToggle(968, on);
}

void V3_Discovery::TogglePositionText() {
    const bool on = !DiscoveryOptions().GetDiscoveryPosition();
    DiscoveryOptions().SetDiscoveryPosition(on);
    ApplyOptions();
    minimap::SayToggle(969, on);
    MoveTo(placement_.X(), placement_.Y());
}

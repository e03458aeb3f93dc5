// The large map window: a 640 x 480 map around the player (Interface/hud/MapView.h) with the explored
// cells, the player's place and the bookmarks but no object squares, opened and closed with Tab
// while RADAR_OLD is on. Its pin, alpha and fog buttons work as the radar's. The map is composed
// again only after the player moved, the world changed or the map was invalidated.
#pragma once
#include <cstdint>

#include "Interface/hud/MinimapWindow.h"

class V3_Discovery : public MinimapWindow {
public:
    static constexpr int32_t kWidth = 640, kHeight = 480;
    static V3_Discovery& GetInstance();
    ~V3_Discovery() override;

    void Hide() override { BoxUi::Hide(); }
    void ApplySize() override;
    void ApplyOptions();
    // The options window's rows (whether the window is shown or not).
    void ToggleButtons();
    void TogglePositionText();
    GraphUI& MapControl() override { return map_; }

protected:
    bool PositionShown() const override;
    bool PlayerMarkerShown() const override;
    bool IsPinnedInLayout() const override;
    void StorePinned(bool pinned) override;
    void StoreFog(bool on) override;
    void StoreAlpha(bool on) override;
    std::vector<GameUi*> Pictures() override;
    std::vector<ButtonUi*> ButtonColumn() override;

private:
    V3_Discovery();

    GraphUI background_, map_;
};

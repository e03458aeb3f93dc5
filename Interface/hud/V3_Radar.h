// The radar: the map around the player (Interface/hud/MapView.h) in three sizes (192 x 225,
// 356 x 225, 640 x 480, by RADAR_SIZE), with the NPCs, items and monsters in view as squares and a
// column of ten buttons: pin, size, alpha, fog, the four kind filters (hide switches: a checked
// button shows its kind), the attack range and a reload of the map view.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Interface/hud/MinimapWindow.h"

class V3_Radar : public MinimapWindow {
public:
    static V3_Radar& GetInstance();
    ~V3_Radar() override;

    void Hide() override { BoxUi::Hide(); }
    // Placed at its stored place, clamped to the view, and shown. Returns 0.
    int Open(int unused = 0);
    // The sizes go 0, 1, 2, 0 ... (the wheel over the frame and the size button).
    void CycleSize();
    // Applies RADAR_SIZE (any value but 1 and 2 is the small size).
    void ApplySize() override;
    // The buttons' checked states, the masked drawing and the shown controls from the options.
    void ApplyOptions(bool rebuildOptions);
    void ToggleNpcs(bool rebuildOptions);
    void ToggleObjects(bool rebuildOptions);
    void TogglePlayers(bool rebuildOptions);
    void ToggleMonsters(bool rebuildOptions);
    void ToggleAttackRange(bool rebuildOptions);
    void ToggleButtons(bool rebuildOptions);
    void TogglePositionText(bool rebuildOptions);
    // The map view is reloaded around the player (the refresh button).
    static void SetReloadStep(std::function<void()> reload);

    int GetSizeSetting() const { return size_; }
    // The frame of the current size, which the wheel and the right click test their points on.
    GameUi* GetFrameGraphic() { return current_; }
    GraphUI& MapControl() override { return maps_[size_]; }
    enum Button { kPin, kResize, kAlpha, kFog, kObjects, kNpcs, kMonsters, kPlayers, kRange, kRefresh, kButtons };
    ButtonUi& ButtonAt(Button b) { return *ButtonColumn()[size_t(b)]; }
    // The squares the last composition stamped.
    const std::vector<minimap::ObjectSquare>& Squares() const { return squares_; }

protected:
    bool PositionShown() const override;
    bool PlayerMarkerShown() const override;
    bool IsPinnedInLayout() const override;
    void StorePinned(bool pinned) override;
    void StoreFog(bool on) override;
    void StoreAlpha(bool on) override;
    const std::vector<minimap::ObjectSquare>* GatherSquares() override;
    std::vector<GameUi*> Pictures() override;
    std::vector<ButtonUi*> ButtonColumn() override;
    UIRect RightClickArea() override { return current_ ? current_->GetRect() : GetRect(); }

private:
    V3_Radar();
    void ToggleOption(bool now, const std::function<void(bool)>& store, int textId, bool rebuildOptions);
    void ToggleFilter(minimap::Filter f, bool rebuildOptions);
    void PlaceClamped();

    ActionEvent resizeEvent_, objectsEvent_, npcsEvent_, monstersEvent_, playersEvent_, rangeEvent_, refreshEvent_;
    std::array<GraphUI, 3> backgrounds_, maps_;
    ButtonUi resize_, objects_, npcs_, monsters_, players_, range_, refresh_;
    GraphUI* current_ = nullptr;
    uint8_t size_ = 0;
    std::vector<minimap::ObjectSquare> squares_;
};

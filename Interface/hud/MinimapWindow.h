// What the radar and the large map window share: the map canvas with its frame, the compass
// letters, the position plate and text, the fog stamp, the drag area, the pin, alpha and fog
// buttons at the top of a column of small buttons, the window's move and pin, the map refresh of
// every draw and the right-click bookmark editor.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/hud/MapView.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class MinimapWindow : public LayoutWindow {
public:
    using ActionEvent = minimap::ActionEvent;

    ~MinimapWindow() override;

    void Draw(const DrawParams* params) override;
    // Also the options window and the main bar show the window this way: the first showing loads
    // the pictures again (see LoadPicturesOnce).
    void Show(bool bringToFront, bool playSound) override;
    bool RightButtonUp(UIPoint p) override;
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    void OnConfirmResult(bool yes, int mode) override;

    // The window and its controls with the top-left corner at (x, y); the stored place stays.
    void MoveTo(int32_t x, int32_t y) override;
    void TogglePin();
    void ToggleFog();
    void ToggleAlpha();
    // Composes the map (when the window's rule says so), copies it onto the canvas sprite with
    // the labels, and refreshes the position text.
    void RefreshMap();
    // The next refresh composes again.
    void InvalidateMap() { view_.InvalidateMap(); }
    // With `on` the sprites are drawn through their masks.
    virtual void SetMaskedDrawing(bool on);
    virtual void ApplySize() = 0;

    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }
    bool IsPinned() const { return placement_.Pinned() != 0; }
    const minimap::MapView& View() const { return view_; }
    const minimap::BookmarkEditor& Editor() const { return editor_; }
    ButtonUi& DragArea() { return dragArea_; }
    ButtonUi& PinButton() { return pin_; }
    ButtonUi& AlphaButton() { return alpha_; }
    ButtonUi& FogButton() { return fog_; }
    GraphUI& FogStamp() { return fogStamp_; }
    GraphUI& NorthLabel() { return north_; }
    GraphUI& SouthLabel() { return south_; }
    GraphUI& WestLabel() { return west_; }
    GraphUI& EastLabel() { return east_; }
    GraphUI& PositionPlate() { return posSprite_; }
    StaticTextUI& PositionText() { return posText_; }
    virtual GraphUI& MapControl() = 0;

protected:
    struct Settings {
        int confirmNew, confirmRemove, label;  // prompt modes of the bookmark editor
        bool onlyWhenMoved;                    // the large map composes after moves only
    };
    // `place` is the window's entry in the layout, where a move ends stored.
    MinimapWindow(Settings settings, WindowLayout::Pos place);

    // The window's own options.
    virtual bool PositionShown() const = 0;
    virtual bool PlayerMarkerShown() const = 0;
    virtual bool IsPinnedInLayout() const = 0;
    virtual void StorePinned(bool pinned) = 0;
    virtual void StoreFog(bool on) = 0;
    virtual void StoreAlpha(bool on) = 0;
    // The radar's object squares (none for the large map).
    virtual const std::vector<minimap::ObjectSquare>* GatherSquares() { return nullptr; }
    // The frames and canvases the masked drawing switches.
    virtual std::vector<GameUi*> Pictures() = 0;
    // The column of buttons, top to bottom.
    virtual std::vector<ButtonUi*> ButtonColumn() = 0;
    // The button column and the position plate and text shown or hidden.
    void ShowControls(bool buttons, bool position);
    virtual UIRect RightClickArea() { return GetRect(); }

    // The windows are built before the game's sprites are ready: at the first opening the
    // pictures are loaded again (the fog stamp, never drawn, included).
    void LoadPicturesOnce();
    // Buffers for W x H, the window's and the placement's size.
    void SetMapSize(int32_t width, int32_t height);
    // The compass letters, the plate, the stamp and the three top buttons with their sprites.
    void BuildCommonControls();
    void SetButtonSprites(ButtonUi& button, const char* normal, const char* pressed, const char* hover,
                          const char* checked);

    Settings settings_;
    ActionEvent pinEvent_, alphaEvent_, fogEvent_;
    ButtonUi dragArea_;
    GraphUI north_, south_, west_, east_, posSprite_, fogStamp_;
    ButtonUi pin_, alpha_, fog_;
    StaticTextUI posText_;
    minimap::MapView view_;
    minimap::BookmarkEditor editor_;
    bool sizeChange_ = false;
    bool composing_ = false;
    bool picturesLoaded_ = false;
};

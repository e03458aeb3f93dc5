// The target frame: a 212 x 79 HUD window with the targeted unit's picture (its portrait, or a
// player character's figure), its name, its life bar and, with SHOW_HP_MP_VALUES, its life in
// percent. It keeps no knowledge of the target: every frame the root's draw chooses the target,
// hands over its name and life and asks the frame to draw it (DrawTargetFrameStep). The player
// drags it by its name area while CUSTOMIZABLE_INTERFACES is on and it is not pinned.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class VRKObject;

class V3_TargetDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 212, kHeight = 79;
    static constexpr int kPortraits = 330;
    static constexpr int32_t kFigureSkin = 71;
    static constexpr int kTextCaption = 848;

    class PinEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    static V3_TargetDlg& GetInstance();
    ~V3_TargetDlg() override;

    void Hide() override;
    // Draws the frame for the target object (the caller holds the Objects lock or the object is
    // otherwise safe to read).
    virtual void DrawTarget(const DrawParams* params, const VRKObject& target);

    // Nothing while HP_TARGET_BAR is off; else the pin and the place from the layout, and shown.
    int Open();
    // The target's name (an empty name clears it) and life, kept for the frame.
    void SetTarget(const std::string& name, int32_t life);
    void MoveTo(int32_t x, int32_t y) override;
    // The name's rectangle: 6 pixels higher when the name holds "<>".
    void PlaceNameText(int32_t x, int32_t y);
    // The percentage text emptied (SHOW_HP_MP_VALUES changed).
    void ClearBarText();
    void TogglePin();

    const std::string& GetTargetName() const { return name_; }
    int32_t GetLife() const { return life_; }
    bool IsPinned() const { return placement_.Pinned() != 0; }
    bool DragControlShowsMoveCursor() const override { return !IsPinned(); }
    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }
    // The picture the last draw showed: -1 none, kFigureSkin the figure, else the portrait.
    int32_t DrawnPicture() const { return drawnPicture_; }

    // The controls, for the world's input handling and for tests.
    ButtonUi& PictureFrame() { return pictureFrame_; }
    ButtonUi& DragArea() { return dragArea_; }
    ButtonUi& PinOnButton() { return pinOn_; }
    ButtonUi& PinOffButton() { return pinOff_; }
    GraphUI& LifeBar() { return lifeBar_; }
    StaticTextUI& NameText() { return nameText_; }
    StaticTextUI& PercentText() { return percent_; }

private:
    V3_TargetDlg();
    void ShowPinState();

    std::string name_;
    int32_t life_ = 0;
    int32_t drawnPicture_ = -1;
    // The pictures were loaded again at the first opening (see hud::LoadPictureAgain).
    bool picturesLoaded_ = false;
    PinEvent pinEvent_;
    ButtonUi dragArea_, pictureFrame_;
    GraphUI background_, lifeBar_;
    ButtonUi pinOn_, pinOff_;
    std::unique_ptr<GraphUI[]> portraits_;
    StaticTextUI caption_, nameText_, percent_;
};

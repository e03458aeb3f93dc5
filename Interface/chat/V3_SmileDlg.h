// The emote picker: 8 rows of 17 clickable cells over one background picture of the 136 emotes.
// A click hands the emote's number (1 to 136) to the window that opened the picker and hides it;
// each cell's tooltip lists every way of typing its emote.
#pragma once
#include <cstdint>
#include <memory>

#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_SmileDlg : public LayoutWindow {
public:
    static constexpr int kRows = 8, kColumns = 17;
    static constexpr int32_t kWidth = 360, kHeight = 189;
    // Where the main bar anchors it: this far from the bar's stored top-left (less its short-bar
    // shift).
    static constexpr int32_t kAnchorDx = 216, kAnchorDy = -176;
    static constexpr int kTitleText = 1219;

    class SmilexEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        V3_SmileDlg* picker = nullptr;
        int32_t number = 0;
    };
    class XEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        V3_SmileDlg* picker = nullptr;
    };

    static V3_SmileDlg& GetInstance();

    void SetOwner(BoxUi* owner) { owner_ = owner; }
    BoxUi* GetOwner() const { return owner_; }
    void SetAnchor(int32_t x, int32_t y);
    // Placed with its top-left at the anchor and shown in front.
    void Open();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    ButtonUi& Cell(int row, int column) { return *cells_[row][column]; }
    ButtonUi& CloseButton() { return close_; }
    StaticTextUI& Title() { return title_; }

private:
    V3_SmileDlg();
    ~V3_SmileDlg() override;

    BoxUi* owner_ = nullptr;
    int32_t anchorX_ = 0, anchorY_ = 0;
    GraphUI background_;
    XEvent closeEvent_;
    ButtonUi close_;
    StaticTextUI title_;
    SmilexEvent events_[kRows][kColumns];
    std::unique_ptr<ButtonUi> cells_[kRows][kColumns];
};

// An emote button: hides a shown picker; otherwise opens it with its top-left at `anchor` as the
// owner's modal box, answering the owner.
void ToggleEmotePicker(BoxUi& owner, UIPoint anchor);

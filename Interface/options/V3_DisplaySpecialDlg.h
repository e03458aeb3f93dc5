// The special image viewer: a 608 x 455 window showing one full-size picture under a title: a
// letter page (two letters and the labyrinth map), an image handed over as 8-bit pixels, or one of
// the four world-map pages leafed through with Previous and Next. The inventory opens it on
// particular items; Ctrl plus the world-map key opens the world maps. It opens centred in the view
// as the view is at that moment (pulled inside it), and stays put while open. As the modal box (an
// item's picture) it takes no keys and only its close button closes it; opened by the hotkey it is
// an ordinary window, and Escape closes it too. Closing forgets every picture.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/TabbedFrame.h"
#include "ui/ButtonUi.h"

class V3_DisplaySpecialDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr int kLetterPages = 3;
    static constexpr int kWorldMapPages = 4;
    static constexpr int kTextWorldMaps = 944;
    static constexpr int kTextTooltip = 297;
    static constexpr uint32_t kEscapeKey = 27;

    static V3_DisplaySpecialDlg& GetInstance();
    ~V3_DisplaySpecialDlg() override;

    // The caller's pixels (rows top first, `width` bytes each) and 768-byte palette are copied.
    // A size that is not positive (or too large for a sprite) is refused: false, nothing changes.
    bool ShowImage(const uint8_t* pixels, const uint8_t* palette, int width, int height, const std::string& title);
    // Pages outside 0 to 2 show page 0.
    void ShowLetter(int page, const std::string& title);
    // Page 0 of the world maps, with only Next.
    void ShowWorldMap();
    // The world-map hotkey: under the UI lock, the world maps unless they were opened this way at
    // most 500 ms before (UiClock; the hotkey gate the tabbed windows use).
    void OnWorldMapHotkey();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    bool OnKeyDown(HotKey key) override;
    void MoveTo(int32_t x, int32_t y);
    void PreviousMap();
    void NextMap();

    bool IsImageShown() const { return imageShown_; }
    int GetLetterPage() const { return letterPage_; }
    int GetWorldMapPage() const { return worldMapPage_; }
    const std::string& GetTitle() const { return title_; }
    CV2Sprite& Image() { return image_; }
    UIPoint GetPosition() const { return {x_, y_}; }
    ButtonUi& CloseButton() { return close_; }
    ButtonUi& PreviousButton() { return previous_; }
    ButtonUi& NextButton() { return next_; }

private:
    template <void (V3_DisplaySpecialDlg::*Action)()>
    class ActionEvent final : public EventVisitor {
    public:
        explicit ActionEvent(V3_DisplaySpecialDlg* v) : viewer(v) {}
        void LeftClicked() override { (viewer->*Action)(); }
        V3_DisplaySpecialDlg* viewer;
    };
    using PrevButtonEvent = ActionEvent<&V3_DisplaySpecialDlg::PreviousMap>;
    using NextButtonEvent = ActionEvent<&V3_DisplaySpecialDlg::NextMap>;

    V3_DisplaySpecialDlg();
    // 42 pixels above the middle of the view, pulled inside it.
    static UIPoint OpeningPosition();
    // A closed viewer about to open moves to OpeningPosition.
    void PlaceForOpening();
    void LoadMask();

    int32_t x_ = 0, y_ = 0;
    bool imageShown_ = false;
    int letterPage_ = -1;
    int worldMapPage_ = -1;
    std::string title_;
    CV2Sprite image_;
    std::vector<uint8_t> imagePalette_;  // the image refers to it while it lives
    CV2Sprite imageMask_;
    std::array<GraphUI, kLetterPages> letters_;
    std::array<GraphUI, kWorldMapPages> maps_;
    GraphUI icon_;
    PrevButtonEvent prevEvent_{this};
    NextButtonEvent nextEvent_{this};
    ButtonUi close_{&hideEvent_, "", 0};
    ButtonUi previous_{&prevEvent_, "", 0};
    ButtonUi next_{&nextEvent_, "", 0};
    tabbed::HotkeyGate hotkey_;
};

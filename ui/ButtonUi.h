// Three plain controls: GraphUI, a picture (or a borrowed icon sprite); ButtonUi, a push button
// that also serves as check box and tab, with down, hover and checked pictures, a caption the
// window draws, click sounds and auto-repeat; AnimUI, a flip-book advancing one frame per draw.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PortableText.h"
#include "ui/BoxUi.h"

class TextFont;

class GraphUI : public ControlUi {
public:
    GraphUI() = default;
    // A borrowed sprite drawn instead of the named one; null clears it.
    void SetExternalSprite(CV2Sprite* sprite) { external_ = sprite; }
    CV2Sprite* GetExternalSprite() const { return external_; }

    void Draw(const DrawParams* params) override;
    CV2Sprite* GetSprite() override;
    bool HasSprite() override;

private:
    CV2Sprite* external_ = nullptr;
};

class ButtonUi : public ControlUi {
public:
    ButtonUi(EventVisitor* event, const std::string& caption, uint32_t captionColour);
    ~ButtonUi() override;

    bool LeftButtonDown(UIPoint p) override;
    // Fires a double click when the click state is one, else a click; every routed release fires.
    bool LeftButtonUp(UIPoint p) override;
    // With auto-repeat, one more click per drag report.
    bool MouseDrag(UIPoint p) override;
    // Down (pressed and held) > hover (pointer inside) > checked > normal.
    void Draw(const DrawParams* params) override;
    void SetText(const std::string& text) override { caption_ = text; }
    void SetTextColor(uint32_t colour) override { captionColour_ = colour; }
    void SetHighlight(bool on) override;

    void SetDownSprites(const std::string& name, bool highlightMode, const std::string& maskName);
    void SetHoverSprites(const std::string& name, bool highlightMode, const std::string& maskName);
    void SetCheckedSprites(const std::string& name, bool highlightMode, const std::string& maskName);
    // The button's rectangle and that of its down and hover parts.
    void SetButtonRect(const UIRect& rect);
    void SetCaption(const std::string& text, uint32_t colour);
    void SetSoundsEnabled(bool on) { soundsEnabled_ = on; }
    void SetChecked(bool on) { checked_ = on; }
    bool IsChecked() const { return checked_; }
    void SetEvent(EventVisitor* event) { event_ = event; }
    EventVisitor* GetEvent() const { return event_; }
    void SetAutoRepeat() { autoRepeat_ = true; }
    // Auto-repeat firings since the button was last pressed; 0 again once it is released.
    int32_t GetRepeatCount() const { return repeatCount_; }
    bool IsPressed() const { return pressed_; }
    const std::string& GetCaption() const { return caption_; }

    // Draws the caption centred in the button (one pixel lower while shown pressed) on a device
    // context of the back buffer; windows call it after their pictures.
    void DrawCaption(qyx::platform::HDC dc);
    // The font of every caption (the small Verdana font of the program).
    static void SetCaptionFont(TextFont* font);
    static TextFont* GetCaptionFont();
    static void InitSounds();

    // Which picture the last draw showed.
    enum class Shown : uint8_t { kNothing, kDown, kHover, kChecked, kNormal };
    Shown LastShown() const { return lastShown_; }

private:
    bool ShowsDown();

    GraphUI down_, hover_, checkedPart_;
    bool checked_ = false;
    bool pressed_ = true;
    bool autoRepeat_ = false;
    int32_t repeatCount_ = 0;
    bool soundsEnabled_ = true;
    std::string caption_;
    EventVisitor* event_ = nullptr;
    uint32_t captionColour_ = 0;
    Shown lastShown_ = Shown::kNothing;
};

class AnimUI : public ControlUi {
public:
    AnimUI() = default;
    ~AnimUI() override;
    // A frame with the sprite (loaded at once), shown, on the animation's rectangle.
    void AddFrame(const std::string& spriteName, bool translucent);
    // `count` frames named base + "-" + 'a', 'b', ...
    void AddFrames(const std::string& baseName, unsigned count, bool translucent);
    void Stop() {
        stopped_ = true;
        current_ = 0;
    }
    // The current frame (wrapping to the first), then the next unless stopped. No frames: nothing.
    void Draw(const DrawParams* params) override;
    size_t FrameCount() const { return frames_.size(); }
    GraphUI* Frame(size_t i) const { return i < frames_.size() ? frames_[i] : nullptr; }
    int CurrentFrame() const { return current_; }

private:
    std::vector<GraphUI*> frames_;
    int current_ = 0;
    bool stopped_ = false;
};

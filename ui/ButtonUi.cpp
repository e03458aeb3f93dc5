#include "ui/ButtonUi.h"

#include <atomic>

#include "display/TextFont.h"
#include "input/Mouse.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

namespace {
// The caption font of every button, set by whoever loads the fonts.
std::atomic<TextFont*> g_captionFont{nullptr};
}  // namespace

// ---- GraphUI ----

void GraphUI::Draw(const DrawParams* params) {
    if (external_) {
        external_->DrawEx(rect_.left, rect_.top, params, nullptr);
        return;
    }
    GameUi::Draw(params);
}

CV2Sprite* GraphUI::GetSprite() { return external_ ? external_ : GameUi::GetSprite(); }
bool GraphUI::HasSprite() { return external_ != nullptr || !spriteName_.empty(); }

// ---- ButtonUi ----

ButtonUi::ButtonUi(EventVisitor* event, const std::string& caption, uint32_t captionColour)
    : caption_(caption), event_(event), captionColour_(captionColour) {
    InitSounds();
}

ButtonUi::~ButtonUi() = default;

void ButtonUi::InitSounds() {
    GetWidgetSound(WidgetSound::kPress);
    GetWidgetSound(WidgetSound::kRelease);
}

void ButtonUi::SetCaptionFont(TextFont* font) { g_captionFont.store(font); }
TextFont* ButtonUi::GetCaptionFont() { return g_captionFont.load(); }

bool ButtonUi::LeftButtonDown(UIPoint p) {
    if (!event_) return false;
    InitSounds();
    if (soundsEnabled_) PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
    repeatCount_ = 0;
    event_->LeftPressed(p.x, p.y);
    pressed_ = true;
    return true;
}

bool ButtonUi::LeftButtonUp(UIPoint) {
    if (!event_) return false;
    InitSounds();
    if (soundsEnabled_) PlayUiSound(GetWidgetSound(WidgetSound::kRelease), 1);
    if (UiClick::IsDoubleClick())
        event_->LeftDoubleClicked();
    else
        event_->LeftClicked();
    // The release ends the repeats: a later press of another button starts afresh.
    repeatCount_ = 0;
    return true;
}

bool ButtonUi::MouseDrag(UIPoint) {
    if (!event_) return false;
    if (autoRepeat_) {
        event_->LeftClicked();
        ++repeatCount_;
    }
    return true;
}

bool ButtonUi::ShowsDown() { return pressed_ && UiClick::IsButtonHeld() && down_.HasSprite(); }

void ButtonUi::Draw(const DrawParams* params) {
    if (hidden_) {
        lastShown_ = Shown::kNothing;
        return;
    }
    if (ShowsDown()) {
        down_.SetRect(rect_);
        down_.Draw(params);
        lastShown_ = Shown::kDown;
        return;
    }
    pressed_ = false;
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (rect_.Contains({mx, my}) && hover_.HasSprite()) {
        hover_.SetRect(rect_);
        hover_.Draw(params);
        lastShown_ = Shown::kHover;
    } else if (checked_ && checkedPart_.HasSprite()) {
        checkedPart_.SetRect(rect_);
        checkedPart_.Draw(params);
        lastShown_ = Shown::kChecked;
    } else {
        GameUi::Draw(params);
        lastShown_ = Shown::kNormal;
    }
}

void ButtonUi::SetHighlight(bool on) {
    GameUi::SetHighlight(on);
    down_.SetHighlight(on);
    hover_.SetHighlight(on);
    checkedPart_.SetHighlight(on);
}

void ButtonUi::SetDownSprites(const std::string& name, bool highlightMode, const std::string& maskName) {
    down_.SetSprites(name, highlightMode, maskName);
}

void ButtonUi::SetHoverSprites(const std::string& name, bool highlightMode, const std::string& maskName) {
    hover_.SetSprites(name, highlightMode, maskName);
}

void ButtonUi::SetCheckedSprites(const std::string& name, bool highlightMode, const std::string& maskName) {
    checkedPart_.SetSprites(name, highlightMode, maskName);
}

void ButtonUi::SetButtonRect(const UIRect& rect) {
    SetRect(rect);
    down_.SetRect(rect);
    hover_.SetRect(rect);
}

void ButtonUi::SetCaption(const std::string& text, uint32_t colour) {
    caption_ = text;
    captionColour_ = colour;
}

void ButtonUi::DrawCaption(qyx::platform::HDC dc) {
    TextFont* font = g_captionFont.load();
    if (caption_.empty() || hidden_ || !font) return;
    const int32_t offset = ShowsDown() ? 1 : 0;
    const int32_t y = rect_.top + (rect_.Height() - font->GetLineHeight(dc)) / 2 + offset;
    const int32_t x = rect_.left + (rect_.Width() - font->GetTextWidth(dc, caption_)) / 2;
    font->DrawColorText(dc, x, y, captionColour_, 0, caption_, 0);
}

// ---- AnimUI ----

AnimUI::~AnimUI() {
    for (GraphUI* frame : frames_) delete frame;
}

void AnimUI::AddFrame(const std::string& spriteName, bool translucent) {
    auto* frame = new GraphUI;
    frame->SetSprites(spriteName, false, "");
    frame->Unhide(true);
    frame->SetRect(rect_);
    frame->SetTranslucent(translucent);
    frames_.push_back(frame);
}

void AnimUI::AddFrames(const std::string& baseName, unsigned count, bool translucent) {
    for (unsigned i = 0; i < count && i < 26; ++i) AddFrame(baseName + "-" + static_cast<char>('a' + i), translucent);
}

void AnimUI::Draw(const DrawParams* params) {
    if (frames_.empty()) return;
    if (current_ < 0 || static_cast<size_t>(current_) >= frames_.size()) current_ = 0;
    frames_[size_t(current_)]->Draw(params);
    if (!stopped_) ++current_;
}

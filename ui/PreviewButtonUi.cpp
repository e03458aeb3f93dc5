#include "ui/PreviewButtonUi.h"

#include "ui/ClipParams.h"
#include "ui/GameIcons.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

void PreviewUi::SetSprite(CV2Sprite* sprite) {
    if (!sprite) return;
    SetExternalSprite(sprite);
    SetRect(UIRect(0, 0, sprite->GetWidth(), sprite->GetHeight()));
}

PreviewButtonUi::PreviewButtonUi(EventVisitor* event) : event_(event) {
    indicator_.SetSprites(kIndicatorSprite, true, kIndicatorMask);
    indicator_.Hide();
    InitSounds();
}

PreviewButtonUi::~PreviewButtonUi() { delete preview_; }

void PreviewButtonUi::InitSounds() {
    GetWidgetSound(WidgetSound::kPress);
    GetWidgetSound(WidgetSound::kRelease);
}

void PreviewButtonUi::SetItems(uint16_t itemId, uint16_t altId) {
    itemId_ = itemId;
    altId_ = altId;
    ClearList();
    RefreshPreview();
}

void PreviewButtonUi::SetItemId(uint16_t id) {
    itemId_ = id;
    RefreshPreview();
}

void PreviewButtonUi::SetAltItemId(uint16_t id) {
    altId_ = id;
    RefreshPreview();
}

uint16_t PreviewButtonUi::GetShownItemId(bool fallback) const {
    if (altId_ != 0) return altId_;
    return fallback ? itemId_ : 0;
}

void PreviewButtonUi::SetList(int32_t total, const std::vector<Line>& lines) {
    total_ = total;
    lines_ = lines;
}

void PreviewButtonUi::ClearList() {
    total_ = 0;
    lines_.clear();
}

void PreviewButtonUi::GetList(int32_t& total, std::vector<Line>& lines) const {
    total = total_;
    lines = lines_;
}

void PreviewButtonUi::RefreshPreview() {
    if (preview_) ClearPreview();
    const uint16_t id = GetShownItemId(true);
    if (id == 0) return;
    auto* preview = new PreviewUi;
    preview->SetSprite((icons_ ? *icons_ : InventoryIcons()).Get(id));
    preview_ = preview;
    if (HasAlternative())
        indicator_.Unhide(true);
    else
        indicator_.Hide();
}

void PreviewButtonUi::ClearPreview() {
    if (!preview_) return;
    delete preview_;
    preview_ = nullptr;
    indicator_.Hide();
}

void PreviewButtonUi::SetPreview(PreviewUi* preview) {
    if (preview != preview_) delete preview_;
    preview_ = preview;
}

void PreviewButtonUi::Draw(const DrawParams* params) {
    if (hidden_) return;
    GameUi::Draw(params);
    if (!preview_) return;
    ClipParams clip(rect_);
    UIRect p = preview_->GetRect();
    p.MoveToXY(rect_.left + rect_.Width() / 2 - p.Width() / 2, rect_.top + rect_.Height() / 2 - p.Height() / 2);
    preview_->SetRect(p);
    preview_->Draw(clip.Get());
    if (indicator_.IsVisible()) {
        // The picture starts 19 pixels left of and 20 above the corner; only its part inside shows.
        indicator_.SetRect(UIRect(rect_.left - 19, rect_.top - 20, 32, 32));
        indicator_.Draw(clip.Get());
    }
}

bool PreviewButtonUi::LeftButtonDown(UIPoint) {
    if (!event_) return false;
    InitSounds();
    if (soundsOn_) PlayUiSound(GetWidgetSound(WidgetSound::kRelease), 1);
    if (UiClick::IsDoubleClick())
        event_->LeftDoubleClicked();
    else
        event_->LeftClicked();
    return true;
}

bool PreviewButtonUi::LeftButtonUp(UIPoint p) {
    if (!event_) return false;
    InitSounds();
    if (soundsOn_) PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
    event_->LeftPressed(p.x, p.y);
    return true;
}

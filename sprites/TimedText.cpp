#include "sprites/TimedText.h"

#include "core/CharacterOptions.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"

TimedText::TimedText(const IClock& clock) : clock_(clock) {}
TimedText::~TimedText() = default;

void TimedText::Set(std::string_view text, uint32_t color, uint32_t durationMs, bool parseLineBreaks, int32_t wrapWidth,
                    Kind kind) {
    expiry_ = clock_.NowMs() + durationMs;
    label_.reset();
    const CharacterOptions& options = CharacterOptions::Instance();
    const bool bigger = options.GetChatTextBigger(), gameFont = options.GetQyxFontTransChat();
    FontManager& fonts = FontManager::Get();
    TextLabel* label = bigger ? (gameFont ? fonts.NewLabelFont3() : fonts.NewLabelFont8())
                              : (gameFont ? fonts.NewLabelFont10() : fonts.NewLabelFont9());
    label_.reset(label);
    label_->SetOutline(2);
    if (kind == Kind::Mixed) label_->SetStyle(TextLabel::kStyleMixed);
    label_->SetText(text, color, wrapWidth, 0, false, parseLineBreaks, false, false);
}

void TimedText::Draw(int32_t x, int32_t y) {
    if (label_) label_->Draw(x, y, nullptr);
}

int32_t TimedText::GetHeight() { return label_ ? label_->GetHeight() : 0; }

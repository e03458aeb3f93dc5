#include "ui/StaticTextUI.h"

#include <cctype>

#include "core/CharacterOptions.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"

StaticTextUI::StaticTextUI() = default;
StaticTextUI::~StaticTextUI() = default;

void StaticTextUI::MakeLabel(int fontKind, bool tagged) {
    if (label_) return;
    FontManager& fonts = FontManager::Get();
    TextLabel* label = nullptr;
    switch (fontKind) {
        case 1: label = fonts.NewLabelFont5(); break;
        case 2: label = fonts.NewLabelFont1(); break;
        case 3: label = fonts.NewLabelFont6(); break;
        case 4:
            if (!tagged)
                label = fonts.NewLabelFont9WithText("");
            else
                label =
                    CharacterOptions::Instance().GetChatTextBigger() ? fonts.NewLabelFont8() : fonts.NewLabelFont9();
            break;
        case 5: label = fonts.NewLabelFont11(); break;
        case 6: label = tagged ? fonts.NewLabelFont0("") : fonts.NewLabelFont2(); break;
        default: label = fonts.NewLabelFont0(""); break;
    }
    label_.reset(label);
}

void StaticTextUI::ApplyOutline() {
    if (outline)
        label_->SetOutline(outlineWidth);
    else
        label_->ClearOutline();
}

void StaticTextUI::SetText(const std::string& text, uint32_t colour, int32_t wrapWidth, int32_t lineSpacing,
                           bool opaque, int fontKind, bool singleLine) {
    MakeLabel(fontKind, false);
    if (!label_) return;
    ApplyOutline();
    label_->SetText(text, colour, wrapWidth, lineSpacing, opaque, true, false, singleLine);
}

void StaticTextUI::SetMixedText(const std::string& encoded, const ColorStack& colours, int32_t wrapWidth,
                                int32_t lineSpacing, bool opaque, int fontKind, bool singleLine) {
    MakeLabel(fontKind, true);
    if (!label_) return;
    ApplyOutline();
    label_->SetStyle(TextLabel::kStyleMixed);
    label_->SetTextWithColorState(encoded, colours, wrapWidth, lineSpacing, opaque, true, false, singleLine);
}

void StaticTextUI::ApplySourcedText(const std::string& text) {
    if (label_) label_->SetTextKeepStyle(text);
}

void StaticTextUI::SetColor(uint32_t colour) {
    if (label_) label_->SetColor(colour);
}

int32_t StaticTextUI::GetTextWidth() { return label_ ? label_->GetTextWidth() : 0; }

void StaticTextUI::ResetLabel() {
    centred = false;
    rightAligned = false;
    label_.reset();
}

UIPoint StaticTextUI::TextOrigin() {
    const int32_t h = label_->GetHeight();
    const int32_t w = label_->GetTextWidth();
    const int32_t y = rect_.Height() / 2 + rect_.top - h / 2;
    int32_t x = rect_.left;
    if (centred)
        x = rect_.Width() / 2 + rect_.left - w / 2;
    else if (rightAligned)
        x = rect_.Width() + rect_.left - w;
    return {x, y};
}

void StaticTextUI::Draw(const DrawParams* params) {
    GameUi::Draw(params);
    if (label_) {
        const UIPoint at = TextOrigin();
        label_->Draw(at.x, at.y, params ? params->clipRect : nullptr);
    }
    GameUi::Update(params);
}

void StaticTextUI::Ellipsize(int32_t width) {
    if (!label_ || label_->GetTextWidth() <= width) return;
    std::string text = label_->GetText();
    if (text.size() <= 4) {
        text = kEllipsis;
    } else {
        text = text.substr(0, text.size() - 4) + kEllipsis;
        while (label_->GetTextWidth(text) > width) {
            if (text.size() <= 4) {
                text = kEllipsis;
                break;
            }
            text = text.substr(0, text.size() - 4) + kEllipsis;
        }
    }
    label_->SetTextKeepStyle(text);
}

bool StringLessIgnoreCase(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

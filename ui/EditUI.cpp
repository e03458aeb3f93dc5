#include "ui/EditUI.h"

#include <cerrno>
#include <cstdlib>

#include "core/Global.h"
#include "core/StringUtils.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/ClipParams.h"
#include "ui/UiState.h"

namespace {
constexpr char kBackspace = 8;
constexpr char kReturn = 13;
}  // namespace

EditUI::EditUI(const std::string& initialText, unsigned maxLength)
    : label_(FontManager::Get().NewLabelFont0("")),
      caretText_(std::make_unique<StaticTextUI>()),
      text_(initialText),
      maxLength_(maxLength) {
    label_->SetStyle(TextLabel::kStylePlainMarks);
    caretText_->centred = false;
    caretText_->SetText("|", kTextColour, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    const int32_t h = caretText_->GetLabel() ? caretText_->GetLabel()->GetHeight() : 0;
    caretText_->SetRect({0, 0, caretText_->GetTextWidth(), h});
}

EditUI::~EditUI() = default;

std::string EditUI::RegroupDigits(const std::string& text) {
    std::string digits = DigitsOnly(text);
    if (digits.empty()) return {};
    if (digits.size() > kMaxDigits) digits.resize(kMaxDigits);
    // At most 18 digits: always below 2^63.
    const uint64_t value = std::strtoull(digits.c_str(), nullptr, 10);
    return FormatThousandsU64(value, ' ');
}

void EditUI::SetText(const std::string& text) {
    text_ = numeric_ ? RegroupDigits(text) : text;
    caret_ = static_cast<uint32_t>(text_.size());
    RefreshText();
}

std::string EditUI::GetText() { return numeric_ ? DigitsOnly(text_) : text_; }

void EditUI::SetTextColor(uint32_t colour) {
    colour_ = colour;
    if (text_.empty()) return;
    caret_ = static_cast<uint32_t>(text_.size());
    RefreshText();
}

void EditUI::SetRect(const UIRect& rect) {
    GameUi::SetRect(rect);
    UIRect caret = caretText_->GetRect();
    caret.MoveToXY(rect.left, rect.top);
    caretText_->SetRect(caret);
}

bool EditUI::OnChar(char c) {
    if (c == kBackspace) {
        if (caret_ == 0) return true;
        std::string copy = text_;
        uint32_t caret = caret_;
        if (numeric_) {
            copy = DigitsOnly(copy);
            caret = static_cast<uint32_t>(copy.size());
        }
        if (copy.size() == 1) {
            copy.clear();
            caret = 0;
        } else if (caret > 0 && caret <= copy.size()) {
            copy.erase(caret - 1, 1);
            --caret;
        }
        if (numeric_) {
            copy = RegroupDigits(copy);
            caret = static_cast<uint32_t>(copy.size());
        }
        text_ = std::move(copy);
        caret_ = caret;
        RefreshText();
        return true;
    }
    if (c == kReturn) return true;
    if (filter_ && !filter_->Accept(c, text_)) return true;
    if (text_.size() >= maxLength_) return true;
    if (c == ' ' && text_.empty()) return false;
    if (numeric_ && c >= '0' && c <= '9' && DigitsOnly(text_).size() >= kMaxDigits) return true;
    if (caret_ > text_.size()) caret_ = static_cast<uint32_t>(text_.size());
    text_.insert(text_.begin() + caret_, c);
    ++caret_;
    if (numeric_) {
        text_ = RegroupDigits(text_);
        caret_ = static_cast<uint32_t>(text_.size());
    }
    RefreshText();
    return true;
}

bool EditUI::DeleteAtCaret() {
    std::string copy = text_;
    uint32_t caret = caret_;
    if (numeric_) {
        copy = DigitsOnly(copy);
        caret = static_cast<uint32_t>(copy.size());
    }
    if (caret >= copy.size()) return false;
    if (copy.size() == 1) {
        copy.clear();
        caret = 0;
    } else {
        copy.erase(caret, 1);
    }
    text_ = std::move(copy);
    caret_ = caret;
    RefreshText();
    return true;
}

void EditUI::MoveCaret(int delta, int mode) {
    const int64_t length = static_cast<int64_t>(text_.size());
    int64_t caret = caret_;
    if (mode == 0) {
        caret += delta;
        if (caret < 0) caret = 0;
        if (caret > length) caret = length;
    } else if (mode == 1 && delta < 1) {
        if (caret > 0) {
            do {
                --caret;
            } while (caret > 0 && text_[size_t(caret - 1)] != ' ');
        }
    } else if (mode == 1) {
        while (caret < length) {
            ++caret;
            if (caret < length && text_[size_t(caret)] == ' ') {
                ++caret;
                break;
            }
        }
    }
    if (caret > length) caret = length;
    caret_ = static_cast<uint32_t>(caret);
    RefreshText();
}

void EditUI::RefreshText() {
    label_->SetText(text_, colour_, 0, 0, false, true, false, false);
    // A text of blanks alone is stored without rendering: render it at the next draw instead of
    // showing the text it replaced.
    if (!text_.empty() && IsBlank(text_)) label_->FreeSurface();
    scroll_ = 0;
    int32_t w = 0;
    if (caret_ != 0) {
        w = label_->GetTextWidth(std::string_view(text_).substr(0, caret_));
        if (w > rect_.Width()) scroll_ = w - rect_.Width();
    }
    UIRect caret = caretText_->GetRect();
    caret.MoveToXY(rect_.left + w - scroll_, rect_.top);
    caretText_->SetRect(caret);
}

bool EditUI::CaretShown() {
    if (!caretPhase_) return false;
    return alwaysShowCaret_ || !owner_ || owner_->GetActiveChild() == this;
}

void EditUI::Draw(const DrawParams* params) {
    caretDrawn_ = false;
    if (hidden_) return;
    GameUi::Draw(params);
    ClipParams clip(rect_);
    label_->Draw(rect_.left - scroll_, rect_.top, &clip.rect);
    if (!focused_) return;
    if (CaretShown()) {
        caretText_->Draw(params);
        caretDrawn_ = true;
    }
    const uint64_t now = UiClock().NowMs64();
    if (now >= nextToggle_) {
        caretPhase_ = !caretPhase_;
        nextToggle_ = now + (caretPhase_ ? caretOnMs_ : caretOffMs_);
    }
}

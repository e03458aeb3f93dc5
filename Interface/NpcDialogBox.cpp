#include "Interface/NpcDialogBox.h"

#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"

NpcDialogBox::NpcDialogBox() : label_(FontManager::Get().NewLabelFont2()) {
    label_->SetOutline(2);
    label_->SetCentered();
}

NpcDialogBox::~NpcDialogBox() = default;

std::string NpcDialogBox::ShownText(const std::string& text, std::vector<std::string>* keywords) {
    if (keywords) keywords->clear();
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('@', i);
        const size_t close = open == std::string::npos ? open : text.find('@', open + 1);
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        const std::string word = text.substr(open + 1, close - open - 1);
        out += word;
        if (keywords) keywords->push_back(word);
        i = close + 1;
    }
    return out;
}

void NpcDialogBox::ParseText(const std::string& text, uint32_t colour, int, int, std::string& shown) {
    text_ = text;
    shown = ShownText(text, &keywords_);
    label_->SetText(shown, colour, kWidth, 0, false, true, false, false);
}

void NpcDialogBox::SetText(const std::string& text, uint32_t colour, int, int width) {
    text_ = text;
    label_->SetText(ShownText(text, &keywords_), colour, width > 0 ? width : kWidth, 0, false, true, false, false);
}

void NpcDialogBox::Draw(int32_t x, int32_t y, const RECT* clip) {
    if (text_.empty()) return;
    label_->Draw(x, y, clip);
}

bool NpcDialogBox::HitKeyword(bool, int32_t, int32_t, std::string& keyword, int32_t& id) {
    keyword.clear();
    id = 0;
    return false;
}

int32_t NpcDialogBox::BoxWidth() { return text_.empty() ? 0 : label_->GetTextWidth(); }
uint32_t NpcDialogBox::LineCount() const { return text_.empty() ? 0 : label_->GetLineCount(); }

int32_t NpcDialogBox::BoxHeight() { return text_.empty() ? 0 : label_->GetHeight(); }

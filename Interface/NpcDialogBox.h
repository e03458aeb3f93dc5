// The talk box of a world object: the talk text in a label, its keyword links (the text between
// pairs of at-signs) shown as plain words, drawn centred above the object.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "world/TalkBox.h"

class TextLabel;

class NpcDialogBox final : public TalkBox {
public:
    static constexpr int32_t kWidth = 240;

    NpcDialogBox();
    ~NpcDialogBox() override;

    void ParseText(const std::string& text, uint32_t colour, int flag, int mode, std::string& shown) override;
    void SetText(const std::string& text, uint32_t colour, int flag, int width) override;
    void Draw(int32_t x, int32_t y, const RECT* clip) override;
    bool HitKeyword(bool force, int32_t x, int32_t y, std::string& keyword, int32_t& id) override;
    const std::string& GetText() const override { return text_; }
    int32_t BoxWidth() override;
    int32_t BoxHeight() override;
    uint32_t LineCount() const override;

    const std::vector<std::string>& Keywords() const { return keywords_; }
    // The shown text of a talk text: each at-sign pair becomes the word between its at-signs.
    static std::string ShownText(const std::string& text, std::vector<std::string>* keywords);

private:
    std::string text_;
    std::vector<std::string> keywords_;
    std::unique_ptr<TextLabel> label_;
};

// The text field of the windows: one piece of text, possibly several colour-tagged lines, inside
// the control's rectangle, left-aligned, centred or right-aligned and vertically centred. The
// label is made on the first text, on the font that the font kind picks, and keeps that font.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/ColorStack.h"
#include "ui/BoxUi.h"

class TextLabel;

class StaticTextUI : public ControlUi {
public:
    static constexpr const char* kEllipsis = "...";

    StaticTextUI();
    ~StaticTextUI() override;

    void Draw(const DrawParams* params) override;
    void SetRect(const UIRect& rect) override { GameUi::SetRect(rect); }

    using GameUi::SetText;
    void SetText(const std::string& text, uint32_t colour, int32_t wrapWidth, int32_t lineSpacing, bool opaque,
                 int fontKind, bool singleLine);
    // Colour-tagged mixed text (display/TextFont.h, EncodeMixedText) starting from the colours: the
    // game's pieces keep their markup, the players' pieces show exactly as typed. The label stays
    // mixed from then on.
    void SetMixedText(const std::string& encoded, const ColorStack& colours, int32_t wrapWidth, int32_t lineSpacing,
                      bool opaque, int fontKind, bool singleLine);
    void SetColor(uint32_t colour);
    // Shortens the text with "..." until it fits the width.
    void Ellipsize(int32_t width);
    int32_t GetTextWidth();
    // Clears the alignment flags and drops the label: the next text makes a new one.
    void ResetLabel();
    TextLabel* GetLabel() { return label_.get(); }
    // Where the label's top-left corner is drawn (the label must exist).
    UIPoint TextOrigin();

    uint8_t outlineWidth = 1;
    bool outline = false;
    bool centred = true;
    bool rightAligned = false;

protected:
    // The new text in the label's own colour, wrap and font.
    void ApplySourcedText(const std::string& text) override;

private:
    void MakeLabel(int fontKind, bool tagged);
    void ApplyOutline();

    std::unique_ptr<TextLabel> label_;
};

// True when a sorts before b byte by byte, ignoring the case of letters.
bool StringLessIgnoreCase(const std::string& a, const std::string& b);

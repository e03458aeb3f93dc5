// The one-line text entry control: chat input, the prompts and the amount fields. It keeps a byte
// string with a caret, shows it scrolled so that the caret stays in view, blinks the caret while
// focused, admits typed characters through an optional filter, and has a numeric mode that keeps
// the text as digits grouped by three with a blank. Windows interpret the editing keys themselves
// and call DeleteAtCaret and MoveCaret.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/StaticTextUI.h"

class TextLabel;

class EditUI : public ControlUi {
public:
    static constexpr uint32_t kTextColour = 0x7BA5CF;
    static constexpr uint64_t kCaretOnMs = 300;
    static constexpr uint64_t kCaretOffMs = 300;
    // A numeric field never holds more digits than this, so its number always fits 64 bits.
    static constexpr size_t kMaxDigits = 18;

    // Decides whether a typed character may enter the text.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual bool Accept(char c, std::string text) = 0;
    };

    EditUI(const std::string& initialText, unsigned maxLength);
    ~EditUI() override;

    bool OnChar(char c) override;
    bool IsNumeric() override { return numeric_; }
    char GetPadChar() override { return separator_; }
    void SetNumeric(bool on) override { numeric_ = on; }
    void SetPadChar(char c) override { separator_ = c; }
    void Draw(const DrawParams* params) override;
    void SetRect(const UIRect& rect) override;
    void SetText(const std::string& text) override;
    std::string GetText() override;
    void SetTextColor(uint32_t colour) override;

    void SetMaxLength(unsigned n) { maxLength_ = n; }
    unsigned GetMaxLength() const { return maxLength_; }
    void SetFocused(bool on) { focused_ = on; }
    void SetAlwaysShowCaret(bool on) { alwaysShowCaret_ = on; }
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    void SetFilter(Filter* filter) { filter_ = filter; }

    // Removes the character after the caret; false when nothing was removed (always in numeric mode).
    bool DeleteAtCaret();
    // Mode 0 moves by characters, mode 1 by words; other modes leave the caret.
    void MoveCaret(int delta, int mode);
    // Renders the text again and places the caret.
    void RefreshText();

    // The stored text as shown (with the separators in numeric mode).
    const std::string& GetShownText() const { return text_; }
    uint32_t GetCaret() const { return caret_; }
    int32_t GetScrollOffset() const { return scroll_; }
    bool IsCaretPhaseOn() const { return caretPhase_; }
    // Whether the last draw drew the caret.
    bool CaretDrawn() const { return caretDrawn_; }
    StaticTextUI& Caret() { return *caretText_; }
    TextLabel* GetLabel() { return label_.get(); }

    // The digits of the text as one number, grouped by three with a blank ("" without digits).
    static std::string RegroupDigits(const std::string& text);

private:
    bool CaretShown();

    BoxUi* owner_ = nullptr;
    std::unique_ptr<TextLabel> label_;
    std::unique_ptr<StaticTextUI> caretText_;
    Filter* filter_ = nullptr;
    uint64_t caretOffMs_ = kCaretOffMs;
    uint64_t caretOnMs_ = kCaretOnMs;
    uint64_t nextToggle_ = 0;
    bool caretPhase_ = false;
    bool focused_ = false;
    bool alwaysShowCaret_ = false;
    bool numeric_ = false;
    bool caretDrawn_ = false;
    char separator_ = ' ';
    std::string text_;
    uint32_t maxLength_;
    uint32_t caret_ = 0;
    int32_t scroll_ = 0;
    uint32_t colour_ = kTextColour;
};

// The shared quantity prompt: an amount from 1 to a maximum, with a slider and an amount field kept
// in step and a Max button. It answers the owner's OnAskValueSldResult: accepted with the mode, the
// field's text and its number (an empty field gives 0, a number past the 64-bit range the largest
// 64-bit value), or refused (false, mode 0, an empty text, 0). For a short time after it is set up
// its buttons and keys do nothing, so that the click that opened it cannot answer it. Each opened
// prompt is answered once. Every operation runs under the UI lock, taken by the caller.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/EditUI.h"
#include "ui/SliderUI.h"
#include "ui/StaticTextUI.h"

class V3_AskValueSldDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 412, kHeight = 197;
    static constexpr int64_t kLargestAmount = INT64_MAX;

    static V3_AskValueSldDlg& GetInstance();
    ~V3_AskValueSldDlg() override;

    // The amount of a field's text: its leading decimal digits, 0 without any, the largest 64-bit
    // value when they pass it.
    static int64_t ParseAmount(const std::string& text);

    void SetPrompt(const std::string& label, int64_t maximum, int helpText, int64_t initialAmount);
    void SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp);
    // Stores the owner; the guard starts now.
    void SetOwner(BoxUi* owner);
    BoxUi* GetOwner() const { return owner_; }
    // Buttons and keys do nothing for this many milliseconds from now (UiClock).
    void SetClickDelay(uint64_t ms);
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Refuses a request still open, lays the prompt out (slider 1 to the maximum), sets the slider
    // to the value (clamped) and shows the prompt.
    void Open(int mode, int64_t sliderValue);
    void Hide() override;
    void MoveTo(int32_t x, int32_t y);
    void Draw(const DrawParams* params) override;
    bool OnKeyDown(HotKey key) override;

    // The controls' actions (each ignored inside the guard time).
    void Accept();
    void Cancel();
    void TakeMaximum();
    void SliderMoved();

    int GetMode() const { return mode_; }
    int64_t GetMaximum() const { return maximum_; }
    uint64_t GetGuardTime() const { return guardTime_; }
    EditUI& AmountField() { return amount_; }
    SliderUI& Slider() { return slider_; }
    ButtonUi& OkButton() { return ok_; }
    ButtonUi& CancelButton() { return cancel_; }
    ButtonUi& MaxButton() { return max_; }

private:
    template <void (V3_AskValueSldDlg::*Action)()>
    class ActionEvent final : public EventVisitor {
    public:
        explicit ActionEvent(V3_AskValueSldDlg* p) : prompt(p) {}
        void LeftClicked() override { (prompt->*Action)(); }
        V3_AskValueSldDlg* prompt;
    };
    using OkEvent = ActionEvent<&V3_AskValueSldDlg::Accept>;
    using CancelEvent = ActionEvent<&V3_AskValueSldDlg::Cancel>;
    using MaxEvent = ActionEvent<&V3_AskValueSldDlg::TakeMaximum>;
    using SliderUpdateQtyEvent = ActionEvent<&V3_AskValueSldDlg::SliderMoved>;
    class AmountEditFilter final : public EditUI::Filter {
    public:
        bool Accept(char c, std::string) override { return c >= '0' && c <= '9'; }
    };

    V3_AskValueSldDlg();
    bool Guarded() const;
    void WriteAmount(int64_t value);

    BoxUi* owner_ = nullptr;
    BoxUi* requestOwner_ = nullptr;
    bool requestOpen_ = false;
    int32_t x_ = 0, y_ = 0;
    int mode_ = 0;
    int64_t maximum_ = 0;
    uint64_t guardTime_ = 0;
    OkEvent okEvent_{this};
    CancelEvent cancelEvent_{this};
    MaxEvent maxEvent_{this};
    SliderUpdateQtyEvent sliderEvent_{this};
    AmountEditFilter filter_;
    GraphUI background_, sliderArea_;
    StaticTextUI label_;
    EditUI amount_{"", 18};
    SliderUI slider_{&sliderEvent_};
    ButtonUi ok_{&okEvent_, "", 0}, cancel_{&cancelEvent_, "", 0}, max_{&maxEvent_, "", 0};
};

// The shared confirmation box: a message with OK and Cancel. It answers the owner's
// OnConfirmResult with yes and the mode on OK or Enter; every other close (Cancel, Escape, a
// window or rule that hides it, a new request taking the box) answers no with the mode, so an
// invitation is declined, never lost. Opening it closes an open drop-down list first. Every
// operation runs under the UI lock, taken by the caller.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_ConfirmDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 412, kHeight = 197;
    static constexpr int32_t kMessageWrap = 319;

    static V3_ConfirmDlg& GetInstance();
    ~V3_ConfirmDlg() override;

    void SetMessage(const std::string& text);
    void SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp);
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    BoxUi* GetOwner() const { return owner_; }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Hides an open drop-down list (no answer), answers a request still open with no and its
    // mode, then lays the box out and shows it.
    void Open(int mode);
    void Hide() override;
    void MoveTo(int32_t x, int32_t y);
    void Draw(const DrawParams* params) override;
    // Escape answers no, Enter yes; every combination is taken.
    bool OnKeyDown(HotKey key) override;
    // OK: hidden, then yes and the mode.
    void Accept();

    int GetMode() const { return mode_; }
    const std::string& GetMessage() const { return message_; }
    ButtonUi& OkButton() { return ok_; }
    ButtonUi& CancelButton() { return cancel_; }
    StaticTextUI& MessageLabel() { return messageLabel_; }

private:
    class OkEvent final : public EventVisitor {
    public:
        explicit OkEvent(V3_ConfirmDlg* b) : box(b) {}
        void LeftClicked() override { box->Accept(); }
        V3_ConfirmDlg* box;
    };

    V3_ConfirmDlg();

    BoxUi* owner_ = nullptr;
    BoxUi* requestOwner_ = nullptr;
    int requestMode_ = 0;
    bool requestOpen_ = false;
    int32_t x_ = 0, y_ = 0;
    int mode_ = 0;
    std::string message_;
    OkEvent okEvent_{this};
    GraphUI background_;
    StaticTextUI messageLabel_;
    ButtonUi ok_{&okEvent_, "", 0}, cancel_{&hideEvent_, "", 0};
};

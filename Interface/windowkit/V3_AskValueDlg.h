// The shared text prompt: one line of text, optionally a second labelled line, or a key
// combination in key-capture mode. A window makes itself the owner, opens the prompt with a mode
// number of its own and receives the answer in OnAskValueResult: accepted with the mode, both
// texts and the captured key, or refused (false, mode 0, empty texts). The prompt hides before it
// answers, so an owner may open another prompt from its answer. Each opened prompt is answered
// once: opening it again for a new request first refuses the earlier one.
// Every operation runs under the UI lock, taken by the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/EditUI.h"
#include "ui/StaticTextUI.h"

class V3_AskValueDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 412, kHeight = 197;
    static constexpr int kTextNotAllowed = 357;
    static constexpr int kTextAlreadyBound = 358;
    static constexpr int kTextClear = 940;

    static V3_AskValueDlg& GetInstance();
    ~V3_AskValueDlg() override;

    // Whether a macro already uses a key combination; without a check none does.
    static void SetMacroKeyCheck(std::function<bool(HotKey)> check);
    // The rule for a key pressed without modifiers: letters, digits and the space bar by the chat
    // options (movement letters excepted in WASD mode), F2 to F24 always.
    static bool IsAllowedChar(uint32_t virtualKey);

    void SetPrompt(bool captureKey, HotKey key, const std::string& label, const std::string& initial,
                   unsigned maxLength, int helpText);
    void SetSecondField(const std::string& label, const std::string& initial, unsigned maxLength, int helpText);
    // Captions and tooltips; the clear button's place takes effect at the next Open.
    void SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp, bool clearButton);
    void SetAllowSpaces(bool on) { allowSpaces_ = on; }
    void SetLettersOnly(bool on) { lettersOnly_ = on; }
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    BoxUi* GetOwner() const { return owner_; }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Ignored while a mandatory prompt is open. Refuses a request still open, then lays the prompt
    // out at the stored position and shows it in front with the window sound.
    void Open(int mode, bool mandatory);
    bool IsMandatory() const { return mandatory_; }
    // Closes a mandatory prompt too, without an answer.
    void ForceClose();
    // Every close but OK: hidden (not while mandatory), then the owner is told "refused".
    void Hide() override;
    void MoveTo(int32_t x, int32_t y);
    void Draw(const DrawParams* params) override;
    bool OnChar(char c) override;
    bool OnKeyDown(HotKey key) override;

    // The buttons' actions: OK (accepts), Cancel (refuses), clear (empties the key).
    void Accept();
    void Cancel();
    void ClearKey();
    // Fills both fields (each cut to its length), then OK (true) or Cancel (false).
    void SetTexts(const std::string& first, const std::string& second);
    void Answer(bool ok);

    const std::string& GetTitle() const { return labelText_; }
    std::string GetFirstText() { return field1_.GetText(); }
    std::string GetSecondText() { return field2_.GetText(); }
    unsigned GetMaxLength() const { return field1_.GetMaxLength(); }
    unsigned GetSecondMaxLength() const { return field2_.GetMaxLength(); }
    bool HasSecondField() const { return secondShown_; }
    bool IsKeyCapture() const { return captureKey_; }
    HotKey GetCapturedKey() const { return key_; }
    int GetMode() const { return mode_; }
    bool AllowsSpaces() const { return allowSpaces_; }
    bool IsLettersOnly() const { return lettersOnly_; }
    EditUI& MainField() { return field1_; }
    EditUI& SecondField() { return field2_; }
    ButtonUi& OkButton() { return ok_; }
    ButtonUi& CancelButton() { return cancel_; }
    ButtonUi& ClearButton() { return clear_; }

private:
    class OkEvent final : public EventVisitor {
    public:
        explicit OkEvent(V3_AskValueDlg* p) : prompt(p) {}
        void LeftClicked() override { prompt->Accept(); }
        V3_AskValueDlg* prompt;
    };
    class CancelEvent final : public EventVisitor {
    public:
        explicit CancelEvent(V3_AskValueDlg* p) : prompt(p) {}
        void LeftClicked() override { prompt->Cancel(); }
        V3_AskValueDlg* prompt;
    };
    class EffacerEvent final : public EventVisitor {
    public:
        explicit EffacerEvent(V3_AskValueDlg* p) : prompt(p) {}
        void LeftClicked() override { prompt->ClearKey(); }
        V3_AskValueDlg* prompt;
    };

    V3_AskValueDlg();
    bool PassesInputRules(char c) const;
    void CaptureKey(HotKey key);
    void Refuse(int text);
    void ShowKey();

    BoxUi* owner_ = nullptr;
    BoxUi* requestOwner_ = nullptr;
    bool requestOpen_ = false;
    bool mandatory_ = false;
    int32_t x_ = 0, y_ = 0;
    int mode_ = 0;
    HotKey key_{};
    bool secondShown_ = false;
    bool clearShown_ = false;
    bool captureKey_ = false;
    bool allowSpaces_ = true;
    bool lettersOnly_ = false;
    std::string labelText_;
    OkEvent okEvent_{this};
    CancelEvent cancelEvent_{this};
    EffacerEvent clearEvent_{this};
    GraphUI background_, line1_, line2_;
    StaticTextUI label1_, label2_;
    EditUI field1_{"", 20}, field2_{"", 20};
    ButtonUi ok_{&okEvent_, "", 0}, cancel_{&cancelEvent_, "", 0}, clear_{&clearEvent_, "", 0};
};

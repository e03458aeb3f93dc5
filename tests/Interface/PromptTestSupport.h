// What the prompt, viewer and help book tests share: a window that records every answer it gets
// (and whether the prompt was still shown and modal when it came), a hand-driven UI clock and a
// memory back buffer.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/IDirectXDraw.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

struct Answer {
    std::string kind;  // "text", "amount", "confirm", "combo"
    bool ok = false;
    int mode = 0;
    std::string text, text2;
    HotKey key{};
    int64_t amount = 0;
    bool promptShown = false;  // the answering prompt was visible when the answer came
    bool promptModal = false;  // ... and the modal box
};

class RecordingOwner : public BoxUi {
public:
    explicit RecordingOwner(BoxUi* prompt = nullptr) : prompt_(prompt) {}
    void Watch(BoxUi* prompt) { prompt_ = prompt; }
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override {
        Record({"text", ok, mode, text ? text : "(null)", text2 ? text2 : "(null)", key, 0});
    }
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override {
        Record({"amount", ok, mode, text ? text : "(null)", "", HotKey{}, int64_t(value)});
    }
    void OnConfirmResult(bool yes, int mode) override { Record({"confirm", yes, mode, "", "", HotKey{}, 0}); }
    void OnComboResult(int mode, const char* text) override {
        Record({"combo", true, mode, text ? text : "(null)", "", HotKey{}, 0});
    }

    std::vector<Answer> answers;
    // Runs inside the answer, after it is recorded.
    std::function<void()> then;

private:
    void Record(Answer a) {
        if (prompt_) {
            a.promptShown = prompt_->IsVisible();
            a.promptModal = GetModalBox() == prompt_;
        }
        answers.push_back(std::move(a));
        if (then) {
            auto next = std::move(then);
            then = nullptr;
            next();
        }
    }
    BoxUi* prompt_;
};

// A memory back buffer of the given size as the process's display and view, the UI clock on a
// manual clock; everything put back at the end.
class PromptWorld {
public:
    PromptWorld(int width = 1024, int height = 768) {
        displayOk = display.Init(nullptr, width, height) == DD_OK;
        SetDirectXDraw(&display);
        Global& g = Global::GetInstance();
        savedWidth_ = g.GetViewWidth();
        savedHeight_ = g.GetViewHeight();
        g.SetViewSize(width, height);
        clock.Set(1000000);
        SetUiClock(&clock);
        Reset();
    }
    ~PromptWorld() {
        Reset();
        SetUiClock(nullptr);
        Global::GetInstance().SetViewSize(savedWidth_, savedHeight_);
        SetDirectXDraw(nullptr);
    }
    PromptWorld(const PromptWorld&) = delete;
    PromptWorld& operator=(const PromptWorld&) = delete;

    // No modal box, nobody waiting, every prompt closed without telling anyone.
    static void Reset() {
        BoxUi::ClearModalBox();
        while (TakeWaitingModalBox()) {
        }
        V3_AskValueDlg& text = V3_AskValueDlg::GetInstance();
        text.SetOwner(nullptr);
        text.ForceClose();
        V3_AskValueSldDlg::GetInstance().SetOwner(nullptr);
        V3_AskValueSldDlg::GetInstance().SetClickDelay(0);
        V3_AskValueSldDlg::GetInstance().Hide();
        V3_ConfirmDlg::GetInstance().SetOwner(nullptr);
        V3_ConfirmDlg::GetInstance().Hide();
        V3_ComboDlg::GetInstance().SetOwner(nullptr);
        V3_ComboDlg::GetInstance().Hide();
        V3_DisplaySpecialDlg::GetInstance().Hide();
        V3_DisplayHelpDlg::GetInstance().Hide();
    }

    IDirectXDraw display;
    bool displayOk = false;
    ManualClock clock;

private:
    int savedWidth_ = 0, savedHeight_ = 0;
};

// Arbitrary typing, pasting and key combinations into the shared prompts: the text prompt in text
// mode (one or two fields, the input rules) and in key capture, and the quantity prompt. The first
// byte picks the set-up; then each pair of bytes is a typed character or a key combination. The
// fields never grow past their lengths and nothing escapes.
#include <cstdint>
#include <cstdlib>

#include "Interface/hud/PromptPaste.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "core/Clock.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {
class Owner : public BoxUi {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ManualClock clock;
    static Owner owner;
    SetUiClock(&clock);
    if (size < 1) return 0;
    const uint8_t setup = data[0];
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    BoxUi::ClearModalBox();
    V3_AskValueDlg& text = V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg& amount = V3_AskValueSldDlg::GetInstance();
    text.ForceClose();
    amount.Hide();
    if (setup & 1) {
        amount.SetPrompt("How many", int64_t(setup) * 1000, 0, 1);
        amount.SetOwner(&owner);
        amount.SetClickDelay(0);
        amount.Open(1, setup);
        owner.SetModalBox(&amount);
    } else {
        const bool capture = (setup & 2) != 0;
        text.SetPrompt(capture, HotKey{}, "Name", "", capture ? 100 : 20 + (setup >> 3), 0);
        if (setup & 4) text.SetSecondField("Password", "", 16, 0);
        text.SetLettersOnly(setup & 8);
        text.SetAllowSpaces(setup & 16);
        text.SetOwner(&owner);
        text.Open(1, false);
        owner.SetModalBox(&text);
    }
    for (size_t i = 1; i + 1 < size; i += 2) {
        const uint8_t kind = data[i], value = data[i + 1];
        if (kind & 1)
            root.OnKeyDown(HotKey::Make(value, kind & 2, kind & 4, kind & 8));
        else if (kind & 2)
            FeedPaste(std::string(1, char(value)), PromptPasteTargets());
        else
            root.OnChar(char(value));
        clock.Advance(kind >> 4);
        if (text.GetFirstText().size() > text.GetMaxLength()) std::abort();
        if (text.GetSecondText().size() > text.GetSecondMaxLength()) std::abort();
        if (amount.AmountField().GetText().size() > 20) std::abort();
    }
    BoxUi::ClearModalBox();
    text.ForceClose();
    amount.Hide();
    return 0;
}

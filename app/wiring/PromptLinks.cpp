// Wiring of the shared prompts into the windows that ask through them: the main bar's quit and
// server questions, the chat line's channel drop-down, and the inventory's quantity prompt, confirmation
// and viewer. Each hook runs under the UI lock its caller holds.
#include <string>
#include <vector>

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "app/wiring/Wiring.h"
#include "core/LocalizedTextTable.h"
#include "core/Global.h"

namespace startup {
namespace {

constexpr int kHelpOk = 738, kHelpCancel = 739;
constexpr int kTextOk = 853, kTextCancel = 854, kTextJunkYes = 927, kTextJunkNo = 928;

// The confirmation box for an owner, made the owner's modal box.
void OpenConfirm(BoxUi* owner, const std::string& message, int yesText, int noText, int32_t x, int32_t y, int mode) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(message);
    box.SetButtons(LocalizedTextTable::Get(yesText), LocalizedTextTable::Get(noText), kHelpOk, kHelpCancel);
    box.SetOwner(owner);
    box.SetPosition(x, y);
    box.Open(mode);
    if (owner) owner->SetModalBox(&box);
}

// The centre of the view for a box of this size.
int32_t CentredX(int32_t width) { return (Global::GetInstance().GetViewWidth() - width) / 2; }
int32_t CentredY(int32_t height) { return (Global::GetInstance().GetViewHeight() - height) / 2; }

}  // namespace

void WirePromptLinks() {
    MainBarHooks bar;
    bar.openConfirm = [](BoxUi* owner, const std::string& message, int yesText, int noText, int mode) {
        OpenConfirm(owner, message, yesText, noText, CentredX(V3_ConfirmDlg::kWidth), CentredY(V3_ConfirmDlg::kHeight),
                    mode);
    };
    bar.mandatoryPromptOpen = [] {
        const V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
        return prompt.IsVisible() && prompt.IsMandatory();
    };
    V3_MainBarDlg::SetHooks(std::move(bar));

    ChatLineHooks line;
    line.comboVisible = [] { return V3_ComboDlg::GetInstance().IsVisible(); };
    line.hideCombo = [] { V3_ComboDlg::GetInstance().Hide(); };
    line.openCombo = [](BoxUi* owner, const std::vector<std::string>& entries, int firstRow, int32_t x, int32_t y) {
        V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
        combo.Clear();
        for (const std::string& entry : entries) combo.AddEntry(entry);
        combo.SetOwner(owner);
        combo.SetPosition(x, y);
        combo.Open(0, firstRow);
        if (owner) owner->SetModalBox(&combo);
    };
    ChatLine::SetHooks(std::move(line));

    V3_InvDlg::Hooks inventory;
    inventory.askQuantity = [](BoxUi* owner, const std::string& text, int64_t maximum, int32_t x, int32_t y, int mode) {
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        prompt.SetPrompt(text, maximum, 0, 1);
        prompt.SetButtons(LocalizedTextTable::Get(kTextOk), LocalizedTextTable::Get(kTextCancel), kHelpOk, kHelpCancel);
        prompt.SetOwner(owner);
        prompt.SetClickDelay(500);
        prompt.SetPosition(x, y);
        prompt.Open(mode, 0);
        if (owner) owner->SetModalBox(&prompt);
    };
    inventory.confirm = [](BoxUi* owner, const std::string& text, int32_t x, int32_t y, int mode) {
        OpenConfirm(owner, text, kTextJunkYes, kTextJunkNo, x, y, mode);
    };
    inventory.showLetter = [](int page, const std::string& name) -> BoxUi* {
        V3_DisplaySpecialDlg& viewer = V3_DisplaySpecialDlg::GetInstance();
        viewer.ShowLetter(page, name);
        return &viewer;
    };
    inventory.showImage = [](const uint8_t* pixels, const uint8_t* palette, int32_t w, int32_t h,
                             const std::string& name) -> BoxUi* {
        V3_DisplaySpecialDlg& viewer = V3_DisplaySpecialDlg::GetInstance();
        viewer.ShowImage(pixels, palette, w, h, name);
        return &viewer;
    };
    V3_InvDlg::SetHooks(std::move(inventory));

    // A key captured for a macro may not be one a macro already uses.
    V3_AskValueDlg::SetMacroKeyCheck([](HotKey key) { return V3_MacroDlg::GetInstance().IsKeyBound(key); });
}

}  // namespace startup

#include "Interface/windowkit/TabbedFrame.h"

#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextDevice.h"
#include "sprites/FontManager.h"
#include "ui/UiState.h"

namespace tabbed {

namespace {

struct TabSpec {
    int caption;
    int left, right;
    const char* hover;
};
const TabSpec kTabs[9] = {{1151, 33, 109, "V3_MainOnglet_77p_H"},  {1152, 112, 188, "V3_MainOnglet_77p_H"},
                          {1153, 191, 236, "V3_MainOnglet_48p_H"}, {1154, 239, 315, "V3_MainOnglet_77p_H"},
                          {1155, 318, 367, "V3_MainOnglet_50p_H"}, {1156, 370, 419, "V3_MainOnglet_50p_H"},
                          {1157, 422, 471, "V3_MainOnglet_50p_H"}, {1158, 474, 523, "V3_MainOnglet_50p_H"},
                          {1308, 526, 575, "V3_MainOnglet_50p_H"}};

}  // namespace

std::unique_ptr<ButtonUi> MakeTab(int index, EventVisitor* event) {
    const TabSpec& t = kTabs[index];
    auto tab = std::make_unique<ButtonUi>(event, LocalizedTextTable::Get(t.caption), windowcolour::kTitle);
    tab->SetHoverSprites(t.hover, false, "");
    tab->SetTextId(t.caption);
    return tab;
}

void PlaceTab(ButtonUi& tab, int index, int32_t x, int32_t y) {
    const TabSpec& t = kTabs[index];
    tab.SetButtonRect(UIRect(x + t.left, y + 63, x + t.right, y + 83));
}

void SetButtonSprites(ButtonUi& b, const std::string& normal, const std::string& down, const std::string& hover) {
    b.SetSprites(normal, false, "");
    b.SetDownSprites(down, false, "");
    b.SetHoverSprites(hover, false, "");
}

void DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, int titleText, int32_t x, int32_t y) {
    DrawCaptionsAndTitle(buttons, LocalizedTextTable::Get(titleText), x, y);
}

void DrawTabsAndTitle(const std::vector<std::unique_ptr<ButtonUi>>& tabs, int titleText, int32_t x, int32_t y) {
    std::vector<ButtonUi*> buttons;
    for (const auto& tab : tabs) buttons.push_back(tab.get());
    DrawCaptionsAndTitle(buttons, titleText, x, y);
}

void DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, const std::string& title, int32_t x, int32_t y) {
    BackBufferDc dc;
    if (!dc.Get()) return;
    for (ButtonUi* b : buttons) b->DrawCaption(dc.Get());
    TextDevice& device = ActiveTextDevice();
    device.SetBkMode(dc.Get(), qyx::platform::TRANSPARENT);
    device.SetTextColor(dc.Get(), windowcolour::kTitle);
    const auto previous = device.SelectObject(dc.Get(), FontManager::Get().GetDialogFont());
    device.TextOut(dc.Get(), x + 68, y + 30, title.data(), int32_t(title.size()));
    if (previous) device.SelectObject(dc.Get(), previous);
}

namespace {
std::function<void(int)>& TabOpener() {
    static std::function<void(int)> opener;
    return opener;
}
}  // namespace

void SetTabOpener(std::function<void(int)> opener) { TabOpener() = std::move(opener); }

void OpenTab(int tab) {
    if (TabOpener()) TabOpener()(tab);
}

void ToggleByHotkey(GameUi& window, HotkeyGate& gate, const std::function<void()>& open) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (window.IsVisible()) {
        window.Hide();
        return;
    }
    if (gate.Allow(UiClock().NowMs())) open();
}

}  // namespace tabbed

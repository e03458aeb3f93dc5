#include "Interface/hud/MainBarPresets.h"

#include <array>
#include <cstdlib>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/MainBarExperience.h"
#include "Interface/hud/MainBarShared.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"
#include "Interface/windowkit/UiLock.h"

namespace {

// The chat log docks on the bar between these x (relative to the bar) within 15 pixels.
constexpr int32_t kDockLeft = 108, kDockRight = 592, kDockLine = 14, kDockSlack = 15, kMacroRowHeight = 47;

// The five display options of each Escape preset: chat log, radar, macro row hidden, experience
// bar on top, chat line.
struct Preset {
    bool chatWindow, radar, hideMacroBar, xpBar, chatBar;
    bool operator==(const Preset&) const = default;
};
constexpr std::array<Preset, MainBarPresets::kDisplayPresets> kPresets{{
    {false, false, true, false, false},
    {true, true, false, false, true},
    {false, true, false, false, true},
    {false, false, false, false, true},
    {false, false, true, false, true},
    {false, true, true, false, true},
    {false, false, true, true, true},
    {false, true, true, true, false},
}};

// The ordinary windows the player can have open (the large map counts too, though Escape leaves it).
int OpenWindowCount() {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetElementLock());
    int count = 0;
    for (GameUi* child : root.Children())
        if (child->IsVisible() && (child->GetHudRole() == HudRole::kNone || child->GetHudRole() == HudRole::kDiscovery))
            ++count;
    return count;
}

}  // namespace

int MainBarPresets::CurrentDisplayPreset() {
    const CharacterOptions& o = CharacterOptions::Instance();
    const Preset now{bool(o.GetChatWindow()), bool(o.GetRadar()), bool(o.GetHideMacroBar()), bool(o.GetXpBar()),
                     bool(o.GetChatBar())};
    for (int i = 0; i < kDisplayPresets; ++i)
        if (kPresets[size_t(i)] == now) return i;
    return 0;
}

bool MainBarPresets::IsChatLogDocked() {
    WindowLayout& layout = WindowLayout::Instance();
    const int32_t x0 = layout.GetMainBarX(), y0 = layout.GetMainBarY();
    const int32_t x1 = x0 + kDockLeft, x2 = x0 + kDockRight, yb = y0 + kDockLine;
    const int32_t left = layout.GetChatLogX(), top = layout.GetChatLogY();
    const int32_t right = left + layout.GetChatLogWidth(), bottom = top + layout.GetChatLogHeight();
    bool docked = false;
    if (yb - kDockSlack < bottom && bottom < yb + kDockSlack) {
        if (left >= x1 && right <= x2)
            docked = true;
        else if (x1 - kDockSlack < left && left < x1 + kDockSlack)
            docked = true;
        else if (x2 - kDockSlack < right && right < x2 + kDockSlack)
            docked = true;
    }
    if (std::abs(bar_.GetRect().top - bottom) < kDockLine) docked = true;
    return docked;
}

bool MainBarPresets::OnEscape() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (OpenWindowCount() != 0) {
        DEBUG_LOG("receive ESACPE false");
        return false;
    }
    CharacterOptions& o = CharacterOptions::Instance();
    const bool hadHiddenMacros = o.GetHideMacroBar();
    const bool docked = IsChatLogDocked();
    const Preset& next = kPresets[size_t((CurrentDisplayPreset() + 1) % kDisplayPresets)];
    o.SetChatWindow(next.chatWindow);
    o.SetRadar(next.radar);
    o.SetHideMacroBar(next.hideMacroBar);
    o.SetXpBar(next.xpBar);
    o.SetChatBar(next.chatBar);

    experience_.ShowAtTop(next.xpBar);
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    if (next.chatWindow)
        chatLog.ApplySettings(0);
    else
        chatLog.Hide();
    if (next.radar && o.GetRadarOld()) {
        V3_TMIOldDlg::GetInstance().Open();
        V3_Radar::GetInstance().Hide();
    } else if (next.radar) {
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Show(true, true);
    } else {
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Hide();
    }
    if (docked) {
        WindowLayout& layout = WindowLayout::Instance();
        int32_t y = layout.GetChatLogY();
        if (hadHiddenMacros != next.hideMacroBar) y += hadHiddenMacros ? -kMacroRowHeight : kMacroRowHeight;
        layout.SetChatLogRect(layout.GetChatLogX(), y, layout.GetChatLogWidth(), layout.GetChatLogHeight());
        chatLog.ApplySettings(0);
    }
    reopen_();
    DEBUG_LOG("receive ESACPE OK");
    return true;
}

#include "Interface/UtilityWindows.h"

#include "Interface/CharacterWindows.h"
#include "Interface/ItemWindows.h"
#include "Interface/V3_LifeCompactDlgs.h"
#include "Interface/V3_LifeDlg.h"
#include "Interface/V3_TargetDlg.h"
#include "Interface/WorldHud.h"
#include "Interface/V3_ChatDlg.h"
#include "Interface/V3_ChatLogDlg.h"
#include "Interface/V3_GMDlg.h"
#include "Interface/V3_MainBarDlg.h"
#include "core/SaveGame.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

V3_ItemInfoDlg::V3_ItemInfoDlg()
    : LayoutWindow(kWidth, kHeight), close_(GetHideEvent(), "", 0), titleBar_(nullptr, "", 0) {
    close_.SetSprites("V3_BtnX_N", true, "");
    close_.SetDownSprites("V3_BtnX_N", true, "");
    close_.SetHoverSprites("V3_BtnX_H", true, "");
    AddChild(&close_);
    AddChild(&titleBar_);
    MoveTo(0, 0);
    Attach();
}

V3_ItemInfoDlg& V3_ItemInfoDlg::GetInstance() {
    static V3_ItemInfoDlg window;
    return window;
}

void V3_ItemInfoDlg::Toggle(int) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    WindowLayout& layout = WindowLayout::Instance();
    MoveTo(layout.GetItemInfoX(), layout.GetItemInfoY());
    Show(true, true);
}

void V3_ItemInfoDlg::Hide() {
    BoxUi::Hide();
    Global::GetInstance().ClearItemInfo();
}

void V3_ItemInfoDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    close_.SetButtonRect(UIRect(x + 354, y + 27, x + 381, y + 51));
    titleBar_.SetButtonRect(UIRect(x + 60, y + 20, x + 320, y + 57));
}

V3_AskValueDlg::V3_AskValueDlg() : LayoutWindow(300, 120) { Attach(); }

V3_AskValueDlg& V3_AskValueDlg::GetInstance() {
    static V3_AskValueDlg window;
    return window;
}

void V3_AskValueDlg::SetPrompt(bool captureKey, HotKey key, const std::string& title, const std::string& initial,
                               unsigned maxLength, int helpText) {
    captureKey_ = captureKey;
    key_ = key;
    title_ = title;
    maxLength_ = maxLength;
    first_ = initial.substr(0, maxLength);
    hasSecond_ = false;
    second_.clear();
    secondMax_ = 0;
    if (helpText != 0) SetTooltipTextId(helpText);
}

void V3_AskValueDlg::SetSecondField(const std::string& label, const std::string& initial, unsigned maxLength, int) {
    hasSecond_ = true;
    secondLabel_ = label;
    secondMax_ = maxLength;
    second_ = initial.substr(0, maxLength);
}

void V3_AskValueDlg::SetButtons(const std::string& ok, const std::string& cancel, int, int, bool) {
    okCaption_ = ok;
    cancelCaption_ = cancel;
}

void V3_AskValueDlg::SetPosition(int32_t x, int32_t y) {
    posX_ = x;
    posY_ = y;
}

void V3_AskValueDlg::Open(int mode, bool mandatory) {
    if (IsVisible() && mandatory_) return;
    mode_ = mode;
    mandatory_ = mandatory;
    Place(posX_, posY_, width_, height_);
    Show(true, true);
}

void V3_AskValueDlg::SetTexts(const std::string& first, const std::string& second) {
    first_ = first.substr(0, maxLength_);
    second_ = hasSecond_ ? second.substr(0, secondMax_) : std::string();
}

void V3_AskValueDlg::Answer(bool ok) {
    if (!IsVisible()) return;
    answering_ = true;
    BoxUi::Hide();
    mandatory_ = false;
    answering_ = false;
    if (owner_) {
        if (ok)
            owner_->OnAskValueResult(true, mode_, first_.c_str(), second_.c_str(), key_);
        else
            owner_->OnAskValueResult(false, 0, "", "", key_);
    }
}

void V3_AskValueDlg::Hide() {
    if (answering_ || !IsVisible()) {
        BoxUi::Hide();
        return;
    }
    Answer(false);
}

V3_AskValueSldDlg::V3_AskValueSldDlg() : LayoutWindow(300, 150) { Attach(); }

V3_AskValueSldDlg& V3_AskValueSldDlg::GetInstance() {
    static V3_AskValueSldDlg window;
    return window;
}

V3_DisplayHelpDlg::V3_DisplayHelpDlg() : LayoutWindow(608, 455) { Attach(); }

V3_DisplayHelpDlg& V3_DisplayHelpDlg::GetInstance() {
    static V3_DisplayHelpDlg window;
    return window;
}

void V3_DisplayHelpDlg::ShowPage(int page) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    page_ = page < 0 ? 0 : (page > kLastPage - 1 ? kLastPage : page);
    WindowLayout& layout = WindowLayout::Instance();
    Place(layout.GetOptionX(), layout.GetOptionY(), width_, height_);
    Show(true, true);
}

V3OptionsDlg::V3OptionsDlg() : LayoutWindow(460, 420) { Attach(); }

V3OptionsDlg& V3OptionsDlg::GetInstance() {
    static V3OptionsDlg window;
    return window;
}

void V3OptionsDlg::ApplyAll() {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    V3_LifeDlg::GetInstance().ApplySettings();
    V3_LifeDlg::GetInstance().ClearBarTexts();
    V3_TargetDlg::GetInstance().ClearBarText();
    for (uint8_t size = 1; size <= 3; ++size) {
        CompactLifeDisplay* display = CompactLifeDisplayFor(size);
        display->ClearBarTexts();
        display->ClearInfoText();
    }
}

void V3OptionsDlg::SetShowHpMpValues(bool on) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    CharacterOptions::Instance().SetShowHpMpValues(on);
    V3_LifeDlg::GetInstance().ClearBarTexts();
    V3_TargetDlg::GetInstance().ClearBarText();
}

void V3OptionsDlg::SetShowMinHpMpValues(bool on) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    CharacterOptions::Instance().SetShowMinHpMpValues(on);
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearBarTexts();
}

void V3OptionsDlg::SetShowMinAcValues(bool on) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    CharacterOptions::Instance().SetShowMinAcValues(on);
    V3_LifeDlg::GetInstance().ApplySettings();
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearInfoText();
}

void V3OptionsDlg::SetHpBar(bool on) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    CharacterOptions::Instance().SetHpBar(on);
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    if (on)
        life.Show(true, true);
    else
        life.Hide();
}

void V3OptionsDlg::SelectMinLifeDlg(uint8_t size) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    CompactLifeDisplay* display = CompactLifeDisplayFor(size);
    if (!display) return;
    CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetMinLifeDlg() == size) {
        options.SetMinLifeDlg(0);
        display->Hide();
        return;
    }
    options.SetMinLifeDlg(size);
    display->Show(true, true);
}

void RegisterInterfaceWithRoot(const InterfaceRootHooks& extra) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    root.RegisterHudWindow(HudRole::kMainBar, &V3_MainBarDlg::GetInstance(), [] { V3_MainBarDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kDiscovery, &V3_Discovery::GetInstance());
    root.RegisterHudWindow(HudRole::kTmiOld, &V3_TMIOldDlg::GetInstance(), [] { V3_TMIOldDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kRadar, &V3_Radar::GetInstance(), [] { V3_Radar::GetInstance().Open(0); });
    root.RegisterHudWindow(HudRole::kLife, &V3_LifeDlg::GetInstance(), [] { V3_LifeDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kTarget, &V3_TargetDlg::GetInstance(), [] { V3_TargetDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kGroupOs, &V3_GroupOSDlg::GetInstance(), [] { V3_GroupOSDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kEffectStatus, &V3_EffectStatusDlg::GetInstance(),
                           [] { V3_EffectStatusDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kChatLog, &V3_ChatLogDlg::GetInstance(),
                           [] { V3_ChatLogDlg::GetInstance().ApplySettings(0); });
    root.RegisterHudWindow(HudRole::kArenaPoints, &V3_ArenePointsDlg::GetInstance(),
                           [] { V3_ArenePointsDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeMin, &V3_LifeMinDlg::GetInstance(), [] { V3_LifeMinDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeMed, &V3_LifeMedDlg::GetInstance(), [] { V3_LifeMedDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeLarge, &V3_LifeLargeDlg::GetInstance(),
                           [] { V3_LifeLargeDlg::GetInstance().Open(); });
    root.RegisterWindow(RootBoxUI::Window::kItemInfo, &V3_ItemInfoDlg::GetInstance());
    root.RegisterWindow(RootBoxUI::Window::kHelp, &V3_DisplayHelpDlg::GetInstance());
    root.RegisterWindow(RootBoxUI::Window::kGameMaster, &V3_GMDlg::GetInstance());
    V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg::GetInstance();
    V3_ComboDlg::GetInstance();
    V3_ChatDlg::GetInstance();
    // The item windows exist before the frame first asks whether one is shown.
    V3_InvDlg::GetInstance();
    V3_SpellDlg::GetInstance();
    V3_StatsDlg::GetInstance();
    V3_AHDlg::GetInstance();
    V3_AHVendreDlg::GetInstance();
    V3_TradeDlg::GetInstance();
    V3_BuyDlg::GetInstance();
    V3_VolDlg::GetInstance();
    V3_ChestDlg::GetInstance();
    V3_ChestNewDlg::GetInstance();
    V3_AccountChestDlg::GetInstance();
    V3_AccountChestNewDlg::GetInstance();
    V3_GuildChestDlg::GetInstance();
    V3_GuildChestNewDlg::GetInstance();

    RootBoxUI::Hooks hooks;
    hooks.mainBarEscape = [] { return V3_MainBarDlg::GetInstance().OnEscape(); };
    hooks.toggleDiscovery = [] { V3_Discovery::GetInstance().Toggle(0); };
    hooks.showHelpPage = [](int page) { V3_DisplayHelpDlg::GetInstance().ShowPage(page); };
    hooks.showGameMasterMap = [](int world) { V3_GMDlg::GetInstance().ShowPage(true, 0, world); };
    hooks.isGameMaster = extra.isGameMaster;
    hooks.playerWorld = extra.playerWorld;
    hooks.reloadAroundPlayer = extra.reloadAroundPlayer;
    hooks.promptVisible = [] {
        return V3_AskValueDlg::GetInstance().IsVisible() || V3_AskValueSldDlg::GetInstance().IsVisible();
    };
    hooks.reloadChatSettings = [] { V3_ChatDlg::GetInstance().LoadSettings(); };
    SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::ChatSettings,
                                             [](SaveGame&) { V3_ChatDlg::GetInstance().SaveSettings(); });
    hooks.drawTargetFrame = [] { DrawTargetFrameStep(); };
    hooks.hudWheel = &RouteHudWheel;
    hooks.drawItemInfo = [] {
        ItemInfoStep();
        V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
        if (info.IsVisible()) info.Draw(nullptr);
    };
    root.SetHooks(std::move(hooks));
}

#include "Interface/hud/WorldHud.h"

#include "Interface/windowkit/DragControls.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/character/V3_Reskin.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/character/V3_TrainDlg.h"
#include "Interface/character/V3_TrainProfDlg.h"
#include "core/Global.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {
bool ShownInFrame(const VRKObject& o) {
    return o.m_skinIndex != -1 || (o.m_type >= 23000 && o.m_type <= 23500) || o.m_type == 10011 || o.m_type == 10012;
}
}  // namespace

bool ItemWindowShown() {
    for (GameUi* w : std::initializer_list<GameUi*>{
             &V3_InvDlg::GetInstance(), &V3_AHDlg::GetInstance(), &V3_GuildChestDlg::GetInstance(),
             &V3_GuildChestNewDlg::GetInstance(), &V3_ChestDlg::GetInstance(), &V3_ChestNewDlg::GetInstance(),
             &V3_AccountChestDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(), &V3_TradeDlg::GetInstance(),
             &V3_BuyDlg::GetInstance()})
        if (w->IsVisible()) return true;
    return false;
}

void DrawTargetFrameStep() {
    V3_TargetDlg& frame = V3_TargetDlg::GetInstance();
    const int32_t action = ActionTargetId.load();
    const uint32_t id = static_cast<uint32_t>(action != 0 ? action : CurrentTargetId.load());
    if (id == 0) {
        if (frame.IsVisible()) frame.Hide();
        return;
    }
    if (!frame.IsVisible()) frame.Open();
    VisualObjectList& list = VisualObjectList::Instance();
    ObjectsHold hold(list);
    VRKObject* o = list.FindObject(id);
    if (!o || !ShownInFrame(*o)) {
        ActionTargetId = 0;
        CurrentTargetId = LockedTargetId = 0;
        frame.Hide();
        return;
    }
    int32_t life = o->m_healthPercent;
    list.RequestTargetName(id);
    if (VisualObjectList::IsDying(*o)) life = 0;
    frame.SetTarget(o->m_name, life);
    frame.DrawTarget(nullptr, *o);
}

void ItemInfoStep() {
    Global& global = Global::GetInstance();
    V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
    global.Lock();
    const bool set = global.GetItemInfo().valid;
    const bool empty = !global.GetItemInfo().HasInformation();
    const uint32_t id = global.GetItemInfo().objectId;
    global.Unlock();
    if (set && !V3_AHVendreDlg::GetInstance().IsVisible()) {
        if (empty) {
            global.ClearItemInfo();
            VisualObjectList& list = VisualObjectList::Instance();
            ObjectsHold hold(list);
            list.RequestObjectName(id, false);
            return;
        }
        if (!info.IsVisible()) info.Toggle();
        if (ItemWindowShown()) RootBoxUI::GetInstance().SetModalBox(&info);
        return;
    }
    if (set) global.ClearItemInfo();
    if (info.IsVisible()) info.Hide();
}

bool RouteHudWheel(UIPoint p, bool towardUser) {
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    if (chatLog.IsVisible() && chatLog.NormalBackground().GetRect().Contains(p)) {
        TextPageUI& page = chatLog.Page();
        if (towardUser)
            page.ScrollBy(1);
        else
            page.StepBack();
        return true;
    }
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    if (bar.IsVisible() && bar.BackgroundRect().Contains(p)) {
        if (towardUser)
            bar.MacroRow().PageUpClicks().LeftClicked();
        else
            bar.MacroRow().PageDownClicks().LeftClicked();
        return true;
    }
    V3_Radar& radar = V3_Radar::GetInstance();
    GameUi* frame = radar.GetFrameGraphic();
    if (radar.IsVisible() && frame && frame->GetRect().Contains(p)) {
        radar.CycleSize();
        return true;
    }
    return false;
}

namespace {
bool WindowAt(GameUi& window, GameUi& control, UIPoint p) {
    return window.IsVisible() && !GameUi::HasModalBox() && control.GetRect().Contains(p);
}
}  // namespace

bool AtWindowDragControl(UIPoint p) {
    // Asked by the mouse-actions thread, which holds no lock: the windows are read under the UI
    // lock, while the render thread hit-tests and moves them under it too.
    return DragControls::AnyAt(p);
}

bool EffectSizeControlAt(UIPoint p, bool side) {
    // Asked by the mouse-actions thread, which holds no lock, while the render thread lays the
    // window out under the UI lock.
    CriticalSectionLock hold(InterfaceUiLock());
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    ButtonUi& handle = side ? effects.HorizontalSizeHandle() : effects.VerticalSizeHandle();
    return handle.IsVisible() && WindowAt(effects, handle, p);
}

int ChatLogSizeControlAt(UIPoint p) {
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    if (WindowAt(chatLog, chatLog.TopSizeHandle(), p)) return 1;
    if (WindowAt(chatLog, chatLog.RightSizeHandle(), p)) return 2;
    return 0;
}

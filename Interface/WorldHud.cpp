#include "Interface/WorldHud.h"

#include "Interface/HudWindows.h"
#include "Interface/ItemWindows.h"
#include "Interface/UtilityWindows.h"
#include "Interface/V3_TargetDlg.h"
#include "core/Global.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "ui/RootBoxUI.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {
bool ShownInFrame(const VRKObject& o) {
    return o.m_skinIndex != -1 || (o.m_type >= 23000 && o.m_type <= 23500) || o.m_type == 10011 ||
           o.m_type == 10012;
}
}  // namespace

bool ItemWindowShown() {
    for (GameUi* w : std::initializer_list<GameUi*>{
             &V3_InvDlg::GetInstance(), &V3_AHDlg::GetInstance(), &V3_GuildChestDlg::GetInstance(),
             &V3_GuildChestNewDlg::GetInstance(), &V3_ChestDlg::GetInstance(), &V3_ChestNewDlg::GetInstance(),
             &V3_AccountChestDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(),
             &V3_TradeDlg::GetInstance(), &V3_BuyDlg::GetInstance()})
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
        CurrentTargetId = 0;
        frame.Hide();
        return;
    }
    int32_t life = o->m_healthPercent;
    if (o->m_name.empty()) worldaction::SendNameRequest(id, o->m_viewX, o->m_viewY, 0, false);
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
            GetWorldActionEnv().RequestObjectName(id);
            return;
        }
        if (!info.IsVisible()) info.Toggle(0);
        if (ItemWindowShown()) RootBoxUI::GetInstance().SetModalBox(&info);
        return;
    }
    if (set) global.ClearItemInfo();
    if (info.IsVisible()) info.Hide();
}

#include "Interface/social/InviteByPick.h"

#include "Interface/windowkit/Notices.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {
constexpr int32_t kInviteByPickSingleClick = kButtonClicked;
}  // namespace

bool InviteByPick::Start() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!Mouse::SetButtonCallback(kInviteByPickSingleClick, this, &InviteByPick::Clicked, Mouse::kLeft)) {
        Notices::Post(LocalizedTextTable::Get(kPendingText), Notices::Style::kOnScreenWithBreaks);
        return false;
    }
    window_.Hide();
    return true;
}

void InviteByPick::Clicked(void* self, int) {
    if (self) static_cast<InviteByPick*>(self)->OnClick();
}

void InviteByPick::OnClick() {
    CriticalSectionLock hold(InterfaceUiLock());
    int32_t px = 0, py = 0;
    Mouse::GetPosition(px, py);
    const Cell cell = CellAt(px, py);
    VisualObjectList& objects = VisualObjectList::Instance();
    bool found = false;
    uint32_t id = 0;
    int16_t vx = 0, vy = 0;
    {
        ObjectsHold held(objects);
        id = objects.PickIdGrid().At(cell.column, cell.row);
        // An object that left the list since the frame that filled the grid has no position.
        found = id != 0 && objects.GetObjectPos(vx, vy, id);
    }
    if (found) {
        VRKPlayer& player = VRKPlayer::Instance();
        const auto x = static_cast<uint16_t>(VRKPlayer::Get(player.m_x) + vx);
        const auto y = static_cast<uint16_t>(VRKPlayer::Get(player.m_y) + vy);
        VRKPacket p;
        p.Put16(request_).Put32(id).Put16(x).Put16(y);
        Comm::Get().SendPacket(p);
    }
    if (reopen_)
        reopen_();
    else
        window_.Show(true, true);
}

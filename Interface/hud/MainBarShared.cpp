#include "Interface/hud/MainBarShared.h"

#include <mutex>

#include "Interface/chat/ChatRequests.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"

namespace {
std::mutex g_mainBarHooksMutex;
MainBarHooks g_mainBarHooks;
}  // namespace

MainBarHooks MainBarHooksNow() {
    std::lock_guard<std::mutex> hold(g_mainBarHooksMutex);
    return g_mainBarHooks;
}

void MainBarStoreHooks(MainBarHooks hooks) {
    std::lock_guard<std::mutex> hold(g_mainBarHooksMutex);
    g_mainBarHooks = std::move(hooks);
}

int32_t MainBarViewWidth() { return Global::GetInstance().GetViewWidth(); }
int32_t MainBarViewHeight() { return Global::GetInstance().GetViewHeight(); }
void MainBarSend(const VRKPacket& packet) { SendChatPacket(packet); }
void MainBarSendIdOnly(uint16_t id) {
    VRKPacket packet;
    packet.Put16(id);
    MainBarSend(packet);
}
void MainBarLogLine(const std::string& text, uint32_t colour, Notices::Style style) {
    Notices::PostInColour(text, colour, style);
}
void MainBarSetLabel(StaticTextUI& label, const std::string& text, int fontKind) {
    label.SetText(text, windowcolour::kValue, MainBarViewWidth(), 0, false, fontKind, false);
}
UIRect MainBarShifted(const UIRect& r, int32_t x, int32_t y, int32_t s) {
    return UIRect(x + r.left - s, y + r.top, x + r.right - s, y + r.bottom);
}

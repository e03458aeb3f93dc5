// What the main bar's files share among themselves (not for other windows): its hooks as set
// now, the UI lock, the view size, its text colour, the chat log line and the requests it sends.
#pragma once
#include <cstdint>
#include <string>

#include "Interface/hud/MainBarHooks.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "core/Locks.h"
#include "ui/StaticTextUI.h"

class VRKPacket;

// The hooks as set now; MainBarStoreHooks keeps the ones the bar is given.
MainBarHooks MainBarHooksNow();
void MainBarStoreHooks(MainBarHooks hooks);
int32_t MainBarViewWidth();
int32_t MainBarViewHeight();
void MainBarSend(const VRKPacket& packet);
// A request of its id alone.
void MainBarSendIdOnly(uint16_t id);
void MainBarLogLine(const std::string& text, uint32_t colour, Notices::Style style);
// The bar's labels: its text colour, as wide as the view.
void MainBarSetLabel(StaticTextUI& label, const std::string& text, int fontKind);
// A rectangle given relative to the bar's top-left (x, y), its controls shifted `s` left.
UIRect MainBarShifted(const UIRect& r, int32_t x, int32_t y, int32_t s);

inline constexpr int kMainBarLabelFont = 2;

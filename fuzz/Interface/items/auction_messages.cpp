// The auction list message (140), arbitrary bytes after the id. A body cut short or with a count
// its bytes cannot hold calls no setter (the entries stay as they were); whatever the message
// leaves, the window draws it and its list can be resorted and searched.
#include <cstdint>
#include <cstdlib>

#include "Interface/items/AuctionMessages.h"
#include "Interface/items/V3_AHDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/BoxUi.h"
#include "ui/UiState.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BenchScreen screen;
    V3_AHDlg& window = V3_AHDlg::GetInstance();
    const size_t before = window.Entries().size();
    VRKPacket packet(data, size);
    bool read = true;
    try {
        HandleAuctionList(packet);
    } catch (...) {
        read = false;
    }
    if (!read && window.Entries().size() != before) std::abort();
    if (!window.IsVisible()) window.Toggle();
    window.Draw(nullptr);
    window.ClickSort(size % 2 ? V3_AHDlg::Sort::kPriceDown : V3_AHDlg::Sort::kQuantityUp);
    window.OnAskValueResult(true, 0, size % 3 ? "a" : "", "", HotKey{});
    window.ClickTab(int(size % V3_AHDlg::kTabCount));
    // Closed again for the next input: no prompt or modal box carries over.
    BoxUi::ClearModalBox();
    UiDrag::End();
    window.Hide();
    return 0;
}

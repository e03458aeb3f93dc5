// The messages of the trade, merchant and steal windows, arbitrary: the first byte picks the
// message id (111, 116, 117, 118, 120, 121, 41, 56, 209, 265, 266, 272, 93 or 94), the rest is its
// body. A body cut short calls no setter (the merchant rows stay as they were); whatever the
// messages leave, the three windows draw it.
#include <cstdint>
#include <cstdlib>

#include "Interface/items/TradeMessages.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/items/V3_VolDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/BoxUi.h"
#include "ui/UiState.h"

namespace {
constexpr uint16_t kTradeMessageIds[] = {111, 116, 117, 118, 120, 121, 41, 56, 209, 265, 266, 272, 93, 94};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BenchScreen screen(640, 480);
    if (size == 0) return 0;
    const uint16_t id = kTradeMessageIds[data[0] % (sizeof(kTradeMessageIds) / sizeof(kTradeMessageIds[0]))];
    V3_BuyDlg& merchant = V3_BuyDlg::GetInstance();
    const int32_t rowsBefore = merchant.List().RowCount();
    VRKPacket packet(data + 1, size - 1);
    bool read = true;
    try {
        HandleTradeMessage(id, packet);
    } catch (...) {
        read = false;
    }
    if (!read && merchant.List().RowCount() != rowsBefore) std::abort();
    V3_TradeDlg& trade = V3_TradeDlg::GetInstance();
    V3_VolDlg& steal = V3_VolDlg::GetInstance();
    trade.Draw(nullptr);
    merchant.Draw(nullptr);
    steal.Draw(nullptr);
    // Closed again for the next input: no prompt or modal box carries over.
    BoxUi::ClearModalBox();
    UiDrag::End();
    trade.EndCancelled();
    if (merchant.IsVisible()) merchant.Hide();
    steal.Close();
    return 0;
}

// The list chests' messages, arbitrary: the first byte picks the chest (personal, account, guild)
// and what follows its contents; then a tab, the search with the message's last bytes as text, a
// selection and a take run on whatever the contents left. A message cut short changes nothing; a
// whole one leaves the window listing entries it holds, with rows of at most 254 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/chests/ListChestMessages.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BenchScreen screen(640, 480);
    if (size == 0) return 0;
    ListChestDlg* chests[] = {&V3_ChestNewDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(),
                              &V3_GuildChestNewDlg::GetInstance()};
    ListChestDlg& chest = *chests[data[0] % 3];
    const size_t before = chest.Entries().size();
    VRKPacket packet(data + 1, size - 1);
    try {
        ApplyListChestContents(chest, packet);
    } catch (...) {
        if (chest.Entries().size() != before) std::abort();
        return 0;
    }
    chest.ClickTab(data[0] % ListChestDlg::kTabCount == 15 ? 0 : data[0] % ListChestDlg::kTabCount);
    const std::string search(reinterpret_cast<const char*>(data) + size - std::min<size_t>(size, 3),
                             std::min<size_t>(size, 3));
    chest.OnAskValueResult(true, 0, search.c_str(), "", {});
    for (int32_t r = 0; r < chest.List().RowCount(); ++r) {
        auto* row = static_cast<ListChestDlg::ListDlgUI*>(chest.List().GetCell(0, r));
        if (row->name.size() > kChestRowNameBytes) std::abort();
        if (row->entryIndex < 0 || size_t(row->entryIndex) >= chest.Entries().size()) std::abort();
    }
    chest.SelectEntry(chest.List().RowCount() > 0
                          ? static_cast<ListChestDlg::ListDlgUI*>(chest.List().GetCell(0, 0))->entryIndex
                          : -1);
    chest.SelectEntry(int32_t(size));
    chest.ClearItems();
    return 0;
}

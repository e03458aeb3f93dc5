// The role-play window's messages, arbitrary: the first byte picks 170 (the window's data), 173
// (a join request) or 176 (an invitation), the rest is its body. A body cut short leaves the
// received data unmarked; every draw after a message shows lists whose
// rows match the shown entries, names and phrases within their fields.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Interface/social/RolePlayMessages.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/BoxUi.h"

namespace {
struct RolePlaySetup {
    BenchScreen screen{640, 480};
    RolePlaySetup() { V3_InteractionRPDlg::GetInstance().Toggle(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RolePlaySetup setup;
    if (size == 0) return 0;
    V3_InteractionRPDlg& w = V3_InteractionRPDlg::GetInstance();
    w.Draw(nullptr);
    VRKPacket packet(data + 1, size - 1);
    bool read = true;
    try {
        switch (data[0] % 3) {
            case 0: HandleRolePlayDataMessage(packet); break;
            case 1: HandleRolePlayJoinRequestMessage(packet); break;
            default: HandleRolePlayInvitationMessage(packet); break;
        }
    } catch (...) {
        read = false;
    }
    if (!read && w.IsDirty()) std::abort();
    w.Draw(nullptr);
    if (w.IsDirty()) std::abort();
    if (size_t(w.PhraseList().RowCount()) != w.ShownPhrases().size()) std::abort();
    if (size_t(w.PlayerList().RowCount()) != w.ShownPlayers().size()) std::abort();
    for (const auto& e : w.ShownPhrases())
        if (e.name.size() > V3_InteractionRPDlg::kNameBytes || e.phrase.size() > V3_InteractionRPDlg::kPhraseBytes)
            std::abort();
    for (const auto& e : w.ShownPlayers())
        if (e.name.size() > V3_InteractionRPDlg::kNameBytes) std::abort();
    // A question leaves the confirmation box open: let it go so that the next input starts free.
    if (GameUi::HasModalBox()) BoxUi::ClearModalBox();
    return 0;
}

// The party's messages, arbitrary: the first byte picks 76 (the member list), 87 (one member's
// bars), 80 or 82 (left, ended), 88 (auto-share) or 78 (an invitation), the rest is its body. A body cut short changes nothing; the
// member order never holds an id twice and the display draws whatever the messages left.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "Interface/social/PartyMessages.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {
struct PartySetup {
    BenchScreen screen{640, 480};
    PartySetup() {
        CharacterOptions::Instance().SetGroupMembers(1);
        V3_GroupOSDlg::GetInstance().Open();
        V3_GroupeDlg::GetInstance().Toggle();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PartySetup setup;
    if (size == 0) return 0;
    V3_GroupeDlg& party = V3_GroupeDlg::GetInstance();
    const std::vector<uint32_t> before = party.MemberOrder();
    VRKPacket packet(data + 1, size - 1);
    bool read = true;
    try {
        switch (data[0] % 6) {
            case 0: HandlePartyListMessage(packet); break;
            case 1: HandlePartyMemberBarsMessage(packet); break;
            case 2: HandlePartyLeftMessage(packet); break;
            case 3: HandlePartyAutoShareMessage(packet); break;
            case 4: HandlePartyInvitationMessage(packet); break;
            default: HandlePartyEndedMessage(packet); break;
        }
    } catch (...) {
        read = false;
    }
    if (!read && party.MemberOrder() != before) std::abort();
    const std::vector<uint32_t>& order = party.MemberOrder();
    if (std::set<uint32_t>(order.begin(), order.end()).size() != order.size()) std::abort();
    for (const PartyMemberRow& row : party.MemberList())
        if (row.lifePercent > 100 || row.manaPercent > 100) std::abort();
    party.Draw(nullptr);
    V3_GroupOSDlg::GetInstance().Draw(nullptr);
    // An invitation leaves its question open: answer it so that the next input starts free.
    if (GameUi::HasModalBox()) BoxUi::ClearModalBox();
    return 0;
}

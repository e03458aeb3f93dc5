// The character sheet's messages, arbitrary: the first byte picks the mana (67) or the power
// values (151), the rest is its body. A body cut short changes nothing; a whole one sets the
// values as its fields say, and the statistics window, shown, rebuilds its sheet from any of them.
#include <cstdint>
#include <cstdlib>

#include "Interface/character/CharacterSheetMessages.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Network/VRKPacket.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "world/VRKPlayer.h"

namespace {
struct CharacterSheetSetup {
    CountingTextDevice device;
    CharacterSheetSetup() { Global::GetInstance().SetViewSize(640, 480); }
};

uint64_t Snapshot() {
    const VRKPlayer& p = VRKPlayer::Instance();
    uint64_t h = p.m_mana.load() * 1000003ull + p.m_iconFlag.load();
    for (size_t i = 0; i < 6; ++i)
        h = h * 31 + p.m_prLeftBase[i].load() + p.m_prLeftCurrent[i].load() * 7 + p.m_prRightBase[i].load() * 13 +
            p.m_prRightCurrent[i].load() * 17;
    return h;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CharacterSheetSetup setup;
    if (size == 0) return 0;
    const bool powers = (data[0] & 1) != 0;
    VRKPacket packet(data + 1, size - 1);
    const uint64_t before = Snapshot();
    bool read = true;
    try {
        if (powers)
            HandlePowersMessage(packet);
        else
            HandleManaMessage(packet);
    } catch (...) {
        read = false;
    }
    const size_t needed = powers ? 50 : 2;
    if (read != (size - 1 >= needed)) std::abort();
    if (!read && Snapshot() != before) std::abort();
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    stats.ShowPage((data[0] & 2) ? V3_StatsDlg::kPowerPage : V3_StatsDlg::kStatPage);
    return 0;
}

// The arena messages: the first byte picks 180, 181, 232, 231, 229 or 226 and the rest is the
// body. A body cut short or with a count its bytes cannot hold changes nothing and leaves no lock
// held; whatever a message leaves, the windows draw it and their clicks run.
#include <cstdint>
#include <cstdlib>

#include "Interface/social/ArenaFrame.h"
#include "Interface/social/ArenaMessages.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "ui/BoxUi.h"

namespace {
struct ArenaSetup {
    BenchScreen screen;
    TextFont narrow, wide;
    ArenaSetup() {
        arena::SetRowFonts(&narrow, &wide);
        V3_InteractionPVPDlg::GetInstance().UseTimer(TimerDrive::Manual);
        V3_Arene1PlayDlg::GetInstance().UseTimer(TimerDrive::Manual);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ArenaSetup setup;
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    V3_InteractionPVPDlg& list = V3_InteractionPVPDlg::GetInstance();
    V3_Arene1PlayDlg& match = V3_Arene1PlayDlg::GetInstance();
    V3_Arene1WaitDlg& queue = V3_Arene1WaitDlg::GetInstance();
    V3_ArenePointsDlg& bar = V3_ArenePointsDlg::GetInstance();
    switch (data[0] % 6) {
        case 0: HandleArenaListMessage(packet); break;
        case 1: HandleArenaStatesMessage(packet); break;
        case 2: HandleArenaMatchMessage(packet); break;
        case 3: HandleArenaQueueMessage(packet); break;
        case 4: HandleArenaTimeMessage(packet); break;
        default: HandleArenaFlagMessage(packet); break;
    }
    if (list.ListLock().IsLocked() || match.ListLock().IsLocked() || queue.ListLock().IsLocked()) std::abort();
    if (!list.IsVisible()) list.Toggle();
    list.Draw(nullptr);
    list.List().SelectRow(int32_t(size % 4));
    list.ArenaClicked();
    for (BoxUi* w : {static_cast<BoxUi*>(&list), static_cast<BoxUi*>(&match), static_cast<BoxUi*>(&queue),
                     static_cast<BoxUi*>(&bar)})
        w->Draw(nullptr);
    list.ShowMatch();
    BoxUi::ClearModalBox();
    return 0;
}

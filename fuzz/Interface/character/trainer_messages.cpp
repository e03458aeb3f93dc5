// The appearance change and trainer messages: the first byte picks 300, 301, 40, 55 or 204 and the
// rest is the body. A body cut short or with a count its bytes cannot hold calls no setter; whatever
// a message leaves, the windows draw it and their clicks run.
#include <cstdint>
#include <cstdlib>

#include "Interface/character/ReskinMessages.h"
#include "Interface/character/TrainerMessages.h"
#include "Interface/character/V3_Reskin.h"
#include "Interface/character/V3_TrainDlg.h"
#include "Interface/character/V3_TrainProfDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/BoxUi.h"

namespace {
struct TrainerSetup {
    BenchScreen screen;
    TrainerSetup() {
        V3_TrainDlg::SetSoundSink([](train::Sound) {});
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TrainerSetup setup;
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    V3_Reskin& reskin = V3_Reskin::GetInstance();
    V3_TrainDlg& trainer = V3_TrainDlg::GetInstance();
    V3_TrainProfDlg& professions = V3_TrainProfDlg::GetInstance();
    switch (data[0] % 5) {
        case 0: HandleReskinOpenMessage(packet); break;
        case 1:
            if (!reskin.IsVisible()) reskin.Toggle("fuzz", false);
            HandleReskinSkinsMessage(packet);
            reskin.ChooseRow(0, reskin.Skins().GetCell(0, 0));
            break;
        case 2:
            HandleTrainPointsMessage(packet);
            trainer.SpinClick(0, true, int32_t(size % 30));
            trainer.SpinClick(0, false, 0);
            break;
        case 3:
            HandleTrainChoicesMessage(packet);
            trainer.SpinClick(int32_t(size % 3), true, 0);
            break;
        default:
            HandleTrainProfessionsMessage(packet);
            professions.SpinClick(0, true);
            professions.SpinClick(1, false);
            break;
    }
    for (BoxUi* w : {static_cast<BoxUi*>(&reskin), static_cast<BoxUi*>(&trainer), static_cast<BoxUi*>(&professions)})
        w->Draw(nullptr);
    BoxUi::ClearModalBox();
    reskin.Hide();
    trainer.Hide();
    professions.Hide();
    return 0;
}

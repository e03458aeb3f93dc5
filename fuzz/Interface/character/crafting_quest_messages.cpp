// The crafting and quest book messages, arbitrary: the first byte picks 203, 205, 182, 183, 184
// or 185, the rest is its body. A body cut short throws and leaves no lock held; every page is
// then drawn, so whatever names, tags or counts arrived must draw without fault.
#include <cstdint>
#include <cstdlib>

#include "Interface/character/CraftingMessages.h"
#include "Interface/character/QuestBookMessages.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "world/VRKPlayer.h"

namespace {
struct CraftingQuestSetup {
    BenchScreen screen{640, 480};
    TextFont font;
    CraftingQuestSetup() {
        QuestBookPage::SetRowFont(&font);
        V3_ProfessionDlg::SetRowFont(&font);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CraftingQuestSetup setup;
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    void (*handlers[])(VRKPacket&) = {&HandleCraftingDataMessage, &HandleCraftedMessage,
                                      &HandleQuestListMessage,    &HandleQuestTextMessage,
                                      &HandleQuestDetailsMessage, &HandleQuestThirdPageMessage};
    try {
        handlers[data[0] % 6](packet);
    } catch (const VRKPacketException&) {
    }
    if (VRKPlayer::Instance().LockObject().IsLocked()) std::abort();
    for (CriticalSectionWrapper* lock :
         {&V3_QuestBookP1::GetInstance().Data().Lock(), &V3_QuestBookP2::GetInstance().Data().Lock(),
          &V3_QuestBookP3::GetInstance().Data().Lock()})
        if (lock->IsLocked()) std::abort();
    V3_ProfessionDlg& w = V3_ProfessionDlg::GetInstance();
    if (!w.IsVisible()) w.Toggle();
    w.ProfessionList().SelectRow(0);
    w.ProfessionClicked();
    w.RecipeList().SelectRow(0);
    w.FillFormulaDetails();
    w.Draw(nullptr);
    V3_QuestBookP2::GetInstance().QuestList().SelectRow(0);
    V3_QuestBookP2::GetInstance().QuestClicked();
    V3_QuestBookP1::GetInstance().QuestList().SelectRow(0);
    for (QuestBookPage* p : {static_cast<QuestBookPage*>(&V3_QuestBookP1::GetInstance()),
                             static_cast<QuestBookPage*>(&V3_QuestBookP2::GetInstance()),
                             static_cast<QuestBookPage*>(&V3_QuestBookP3::GetInstance())})
        p->Draw(nullptr);
    return 0;
}

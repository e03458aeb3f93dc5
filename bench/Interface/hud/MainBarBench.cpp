// The HUD windows of the main bar's family drawn every frame: the active effects window after 500
// updates of 30 effects (time per draw), and the main bar with its macro buttons and the party
// display with three members at steady values (time per frame; the text pieces drawn after the
// first frame are counted: labels that re-render would show there).
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "Network/VRKPacket.h"
#include "display/IDirectXDraw.h"
#include "world/VRKPlayer.h"

namespace {

struct SteadyHandler : MacroHandler {
    void RunMacro(MacroDataUI*) override {}
    int64_t GetQuantity(MacroDataUI*) override { return 42; }
};

void BM_EffectsWindowDrawAfter500Updates(benchmark::State& state) {
    BenchScreen screen;
    ManualClock clock(1000);
    V3_EffectStatusDlg::SetClock(&clock);
    CharacterOptions::Instance().SetActiveSpell(1);
    V3_EffectStatusDlg& w = V3_EffectStatusDlg::GetInstance();
    w.Open();
    for (uint32_t i = 0; i < 500; ++i)
        w.AddOrUpdateEffect(i % 30, 600'000 + (i * 7919) % 100'000, 700'000, i % 40, "Effect " + std::to_string(i % 30),
                            0, false);
    for (auto _ : state) {
        clock.Advance(16);
        w.Draw(nullptr);
    }
    w.ClearEffects();
    w.Hide();
    V3_EffectStatusDlg::SetClock(nullptr);
}
BENCHMARK(BM_EffectsWindowDrawAfter500Updates)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// One message 83 as the dispatcher hands it over (read and applied) with 30 effects listed: an
// update of a listed effect, which re-sorts the list.
void BM_EffectMessageUpdate(benchmark::State& state) {
    BenchScreen screen;
    ManualClock clock(1000);
    V3_EffectStatusDlg::SetClock(&clock);
    V3_EffectStatusDlg& w = V3_EffectStatusDlg::GetInstance();
    w.Open();
    std::vector<VRKPacket> messages;
    for (uint32_t i = 0; i < 30; ++i) {
        VRKPacket m;
        const std::string name = "Effect " + std::to_string(i);
        m.Put32(i).Put32(600'000 + (i * 7919) % 100'000).Put32(700'000).Put32(i).Put16(uint32_t(name.size()));
        m.PutBytes(name).Put16(0).Put8(0);
        messages.push_back(m);
    }
    for (const VRKPacket& m : messages) {
        VRKPacket read(m.Data(), m.Size());
        HandleEffectMessage(read);
    }
    size_t next = 0;
    for (auto _ : state) {
        clock.Advance(16);
        const VRKPacket& m = messages[next++ % messages.size()];
        VRKPacket read(m.Data(), m.Size());
        HandleEffectMessage(read);
    }
    w.ClearEffects();
    w.Hide();
    V3_EffectStatusDlg::SetClock(nullptr);
}
BENCHMARK(BM_EffectMessageUpdate)->Unit(benchmark::kMicrosecond);

void BM_MainBarAndPartySteadyFrame(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetHideMacroBarQty(0);
    o.SetGroupMembers(1);
    o.SetShowHpMpValues(1);
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_id = 1;
    p.m_experience = 1500, p.m_experienceNext = 3000, p.m_experienceLevelStart = 1000;
    SteadyHandler handler;
    std::vector<MacroDataUI> icons(12);
    std::vector<std::unique_ptr<MacroItemUI>> items;
    for (int i = 0; i < 12; ++i) {
        icons[size_t(i)].SetRect(UIRect(0, 0, 32, 32));
        items.push_back(std::make_unique<MacroItemUI>(&icons[size_t(i)], "Macro " + std::to_string(i), &handler));
    }
    for (int i = 0; i < 12; ++i) V3_MacroDlg::GetInstance().SetSlot(0, i, items[size_t(i)].get());
    V3_GroupeDlg::GetInstance().SetMembers({{1, 1, 100, 100, true, "Me"},
                                            {2, 2, 80, 60, false, "Ann"},
                                            {3, 3, 50, 20, false, "Bo"},
                                            {4, 4, 10, 90, false, "Cy"}},
                                           false, false);
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
    bar.Open();
    party.Open();
    ManualClock clock(1000);
    V3_GroupOSDlg::SetClock(&clock);
    auto frame = [&] {
        clock.Advance(16);
        bar.Draw(nullptr);
        party.Draw(nullptr);
    };
    frame();
    const long firstTextOuts = device.textOuts;
    for (auto _ : state) frame();
    state.counters["text_after_first_frame"] = double(device.textOuts - firstTextOuts);
    V3_MacroDlg::GetInstance().ClearSlots();
    V3_GroupeDlg::GetInstance().SetMembers({}, false, false);
    bar.Hide();
    party.Hide();
    V3_GroupOSDlg::SetClock(nullptr);
}
BENCHMARK(BM_MainBarAndPartySteadyFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

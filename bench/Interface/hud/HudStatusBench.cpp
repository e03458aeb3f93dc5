// The status windows of the HUD, drawn every frame: the life window, the large compact display
// (twice, as the world pass draws it) and the target frame, with steady values and every value
// text on (time per frame; the text pieces drawn after the first frame are counted: labels that
// re-render would show there). And the target's lookup among 5,000 world objects, as the root's
// draw does it every frame.
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <string>

#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/hud/WorldHud.h"
#include "bench/display/CountingTextDevice.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "world/ObjectServices.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

class HudStatusQuietServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket&) override {}
    uint32_t Now() override { return 10000; }
};

void BM_StatusWindowsFrame(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetShowHpMpValues(1);
    o.SetShowMinHpMpValues(1);
    o.SetShowMinAcValues(1);
    o.SetMinLifeDlg(3);
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_health = 420, p.m_healthMax = 500, p.m_mana = 75, p.m_manaMax = 90;
    p.m_armorBase = 30, p.m_armorCurrent = 34, p.m_combatMode = 1;
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    V3_LifeLargeDlg& compact = V3_LifeLargeDlg::GetInstance();
    V3_TargetDlg& frame = V3_TargetDlg::GetInstance();
    life.ApplySettings();
    life.Open();
    compact.Open();
    frame.Open();
    VRKObject target;
    target.m_skinIndex = 12;
    auto drawFrame = [&] {
        life.Draw(nullptr);
        DrawCompactLifeDisplays();
        DrawCompactLifeDisplays();
        frame.SetTarget("Grey Wolf", 57);
        frame.DrawTarget(nullptr, target);
    };
    drawFrame();
    const long firstTextOuts = device.textOuts;
    for (auto _ : state) drawFrame();
    state.counters["text_after_first_frame"] = double(device.textOuts - firstTextOuts);
    life.Hide();
    compact.Hide();
    frame.Hide();
    o.SetMinLifeDlg(0);
}
BENCHMARK(BM_StatusWindowsFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_TargetLookupAmong5000Objects(benchmark::State& state) {
    HudStatusQuietServices services;
    VisualObjectList& list = VisualObjectList::Instance();
    list.SetServices(&services);
    list.SetSkinCatalogue(nullptr);
    list.SetOwnId(1);
    list.SetCentre(1000, 1000);
    list.SetViewRange(120, 120);
    list.SetObjectRange(119, 119);
    for (int i = 0; i < 5000; ++i) {
        ObjectSpawn s;
        s.id = 1000 + uint32_t(i);
        s.type = 12000;
        s.x = 1000 + (i % 100) - 50;
        s.y = 1000 + (i / 100) - 25;
        list.AddObject(s);
        if (VRKObject* obj = list.FindObject(s.id)) {
            obj->m_skinIndex = 12;
            obj->m_name = "Wolf";
        }
    }
    CharacterOptions::Instance().SetHpTargetBar(0);  // the choice alone, no drawing
    uint32_t next = 0;
    for (auto _ : state) {
        ActionTargetId = int32_t(1000 + (next++ * 2654435761u) % 5000);
        DrawTargetFrameStep();
    }
    state.counters["objects"] = double(list.Count());
    ActionTargetId = 0;
    list.RemoveAll();
    list.SetServices(nullptr);
    CharacterOptions::Instance().SetHpTargetBar(1);
}
BENCHMARK(BM_TargetLookupAmong5000Objects);

}  // namespace

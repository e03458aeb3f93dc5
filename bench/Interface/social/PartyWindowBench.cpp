// The party window drawn every frame with eight members among 2,000 world objects (time per
// frame; the Objects lock taken by the labels per frame, and the text pieces written per frame
// after the first: labels that re-render would show there), and IsMember as the world draw asks it
// (time per call).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/social/V3_GroupeDlg.h"
#include "bench/Interface/BenchScreen.h"
#include "core/CharacterOptions.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint32_t kOwn = 1;

std::vector<PartyMember> EightMembers() {
    std::vector<PartyMember> members;
    for (uint32_t i = 0; i < 8; ++i) {
        PartyMember m;
        m.id = i == 0 ? kOwn : 100 + i * 7;  // seven others, most of them among the objects
        m.number = uint16_t(i + 1);
        m.lifePercent = uint8_t(20 + 10 * i);
        m.manaPercent = 50;
        m.leader = i == 0;
        m.name = "Member " + std::to_string(i);
        members.push_back(m);
    }
    return members;
}

void FillObjects(uint32_t count) {
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    for (uint32_t i = 0; i < count; ++i) {
        ObjectSpawn s;
        s.id = 100 + i;
        s.type = 20001;
        s.x = 100 + int32_t(i % 40);
        s.y = 100 + int32_t(i / 40);
        objects.AddObject(s);
    }
}

void ClearObjects() {
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    objects.RemoveAll();
}

void BM_PartyWindowFrameAmong2000Objects(benchmark::State& state) {
    BenchScreen screen;
    VRKPlayer::Instance().m_id = kOwn;
    FillObjects(2000);
    V3_GroupeDlg& w = V3_GroupeDlg::GetInstance();
    w.SetMembers(EightMembers(), true, false);
    w.Toggle();
    w.Draw(nullptr);
    const long firstTextOuts = screen.device.textOuts;
    const uint64_t firstTakes = TextMemberUI::ObjectsLockTakes();
    uint64_t frames = 0;
    for (auto _ : state) {
        w.Draw(nullptr);
        ++frames;
    }
    // The title and the captions are written every frame; a label that rendered again would add
    // its pieces on top of them.
    state.counters["text_pieces_per_frame"] =
        frames ? double(screen.device.textOuts - firstTextOuts) / double(frames) : 0.0;
    state.counters["objects_lock_takes_per_frame"] =
        frames ? double(TextMemberUI::ObjectsLockTakes() - firstTakes) / double(frames) : 0.0;
    w.Hide();
    w.SetMembers({}, false, false);
    ClearObjects();
}
BENCHMARK(BM_PartyWindowFrameAmong2000Objects)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PartyIsMember(benchmark::State& state) {
    VRKPlayer::Instance().m_id = kOwn;
    V3_GroupeDlg& w = V3_GroupeDlg::GetInstance();
    w.SetMembers(EightMembers(), false, false);
    uint32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.IsMember(100 + (id++ % 64)));
    }
    w.SetMembers({}, false, false);
}
BENCHMARK(BM_PartyIsMember)->Unit(benchmark::kNanosecond);

}  // namespace

// The arena windows' per-frame and per-packet work: the arena list's draw with 50 arenas and a
// 2,047-byte description shown (µs per frame; the description is wrapped once, not per frame),
// the match window's draw with two full teams, and decoding a 232 of 2 x 20 players (µs).
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <string>
#include <vector>

#include "Interface/social/ArenaFrame.h"
#include "Interface/social/ArenaMessages.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "display/TextFont.h"

namespace {

VRKPacket& Text(VRKPacket& p, const std::string& s) { return p.Put16(uint32_t(s.size())).PutBytes(s); }

std::vector<uint8_t> Body(VRKPacket& p) {
    std::vector<uint8_t> bytes(p.GetRemaining());
    p.GetBytes(bytes.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> ArenaListBytes(int count) {
    std::string text;
    while (text.size() < 2047) text += "The flag stands in the middle of the ring and the teams fight over it. ";
    text.resize(2047);
    VRKPacket p;
    p.Put16(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        p.Put8(uint32_t(i)).Put8(1).Put8(1);
        Text(p, "Arena number " + std::to_string(i));
        Text(p, text);
    }
    return Body(p);
}

std::vector<uint8_t> StateBytes(int count) {
    VRKPacket p;
    p.Put16(uint32_t(count));
    for (int i = 0; i < count; ++i) p.Put8(1).Put8(uint32_t(i % 3)).Put16(10).Put16(60).Put8(uint32_t(i % 60)).Put8(5);
    return Body(p);
}

std::vector<uint8_t> MatchBytes(int perTeam) {
    VRKPacket p;
    p.Put32(1).Put32(2).Put16(9).Put16(30).Put8(1).Put16(1).Put16(3).Put16(12).Put16(9);
    p.Put16(uint32_t(2 * perTeam));
    for (int i = 0; i < 2 * perTeam; ++i) {
        Text(p.Put32(uint32_t(i)), "Fighter" + std::to_string(i));
        p.Put16(i < perTeam ? 1 : 2).Put16(uint32_t(i)).Put16(2).Put16(0).Put16(uint32_t(100 + i));
    }
    return Body(p);
}

void BM_ArenaListFrame50WithLongDescription(benchmark::State& state) {
    BenchScreen screen;
    TextFont narrow, wide;
    arena::SetRowFonts(&narrow, &wide);
    V3_InteractionPVPDlg& w = V3_InteractionPVPDlg::GetInstance();
    w.UseTimer(TimerDrive::Manual);
    w.Toggle();
    const std::vector<uint8_t> list = ArenaListBytes(50), states = StateBytes(50);
    VRKPacket l(list.data(), list.size()), s(states.data(), states.size());
    HandleArenaListMessage(l);
    HandleArenaStatesMessage(s);
    w.Draw(nullptr);
    w.List().SelectRow(0);
    w.ArenaClicked();
    w.Draw(nullptr);
    const uint64_t wraps = w.WrapCount();
    for (auto _ : state) w.Draw(nullptr);
    // The description is wrapped when it changes, not per frame: 0 here.
    state.counters["wraps_while_timed"] = double(w.WrapCount() - wraps);
    w.Hide();
    arena::SetRowFonts(nullptr, nullptr);
}
BENCHMARK(BM_ArenaListFrame50WithLongDescription)->Unit(benchmark::kMicrosecond);

void BM_ArenaMatchFrameTwoTeams(benchmark::State& state) {
    BenchScreen screen;
    TextFont narrow, wide;
    arena::SetRowFonts(&narrow, &wide);
    V3_Arene1PlayDlg& w = V3_Arene1PlayDlg::GetInstance();
    w.UseTimer(TimerDrive::Manual);
    const std::vector<uint8_t> bytes = MatchBytes(20);
    VRKPacket p(bytes.data(), bytes.size());
    HandleArenaMatchMessage(p);
    w.Draw(nullptr);
    for (auto _ : state) w.Draw(nullptr);
    w.Hide();
    arena::SetRowFonts(nullptr, nullptr);
}
BENCHMARK(BM_ArenaMatchFrameTwoTeams)->Unit(benchmark::kMicrosecond);

void BM_ArenaMatchDecode2x20(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MatchBytes(20);
    for (auto _ : state) {
        VRKPacket p(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(arenamsg::DecodeMatch(p));
    }
}
BENCHMARK(BM_ArenaMatchDecode2x20)->Unit(benchmark::kMicrosecond);

}  // namespace

// The guild windows' per-message and per-frame work: message 126 with 500 members under each of
// the four orders (the whole update runs under the UI lock), message 259 with 4,000 guilds (its
// decoding and sorted fill, with the comparisons counted) and the frame of each window.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/social/GuildMessages.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"

namespace {

void PutText(VRKPacket& p, const std::string& s) { p.Put16(uint32_t(s.size())).PutBytes(s); }

std::vector<uint8_t> GuildData(int members) {
    VRKPacket p;
    for (const char* r : {"Founder", "Warden", "Ranger", "Member", "Recruit"}) PutText(p, r);
    p.Put8(0);
    PutText(p, "Oakshield");
    p.Put32(0x1FE);
    PutText(p, "The note of the guild, as long as notes usually are.");
    PutText(p, "The description.");
    for (int f = 0; f < 4; ++f) p.Put8(f & 1);
    p.Put16(uint32_t(members));
    for (int i = 0; i < members; ++i) {
        // Names in no order, ranks spread over the five.
        PutText(p, "Member" + std::to_string((i * 7919) % 100003));
        p.Put32(uint32_t(1 + i % 5)).Put32(uint32_t(1000 + i)).Put32(i % 11 == 0 ? 511 : 0x46).Put8(i % 3 != 0);
    }
    return {p.Data(), p.Data() + p.Size()};
}

std::vector<uint8_t> GuildList(int guilds) {
    VRKPacket p;
    p.Put16(uint32_t(guilds));
    for (int i = 0; i < guilds; ++i) {
        PutText(p, "Guild " + std::to_string((i * 7919) % 100003));
        p.Put16(uint16_t(i % 97 == 0 ? 20000 + i % 50 : i % 300));
        PutText(p, "A guild of the benchmark with a text of some length.");
    }
    return {p.Data(), p.Data() + p.Size()};
}

void BM_GuildData500(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1024, 768);
    V3_GuildDlg& w = V3_GuildDlg::GetInstance();
    for (int b = 0; b < 4; ++b) w.SortButton(b).SetChecked(b == state.range(0));
    const std::vector<uint8_t> bytes = GuildData(500);
    for (auto _ : state) {
        VRKPacket packet(bytes.data(), bytes.size());
        HandleGuildInfoMessage(packet);
    }
    state.SetLabel(state.range(0) == 0   ? "member up"
                   : state.range(0) == 1 ? "member down"
                   : state.range(0) == 2 ? "rank up"
                                         : "rank down");
    w.ResetForNewSession();
}
BENCHMARK(BM_GuildData500)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_GuildList4000(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1024, 768);
    V3_GuildListDlg& w = V3_GuildListDlg::GetInstance();
    const std::vector<uint8_t> bytes = GuildList(4000);
    for (auto _ : state) {
        VRKPacket packet(bytes.data(), bytes.size());
        std::vector<V3_GuildListDlg::GuildEntry> entries = guildmsg::DecodeList(packet);
        w.SetGuilds(std::move(entries));
        w.MarkDirty();
    }
    VRKPacket packet(bytes.data(), bytes.size());
    std::vector<V3_GuildListDlg::GuildEntry> entries = guildmsg::DecodeList(packet);
    uint64_t comparisons = 0;
    V3_GuildListDlg::SortEntries(entries, V3_GuildListDlg::kCountDown, &comparisons);
    state.counters["comparisons"] = double(comparisons);
    w.ResetForNewSession();
}
BENCHMARK(BM_GuildList4000)->Unit(benchmark::kMillisecond);

void BM_GuildListFrame(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1024, 768);
    V3_GuildListDlg& w = V3_GuildListDlg::GetInstance();
    const std::vector<uint8_t> bytes = GuildList(4000);
    VRKPacket packet(bytes.data(), bytes.size());
    HandleGuildListMessage(packet);
    w.Refresh();
    for (auto _ : state) w.Draw(nullptr);
    w.ResetForNewSession();
}
BENCHMARK(BM_GuildListFrame)->Unit(benchmark::kMicrosecond);

void BM_GuildWindowFrame(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1024, 768);
    V3_GuildDlg& w = V3_GuildDlg::GetInstance();
    w.Toggle();
    const std::vector<uint8_t> bytes = GuildData(500);
    VRKPacket packet(bytes.data(), bytes.size());
    HandleGuildInfoMessage(packet);
    for (auto _ : state) w.Draw(nullptr);
    w.ResetForNewSession();
}
BENCHMARK(BM_GuildWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

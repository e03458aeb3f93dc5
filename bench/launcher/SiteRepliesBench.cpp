// The game site's player counts matched to a long server list: every record of the
// "online-player.php" reply against the servers of "server-list.php".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "launcher/SiteRequests.h"

namespace {

// `servers` servers named "Server <n>" (so many names share a prefix), and a reply with a count for
// each of `records` of them.
void BM_OnlinePlayersMatching(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    const int records = static_cast<int>(state.range(1));
    std::string list, reply;
    for (int i = 0; i < servers; ++i) list += "Server " + std::to_string(i) + "|10.0.0.1|11677#";
    for (int i = 0; i < records; ++i)
        reply += "server " + std::to_string(i * 7 % servers) + "|" + std::to_string(i) + "#";
    const std::vector<ServerEntry> parsed = ParseServerList(list);
    for (auto _ : state) {
        std::vector<ServerEntry> copy = parsed;
        ParseOnlinePlayers(copy, reply);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_OnlinePlayersMatching)
    ->Args({20, 20})
    ->Args({1000, 1000})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

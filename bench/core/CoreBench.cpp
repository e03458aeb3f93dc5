// Per-frame hot paths of the core helpers: number formatting for HUD texts, splitting of server
// texts, and walks of the item lists that the draw passes make every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "core/TemplateList.h"

namespace {

void BM_FormatThousands(benchmark::State& state) {
    int32_t v = 1234567;
    for (auto _ : state) {
        std::string s = FormatThousands(v, ',');
        benchmark::DoNotOptimize(s);
        v = v * 1103515245 + 12345;
    }
}
BENCHMARK(BM_FormatThousands);

void BM_FormatThousandsU64(benchmark::State& state) {
    uint64_t v = 18446744073709551ull;
    for (auto _ : state) {
        std::string s = FormatThousandsU64(v, ' ');
        benchmark::DoNotOptimize(s);
        v = v * 6364136223846793005ull + 1442695040888963407ull;
    }
}
BENCHMARK(BM_FormatThousandsU64);

void BM_SplitString(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += "field" + std::to_string(i) + (i % 5 == 0 ? ",," : ",");
    for (auto _ : state) {
        auto pieces = SplitString(text, ',');
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitString)->Arg(8)->Arg(64);

void BM_ToInt(benchmark::State& state) {
    const std::string texts[] = {"42", "  -2147483648", "1234567xyz", "abc"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToInt(texts[i++ & 3]));
    }
}
BENCHMARK(BM_ToInt);

struct Object {
    int value;
};

// A full locked walk, as a draw pass does over the world objects.
void BM_TemplateListWalk(benchmark::State& state) {
    std::vector<std::unique_ptr<Object>> owned;
    TemplateList<Object> list;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<Object>(Object{i}));
        list.AddToTail(owned.back().get());
    }
    for (auto _ : state) {
        long long sum = 0;
        list.Lock();
        list.Reset();
        while (list.MoveNext()) sum += list.GetObject()->value;
        list.Unlock();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TemplateListWalk)->Arg(64)->Arg(1024);

// A walk with a nested walk saved and restored at every eighth item.
void BM_TemplateListNestedWalk(benchmark::State& state) {
    std::vector<std::unique_ptr<Object>> owned;
    TemplateList<Object> list;
    for (int i = 0; i < 256; ++i) {
        owned.push_back(std::make_unique<Object>(Object{i}));
        list.AddToTail(owned.back().get());
    }
    for (auto _ : state) {
        long long sum = 0;
        list.Lock();
        list.Reset();
        while (list.MoveNext()) {
            if ((list.GetObject()->value & 7) == 0) {
                TemplateListWalk<Object> nested(list);
                list.Reset();
                while (list.MoveNext())
                    if (list.GetObject()->value == 3) list.SetMode(TemplateList<Object>::kModeStop);
            }
            sum += list.GetObject()->value;
        }
        list.Unlock();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TemplateListNestedWalk);

}  // namespace

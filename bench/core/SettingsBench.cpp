// Option and setting lookups: windows read them on every frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/CharacterOptions.h"
#include "core/IniStore.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"

namespace {

// A qyx.ini-sized document: 4 sections, 60 keys.
IniData SampleDoc() {
    IniStore store;
    IniData doc;
    const char* sections[] = {"COLORS", "LAUNCHER", "MACROS", "SETTINGS"};
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 15; ++k) store.SetInt(doc, sections[s], "SOME_LONGER_KEY_" + std::to_string(k), k);
    store.SetString(doc, "SETTINGS", "SHOW_FPS", "1");
    return doc;
}

void BM_IniGetBool(benchmark::State& state) {
    IniStore store;
    const IniData doc = SampleDoc();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetBool(doc, "SETTINGS", "SHOW_FPS", false));
}
BENCHMARK(BM_IniGetBool);

void BM_IniGetIntMissing(benchmark::State& state) {
    IniStore store;
    const IniData doc = SampleDoc();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(doc, "MACROS", "NOT_THERE", 7));
}
BENCHMARK(BM_IniGetIntMissing);

void BM_IniParseQyxSized(benchmark::State& state) {
    const std::string text = IniStore::Serialize(SampleDoc());
    for (auto _ : state) benchmark::DoNotOptimize(IniStore::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IniParseQyxSized);

void BM_CharacterOptionGetter(benchmark::State& state) {
    CharacterOptions options([](int) {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(options.GetCustomizableInterfaces());
        benchmark::DoNotOptimize(options.GetBrightness());
    }
}
BENCHMARK(BM_CharacterOptionGetter);

void BM_UserSettingsGetter(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        UserSettings settings({tmpl, "", tmpl});
        for (auto _ : state) {
            benchmark::DoNotOptimize(settings.GetShowFps());
            benchmark::DoNotOptimize(settings.GetThousandsSeparator());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
BENCHMARK(BM_UserSettingsGetter);

void BM_LocalizedText(benchmark::State& state) {
    LocalizedTextTable table("", [] { return 1; });
    std::string json = "{\"en\": {";
    for (int i = 0; i < 2000; ++i)
        json += (i ? "," : "") + ("\"" + std::to_string(i) + "\": \"Some _text of a window\"");
    json += "}}";
    table.LoadFromText(json, 1);
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Text(id));
        id = (id + 7) % 2000;
    }
}
BENCHMARK(BM_LocalizedText);

}  // namespace

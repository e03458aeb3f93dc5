// The chat's per-message and per-line work: the message sink with the chat log hidden (an
// on-screen copy is made) and shown, with the log file off and on (one append per message); and
// the emote recogniser on a long line without emotes and on a line of 1000 colons.
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <filesystem>
#include <string>

#include "Interface/chat/Smileys.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"

namespace {

const std::string kMessage = "{Trader}\":\" selling three swords, cheap, come to the market square before dusk";

void BM_AddMessage(benchmark::State& state) {
    const bool visible = state.range(0) != 0, logged = state.range(1) != 0;
    BenchScreen screen;
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.ApplySettings();
    if (!visible) log.Hide();
    const std::string name = "bench_chat_log.txt";
    std::filesystem::create_directories(UserSettings::Instance().GetLogPath(""));
    CharacterOptions::Instance().SetLogEnabled(logged ? 1 : 0);
    CharacterOptions::Instance().SetLogFileName(name);
    for (auto _ : state) log.AddMessage("Trader", kMessage, 0x00FF00, true, false);
    CharacterOptions::Instance().SetLogEnabled(0);
    std::filesystem::remove(UserSettings::Instance().GetLogPath(name));
    log.Clear();
    log.Hide();
    DeleteAllScreenCopies();
    Global::GetInstance().SetViewSize(0, 0);
}
BENCHMARK(BM_AddMessage)
    ->ArgNames({"visible", "log"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ParseSmiley(benchmark::State& state) {
    std::string line;
    if (state.range(0) == 0) {
        while (line.size() < 1000) line += "nothing to see here, just words and numbers 12345 ";
        line.resize(1000);
    } else {
        line.assign(1000, ':');
    }
    for (auto _ : state) {
        int16_t n = 0;
        benchmark::DoNotOptimize(ParseSmiley(line, n));
    }
}
BENCHMARK(BM_ParseSmiley)->ArgNames({"colons"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

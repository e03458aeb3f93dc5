// The chat window's per-message work: a user list of 2,000 users sorted and rebuilt; an NPC's
// speech of 1,250 bytes with 10 links parsed, laid out and rendered into its surface; and the
// layout of an NPC's speech of 1 to 64 KB made of quotes (a link for every opening quote).
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <string>
#include <vector>

#include "Interface/chat/ChatInput.h"
#include "Interface/chat/NpcDialogBox.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "tools/GeneratedSprites.h"

namespace {

// The pictures of the list rows, so the bench measures the list's work and not the look-ups of
// missing pictures.
std::vector<spritewriter::SpriteSpec> RowSprites() {
    std::vector<spritewriter::SpriteSpec> out;
    for (const char* name : {"V3_CheckX18_ON_N", "V3_CheckX18_ON_H", "V3_CheckX18_OFF_N", "V3_CheckX18_OFF_H"})
        out.push_back(spritewriter::FigureFrame(name, 18, 18));
    return out;
}

void BM_SetUserList(benchmark::State& state) {
    CountingTextDevice device;
    spritewriter::GeneratedSpriteDatabase sprites({spritewriter::VariedPalette("Bright1")}, RowSprites());
    Global::GetInstance().SetViewSize(1024, 768);
    V3_ChatDlg::StopRefreshThread();
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    std::vector<ChatUserEntry> users;
    for (int i = 0; i < 2000; ++i) {
        ChatUserEntry u;
        u.name = "Player" + std::to_string((i * 7919) % 2000);
        u.title = "Title" + std::to_string(i % 37);
        u.guild = "Guild" + std::to_string(i % 53);
        u.rank = int8_t(i % 4);
        u.star = int8_t(i % 3 == 0);
        users.push_back(u);
    }
    for (auto _ : state) chat.SetUserList(users);
    state.SetItemsProcessed(state.iterations() * int64_t(users.size()));
}
BENCHMARK(BM_SetUserList)->Unit(benchmark::kMillisecond);

void BM_NpcSpeech(benchmark::State& state) {
    BenchScreen screen;
    std::string text;
    for (int i = 0; i < 10; ++i) text += "Traveller, ask me about \"topic number " + std::to_string(i) + "\" and ";
    while (text.size() < 1250 - 40) text += "the long road goes on through the hills ";
    text.resize(1250 - 30);
    text += " @a@ @b@ @c@ @d@ @e@ @f@ @g@ @h@ @i@ @j@";
    text.resize(1250);
    NpcDialogBox box;
    std::string log;
    uint32_t flip = 0;
    for (auto _ : state) {
        box.ParseText(text, 0, 1, int(1 + (flip++ & 1)), log);  // a new speaker: parsed again
        benchmark::DoNotOptimize(box.Links().size());
    }
}
BENCHMARK(BM_NpcSpeech)->Unit(benchmark::kMicrosecond);

// Layout in keyword mode of a text of `bytes` bytes: shape 0 nothing but quotes (one phrase that
// never closes, with a link at every other byte), shape 1 short phrases ("q" x) one after the other.
void BM_NpcLayoutOfQuotes(benchmark::State& state) {
    BenchScreen screen;
    const auto bytes = size_t(state.range(0));
    std::string text;
    if (state.range(1) == 0) {
        text.assign(bytes, '"');
    } else {
        while (text.size() + 6 <= bytes) text += "\"q\" x ";
    }
    for (auto _ : state) {
        std::vector<DialogKeywordLink> links;
        const auto lines =
            LayoutDialogLines(text, nullptr, dialogbox::kMaxLineWidth, dialogbox::kNpcBaseColour, true, 1, {}, links);
        benchmark::DoNotOptimize(lines.size());
        benchmark::DoNotOptimize(links.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NpcLayoutOfQuotes)
    ->ArgNames({"bytes", "phrases"})
    ->Args({1 << 10, 0})
    ->Args({16 << 10, 0})
    ->Args({64 << 10, 0})
    ->Args({1 << 10, 1})
    ->Args({16 << 10, 1})
    ->Args({64 << 10, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

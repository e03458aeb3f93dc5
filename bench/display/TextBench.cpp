// Text hot paths: wrapping a long chat or book text, and drawing one tagged line per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ColorStack.h"
#include "display/ColorTags.h"
#include "bench/display/CountingTextDevice.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "platform/PortableText.h"

using namespace qyx::platform;

namespace {

using CountingDevice = CountingTextDevice;

// 2,000 characters of words from 1 to 12 letters, a few tags and one over-wide word.
std::string LongText() {
    std::string text;
    unsigned seed = 12345;
    while (text.size() < 2000) {
        seed = seed * 1103515245u + 12345u;
        const unsigned kind = (seed >> 16) % 40;
        if (!text.empty()) text += ' ';
        if (kind == 0)
            text += "[:red:]warning[/]";
        else if (kind == 1)
            text += "\"quoted speech\"";
        else
            text += std::string(1 + (seed >> 8) % 12, char('a' + (seed >> 20) % 26));
    }
    text.resize(1900);
    text += " " + std::string(99, 'w');
    return text;
}

bool HaveDejaVu() { return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

LOGFONTA Face(const char* name, int32_t height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, name, sizeof lf.lfFaceName - 1);
    return lf;
}

// The portable text layer's DejaVu Sans at 14 in `font`; false, with the benchmark skipped, where
// the font is not installed.
bool OpenPortableFont(benchmark::State& state, TextFont& font) {
    if (!HaveDejaVu()) {
        state.SkipWithError("no DejaVu font");
        return false;
    }
    font.SetLogFont(Face("DejaVu Sans", 14));
    font.CreateFontHandle();
    return true;
}

void BM_WrapToWidth2000Model(benchmark::State& state) {
    CountingDevice device;
    TextFont font;
    const std::string text = LongText();
    size_t lines = 0;
    for (auto _ : state) {
        WordWrap wrap;
        wrap.AddText(text);
        wrap.WrapToWidth(300, &font, false);
        lines = wrap.GetLineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["measures_per_wrap"] = double(device.measures) / double(state.iterations());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WrapToWidth2000Model);

void BM_WrapToWidth2000Portable(benchmark::State& state) {
    TextFont font;
    if (!OpenPortableFont(state, font)) return;
    const std::string text = LongText();
    size_t lines = 0;
    for (auto _ : state) {
        WordWrap wrap;
        wrap.AddText(text);
        wrap.WrapToWidth(300, &font, false);
        lines = wrap.GetLineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WrapToWidth2000Portable);

// A line wrapped as the chat page wraps it (mixed text, width 400): its line count.
size_t WrapForChatPage(const std::string& line, HFONT slot) {
    WordWrap wrap;
    wrap.SetMixed(true);
    wrap.AddText(line);
    wrap.WrapToWidthForFont(400, &slot, false);
    return wrap.GetLineCount();
}

// A hostile chat line as the chat page wraps it (mixed text, width 400): one 64 KiB word that
// holds "[", typed by a player or sent by the game. Each must lay out in well under 50 ms.
void WrapHostileWord(benchmark::State& state, const std::string& line) {
    CountingDevice device;
    auto slot = reinterpret_cast<HFONT>(0x99);
    size_t lines = 0;
    for (auto _ : state) {
        lines = WrapForChatPage(line, slot);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["measures_per_wrap"] = double(device.measures) / double(state.iterations());
    state.counters["lines"] = double(lines);
}

std::string RepeatTo64KiB(const std::string& unit) {
    std::string text;
    while (text.size() + unit.size() <= 65535) text += unit;
    return text;
}

void BM_Wrap64KiBWordWithBracketsPlayer(benchmark::State& state) {
    WrapHostileWord(state, EncodeMixedText(MixedText{{RepeatTo64KiB("ab[c"), true}}));
}
BENCHMARK(BM_Wrap64KiBWordWithBracketsPlayer)->Unit(benchmark::kMillisecond);

void BM_Wrap64KiBWordWithBracketsGame(benchmark::State& state) {
    WrapHostileWord(state, "[:red:]" + RepeatTo64KiB("x[:y[/]z[:") + "[/]");
}
BENCHMARK(BM_Wrap64KiBWordWithBracketsGame)->Unit(benchmark::kMillisecond);

// Zero-width words (a byte the font has no glyph for) between blanks, 64 KiB of them, wrapped for
// the chat page in the portable font at width 400: hundreds of words share a line, so a line's
// width must grow word by word, never be measured again whole. As the game sends it, and as the
// chat page shows a player's line (its time, its sender, the player's words marked). The goal
// is well under 10 ms each.
void WrapZeroWidthWordsPortable(benchmark::State& state, const std::string& line) {
    TextFont font;
    if (!OpenPortableFont(state, font)) return;
    HFONT slot = font.GetHandle();
    size_t lines = 0;
    for (auto _ : state) {
        lines = WrapForChatPage(line, slot);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}

void BM_Wrap64KiBZeroWidthWordsGamePortable(benchmark::State& state) {
    WrapZeroWidthWordsPortable(state, RepeatTo64KiB("\x81 "));
}
BENCHMARK(BM_Wrap64KiBZeroWidthWordsGamePortable)->Unit(benchmark::kMillisecond);

void BM_Wrap64KiBZeroWidthWordsPlayerPortable(benchmark::State& state) {
    const MixedText line = {{"{", false}, {"Eve", true}, {"}\":\" ", false}, {RepeatTo64KiB("\x81 "), true}};
    WrapZeroWidthWordsPortable(state, "[\"08:15:02 PM\"]" + EncodeMixedText(line));
}
BENCHMARK(BM_Wrap64KiBZeroWidthWordsPlayerPortable)->Unit(benchmark::kMillisecond);

// Words that are whole tags, 64 KiB of "[::] " as the game sends them: each tag shows nothing
// once a word follows it, and the last shows as text, so what a line shows changes as it grows.
void BM_Wrap64KiBWholeTagWordsGamePortable(benchmark::State& state) {
    WrapZeroWidthWordsPortable(state, RepeatTo64KiB("[::] "));
}
BENCHMARK(BM_Wrap64KiBWholeTagWordsGamePortable)->Unit(benchmark::kMillisecond);

// A player's chat line whose last piece is the game's own tagged text: 64 KiB of words that each
// open and close a colour around a zero-width character.
void BM_Wrap64KiBTaggedPieceOfMixedTextPortable(benchmark::State& state) {
    const MixedText line = {{"{", false}, {"Eve", true}, {"}\":\" ", false}, {RepeatTo64KiB("[:red:]\x81[/] "), false}};
    WrapZeroWidthWordsPortable(state, "[\"08:15:02 PM\"]" + EncodeMixedText(line));
}
BENCHMARK(BM_Wrap64KiBTaggedPieceOfMixedTextPortable)->Unit(benchmark::kMillisecond);

const char kSixPieces[] = "[:yellow:]Merchant[/] says \"fine wares\" {today}[:#80FF80:]cheap[/]";

void BM_DrawColorTextSixPiecesModel(benchmark::State& state) {
    CountingDevice device;
    TextFont font;
    for (auto _ : state) font.DrawColorText(nullptr, 10, 10, 0xFFFFFF, 0, kSixPieces, 0);
    state.counters["measures_per_line"] = double(device.measures) / double(state.iterations());
}
BENCHMARK(BM_DrawColorTextSixPiecesModel);

void BM_DrawColorTextSixPiecesPortable(benchmark::State& state) {
    TextFont font;
    if (!OpenPortableFont(state, font)) return;
    std::vector<uint16_t> pixels(640 * 48, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    RegisterSurfaceDC(dc, pixels.data(), 640 * 2, 640, 48);
    for (auto _ : state) {
        font.DrawColorText(dc, 10, 10, 0xFFFFFF, 0, kSixPieces, 0);
        benchmark::ClobberMemory();
    }
    UnregisterSurfaceDC(dc);
    DeleteDC(dc);
}
BENCHMARK(BM_DrawColorTextSixPiecesPortable);

// A chat-log line: the line's own braces and quotes around a name and a text drawn as typed.
void BM_DrawMixedTextChatLineModel(benchmark::State& state) {
    CountingDevice device;
    TextFont font;
    const MixedText line = {{"{", false},
                            {"[:red:]Bo\"b", true},
                            {"}\":\" ", false},
                            {"x[:#00ff00:]y[/]z and \"some\" {more} words", true}};
    for (auto _ : state) {
        ColorStack colours(0xC0C000);
        benchmark::DoNotOptimize(font.DrawMixedText(nullptr, 10, 10, colours, line));
    }
    state.counters["measures_per_line"] = double(device.measures) / double(state.iterations());
}
BENCHMARK(BM_DrawMixedTextChatLineModel);

void BM_StripColorTags(benchmark::State& state) {
    const std::string text = LongText();
    for (auto _ : state) benchmark::DoNotOptimize(StripColorTags(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StripColorTags);

}  // namespace

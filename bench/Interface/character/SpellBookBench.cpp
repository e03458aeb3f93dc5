// The spell book's per-message and per-frame work: a known-spell message (62) of 1,800 spells
// read and handed to the book (decode, sort, copy under the UI lock), and the known-spell check
// the cursor drawing and the world mouse actions make at every frame while Ctrl is held.
#include <benchmark/benchmark.h>

#include <string>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellBookMessages.h"
#include "Network/VRKPacket.h"

namespace {

constexpr int kSpells = 1800;

VRKPacket LargeMessage() {
    VRKPacket p;
    p.Put16(62).Put8(0).Put16(100).Put16(200).Put16(kSpells);
    for (int i = 0; i < kSpells; ++i) {
        const std::string name = "Spell number " + std::to_string(i);
        const std::string description = "A spell of the bench, number " + std::to_string(i);
        p.Put16(uint32_t(i + 1)).Put8(uint32_t(i % 20)).Put8(0).Put16(10).Put32(uint32_t(i) * 1000);
        p.Put16(uint32_t((i * 7919) % 500)).Put16(uint32_t(i % 7)).Put16(1).Put32(uint32_t(i));
        p.Put16(uint32_t(description.size())).PutBytes(description);
        p.Put16(uint32_t(name.size())).PutBytes(name);
    }
    return p;
}

void BM_KnownSpellsMessage(benchmark::State& state) {
    const VRKPacket message = LargeMessage();
    for (auto _ : state) {
        VRKPacket p(message.Data(), message.Size());
        p.Get16();
        HandleKnownSpellsMessage(p);
    }
    V3_SpellDlg::GetInstance().SetSpells({});
}
BENCHMARK(BM_KnownSpellsMessage)->Unit(benchmark::kMicrosecond);

void BM_IsSelectedSpellKnown(benchmark::State& state) {
    VRKPacket p = LargeMessage();
    p.Get16();
    HandleKnownSpellsMessage(p);
    V3_SpellDlg& book = V3_SpellDlg::GetInstance();
    // The last spell cast is the last one of the list: the whole list is walked.
    spellbook::SpellInfo last = book.Pages().Spells().back();
    last.targetKind = 200;
    book.CastSpell(last, false, false);
    for (auto _ : state) benchmark::DoNotOptimize(book.IsSelectedSpellKnown());
    book.SetSpells({});
}
BENCHMARK(BM_IsSelectedSpellKnown)->Unit(benchmark::kNanosecond);

}  // namespace

// The known-spell message (62), arbitrary bytes after the id. A body cut short or with a count its
// bytes cannot hold leaves the book as it was; whatever it holds, the book's order, paging and
// signet places stay within the list.
#include <cstdint>
#include <cstdlib>

#include "Interface/character/SpellBook.h"
#include "Network/VRKPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VRKPacket packet(data, size);
    spellbook::SpellPages pages;
    try {
        spellbook::KnownSpells known = spellbook::DecodeKnownSpells(packet);
        for (const spellbook::SpellInfo& s : known.spells)
            if (s.id == 0 || s.element < spellbook::kFire || s.element > spellbook::kNoElement) std::abort();
        pages.SetSpells(known.spells);
    } catch (const VRKPacketException&) {
        return 0;
    }
    for (size_t i = 1; i < pages.Spells().size(); ++i) {
        const spellbook::SpellInfo& a = pages.Spells()[i - 1];
        const spellbook::SpellInfo& b = pages.Spells()[i];
        if (a.element > b.element || (a.element == b.element && a.orderValue > b.orderValue)) std::abort();
    }
    for (int32_t e = spellbook::kFire; e <= spellbook::kNoElement; ++e) {
        if (pages.ShowElement(e) && pages.Line(0)->element != e) std::abort();
        while (pages.NextPage()) {
            if (!pages.Line(0)) std::abort();
        }
        while (pages.PreviousPage()) {
        }
        (void)spellbook::SignetX(e, pages.OpenElement());
    }
    (void)spellbook::TimeText(size >= 4 ? uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | data[2] << 8 | data[3]
                                        : 0);
    return 0;
}

// The spell book's data and rules, apart from its controls: the known spell as the server
// describes it, the reading of the known-spell message (62), the book's order (element, then
// order value, stable), the paging from a start index, the places of the element signets, the
// time text of a spell line, the two requests (62 asking for the list, 32 casting) and how each
// target kind is cast.
//
// Nothing here takes a lock: the spell book holds the UI lock around its SpellPages.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "Interface/character/CharacterMessageIds.h"

namespace spellbook {

constexpr uint16_t kSpellsMessage = spellmsg::kKnownSpells;
constexpr uint16_t kCastRequest = 32;
constexpr int kLines = 10;

// Elements in book order. A code the message does not define gives kNoElement: sorted after
// dark, and no signet belongs to it.
enum Element : int32_t {
    kFire = 1,
    kWater = 2,
    kAir = 3,
    kEarth = 4,
    kLight = 5,
    kNeutral = 6,
    kDark = 7,
    kNoElement = 8,
};

struct SpellInfo {
    std::string name;
    std::string description;
    uint16_t id = 0;
    uint32_t timeMs = 0;
    uint32_t flag = 0;
    uint8_t targetKind = 0;
    uint8_t extra = 0;
    uint16_t displayValue = 0;
    uint16_t orderValue = 0;
    uint32_t iconId = 0;
    int32_t element = kFire;
};

// The element number of a message code (0 dark, 1 fire, 2 earth, 3 air, 4 water, 5 light,
// 6 neutral); any other code gives kNoElement.
int32_t ElementFromCode(uint16_t code);
// Flag code 1 gives 1, any other 0.
uint32_t FlagFromCode(uint16_t code);

struct KnownSpells {
    uint16_t mana = 0;
    uint16_t maxMana = 0;
    std::vector<SpellInfo> spells;  // entries with a non-zero id, in message order
};
// Reads message 62 after its id. Throws VRKPacketException (and the caller changes nothing)
// when the message is shorter than its fields.
KnownSpells DecodeKnownSpells(VRKPacket& packet);

// Stable: equal element and order value keep their given order.
void SortSpells(std::vector<SpellInfo>& spells);

// The time shown under a spell line: minutes (364) followed by the seconds left over (365) above
// one minute, seconds (365) above one second, milliseconds (367) from 1, and text 366 for 0.
std::string TimeText(uint32_t ms);

// Left edge of an element's signet when `open` is the element on line 0 (fire when the line is
// empty): the left page for elements before it, the right page from it on; fire always at 250
// and dark always at 527. -1 for an element without a signet.
int32_t SignetX(int32_t element, int32_t open);

VRKPacket SpellsRequest();
VRKPacket CastRequest(uint16_t spellId, uint16_t x, uint16_t y, uint32_t target);
// The player's tile plus a unit's offset, each sum a signed 16-bit addition.
VRKPacket CastOnUnitRequest(uint16_t spellId, int16_t playerX, int16_t playerY, int16_t dx, int16_t dy,
                            uint32_t target);

// How a cast goes by target kind.
enum class CastPlan { kOnSelf, kWithoutTarget, kPickUnit, kPickUnitOrGround, kNothing };
struct CastRule {
    CastPlan plan = CastPlan::kNothing;
    int32_t relationMode = 0;  // 0: the relation display is left as it is
};
// A cast on self goes out at once for every kind but 5, 15 and 16, which follow the table.
CastRule RuleFor(uint8_t targetKind, bool onSelf);

// The book's list and paging: ten lines from `pageStart`, a selection that marks a line position.
class SpellPages {
public:
    // Replaces the list by a sorted copy; the start index is kept.
    void SetSpells(std::vector<SpellInfo> spells);
    const std::vector<SpellInfo>& Spells() const { return spells_; }
    int32_t PageStart() const { return pageStart_; }
    // The spell on a line, or null for an empty line.
    const SpellInfo* Line(int line) const;
    // The element that opens the book: that of line 0, or fire.
    int32_t OpenElement() const;
    // The first spell of an element becomes line 0; false (nothing changed) when none has it.
    bool ShowElement(int32_t element);
    // Back ten: false when that passed the start (the start is then 0).
    bool PreviousPage();
    // On ten: false (nothing changed) when no spell follows the page.
    bool NextPage();
    bool HasPreviousPage() const { return pageStart_ != 0; }
    bool HasNextPage() const { return int64_t(pageStart_) + kLines < int64_t(spells_.size()); }

    // -1 when no line is selected.
    int32_t SelectedLine() const { return selected_; }
    // Selects a line when it holds a spell; any click first clears the selection.
    void Select(int line);
    void ClearSelection() { selected_ = -1; }

    const SpellInfo* FindById(uint32_t id) const;

private:
    std::vector<SpellInfo> spells_;
    int32_t pageStart_ = 0;
    int32_t selected_ = -1;
};

}  // namespace spellbook

// One party member as the server lists him, and the elements of a row of the party window's member
// list: the name and number labels (TextMemberUI) and the life bar (HpMpMemberUI). Every element
// keeps its own copy of the member's record; the on-screen party display reads the bar's id, life,
// mana and leader flag and the name label's text from them.
//
// Locks: the elements are drawn under the UI lock; a label takes the Objects lock inside it, only
// for the presence test.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

struct PartyMember {
    uint32_t id = 0;
    uint16_t number = 0;
    uint8_t lifePercent = 0, manaPercent = 0;
    bool leader = false;
    std::string name;
    bool operator==(const PartyMember&) const = default;
};
// The older name of the record, kept for the party display's readers.
using PartyMemberRow = PartyMember;

// The life bar of a row: the back picture over the whole rectangle and the bar picture over the
// member's life share of it, from the left. Mana is kept, not drawn.
class HpMpMemberUI : public ControlUi {
public:
    static constexpr int32_t kWidth = 105, kHeight = 16;

    HpMpMemberUI();
    ~HpMpMemberUI() override;
    void SetMember(const PartyMember& member) { member_ = member; }
    PartyMember& Member() { return member_; }
    const PartyMember& Member() const { return member_; }
    void Draw(const DrawParams* params) override;
    // The clip of the bar picture for a rectangle and a life percentage: the right edge pulled in
    // by width x (100 - life) / 100 (so above 100 it reaches past the rectangle).
    static UIRect BarClip(const UIRect& r, int32_t lifePercent);

    GraphUI& BackPart() { return back_; }
    GraphUI& BarPart() { return bar_; }

private:
    PartyMember member_;
    GraphUI back_, bar_;
};

// A name or number label of a row, coloured at every draw by whether its member is in the world
// (the own character always is) and whether he leads.
class TextMemberUI : public StaticTextUI {
public:
    static constexpr uint32_t kLeaderPresent = 0xFFFF00, kPresent = 0xFFFFFF;
    static constexpr uint32_t kLeaderAway = 0x7F7F00, kAway = 0x808080;

    TextMemberUI();
    ~TextMemberUI() override;
    void SetMember(const PartyMember& member) { member_ = member; }
    const PartyMember& Member() const { return member_; }
    void Draw(const DrawParams* params) override;
    static uint32_t ColourFor(bool present, bool leader);
    // Takes the Objects lock: the id is the own character's, or a targetable object in the list.
    static bool IsPresent(uint32_t id);
    // How many times a label took the Objects lock, since the start.
    static uint64_t ObjectsLockTakes();

private:
    PartyMember member_;
};

// A world for the world-action and world-mouse-pass tests: objects at view positions, the two pick
// grids at hover cells, the own character at (100, 200) in world 3, scripted keys and windows, and
// every request recorded by a recording transport behind a real connection.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/ConversationPartner.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "sprites/CV2Sprite.h"
#include "tests/Network/RecordingTransport.h"

namespace actiontest {

struct FakeObject {
    int16_t dx = 0, dy = 0;
    uint8_t colour = 0;
    bool targetable = true;
    bool living = true;
};

class FakeWorld : public WorldActionEnv {
public:
    std::map<uint32_t, FakeObject> objects;
    std::map<std::pair<int32_t, int32_t>, uint32_t> ids, kinds;
    bool shift = false, ctrl = false, alt = false, ranged = false, spellKnown = false;
    bool uiTakes = false, overUi = false, tradeVisible = false, atTargetPicture = false;
    bool reached = false;
    // The party display under the pointer and the member shown there (0: none).
    bool atPartyList = false;
    uint32_t partyMember = 0;
    int16_t nextDirection = 0;
    // NPC keyword under the pointer: the keyword and its NPC (none while empty).
    std::string keyword;
    int32_t keywordNpc = 0;
    std::vector<uint32_t> nameRequests;
    std::vector<std::pair<int32_t, int32_t>> walks;
    std::vector<bool> walkForced;
    int stops = 0, casts = 0, skills = 0;
    std::vector<std::string> chatLines;
    std::vector<std::pair<int16_t, int16_t>> marksToggled;
    uint8_t ownDirection = 0;
    ManualClock clock{100000};
    Comm* comm = nullptr;
    std::map<std::string, std::unique_ptr<CV2Sprite>> cursors;

    void Place(uint32_t id, int32_t cellX, int32_t cellY, FakeObject o) {
        objects[id] = o;
        ids[{cellX, cellY}] = id;
        kinds[{cellX, cellY}] = o.colour;
    }

    void LockObjects() override {}
    void UnlockObjects() override {}
    uint32_t IdAt(int32_t x, int32_t y) override { return Cell(ids, x, y); }
    uint32_t KindAt(int32_t x, int32_t y) override { return Cell(kinds, x, y); }
    bool ObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        auto it = objects.find(id);
        if (it == objects.end()) return false;
        dx = it->second.dx;
        dy = it->second.dy;
        return true;
    }
    bool ObjectPosAndRelation(uint32_t id, int16_t& dx, int16_t& dy, uint8_t& colour) override {
        if (!ObjectPos(id, dx, dy)) return false;
        colour = objects[id].colour;
        return true;
    }
    bool IsTargetable(uint32_t id) override {
        auto it = objects.find(id);
        return it != objects.end() && it->second.targetable;
    }
    bool IsLivingObject(uint32_t id, uint8_t& colour) override {
        auto it = objects.find(id);
        if (it == objects.end() || !it->second.living) return false;
        colour = it->second.colour;
        return true;
    }
    void SetOwnDirection(uint8_t facing) override { ownDirection = facing; }
    bool ObjectAtCell(int16_t vx, int16_t vy, int16_t& x, int16_t& y) override {
        const uint32_t id = Cell(ids, vx + 11, vy + 16);
        if (!id) return false;
        return ObjectPos(id, x, y);
    }
    void ToggleMarkAt(int16_t x, int16_t y) override { marksToggled.push_back({x, y}); }
    bool NpcKeywordAt(int32_t, int32_t, uint32_t, std::string& k, int32_t& npc) override {
        if (keyword.empty()) return false;
        k = keyword;
        npc = keywordNpc;
        return true;
    }
    void RequestObjectName(uint32_t id) override { nameRequests.push_back(id); }
    uint32_t OwnId() override { return 1; }
    int32_t OwnX() override { return 100; }
    int32_t OwnY() override { return 200; }
    int32_t OwnWorld() override { return 3; }
    uint32_t LoginValue() override { return 0xABCDEF01; }
    bool RangedAttack() override { return ranged; }
    void ScreenToTile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) override {
        tx = 100 + x / 32;
        ty = 200 + y / 16;
    }
    bool ShiftHeld() override { return shift; }
    bool CtrlHeld() override { return ctrl; }
    bool AltHeld() override { return alt; }
    bool SpellKnown() override { return spellKnown; }
    void CastSelectedSpell() override { ++casts; }
    void UseSelectedSkill() override { ++skills; }
    void StartWalkTo(int32_t x, int32_t y, bool force) override {
        walks.push_back({x, y});
        walkForced.push_back(force);
    }
    void StopWalking() override { ++stops; }
    bool HasReachedWalkTarget(int32_t) override { return reached; }
    int16_t NextWalkDirection() override { return nextDirection; }
    void Send(const VRKPacket& p) override { comm->SendPacket(p); }
    void ChatLine(const std::string& text, uint32_t colour) override {
        chatLines.push_back(text + "/" + std::to_string(colour));
    }
    std::string Text(int id) override { return "text " + std::to_string(id); }
    uint32_t NowMs() override { return clock.NowMs(); }
    bool DispatchUiEvents() override { return uiTakes; }
    bool IsPointOverUi(int32_t, int32_t) override { return overUi; }
    bool AtTargetPicture(int32_t, int32_t) override { return atTargetPicture; }
    bool AtPartyList(int32_t, int32_t) override { return atPartyList; }
    bool PartyMemberAt(int32_t, int32_t, uint32_t& id) override {
        id = partyMember;
        return atPartyList && partyMember != 0;
    }
    bool TradeVisible() override { return tradeVisible; }
    CV2Sprite* CursorSprite(const std::string& name) override {
        auto& s = cursors[name];
        if (!s) s = std::make_unique<CV2Sprite>();
        return s.get();
    }

private:
    static uint32_t Cell(const std::map<std::pair<int32_t, int32_t>, uint32_t>& m, int32_t x, int32_t y) {
        auto it = m.find({x, y});
        return it == m.end() ? 0 : it->second;
    }
};

class WorldActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        comm.SetTransportFactory([this] { return std::make_unique<nettest::RecordingTransport>(sent); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
        comm.Connect();
        world.comm = &comm;
        SetWorldActionEnv(&world);
        ResetWorldActions();
        Mouse::SetClock(&world.clock);
        Mouse::Reset();
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetLockTarget(0);
        o.SetDisableLockTargetWithClick(0);
        o.SetItemInfo(1);
        o.SetOldText(0);
        o.SetCustomizableInterfaces(1);
        o.SetWorldZoom(0);
        sent.clear();
    }
    void TearDown() override {
        ResetWorldActions();
        SetWorldActionEnv(nullptr);
        // The cursor may be one of the world's sprites, which go with the fixture: the saved
        // cursor back, then none.
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        Mouse::Reset();
        Mouse::SetClock(nullptr);
        comm.Close();
    }
    void Hover(int32_t x, int32_t y) {
        HoverCellX = x;
        HoverCellY = y;
    }
    // Request ids sent since the last call.
    std::vector<uint16_t> TakeIds() {
        std::vector<uint16_t> out;
        for (const auto& s : sent) out.push_back(s.id);
        sent.clear();
        return out;
    }

    std::vector<nettest::Sent> sent;
    Comm comm;
    FakeWorld world;
};

// Big-endian bytes of 16- and 32-bit values.
inline std::vector<uint8_t> Be16(uint32_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline std::vector<uint8_t> Be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

constexpr ClickStates kClick{kButtonClicked, 0, 0, 0};
constexpr ClickStates kDouble{kButtonDoubleClick, 0, 0, 0};
constexpr ClickStates kRightClick{0, kButtonClicked, 0, 0};
constexpr ClickStates kHeld{kButtonHeld, 0, 0, 0};

}  // namespace actiontest

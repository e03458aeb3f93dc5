// Recording stand-ins for the parts the creature skin catalogue drives: sprite objects that write
// down every loader call, a reference-counting sound bank, and a map view that records the overlap
// test. A fixture wires them into a world-object list of its own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CreatureSkins.h"
#include "core/Clock.h"
#include "sprites/SurfaceSprite.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace skintest {

class FakeClock : public IClock {
public:
    uint32_t NowMs() const override { return now; }
    uint64_t NowMs64() const override { return now; }
    void SleepMs(uint32_t ms) const override { now += ms; }
    mutable uint32_t now = 1000;
};

// A sprite object that records its loader calls (one text per call) and counts the live ones.
class RecordingSprite : public BasicSprite {
public:
    explicit RecordingSprite(skins::SkinKind kind, int* live) : kind(kind), live_(live) {
        ++*live_;
        m_lastUsed = Now();
    }
    ~RecordingSprite() override { --*live_; }

    void LoadWalkSet(int walk, const char* base, int variant) override {
        Record("WalkSet", {walk, variant}, base);
        m_kind = 2;
        m_walkFrameCount = uint8_t(walk);
    }
    void LoadWalkCorpseSet(int walk, int standMove, int corpse, const char* base, int mode, int standMoveSwitch,
                           int variant) override {
        Record("WalkCorpseSet", {walk, standMove, corpse, mode, standMoveSwitch, variant}, base);
        Counts(walk, 0, corpse, 0, standMoveSwitch == -1 ? standMove : 0, mode);
    }
    void LoadTwoAttackSet(int walk, int attack, int standAttack, int standMove, int corpse, int attack2,
                          const char* base, int mode, int standAttackSwitch, int standMoveSwitch,
                          int variant) override {
        Record(
            "TwoAttackSet",
            {walk, attack, standAttack, standMove, corpse, attack2, mode, standAttackSwitch, standMoveSwitch, variant},
            base);
        Counts(walk, attack, corpse, standAttack, standMove, mode == 3 ? 0 : mode);
    }
    void LoadAttackSet(int walk, int attack, int standAttack, int standMove, int corpse, const char* base, int mode,
                       int standAttackSwitch, int standMoveSwitch, int variant) override {
        Record("AttackSet",
               {walk, attack, standAttack, standMove, corpse, mode, standAttackSwitch, standMoveSwitch, variant}, base);
        Counts(walk, attack, corpse, standAttack, standMove, mode == 3 ? 0 : mode);
    }
    void LoadAttackSetFramePalettes(int walk, int attack, int standAttack, int standMove, int corpse, const char* base,
                                    int mode, int standAttackSwitch, int standMoveSwitch, int variant) override {
        Record("AttackSetFramePalettes",
               {walk, attack, standAttack, standMove, corpse, mode, standAttackSwitch, standMoveSwitch, variant}, base);
        Counts(walk, attack, corpse, standAttack, standMove, mode == 3 ? 0 : mode);
    }
    void LoadUndirectedSet(int walk, int attack, int corpse, const char* base, int variant) override {
        Record("UndirectedSet", {walk, attack, corpse, variant}, base);
        Counts(walk, attack, corpse, 0, 0, 2);
    }
    void LoadFrames(int count, const char* base, uint32_t variant) override {
        Record("Frames", {count, int(variant)}, base);
        Counts(count, 0, 0, 0, 0, 3);
    }
    void LoadFramesWithMask(int count, const char* base, const char* mask, uint32_t variant) override {
        Record("FramesWithMask", {count, int(variant)}, std::string(base) + "+" + mask);
        Counts(count, 0, 0, 0, 0, 3);
    }
    void LoadAppearance(SpriteSubject*) override { calls.push_back("LoadAppearance"); }
    void Unload() override { calls.push_back("Unload"); }
    bool IsUnusedFor(uint32_t ms) override { return kind != skins::SkinKind::Puppet && IdleTest(ms); }
    FrameBounds GetFrameBounds(int direction, int frame, uint8_t action) override {
        boundsAsked = {direction, frame, action};
        return bounds;
    }
    void Touch() { m_lastUsed = Now(); }

    skins::SkinKind kind;
    std::vector<std::string> calls;
    std::vector<int> boundsAsked;
    FrameBounds bounds{};

private:
    void Record(const char* loader, std::vector<int> numbers, const std::string& base) {
        std::string text = std::string(loader) + "(";
        for (int n : numbers) text += std::to_string(n) + ",";
        text += base + ")";
        calls.push_back(text);
    }
    void Counts(int walk, int attack, int corpse, int standAttack, int standMove, int mode) {
        m_walkFrameCount = uint8_t(walk);
        m_attackFrameCount = uint8_t(attack);
        m_corpseFrameCount = uint8_t(corpse);
        m_standAttackFrameCount = uint8_t(standAttack);
        m_standMoveFrameCount = uint8_t(standMove);
        m_kind = uint8_t(mode);
    }
    int* live_;
};

class RecordingFactory : public SkinObjectFactory {
public:
    BasicSprite* Make(skins::SkinKind kind) override { return new RecordingSprite(kind, &live); }
    int live = 0;
};

// Reference counts per sound id; duplicated voices are handles that name their id.
class CountingSounds : public SkinSoundBank {
public:
    void Create(uint16_t id, const char* name) override {
        ++refs[id];
        names[id] = name;
        created.push_back(id);
    }
    void Release(uint16_t id, bool force) override {
        int& r = refs[id];
        r = (force || r <= 1) ? 0 : r - 1;
    }
    void* Duplicate(uint16_t id) override { return reinterpret_cast<void*>(uintptr_t(0x10000 + id)); }
    static int IdOf(const WorldSound& slot) {
        return slot.IsEmpty() ? -1 : int(reinterpret_cast<uintptr_t>(slot.Handle()) - 0x10000);
    }
    int Total() const {
        int t = 0;
        for (const auto& [id, r] : refs) t += r;
        return t;
    }
    std::map<uint16_t, int> refs;
    std::map<uint16_t, std::string> names;
    std::vector<uint16_t> created;
};

struct OverlapCall {
    int32_t column, row, x, y;
    SurfaceSprite* surface;
    uint8_t mode;
    int32_t objectId;
};

class RecordingMap : public SkinMapView {
public:
    bool Scrolling(int16_t* columnStep, int16_t* rowStep) override {
        *columnStep = this->columnStep;
        *rowStep = this->rowStep;
        return scrolling;
    }
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* surface, uint8_t mode,
                     FrameBounds& bounds, int32_t objectId) override {
        calls.push_back({column, row, x, y, surface, mode, objectId});
        bounds.overlap = answer;
    }
    bool scrolling = false;
    int16_t columnStep = 0, rowStep = 0;
    int32_t answer = 0;
    std::vector<OverlapCall> calls;
};

// A world-object list with the recording catalogue parts and a fake clock for the sprites.
struct SkinFixture {
    SkinFixture() : skins(&factory, &sounds, &map) {
        BasicSprite::SetClock(&clock);
        list = std::make_unique<VisualObjectList>();
        list->SetSkinCatalogue(&skins);
    }
    ~SkinFixture() {
        list.reset();
        BasicSprite::SetClock(nullptr);
    }
    RecordingSprite* Sprite(int index) { return dynamic_cast<RecordingSprite*>(list->SkinAt(index)); }
    std::vector<uint16_t> Row(int index) {
        std::vector<uint16_t> row;
        for (uint16_t id : list->SkinSoundIds(index)) {
            if (id == 0) break;
            row.push_back(id);
        }
        return row;
    }

    FakeClock clock;
    RecordingFactory factory;
    CountingSounds sounds;
    RecordingMap map;
    CreatureSkins skins;
    std::unique_ptr<VisualObjectList> list;
};

}  // namespace skintest

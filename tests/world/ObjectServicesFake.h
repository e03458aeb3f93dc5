// Object services that a test controls: the map view's step and lift, recorded sound handles and
// requests, the player's modes and the options.
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"
#include "sprites/BasicSprite.h"
#include "world/ObjectServices.h"

struct OverlapCall {
    int32_t column, row, x, y, ownerId;
};

class FakeObjectServices : public ObjectServices {
public:
    bool midStep = false;
    int16_t stepX = 0, stepY = 0;
    int16_t standHeight = 0, standOffsetY = 0;
    int32_t overlapDrawn = 1;
    std::vector<OverlapCall> overlaps;
    std::vector<uint16_t> soundReferences;
    std::vector<uint16_t> duplicates;
    std::vector<std::vector<uint8_t>> sent;
    bool allHostile = false;
    int32_t pickMode = 0;
    bool ctrlOrAlt = false;
    bool pickCallback = false;
    std::vector<uint32_t> party;
    int8_t ownLight = 0;
    bool selfEffects = false, playersEffects = false, limitedEffects = false;
    bool castGroupMember = false;
    int32_t rate = 16;
    uint64_t averageDraw = 0;
    uint32_t now = 1000;

    bool StepInProgress(int16_t& x, int16_t& y) override {
        x = stepX;
        y = stepY;
        return midStep;
    }
    void GetStandOffset(int16_t, int16_t, int16_t& ox, int16_t& oy, int16_t& h) override {
        ox = 0;
        oy = standOffsetY;
        h = standHeight;
    }
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite*, FrameBounds& b,
                     int32_t owner) override {
        overlaps.push_back({column, row, x, y, owner});
        b.overlap = overlapDrawn;
    }
    void AddSoundReference(uint16_t id, const char*) override { soundReferences.push_back(id); }
    // Handles are numbers (1, 2, ...) that nothing dereferences.
    void* DuplicateSound(uint16_t id) override {
        duplicates.push_back(id);
        return reinterpret_cast<void*>(static_cast<uintptr_t>(duplicates.size()));
    }
    void ReleaseSound(uint16_t, bool) override {}
    int seraphReleases = 0;
    void ReleaseSeraphSound() override { ++seraphReleases; }
    void Send(const VRKPacket& p) override { sent.push_back(p.Bytes()); }
    bool AllHostile() override { return allHostile; }
    int32_t TargetPickMode() override { return pickMode; }
    void SetTargetPickMode(int32_t m) override { pickMode = m; }
    bool CtrlOrAltHeld() override { return ctrlOrAlt; }
    bool IsPartyMember(uint32_t id) override {
        for (uint32_t p : party)
            if (p == id) return true;
        return false;
    }
    bool HasPickCallback() override { return pickCallback; }
    int8_t OwnLight() override { return ownLight; }
    void SetOwnLight(int8_t l) override { ownLight = l; }
    bool SelfSpellEffects() override { return selfEffects; }
    bool PlayersSpellEffects() override { return playersEffects; }
    bool LimitedSpellEffects() override { return limitedEffects; }
    int32_t SpellEffectLimit() override { return 500; }
    bool ObjectTransparency() override { return true; }
    bool CastGroupMemberWithCtrlc() override { return castGroupMember; }
    int32_t TickRate() override { return rate; }
    uint64_t AverageDrawMs() override { return averageDraw; }
    uint16_t BelowShort(uint16_t n) override { return n ? static_cast<uint16_t>(n - 1) : 0; }
    uint32_t Now() override { return now; }
};

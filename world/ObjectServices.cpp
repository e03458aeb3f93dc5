#include "world/ObjectServices.h"

#include <atomic>

#include "Network/Comm.h"
#include "SoundEngine/CreatureSounds.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/TickTimer.h"
#include "sprites/BasicSprite.h"
#include "sprites/RandomGenerator.h"
#include "world/ObjectMapView.h"
#include "world/VRKPlayer.h"

namespace {
std::atomic<bool (*)(uint32_t)> g_isPartyMember{nullptr};
std::atomic<bool (*)()> g_hasPickCallback{nullptr};
std::atomic<bool (*)()> g_ctrlOrAltHeld{nullptr};
std::atomic<uint64_t (*)()> g_averageDrawMs{nullptr};
std::atomic<void (*)()> g_releaseSeraph{nullptr};
std::atomic<RandomGenerator*> g_objectServicesRandom{nullptr};
}  // namespace

void SetObjectServiceHooks(ObjectServiceHooks hooks) {
    g_isPartyMember = hooks.isPartyMember;
    g_hasPickCallback = hooks.hasPickCallback;
    g_ctrlOrAltHeld = hooks.ctrlOrAltHeld;
    g_averageDrawMs = hooks.averageDrawMs;
    g_releaseSeraph = hooks.releaseSeraph;
    g_objectServicesRandom = hooks.random;
}

ObjectServiceHooks GetObjectServiceHooks() {
    ObjectServiceHooks hooks;
    hooks.isPartyMember = g_isPartyMember;
    hooks.hasPickCallback = g_hasPickCallback;
    hooks.ctrlOrAltHeld = g_ctrlOrAltHeld;
    hooks.averageDrawMs = g_averageDrawMs;
    hooks.releaseSeraph = g_releaseSeraph;
    hooks.random = g_objectServicesRandom;
    return hooks;
}

bool ObjectServices::StepInProgress(int16_t& stepX, int16_t& stepY) {
    if (ObjectMapView* view = GetObjectMapView()) return view->StepInProgress(stepX, stepY);
    stepX = stepY = 0;
    return false;
}

void ObjectServices::GetStandOffset(int16_t column, int16_t row, int16_t& offsetX, int16_t& offsetY, int16_t& height) {
    if (ObjectMapView* view = GetObjectMapView())
        view->GetStandOffset(column, row, offsetX, offsetY, height);
    else
        offsetX = offsetY = height = 0;
}

void ObjectServices::DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* image,
                                 FrameBounds& bounds, int32_t ownerId) {
    if (ObjectMapView* view = GetObjectMapView()) view->DrawOverlap(column, row, x, y, image, bounds, ownerId);
}

void ObjectServices::AddSoundReference(uint16_t id, const char* name) {
    if (SoundObject* s = CreatureSound(id)) s->Create(name, 2);
}

void* ObjectServices::DuplicateSound(uint16_t id) { return DuplicateCreatureSound(id); }

void ObjectServices::ReleaseSound(uint16_t id, bool force) {
    if (SoundObject* s = CreatureSound(id)) s->Release(force);
}

void ObjectServices::ReleaseSeraphSound() {
    if (auto f = g_releaseSeraph.load()) f();
}

void ObjectServices::Send(const VRKPacket& packet) { Comm::Get().SendPacket(packet); }

bool ObjectServices::AllHostile() { return VRKPlayer::Get(VRKPlayer::Instance().m_combatMode) != 0; }
int32_t ObjectServices::TargetPickMode() { return VRKPlayer::Get(VRKPlayer::Instance().m_relationMode); }
void ObjectServices::SetTargetPickMode(int32_t mode) { VRKPlayer::Set(VRKPlayer::Instance().m_relationMode, mode); }
bool ObjectServices::CtrlOrAltHeld() {
    auto f = g_ctrlOrAltHeld.load();
    return f && f();
}
bool ObjectServices::IsPartyMember(uint32_t id) {
    auto f = g_isPartyMember.load();
    return f && f(id);
}
bool ObjectServices::HasPickCallback() {
    auto f = g_hasPickCallback.load();
    return f && f();
}
int8_t ObjectServices::OwnLight() { return static_cast<int8_t>(VRKPlayer::Get(VRKPlayer::Instance().m_baseLight)); }
void ObjectServices::SetOwnLight(int8_t light) {
    VRKPlayer::Set(VRKPlayer::Instance().m_baseLight, static_cast<uint8_t>(light));
}

bool ObjectServices::SelfSpellEffects() { return CharacterOptions::Instance().GetSelfSpellEffects(); }
bool ObjectServices::PlayersSpellEffects() { return CharacterOptions::Instance().GetPlayersSpellEffects(); }
bool ObjectServices::LimitedSpellEffects() { return CharacterOptions::Instance().GetLimitedSpellEffects(); }
int32_t ObjectServices::SpellEffectLimit() { return CharacterOptions::GetSpellEffectLimit(); }
bool ObjectServices::ObjectTransparency() { return CharacterOptions::Instance().GetObjectTransparency(); }
bool ObjectServices::CastGroupMemberWithCtrlc() { return CharacterOptions::Instance().GetCastGroupMemberWithCtrlc(); }
int32_t ObjectServices::TickRate() { return TickTimer::Instance().GetRate(); }
uint64_t ObjectServices::AverageDrawMs() {
    auto f = g_averageDrawMs.load();
    return f ? f() : 0;
}

uint16_t ObjectServices::BelowShort(uint16_t n) {
    RandomGenerator* random = g_objectServicesRandom.load();
    return random ? random->BelowShort(n) : 0;
}

uint32_t ObjectServices::Now() { return TimeGetTime(); }

ObjectServices& ProgramObjectServices() {
    static ObjectServices services;
    return services;
}

void DetachedObjectServices::DrawOverlap(int32_t, int32_t, int32_t, int32_t, SurfaceSprite*, FrameBounds& bounds,
                                         int32_t) {
    bounds.overlap = 1;
}

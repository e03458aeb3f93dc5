#include "world/VisualObjectList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "sprites/BasicSprite.h"
#include "world/LockOrder.h"
#include "world/ObjectTypeTables.h"
#include "world/VRKPlayer.h"

namespace {

uint16_t Cell(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 0xFFFF)); }

// The item types that carry the listing flag (both ends included).
constexpr std::pair<uint16_t, uint16_t> kListedRanges[] = {
    {1, 14},    {18, 103},   {107, 129},   {141, 142},   {160, 189},   {200, 213},  {235, 290},
    {294, 329}, {421, 426},  {428, 455},   {458, 476},   {478, 644},   {646, 768},  {782, 790},
    {869, 897}, {917, 1064}, {1078, 1389}, {1391, 1409}, {1411, 1429}, {1431, 1624}};

struct LightImage {
    const char* file;
    int width, height;
};
constexpr LightImage kLightImages[VisualObjectList::kLights] = {
    {"lighttorchplayer.raw", 512, 384},         {"lightchandelle.raw", 320, 240},
    {"lighttorchotherplayer.raw", 260, 195},    {"lighttorch.raw", 160, 120},
    {"lighttorchlanterne1.raw", 160, 120},      {"lighttorchpoutre.raw", 80, 90},
    {"lighttorchchandelle2.raw", 80, 90},       {"lightcerberuspod.raw", 196, 179},
    {"lightcerberuspodanimated.raw", 220, 220}, {"lightlanternewood01.raw", 216, 216},
    {"lightlanternewood02.raw", 234, 225}};

}  // namespace

VisualObjectList& VisualObjectList::Instance() {
    static VisualObjectList list;
    return list;
}

VisualObjectList::VisualObjectList() {
    SetViewRange(31, 47);
    SetObjectRange(31, 47);
    ResetState();
    InitListedItemTypes();
}

VisualObjectList::~VisualObjectList() {
    objects_.clear();
    ReleaseSkins(true);
    m_mapAnimations.reset();
    m_overlapAnimations.clear();
    m_itemClasses.clear();
    m_listedItemTypes.clear();
    DeleteDrawParams();
}

void VisualObjectList::Lock() {
    m_lock.Enter();
    NotifyWorldLock(WorldLockId::Objects, true);
}

void VisualObjectList::Unlock() {
    NotifyWorldLock(WorldLockId::Objects, false);
    m_lock.Leave();
}

void VisualObjectList::Reset() {
    ResetState();
    LoadLocalObjects(UserSettings::Instance().GetServerName());
}

void VisualObjectList::ResetState() {
    m_drawOrder.clear();
    objects_.clear();
    m_lastNameRequestTime = m_lastNameSweepTime = 0;
    m_nameRequestSent = m_nameSweepDone = false;
    StoreCount();
    VRKObject& own = m_ownObject;
    own.m_action = 1;
    own.m_name.clear();
    own.m_type = 0;
    own.m_relation = 0;
    own.m_frameDelay = 0;
    own.m_direction = 1;
    own.ClearTalk();
    own.ClearSpeech();
    DeleteDrawParams();
    ReleaseSkins(false);
    m_pendingOwnTypeSet = 0;
    m_pendingOwnType = kDefaultOwnType;
    m_mapAnimations = std::make_unique<MapAnimation[]>(kMapAnimations);
    m_localObjects.clear();
    m_nextLocalObjectId = 0;
    ClearMapAnimations();
    m_overlapAnimations.clear();
    effectId_ = kFirstLocalId;
    pickIds_.Clear();
    occupied_.Clear();
    tick_ = 0;
}

void VisualObjectList::RemoveAll() {
    m_drawOrder.clear();
    objects_.clear();
    StoreCount();
}

void VisualObjectList::ClearSkinSlots() {
    // Only the flags: a slot that still holds its object is released when it is loaded again.
    m_skinLoaded.fill(0);
}

uint16_t VisualObjectList::SurfaceColourKey() {
    const IDirectXDraw* display = GetDirectXDraw();
    return display && display->greenMask ? display->greenMask : uint16_t(0x07E0);
}

BasicSprite* VisualObjectList::SkinAt(int32_t index) const {
    if (index < 0 || index >= kSkinSlots) return nullptr;
    return m_skins[static_cast<size_t>(index)];
}

void VisualObjectList::LoadSkin(int32_t index) {
    if (index < 0 || index >= kSkinSlots) return;
    const size_t i = static_cast<size_t>(index);
    if (m_skinLoaded[i]) return;
    ClientState& client = GetClientState();
    if (client.inGame.load()) client.diskAccessCounter = 1;
    if (SkinCatalogue* catalogue = Catalogue()) catalogue->BuildSkin(*this, index);
    m_skinLoaded[i] = 1;
}

void VisualObjectList::ReleaseSkinSlot(int32_t index, bool force) {
    if (index < 0 || index >= kSkinSlots) return;
    const size_t i = static_cast<size_t>(index);
    m_skinLoaded[i] = 0;
    if (BasicSprite* skin = m_skins[i]) {
        m_skins[i] = nullptr;
        skin->Unload();
        delete skin;
    }
    SkinCatalogue* catalogue = Catalogue();
    for (uint16_t& id : m_skinSoundIds[i]) {
        if (id == 0) break;
        if (catalogue) catalogue->ReleaseSound(id, force);
        id = 0;
    }
    m_skinSoundIds[i].fill(0);
}

void VisualObjectList::ExpireSkins() {
    for (int32_t index = 0; index < kSkinSlots; ++index) {
        const size_t i = static_cast<size_t>(index);
        if (!m_skinLoaded[i] || index == m_ownSkinIndex) continue;
        BasicSprite* skin = m_skins[i];
        if (skin && skin->IsUnusedFor(kSkinIdleMs)) ReleaseSkinSlot(index, false);
    }
}

void VisualObjectList::ReleaseSkins(bool force) {
    const bool ownInStore = m_ownSkinIndex >= 0 && m_ownSkinIndex < kSkinSlots;
    for (int32_t index = 0; index < kSkinSlots; ++index) {
        if (ownInStore && index == m_ownSkinIndex) continue;
        const size_t i = static_cast<size_t>(index);
        if (m_skins[i] || m_skinSoundIds[i][0] != 0) ReleaseSkinSlot(index, force);
        m_skinLoaded[i] = 0;
        m_skinSoundIds[i].fill(0);
    }
    if (ownInStore) ReleaseSkinSlot(m_ownSkinIndex, force);
    // The arrivals' sound goes with the skins, whatever its references.
    Services().ReleaseSeraphSound();
}

int32_t VisualObjectList::SkinIndexOfType(int32_t type) {
    SkinCatalogue* catalogue = Catalogue();
    return catalogue ? catalogue->SkinIndexOfType(type) : 0;
}

void VisualObjectList::SetupCreature(int32_t type, VRKObject& object) {
    if (SkinCatalogue* catalogue = Catalogue()) catalogue->SetupCreature(*this, type, object);
}

// ---- Listed item types ----

void VisualObjectList::InitListedItemTypes() {
    for (const auto& [first, last] : kListedRanges) MarkListedRange(first, last);
}

void VisualObjectList::MarkListedRange(uint16_t first, uint16_t last) {
    for (uint32_t t = first; t <= last; ++t) m_listedItemTypes[static_cast<uint16_t>(t)] = true;
}

bool VisualObjectList::IsListedType(uint16_t type) {
    if (type > 3000) return true;
    return m_listedItemTypes[type];  // a type without an entry reads as false (and gets one)
}

// ---- View range ----

void VisualObjectList::SetCentre(int32_t x, int32_t y) {
    centreX_ = x;
    centreY_ = y;
    m_ownObject.m_mapX = Cell(x);
    m_ownObject.m_mapY = Cell(y);
    m_ownObject.m_viewX = m_ownObject.m_viewY = 0;
    for (auto& [id, o] : objects_) PlaceInView(*o);
}

void VisualObjectList::SetViewRange(uint8_t tilesX, uint8_t tilesY) {
    m_halfRangeX = static_cast<uint8_t>(std::max<int>(tilesX, 1) / 2 + 1);
    m_halfRangeY = static_cast<uint8_t>(std::max<int>(tilesY, 1) / 2 + 1);
    pickIds_.Resize(2 * m_halfRangeX + 1, 2 * m_halfRangeY + 1);
    occupied_.Resize(2 * m_halfRangeX + 1, 2 * m_halfRangeY + 1);
}

void VisualObjectList::SetObjectRange(uint8_t columns, uint8_t rows) {
    m_objectRangeX = static_cast<uint8_t>(columns + 1);
    m_objectRangeY = static_cast<uint8_t>(rows + 1);
}

bool VisualObjectList::InView(const VRKObject& o) const {
    return std::abs(int64_t(o.m_mapX) - centreX_) <= m_halfRangeX + kViewMargin &&
           std::abs(int64_t(o.m_mapY) - centreY_) <= m_halfRangeY + kViewMargin;
}

void VisualObjectList::PlaceInView(VRKObject& o) const {
    o.m_viewX = static_cast<int16_t>(std::clamp<int64_t>(int64_t(o.m_mapX) - centreX_, INT16_MIN, INT16_MAX));
    o.m_viewY = static_cast<int16_t>(std::clamp<int64_t>(int64_t(o.m_mapY) - centreY_, INT16_MIN, INT16_MAX));
}

// ---- Objects ----

VRKObject* VisualObjectList::Find(uint32_t id) {
    if (id != 0 && id == m_ownObject.m_id) return &m_ownObject;
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

bool VisualObjectList::MoveObject(uint32_t id, int32_t x, int32_t y) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return false;
    MoveArgs m;
    m.flags = it->second->m_status;
    m.id = id;
    m.x = Cell(x);
    m.y = Cell(y);
    m.removeWhenDone = it->second->m_removePending;
    m.followUpType = static_cast<uint16_t>(it->second->m_effectValue);
    m.type = it->second->m_type;
    MoveObject(m);
    return true;
}

void VisualObjectList::UpdateObjects(bool) {
    ++tick_;
    const uint32_t now = Now();
    for (auto& [id, p] : objects_) {
        VRKObject& o = *p;
        if (o.HasNameLabel() && now - o.m_speechTime > kTalkLifeMs) o.ClearTalk();
        ExpireNameLabels(o, now);
        o.ExpireSpeech(now);
    }
    if (m_ownObject.HasNameLabel() && now - m_ownObject.m_speechTime > kOwnTalkLifeMs) m_ownObject.ClearTalk();
    ExpireNameLabels(m_ownObject, now);
    m_ownObject.ExpireSpeech(now);
    UpdateObjectTimers();
    StoreCount();
    ExpireSkins();
}

void VisualObjectList::SetHealthPercent(uint32_t id, uint8_t percent) {
    if (id == m_ownObject.m_id) return;
    if (VRKObject* o = Find(id)) o->m_healthPercent = std::min<uint8_t>(percent, 100);
}

void VisualObjectList::QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing) {
    QueueAttack(attacker, target, 0, true, static_cast<int8_t>(healthPercent), facing);
}

uint32_t VisualObjectList::FindIdOfType(uint16_t type) {
    for (const auto& [id, o] : objects_)
        if (o->m_type == type) return id;
    return 0;
}

bool VisualObjectList::IsMonster(uint32_t id) {
    VRKObject* o = Find(id);
    return o && o->GetLabelStyle(true, false).m_kind == LabelStyle::Monster;
}

void VisualObjectList::SetObjectValue(uint32_t id, uint16_t value, int32_t tickRate) {
    VRKObject* o = Find(id);
    if (!o) return;
    o->m_emoteIndex = static_cast<int16_t>(value);
    o->m_emoteTicks = static_cast<int16_t>(std::clamp<int64_t>(int64_t{8} * tickRate, 0, INT16_MAX));
    o->ClearTalk();
    o->ReleaseLabels();
}

void VisualObjectList::UpdateOwnSkin(bool) {
    VRKObject& own = m_ownObject;
    const int32_t index = SkinIndexOfType(own.m_type);
    m_ownSkinIndex = index;
    own.m_skinIndex = index;
    LoadSkin(index);
    BasicSprite* skin = SkinAt(index);
    if (skin && index == kLayeredCharacterSkin) {
        // The layered character draws what the object wears (when the object can say it).
        if (auto* subject = dynamic_cast<SpriteSubject*>(&own)) skin->LoadAppearance(subject);
    }
    own.m_frame = 1;
    own.m_frameStep = 1;
    if (skin) {
        own.m_surfaceWidth = static_cast<uint32_t>(skin->m_boxWidth + 32);
        own.m_surfaceHeight = static_cast<uint32_t>(skin->m_boxHeight + 16);
        own.m_surfaceOffsetX = static_cast<uint32_t>(skin->m_boxLeft);
        own.m_surfaceOffsetY = static_cast<uint32_t>(skin->m_boxTop);
        // The own skin holder: the map view draws the foreground in front of the character into it
        // (its overlap mask), and the own draw puts it over the figure.
        m_ownOverlap.FreeSurface();
        m_ownOverlap.Create(static_cast<uint16_t>(own.m_surfaceWidth), static_cast<uint16_t>(own.m_surfaceHeight), 1,
                            SurfaceColourKey(), static_cast<int16_t>(skin->m_boxLeft),
                            static_cast<int16_t>(skin->m_boxTop), 0, 0);
        m_ownOverlap.translucent = CharacterOptions::Instance().GetObjectTransparency() ? 1 : 0;
    }
    skinRebuilds_.fetch_add(1);
}

int VisualObjectList::SetPendingOwnType(uint16_t type) {
    if (m_pendingOwnTypeSet) return 1;
    m_pendingOwnType = type;
    m_pendingOwnTypeSet = 1;
    return 1;
}

void VisualObjectList::ApplyPendingOwnType() {
    if (!m_pendingOwnTypeSet) return;
    m_pendingOwnTypeSet = 0;
    m_ownObject.m_type = m_pendingOwnType;
    UpdateOwnSkin(false);
}

// ---- Lights ----

const char* VisualObjectList::LightFile(int index) {
    return index >= 0 && index < kLights ? kLightImages[index].file : "";
}

void VisualObjectList::LightSize(int index, int& width, int& height) {
    width = height = 0;
    if (index < 0 || index >= kLights) return;
    width = kLightImages[index].width;
    height = kLightImages[index].height;
}

void VisualObjectList::LoadLights() {
    ObjectsHold hold(*this);
    for (LightMap& l : m_lights) l.Release();
    for (int i = 0; i < kLights; ++i)
        m_lights[size_t(i)].Load(kLightImages[i].file, kLightImages[i].width, kLightImages[i].height);
}

// ---- Map animations and overlap records ----

void VisualObjectList::ClearMapAnimations() {
    m_mapAnimationCount = 0;
    m_nextMapAnimationId = kFirstMapAnimationId + 1;
    if (m_mapAnimations) std::fill(m_mapAnimations.get(), m_mapAnimations.get() + kMapAnimations, MapAnimation{});
}

void VisualObjectList::AddMapAnimation(int16_t x, int16_t y, int16_t world, uint8_t light, int16_t type,
                                       uint8_t status) {
    if (!m_mapAnimations) return;
    for (int i = 0; i < m_mapAnimationCount; ++i) {
        const MapAnimation& m = m_mapAnimations[size_t(i)];
        if (m.x == x && m.y == y && m.world == world && m.type == type) return;
    }
    if (m_mapAnimationCount >= kMapAnimations) return;
    --m_nextMapAnimationId;
    m_mapAnimations[size_t(m_mapAnimationCount++)] = {x, y, world, type, m_nextMapAnimationId, status, light};
}

const MapAnimation* VisualObjectList::MapAnimationAt(int i) const {
    return m_mapAnimations && i >= 0 && i < m_mapAnimationCount ? &m_mapAnimations[size_t(i)] : nullptr;
}

void VisualObjectList::RecordOverlapAnimation(int32_t id, int32_t baseId, uint16_t x, uint16_t y,
                                              const uint8_t* block16) {
    OverlapAnimation& r = m_overlapAnimations[id];
    r = {id, baseId, static_cast<int16_t>(x), static_cast<int16_t>(y), {}};
    if (block16) std::memcpy(r.drawBlock.data(), block16, r.drawBlock.size());
}

void VisualObjectList::ForgetOverlap(int32_t id) {
    if (id == -1)
        m_overlapAnimations.clear();
    else
        m_overlapAnimations.erase(id);
}

const OverlapAnimation* VisualObjectList::FindOverlap(int32_t id) const {
    auto it = m_overlapAnimations.find(id);
    return it == m_overlapAnimations.end() ? nullptr : &it->second;
}

// ---- Draw parameters ----

void VisualObjectList::CreateDrawParams() {
    DeleteDrawParams();
    m_drawParams = new SpriteDrawParams{};
    m_drawClip = new RECT{};
}

void VisualObjectList::DeleteDrawParams() {
    delete m_drawParams;
    m_drawParams = nullptr;
    delete m_drawClip;
    m_drawClip = nullptr;
}

// ---- Distance and nearby sounds ----

uint16_t VisualObjectList::GetDistance(int32_t dx, int32_t dy) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    return static_cast<uint16_t>(static_cast<uint32_t>(d));
}

void VisualObjectList::PlaySoundNear(const WorldSound* sound, const VRKObject* object) {
    if (!sound) return;
    if (object && GetDistance(object->m_viewX, object->m_viewY) >= kHearingCells) return;
    sound->Play(0);
}

// ---- Pick grid and drawing ----

bool VisualObjectList::BlocksCell(uint16_t type) {
    if (type == objtype::kMan || type == objtype::kWoman) return false;
    return (type >= 10001 && type <= 14999) || (type >= 20001 && type <= 24999);
}

bool VisualObjectList::CellOccupied(int32_t dx, int32_t dy) const {
    const int64_t col = int64_t(m_halfRangeX) + dx, row = int64_t(m_halfRangeY) + dy;
    if (!occupied_.Contains(static_cast<int>(std::clamp<int64_t>(col, -1, INT32_MAX)),
                            static_cast<int>(std::clamp<int64_t>(row, -1, INT32_MAX))))
        return false;
    return occupied_.At(static_cast<int>(col), static_cast<int>(row)) != 0;
}

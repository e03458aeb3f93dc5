// The objects the client places by itself (local objects, from "CliItmPD.bin" or the built-in
// list), their entry into the list when they come into range, and the near light that the
// objects around the own character give.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"
#include "core/UserSettings.h"
#include "world/NTime.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr size_t kRecordBytes = 9;
// Records beyond the last local id are not read: the file is read no further.
constexpr size_t kMaxFileBytes = 4 + kRecordBytes * 9000;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The built-in list the client falls back on when no "CliItmPD.bin" opens. This is a generated
// stand-in, not real placement data: 823 records of types 214 and 215 in worlds 1, 0 and 4,
// within fixed bounds per world, from a fixed seed.
struct BuiltInRecord {
    int16_t x, y, world;
    uint16_t type;
};

std::vector<BuiltInRecord> MakeBuiltInList() {
    struct Block {
        int count;
        int16_t world, minX, maxX, minY, maxY;
    };
    // In the order the records are added: 770 of world 1, 28 of world 0, 19 of world 4, 2 of
    // world 0, 4 of world 1.
    constexpr Block kBlocks[] = {{770, 1, 11, 2876, 24, 2901},
                                 {28, 0, 1335, 2594, 2305, 2427},
                                 {19, 4, 2808, 2911, 155, 275},
                                 {2, 0, 1335, 2594, 2305, 2427},
                                 {4, 1, 11, 2876, 24, 2901}};
    std::vector<BuiltInRecord> list;
    list.reserve(VisualObjectList::kBuiltInLocalObjects);
    uint32_t seed = 0x5EED1234u;
    const auto next = [&seed](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return int16_t(lo + int((seed >> 8) % uint32_t(hi - lo + 1)));
    };
    for (const Block& b : kBlocks)
        for (int i = 0; i < b.count; ++i) list.push_back({next(b.minX, b.maxX), next(b.minY, b.maxY), b.world, 0});
    // Each block reaches its bounds.
    size_t start = 0;
    for (const Block& b : kBlocks) {
        if (b.count >= 4) {
            list[start].x = b.minX;
            list[start + 1].x = b.maxX;
            list[start + 2].y = b.minY;
            list[start + 3].y = b.maxY;
        }
        start += size_t(b.count);
    }
    // 353 records of type 214 spread over the list (the first is 215, the last 214).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) list[i].type = (i + 1) * 353 / n > i * 353 / n ? 214 : 215;
    list.front().x = 291, list.front().y = 24;
    list.back().x = 2545, list.back().y = 941;
    // One record of world 4 stands in the list twice.
    std::vector<size_t> twins;
    for (size_t i = 798; i < 817 && twins.size() < 2; ++i)
        if (list[i].type == 214) twins.push_back(i);
    for (size_t i : twins) list[i].x = 2850, list[i].y = 205;
    return list;
}

const std::vector<BuiltInRecord>& BuiltInList() {
    static const std::vector<BuiltInRecord> list = MakeBuiltInList();
    return list;
}

}  // namespace

void VisualObjectList::ClearLocalObjects() {
    m_localObjects.clear();
    m_nextLocalObjectId = 0;
}

bool VisualObjectList::AddLocalObject(int16_t x, int16_t y, int16_t world, uint8_t light, uint16_t type,
                                      uint8_t status) {
    // Local ids stay apart from the map animations' (from -9000 down).
    if (m_nextLocalObjectId <= kLastLocalObjectId) {
        if (m_nextLocalObjectId == kLastLocalObjectId) DEBUG_LOG("local objects: no id left, further records dropped");
        m_nextLocalObjectId = int16_t(kLastLocalObjectId - 1);
        return false;
    }
    --m_nextLocalObjectId;
    m_localObjects.push_back({x, y, world, type, m_nextLocalObjectId, status, light});
    return true;
}

size_t VisualObjectList::ReadLocalObjects(const uint8_t* data, size_t size) {
    if (!data || size < 4) return 0;
    const uint32_t count =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    // The count is bounded by the records the file holds; reading stops at its end.
    const size_t records = std::min<size_t>(count, (size - 4) / kRecordBytes);
    size_t added = 0;
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* r = data + 4 + i * kRecordBytes;
        const uint16_t type = Le16(r), x = Le16(r + 2), y = Le16(r + 4), world = Le16(r + 6);
        if (!AddLocalObject(int16_t(x), int16_t(y), int16_t(world), r[8], type, 0)) break;
        ++added;
    }
    return added;
}

void VisualObjectList::SetLocalObjectsPath(std::function<std::string(const std::string&)> path) {
    localObjectsPath_ = std::move(path);
}

int VisualObjectList::LoadLocalObjects(const std::string& serverName) {
    const auto path = [this](const std::string& server) {
        return localObjectsPath_ ? localObjectsPath_(server) : UserSettings::Instance().GetCliItmPdPath(server);
    };
    ClearLocalObjects();
    const std::string names[2] = {path(serverName), path(std::string())};
    for (int k = 0; k < 2; ++k) {
        std::FILE* f = OpenGameFileStream(names[k]);
        if (!f) continue;
        std::vector<uint8_t> bytes;
        uint8_t chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < kMaxFileBytes)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
        ReadLocalObjects(bytes.data(), bytes.size());
        return k == 0 && !serverName.empty() ? 2 : 1;
    }
    for (const BuiltInRecord& r : BuiltInList()) AddLocalObject(r.x, r.y, r.world, 100, r.type, 0);
    return 0;
}

int32_t VisualObjectList::NearLight(int8_t light, int32_t dx, int32_t dy) {
    return NearLightAt(light, std::sqrt(double(dx) * dx + double(dy) * dy));
}

int32_t VisualObjectList::NearLightAt(int8_t light, double distance) {
    const double t = std::clamp(20.0 - distance, 0.0, 16.0);
    return int32_t(light) * int32_t(t) / 16;
}

int16_t VisualObjectList::NearLightHigh() { return NTime::Instance().m_nearLightHigh.load(); }
int16_t VisualObjectList::NearLightLow() { return NTime::Instance().m_nearLightLow.load(); }

void VisualObjectList::AddNearLight(const VRKObject& o) {
    NTime& clock = NTime::Instance();
    const int16_t v = int16_t(NearLight(o.m_light, o.m_viewX, o.m_viewY));
    if (v > clock.m_nearLightHigh.load()) clock.m_nearLightHigh = v;
    if (v < clock.m_nearLightLow.load()) clock.m_nearLightLow = v;
}

void VisualObjectList::StartNearLight() {
    NTime& clock = NTime::Instance();
    clock.m_nearLightHigh = clock.m_nearLightLow = int8_t(baseLight_.load());
}

void VisualObjectList::UpdateLightLevel(int, int percent) {
    lightLevel_ = static_cast<uint8_t>(std::clamp(int(baseLight_.load()) * percent / 100, 0, 255));
    StartNearLight();
    for (const auto& [id, o] : objects_) AddNearLight(*o);
}

bool VisualObjectList::AddPlacedObject(int16_t id, uint16_t type, int32_t x, int32_t y, uint8_t light, uint8_t status) {
    const uint32_t key = uint32_t(int32_t(id));
    if (VRKObject* known = Find(key)) {
        known->m_status = status;
        return false;
    }
    ObjectSpawn spawn;
    spawn.id = key;
    spawn.type = type;
    spawn.x = x;
    spawn.y = y;
    spawn.facing = 2;
    spawn.healthPercent = 100;
    spawn.kindCode = 0;  // kind 4; the item keeps the relation of its class
    if (!AddObject(spawn)) return false;
    VRKObject* o = Find(key);
    if (!o) return false;
    o->m_light = int8_t(light);
    o->m_status = status;
    o->m_markerKind = 255;
    o->m_visibility = -1;
    AddNearLight(*o);
    return true;
}

void VisualObjectList::SpawnLocalObjectsInView() {
    const VRKPlayer& p = VRKPlayer::Instance();
    const int32_t px = VRKPlayer::Get(p.m_x), py = VRKPlayer::Get(p.m_y), world = VRKPlayer::Get(p.m_world);
    for (size_t i = 0; i < m_localObjects.size(); ++i) {
        const LocalObject r = m_localObjects[i];
        if (r.world != world || std::abs(r.x - px) >= m_objectRangeX || std::abs(r.y - py) >= m_objectRangeY) continue;
        AddPlacedObject(r.id, r.type, r.x, r.y, r.light, r.status);
    }
}

void VisualObjectList::SpawnMapAnimationsInView() {
    if (!m_mapAnimations) return;
    const VRKPlayer& p = VRKPlayer::Instance();
    const int32_t px = VRKPlayer::Get(p.m_x), py = VRKPlayer::Get(p.m_y), world = VRKPlayer::Get(p.m_world);
    for (int i = 0; i < m_mapAnimationCount; ++i) {
        const MapAnimation r = m_mapAnimations[size_t(i)];
        if (r.world != world || std::abs(r.x - px) >= m_objectRangeX || std::abs(r.y - py) >= m_objectRangeY) continue;
        AddPlacedObject(r.id, uint16_t(r.type), r.x, r.y, r.light, r.status);
    }
}

#include "world/VisualObjectList.h"

#include <algorithm>
#include <cstdlib>

#include "world/LockOrder.h"

namespace {

uint8_t FacingBySigns(int32_t dx, int32_t dy, uint8_t unchanged) {
    if (dx == 0 && dy == 0) return unchanged;
    if (dy == 0) return dx > 0 ? 6 : 4;
    if (dx == 0) return dy > 0 ? 2 : 8;
    if (dx > 0) return dy > 0 ? 3 : 9;
    return dy > 0 ? 1 : 7;
}

int32_t StepToward(int32_t from, int32_t to) { return from < to ? from + 1 : from > to ? from - 1 : from; }

uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

VisualObjectList& VisualObjectList::Instance() {
    static VisualObjectList list;
    return list;
}

VisualObjectList::VisualObjectList() {
    Reset();
    SetViewRange(halfX_, halfY_);
}

void VisualObjectList::Lock() {
    lock_.Enter();
    NotifyWorldLock(WorldLockId::Objects, true);
}

void VisualObjectList::Unlock() {
    NotifyWorldLock(WorldLockId::Objects, false);
    lock_.Leave();
}

void VisualObjectList::Reset() {
    objects_.clear();
    const uint32_t ownId = own_.id;
    const uint16_t ownType = own_.type;
    own_ = VRKObject{};
    own_.id = ownId;
    own_.type = ownType;
    count_ = 0;
    localId_ = kFirstLocalId;
    pendingOwnType_ = 0;
    pickIds_.Clear();
    occupied_.Clear();
    tick_ = 0;
}

void VisualObjectList::RemoveAll() {
    objects_.clear();
    count_ = 0;
}

void VisualObjectList::SetCentre(int32_t x, int32_t y) {
    centreX_ = x;
    centreY_ = y;
    own_.x = x;
    own_.y = y;
}

void VisualObjectList::SetViewRange(int32_t halfCellsX, int32_t halfCellsY) {
    halfX_ = std::clamp(halfCellsX, 1, 512);
    halfY_ = std::clamp(halfCellsY, 1, 512);
    pickIds_.Resize(2 * halfX_ + 1, 2 * halfY_ + 1);
    occupied_.Resize(2 * halfX_ + 1, 2 * halfY_ + 1);
}

bool VisualObjectList::InView(const VRKObject& o) const {
    return std::abs(int64_t(o.x) - centreX_) <= halfX_ + kViewMargin &&
           std::abs(int64_t(o.y) - centreY_) <= halfY_ + kViewMargin;
}

bool VisualObjectList::AddObject(const ObjectSpawn& s) {
    if (objects_.size() >= kMaxObjects && objects_.find(s.id) == objects_.end()) return false;
    auto o = std::make_unique<VRKObject>();
    o->id = s.id;
    o->type = s.type;
    o->x = s.x;
    o->y = s.y;
    o->facing = s.facing;
    o->healthPercent = s.healthPercent;
    o->attackerId = s.attackerId;
    o->targetId = s.targetId;
    o->state = 1;
    objects_[s.id] = std::move(o);
    count_ = static_cast<int32_t>(objects_.size());
    sortedFlag_.load()->store(false);
    return true;
}

VRKObject* VisualObjectList::Find(uint32_t id) {
    if (id != 0 && id == own_.id) return &own_;
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

bool VisualObjectList::MoveObject(uint32_t id, int32_t x, int32_t y) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return false;
    VRKObject& o = *it->second;
    o.moving = true;
    o.moveX = x;
    o.moveY = y;
    return true;
}

void VisualObjectList::UpdateObjects(bool fullRateTick) {
    ++tick_;
    for (auto it = objects_.begin(); it != objects_.end();) {
        VRKObject& o = *it->second;
        if (o.speechTicks > 0 && --o.speechTicks == 0) o.speech.clear();
        if (o.valueCountdown > 0) --o.valueCountdown;
        if (fullRateTick && !o.attacks.empty()) {
            o.facing = o.attacks.front().facing;
            o.attacks.pop_front();
        }
        if (o.moving) {
            o.x = StepToward(o.x, o.moveX);
            o.y = StepToward(o.y, o.moveY);
            const bool arrived = o.x == o.moveX && o.y == o.moveY;
            if (arrived) o.moving = false;
            if ((arrived && o.type == objtype::kMissile) || !InView(o)) {  // a missile ends at its target
                it = objects_.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (own_.speechTicks > 0 && --own_.speechTicks == 0) own_.speech.clear();
    if (own_.valueCountdown > 0) --own_.valueCountdown;
    count_ = static_cast<int32_t>(objects_.size());
}

bool VisualObjectList::GetObjectPos(int16_t& dx, int16_t& dy, uint32_t id) {
    bool dying = false;
    return GetObjectPosAndDying(dx, dy, dying, id);
}

bool VisualObjectList::GetObjectPosAndDying(int16_t& dx, int16_t& dy, bool& dying, uint32_t id) {
    dx = dy = 0;
    dying = false;
    VRKObject* o = Find(id);
    if (!o || !InView(*o)) return false;
    dx = static_cast<int16_t>(o->x - centreX_);
    dy = static_cast<int16_t>(o->y - centreY_);
    dying = o->healthPercent == 0;
    return true;
}

void VisualObjectList::SetHealthPercent(uint32_t id, uint8_t percent) {
    if (id == own_.id) return;
    if (VRKObject* o = Find(id)) o->healthPercent = std::min<uint8_t>(percent, 100);
}

uint8_t VisualObjectList::GetDirection(uint32_t from, uint32_t to, bool apply) {
    VRKObject* a = Find(from);
    VRKObject* b = Find(to);
    if (!a || !b) return a ? a->facing : 1;
    const uint8_t facing = FacingBySigns(b->x - a->x, b->y - a->y, a->facing);
    if (apply) a->facing = facing;
    return facing;
}

void VisualObjectList::PlayAttackSounds(uint32_t target, uint8_t healthPercent) {
    // The swing sound and the target's hit sound come with the sound bank; counted here.
    attackSounds_.fetch_add(1);
}

void VisualObjectList::QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing) {
    VRKObject* o = Find(attacker);
    if (!o) return;
    constexpr size_t kMaxQueued = 16;  // a flood of attacks cannot grow an object without bound
    if (o->attacks.size() >= kMaxQueued) o->attacks.pop_front();
    o->attacks.push_back({target, healthPercent, facing});
}

uint32_t VisualObjectList::FindIdOfType(uint16_t type) {
    uint32_t best = 0;
    bool found = false;
    // The list is unordered: the lowest id of the type stands for "the first".
    for (const auto& [id, o] : objects_)
        if (o->type == type && (!found || id < best)) {
            best = id;
            found = true;
        }
    return best;
}

bool VisualObjectList::IsMonster(uint32_t id) {
    VRKObject* o = Find(id);
    return o && o->labelStyle == 4;
}

bool VisualObjectList::ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing,
                                  std::string& replacement, uint8_t) {
    replacement.clear();
    VRKObject* o = Find(id);
    if (!o || !InView(*o)) return false;
    o->Say(text, colour);
    if (facing != 0) o->facing = facing;
    return true;
}

void VisualObjectList::SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c,
                                      bool apply) {
    if (id == own_.id) {
        baseLight_ = light;
        return;
    }
    if (!apply) return;
    VRKObject* o = Find(id);
    if (!o) return;
    switch (kind) {
        case 3: o->relation = 5; break;
        case 2: o->relation = 1; break;
        case 1: o->relation = 2; break;
        case 0: o->relation = 4; break;
        default: o->relation = 3; break;
    }
    o->light = light;
    o->lightA = a;
    o->lightB = b;
    o->lightC = c;
}

void VisualObjectList::SetObjectValue(uint32_t id, uint16_t value, int32_t tickRate) {
    VRKObject* o = Find(id);
    if (!o) return;
    o->value = value;
    o->valueCountdown = 8 * tickRate;
    o->nameLabel = false;
}

void VisualObjectList::UpdateOwnSkin(bool) {
    own_.skin = own_.type;
    skinRebuilds_.fetch_add(1);
}

void VisualObjectList::SetPendingOwnType(uint16_t type) { pendingOwnType_ = type; }

void VisualObjectList::ApplyPendingOwnType() {
    if (pendingOwnType_ == 0) return;
    own_.type = pendingOwnType_;
    pendingOwnType_ = 0;
    UpdateOwnSkin(true);
}

void VisualObjectList::SpawnLocalObjectsInView() {}
void VisualObjectList::SpawnMapAnimationsInView() {}

void VisualObjectList::ShiftObjects(int32_t dx, int32_t dy) {
    SetCentre(centreX_ + dx, centreY_ + dy);
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (!InView(*it->second))
            it = objects_.erase(it);
        else
            ++it;
    }
    count_ = static_cast<int32_t>(objects_.size());
}

void VisualObjectList::LoadLights() {}

void VisualObjectList::UpdateLightLevel(int, int percent) {
    lightLevel_ = static_cast<uint8_t>(std::clamp(int(baseLight_.load()) * percent / 100, 0, 255));
}

void VisualObjectList::RefreshPickGrids() {
    pickIds_.Clear();
    for (const auto& [id, o] : objects_)
        pickIds_.At(o->x - centreX_ + halfX_, o->y - centreY_ + halfY_) = id;
}

bool VisualObjectList::BlocksCell(uint16_t type) {
    if (type == objtype::kMan || type == objtype::kWoman) return false;
    return (type >= 10001 && type <= 14999) || (type >= 20001 && type <= 24999);
}

bool VisualObjectList::CellOccupied(int32_t dx, int32_t dy) const {
    const int64_t col = int64_t(halfX_) + dx, row = int64_t(halfY_) + dy;
    if (!occupied_.Contains(static_cast<int>(std::clamp<int64_t>(col, -1, INT32_MAX)),
                            static_cast<int>(std::clamp<int64_t>(row, -1, INT32_MAX))))
        return false;
    return occupied_.At(static_cast<int>(col), static_cast<int>(row)) != 0;
}

void VisualObjectList::CollectMarks(int32_t cx, int32_t cy, std::vector<ObjectMark>& out) {
    constexpr int32_t kCellW = 32, kCellH = 16;
    const auto mark = [&](const VRKObject& o, uint16_t colour) {
        const bool missile = o.type == objtype::kMissile;
        const int32_t w = missile ? 6 : 14, h = missile ? 6 : 28;
        const int32_t x = cx + (o.x - centreX_) * kCellW - w / 2;
        const int32_t y = cy + (o.y - centreY_) * kCellH - h + kCellH / 2;
        out.push_back({x, y, w, h, colour});
    };
    // The sort for drawing: back rows first, then left to right; the own character takes its
    // place among them.
    drawOrder_.clear();
    for (const auto& [id, o] : objects_)
        if (InView(*o)) drawOrder_.push_back(o.get());
    drawOrder_.push_back(&own_);
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const VRKObject* a, const VRKObject* b) {
        if (a->y != b->y) return a->y < b->y;
        if (a->x != b->x) return a->x < b->x;
        return a->id < b->id;
    });
    occupied_.Clear();
    for (const VRKObject* o : drawOrder_) {
        if (o == &own_) {
            mark(own_, Rgb565(230, 230, 255));
            continue;
        }
        const int32_t col = o->x - centreX_ + halfX_, row = o->y - centreY_ + halfY_;
        if (BlocksCell(o->type) && occupied_.Contains(col, row)) occupied_.At(col, row) = 1;
        uint16_t colour = Rgb565(200, 60, 60);
        if (o->type == objtype::kMissile) colour = Rgb565(250, 220, 40);
        else if (o->relation == 1 || o->relation == 2) colour = Rgb565(60, 200, 80);
        mark(*o, colour);
    }
    sortedFlag_.load()->store(true);
}

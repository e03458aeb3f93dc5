// World objects with any field values a server message can carry (type, view cell, frames,
// counters, direction, tag, smiley, combat mode, skin index, light, visibility, queued moves and
// attacks) through the draw-order build, the mark passes and both calls of the object pass.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Global.h"
#include "world/VisualObjectList.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    template <typename T>
    T Get() {
        T v{};
        const size_t k = n < sizeof v ? n : sizeof v;
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Global::GetInstance().SetViewSize(640, 480);
        return true;
    }();
    (void)ready;
    VisualObjectList list;
    list.SetViewRange(20, 30);
    list.SetObjectRange(20, 30);
    list.SetCentre(1000, 1000);
    list.SetOwnId(1);
    for (int32_t id = 1; id < 40; ++id) list.GetGraphic(id * 61);
    Reader r{data, size};
    for (uint32_t id = 2; r.n >= 24 && id < 64; ++id) {
        ObjectSpawn s;
        s.id = id;
        s.type = r.Get<uint16_t>();
        s.x = 1000 + r.Get<int8_t>() % 24;
        s.y = 1000 + r.Get<int8_t>() % 24;
        s.facing = r.Get<uint8_t>();
        s.healthPercent = r.Get<uint8_t>();
        if (!list.AddObject(s)) continue;
        // A character decoration is stored under a local id of its own: not found by this one.
        VRKObject* added = list.Find(id);
        if (!added) continue;
        VRKObject& o = *added;
        o.m_frame = r.Get<uint8_t>();
        o.m_frameCount = r.Get<uint8_t>();
        o.m_animTick = r.Get<uint8_t>();
        o.m_animMode = r.Get<uint8_t>();
        o.m_frameDelay = r.Get<uint8_t>();
        o.m_attackDelay = r.Get<uint8_t>();
        o.m_attacking = r.Get<uint8_t>() & 1;
        o.m_iconIndex = r.Get<int16_t>();
        o.m_emoteIndex = r.Get<int16_t>();
        o.m_emoteTicks = r.Get<int16_t>();
        o.m_markerKind = r.Get<uint8_t>();
        o.m_skinIndex = r.Get<int16_t>();
        o.m_light = r.Get<int8_t>();
        o.m_visibility = r.Get<int8_t>();
        o.m_dyingFrame = r.Get<uint8_t>();
        o.m_corpseFrameCount = r.Get<uint8_t>();
        o.m_appearanceKnown = 1;
        const uint8_t moves = r.Get<uint8_t>() % 8;
        for (uint8_t m = 0; m < moves; ++m)
            list.MoveObject(id, 1000 + r.Get<int8_t>() % 30, 1000 + r.Get<int8_t>() % 30);
        if (r.Get<uint8_t>() & 1) list.QueueAttack(id, r.Get<uint8_t>() % 70, 0, true, 50, r.Get<uint8_t>());
    }
    for (int frame = 0; frame < 4; ++frame) {
        list.SortForDrawing();
        list.CreateDrawParams();
        list.DrawMapAnimations(0, 0, nullptr, 1, 0, true);
        list.DrawHealthBars(0, 0, nullptr, 1, 0, true);
        list.DrawObjects(frame, -frame, frame & 1, nullptr, true, false, true);
        list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
        list.DeleteDrawParams();
        list.DrawObjects(0, 0, false, nullptr, true, true, true);
    }
    return 0;
}

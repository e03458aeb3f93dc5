// Per-message cost of the world messages through the dispatcher over the wired map view and
// objects (a line said in the world goes on into the chat family's chat log, as in the program), a
// teleport placement, one world frame and one object tick.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Global.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/ObjectMessages.h"
#include "game/Packet.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
// The start-up wiring of the world into the game flow, built into this program.
#include "app/wiring/WorldEntry.h"

namespace {

ManualClock g_clock;

void Setup() {
    static const bool ready = [] {
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.SetBacklogSource([] { return 0; });
        d.SetReceiveStamp([] {});
        RegisterGameFlowHandlers();
        GameFlowHooks hooks;
        hooks.send = [](const VRKPacket&) {};
        SetGameFlowHooks(hooks);
        startup::WorldEntryOptions o;
        o.chatLine = [](const std::string&, uint32_t) {};
        o.areaMusic = [] {};
        o.closeWithoutLogout = [] {};
        o.text = [](int) { return std::string("text"); };
        o.clock = &g_clock;
        startup::WireWorldEntry(o);
        SetEnterWorldClock(&g_clock);
        GetClientState().inGame = 1;
        GetPlayer().ownId = 1000;
        GetPlayer().x = 100;
        GetPlayer().y = 100;
        VisualObjectList& list = VisualObjectList::Instance();
        list.Lock();
        list.SetOwnId(1000);
        list.SetViewRange(31, 47);
        list.SetCentre(100, 100);
        for (uint32_t i = 0; i < 200; ++i)
            list.AddObject({2000 + i, 20001, 100 + int32_t(i % 30) - 15, 100 + int32_t(i / 30) - 3});
        list.Unlock();
        return true;
    }();
    (void)ready;
}

VRKPacket Chat() {
    VRKPacket p;
    p.Put16(27).Put8(2).Put8(0).Put32(2005).Put32(0).Put32(0).Put16(5).PutBytes("Guide");
    p.Put16(30).PutBytes("Welcome to the town, [:red]you");
    return p;
}
VRKPacket Equipment() {
    VRKPacket p;
    p.Put16(19).Put8(0);
    for (int i = 0; i < 14; ++i)
        p.Put32(i % 2 ? 5000 + i : 0).Put16(120).Put16(0).Put16(25).Put32(0).Put16(5).PutBytes("Sword").Put32(0);
    return p;
}

void RunMessage(benchmark::State& state, VRKPacket (*make)()) {
    Setup();
    VRKPacket p = make();
    for (auto _ : state) {
        ProcessPacket(p);
        benchmark::DoNotOptimize(p.Position());
        if (VisualObjectList::Instance().Count() > 1000) {  // missiles pile up without frames
            state.PauseTiming();
            VisualObjectList& list = VisualObjectList::Instance();
            list.Lock();
            for (int i = 0; i < 64; ++i) list.UpdateObjects(true);
            list.Unlock();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChatLine27(benchmark::State& s) { RunMessage(s, &Chat); }
void BM_Equipment19(benchmark::State& s) { RunMessage(s, &Equipment); }
void BM_MissileToCell95(benchmark::State& s) {
    RunMessage(s, [] {
        VRKPacket p;
        p.Put16(95).Put32(2010).Put16(104).Put16(101).Put8(0);
        return p;
    });
}
void BM_MissileToObject96(benchmark::State& s) {
    RunMessage(s, [] {
        VRKPacket p;
        p.Put16(96).Put32(2010).Put32(1000).Put8(70);
        return p;
    });
}
void BM_ObjectStatus69(benchmark::State& s) {
    RunMessage(s, [] {
        VRKPacket p;
        p.Put16(69).Put32(1).Put16(1).Put16(0).Put32(2012).Put8(0).Put8(9).Put8(3).Put8(1).Put8(2).Put8(3);
        return p;
    });
}
void BM_ObjectValue159(benchmark::State& s) {
    RunMessage(s, [] {
        VRKPacket p;
        p.Put16(159).Put16(321).Put32(2012);
        return p;
    });
}
void BM_Teleport57(benchmark::State& s) {
    RunMessage(s, [] {
        VRKPacket p;
        p.Put16(57).Put16(100).Put16(100).Put16(0);
        return p;
    });
}
BENCHMARK(BM_ChatLine27);
BENCHMARK(BM_Equipment19);
BENCHMARK(BM_MissileToCell95);
BENCHMARK(BM_MissileToObject96);
BENCHMARK(BM_ObjectStatus69);
BENCHMARK(BM_ObjectValue159);
BENCHMARK(BM_Teleport57);

// 10,000 object messages about 500 objects through the dispatcher: the 500 enter, then they
// wander (positions), change type, show smileys and change light.
void BM_ObjectMessages10000Into500(benchmark::State& state) {
    Setup();
    std::vector<VRKPacket> messages;
    messages.reserve(10000);
    auto at = [](uint32_t i, uint32_t step) {
        ObjectPositionMessage m;
        m.id = 5000 + i;
        m.type = 20001 + i % 40;
        m.x = static_cast<uint16_t>(100 + int32_t(i % 30) - 15 + int32_t(step % 3) - 1);
        m.y = static_cast<uint16_t>(100 + int32_t(i / 30) - 8 + int32_t(step % 2));
        m.relationCode = static_cast<uint8_t>(i % 4);
        m.health = 100;
        m.combatMode = m.status3 = 255;
        return EncodeObjectPosition(m);
    };
    for (uint32_t i = 0; i < 500; ++i) messages.push_back(at(i, 0));
    for (uint32_t n = 0; messages.size() < 10000; ++n) {
        const uint32_t i = (n * 7) % 500;
        switch (n % 10) {
            case 0:
                messages.push_back(EncodeObjectType({5000 + i, static_cast<uint16_t>(20001 + (n / 10) % 40), 0}));
                break;
            case 1: {
                VRKPacket p;  // an emote over the object (159)
                p.Put16(159).Put16(static_cast<uint16_t>(1 + n % 136)).Put32(5000 + i);
                messages.push_back(std::move(p));
                break;
            }
            case 2: {
                VRKPacket p;
                p.Put16(69)
                    .Put32(1)
                    .Put16(0)
                    .Put16(0)
                    .Put32(5000 + i)
                    .Put8(0)
                    .Put8(n % 20)
                    .Put8(2)
                    .Put8(90)
                    .Put8(255)
                    .Put8(255);
                messages.push_back(std::move(p));
                break;
            }
            default: messages.push_back(at(i, n)); break;
        }
    }
    VisualObjectList& list = VisualObjectList::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        list.Lock();
        list.RemoveAll();
        list.Unlock();
        state.ResumeTiming();
        for (VRKPacket& p : messages) {
            p.SetPosition(0);
            ProcessPacket(p);
        }
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["objects"] = list.Count();
    state.SetItemsProcessed(state.iterations() * int64_t(messages.size()));
}
BENCHMARK(BM_ObjectMessages10000Into500)->Unit(benchmark::kMillisecond);

// 5,000 character messages (98) through the dispatcher: 100 other characters enter and walk about.
void BM_CharacterMessages5000Into100(benchmark::State& state) {
    Setup();
    std::vector<VRKPacket> messages;
    messages.reserve(5000);
    for (uint32_t n = 0; n < 5000; ++n) {
        const uint32_t i = (n * 7) % 100;
        CharacterMessage m;
        m.id = 9000 + i;
        m.type = static_cast<uint16_t>(10011 + i % 2);
        m.x = static_cast<uint16_t>(100 + int32_t(i % 10) - 5 + int32_t((n / 100) % 3) - 1);
        m.y = static_cast<uint16_t>(100 + int32_t(i / 10) - 5);
        m.health = 100;
        messages.push_back(EncodeCharacter(m));
    }
    VisualObjectList& list = VisualObjectList::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        list.Lock();
        list.RemoveAll();
        list.Unlock();
        state.ResumeTiming();
        for (VRKPacket& p : messages) {
            p.SetPosition(0);
            ProcessPacket(p);
        }
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["objects"] = list.Count();
    state.SetItemsProcessed(state.iterations() * int64_t(messages.size()));
}
BENCHMARK(BM_CharacterMessages5000Into100)->Unit(benchmark::kMillisecond);

void BM_WorldFrame1024x768(benchmark::State& state) {
    Setup();
    IDirectXDraw display;
    if (display.Init(nullptr, 1024, 768) != DD_OK) {
        state.SkipWithError("no headless display");
        return;
    }
    SetDirectXDraw(&display);
    Global& g = Global::GetInstance();
    const int32_t savedW = g.GetViewWidth(), savedH = g.GetViewHeight();
    g.SetViewSize(1024, 768);
    Tileset& tiles = Tileset::Instance();
    VisualObjectList& objects = VisualObjectList::Instance();
    for (auto _ : state) {
        tiles.Lock();
        objects.Lock();
        tiles.DrawFrame(false, 0, 0, true);
        objects.Unlock();
        tiles.Unlock();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(1024 * 768 * 2));
    tiles.Lock();
    if (DDrawSurface*& frame = tiles.FrameSurface()) {
        frame->Release();
        frame = nullptr;
    }
    tiles.Unlock();
    g.SetViewSize(savedW, savedH);
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_WorldFrame1024x768);

void BM_UpdateObjects200(benchmark::State& state) {
    VisualObjectList list;
    list.SetViewRange(31, 47);
    list.SetCentre(100, 100);
    for (uint32_t i = 0; i < 200; ++i) {
        list.AddObject({i + 1, 20001, 100 + int32_t(i % 30) - 15, 100 + int32_t(i / 30) - 3});
        list.MoveObject(i + 1, 100 + int32_t(i % 30) - 15, 100 + int32_t(i / 30) - 3);
    }
    for (auto _ : state) list.UpdateObjects(true);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UpdateObjects200);

}  // namespace

// The draw pass's sort of 200 objects, and the movement step's read of the occupied-cell grid
// that the object pass fills.
void BM_SortForDrawing200(benchmark::State& state) {
    VisualObjectList list;
    list.SetViewRange(31, 47);
    list.SetCentre(100, 100);
    for (uint32_t i = 0; i < 200; ++i)
        list.AddObject({i + 1, 20001, 100 + int32_t(i * 7 % 30) - 15, 100 + int32_t(i / 30) - 3});
    for (auto _ : state) {
        list.SortForDrawing();
        benchmark::DoNotOptimize(list.DrawOrder().data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SortForDrawing200);

void BM_CellOccupied(benchmark::State& state) {
    VisualObjectList list;
    list.SetViewRange(31, 47);
    list.SetCentre(100, 100);
    list.AddObject({1, 20001, 101, 100});
    // The object pass fills the occupied-cell grid.
    list.SortForDrawing();
    list.CreateDrawParams();
    list.DrawObjects(0, 0, false, nullptr, true, false, true);
    list.DeleteDrawParams();
    int dx = -1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.CellOccupied(dx, 0));
        dx = dx == 1 ? -1 : dx + 1;
    }
}
BENCHMARK(BM_CellOccupied);

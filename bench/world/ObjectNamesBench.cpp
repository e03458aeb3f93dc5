// The name and speech work of the world objects that runs every frame or every mouse pass: the
// hover request on a named object (its labels kept and shown again), the batch of the show-names
// key over a full view, the label and speech expiry of a game-loop tick and the speech lines of
// one frame (time per call, 200 objects in view).
#include <benchmark/benchmark.h>

#include <string>

#include "Network/VRKPacket.h"
#include "core/Clock.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

namespace {

constexpr int kObjects = 200;

class BenchServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket& packet) override { bytes += packet.Bytes().size(); }
    uint32_t Now() override { return now; }
    uint32_t now = 10000;
    uint64_t bytes = 0;
};

// The list's clock: the services' time, which the batch benchmark moves on.
class BenchClock : public IClock {
public:
    explicit BenchClock(const BenchServices& s) : s_(s) {}
    uint32_t NowMs() const override { return s_.now; }
    uint64_t NowMs64() const override { return s_.now; }
    void SleepMs(uint32_t) const override {}

private:
    const BenchServices& s_;
};

struct NameScene {
    BenchServices services;
    BenchClock clock{services};
    VisualObjectList list;
    NameScene() {
        list.SetServices(&services);
        list.SetClock(&clock);
        list.SetOwnId(1);
        list.SetCentre(500, 500);
        list.SetViewRange(61, 67);
        list.SetObjectRange(60, 66);
        for (int i = 0; i < kObjects; ++i) {
            const uint32_t id = 100 + uint32_t(i);
            list.AddObject({id, 14000, 500 + (i % 20) - 10, 500 + (i / 20) - 5});
            // Every other object is named: the batch asks for the rest.
            if (i % 2 == 0) list.SetObjectName(id, "Wolf " + std::to_string(i), 1, 0x78BEFF, 0);
            list.ShowSpeech(id, "Grr", 0xFFFFFF);
        }
    }
    ~NameScene() {
        list.SetServices(nullptr);
        list.SetClock(nullptr);
    }
};

NameScene& SharedNameScene() {
    static NameScene scene;
    return scene;
}

void BM_HoverNamedObject(benchmark::State& state) {
    NameScene& s = SharedNameScene();
    ObjectsHold hold(s.list);
    for (auto _ : state) {
        s.list.RequestObjectName(100, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HoverNamedObject);

void BM_ShowNamesBatch(benchmark::State& state) {
    NameScene& s = SharedNameScene();
    for (auto _ : state) {
        s.services.now += 2001;  // every call is a new batch
        s.list.RequestMissingNames();
    }
    state.counters["requests/batch"] = kObjects / 2;
    state.counters["bytes sent"] = double(s.services.bytes);
}
BENCHMARK(BM_ShowNamesBatch);

void BM_LabelAndSpeechExpiry(benchmark::State& state) {
    NameScene& s = SharedNameScene();
    ObjectsHold hold(s.list);
    for (auto _ : state) {
        // Nothing is old enough to go: the walk over every object is what each tick costs.
        for (int i = 0; i < kObjects; ++i) {
            VRKObject& o = *s.list.Find(100 + uint32_t(i));
            VisualObjectList::ExpireNameLabels(o, s.services.now);
            benchmark::DoNotOptimize(o.ExpireSpeech(o.m_nameTime));
        }
    }
}
BENCHMARK(BM_LabelAndSpeechExpiry);

}  // namespace

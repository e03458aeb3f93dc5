// The per-frame passes of the world view: the draw-order build with the object passes, the object
// pass with linked objects, the zoom stretch and the range ellipse.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
#include "world/Zoom.h"

namespace {

// A list of n objects spread over the view: creatures, items and effects; `linked` of them wait
// for an object that is not there.
void Fill(VisualObjectList& list, int n, int linked) {
    list.SetViewRange(40, 45);
    list.SetObjectRange(40, 45);
    list.SetCentre(500, 500);
    // The items' catalogue graphics are made first: an item without one is never listed.
    for (int32_t id = 1; id <= 3000; ++id) list.GetGraphic(id);
    static const uint16_t kTypes[] = {10007, 120, 190, 214, 769, 20010, 30001, 2109};
    for (int i = 0; i < n; ++i) {
        ObjectSpawn s;
        s.id = uint32_t(i + 10);
        s.type = kTypes[i % 8];
        s.x = 500 + (i * 7) % 39 - 19;
        s.y = 500 + (i * 13) % 43 - 21;
        // An object the list refuses (an item without its graphic) is left out, as the client
        // leaves it out.
        if (!list.AddObject(s)) continue;
        VRKObject* o = list.Find(s.id);
        if (!o) continue;
        o->m_frameCount = 8;
        if (i < linked) o->m_linkedId = 999999;
    }
}

void WorldBenchFrame(VisualObjectList& list) {
    list.SortForDrawing();
    list.CreateDrawParams();
    list.DrawMapAnimations(0, 0, nullptr, 1, 0, true);
    list.DrawHealthBars(0, 0, nullptr, 1, 0, true);
    list.DrawObjects(0, 0, false, nullptr, true, false, true);
    list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
    list.DeleteDrawParams();
}

void BM_SortAndPasses(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1280, 720);
    VisualObjectList list;
    Fill(list, int(state.range(0)), 0);
    for (auto _ : state) WorldBenchFrame(list);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAndPasses)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DrawObjects300With100Linked(benchmark::State& state) {
    Global::GetInstance().SetViewSize(1280, 720);
    VisualObjectList list;
    Fill(list, 300, 100);
    list.SortForDrawing();
    list.CreateDrawParams();
    for (auto _ : state) list.DrawObjects(0, 0, false, nullptr, true, false, true);
    list.DeleteDrawParams();
}
BENCHMARK(BM_DrawObjects300With100Linked)->Unit(benchmark::kMicrosecond);

// The zoom of a 1280 x 720 view at a percentage.
void BM_DrawZoomed(benchmark::State& state) {
    IDirectXDraw display;
    if (display.Init(nullptr, 1280, 720) != DD_OK) {
        state.SkipWithError("no display");
        return;
    }
    SetDirectXDraw(&display);
    Global::GetInstance().SetViewSize(1280, 720);
    CharacterOptions::Instance().SetWorldZoom(1);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = 7;
    d.ddsCaps.dwCaps = 0x840;
    d.dwWidth = 1280;
    d.dwHeight = 720;
    display.CreateSurface(&d, &g_zoomSurface);
    Zoom& zoom = Zoom::Instance();
    zoom.Reset();
    while (zoom.Get() < state.range(0) && zoom.ZoomIn()) {
    }
    {
        VisualObjectList objects;
        Tileset tiles(&objects);
        for (auto _ : state) tiles.DrawZoomed();
    }
    zoom.Reset();
    CharacterOptions::Instance().SetWorldZoom(0);
    g_zoomSurface->Release();
    g_zoomSurface = nullptr;
    SetDirectXDraw(nullptr);
    state.SetItemsProcessed(state.iterations() * 1280 * 720);
}
BENCHMARK(BM_DrawZoomed)->Arg(110)->Arg(500)->Unit(benchmark::kMicrosecond);

// The range ellipse of a 1600 x 800 view: about 8000 soft points.
void BM_DrawRangeEllipse(benchmark::State& state) {
    std::vector<RangeEllipsePoint> points;
    for (int band = -4; band <= 4; ++band)
        for (int i = 0; i < 900; ++i) {
            const double a = i * 2 * 3.14159265358979 / 900;
            points.push_back({int32_t(800 + (600 + band) * std::cos(a)), int32_t(400 + (300 + band) * std::sin(a)),
                              0x07E0, uint8_t(255 - 25 * std::abs(band))});
        }
    std::vector<uint16_t> pixels(1600 * 800, 0x1234);
    for (auto _ : state) {
        BlendRangePoints(reinterpret_cast<uint8_t*>(pixels.data()), 1600 * 2, 800, points);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK(BM_DrawRangeEllipse)->Unit(benchmark::kMicrosecond);

}  // namespace

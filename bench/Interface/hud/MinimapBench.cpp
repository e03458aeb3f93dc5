// The minimaps' per-frame work and the old map's world load:
// - the radar at 640 x 480 with the fog on, half of the cells explored and 2,000 world objects in
//   the list (the squares gathered under the Objects lock, then the composition and the copy onto
//   the canvas), with the explored-state questions one composition asks;
// - reading and inflating one world of "TMI_Map.dat" (ms) and the old map's 96 x 96 composition;
// - the old map window's draw with 200 objects in the list, the player standing still (0) or
//   stepping east and back every frame (1).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interface/hud/MapView.h"
#include "Interface/hud/TmiMap.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/CharacterOptions.h"
#include "core/MapImageFile.h"
#include "core/WorldMapCache.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "world/ObjectServices.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

class MinimapQuietServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket&) override {}
    uint32_t Now() override { return 10000; }
};

struct Sprite8 {
    Sprite8(int w, int h, bool holes) : image(size_t(w) * h, 1), palette(768, 200) {
        palette[255 * 3 + 1] = 0;
        if (holes)
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    if ((c < 4 || c >= w - 4) && (r < 4 || r >= h - 4)) image[size_t(r) * w + c] = 255;
        sprite.LoadSpriteData(image.data(), palette.data(), uint16_t(w), uint16_t(h), 1);
    }
    std::vector<uint8_t> image, palette;
    CV2Sprite sprite;
};

void BM_RadarCompose640x480FogHalfExplored2000Objects(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    static WorldMapPicture picture = [] {
        WorldMapPicture p;
        p.pixels.resize(WorldMapPicture::kPixelCount);
        for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i * 2654435761u >> 24);
        for (size_t k = 0; k < p.palette.size(); ++k) p.palette[k] = uint8_t(k * 7);
        return p;
    }();
    uint64_t questions = 0;
    minimap::MapSources sources;
    sources.picture = [](int) -> const WorldMapPicture& { return picture; };
    sources.explored = [&](int x, int y, int, int* column, int* row) {
        ++questions;
        *column = x / 16;
        *row = y / 16;
        return ((x / 16) + (y / 16)) % 2 == 0;
    };
    minimap::SetMapSources(sources);

    MinimapQuietServices services;
    VisualObjectList& list = VisualObjectList::Instance();
    list.SetServices(&services);
    list.SetSkinCatalogue(nullptr);
    list.SetOwnId(1);
    list.SetCentre(1000, 1000);
    list.SetViewRange(120, 120);
    list.SetObjectRange(119, 119);
    for (int i = 0; i < 2000; ++i) {
        ObjectSpawn s;
        s.id = 1000 + uint32_t(i);
        s.type = 12000;
        s.kindCode = uint8_t(i % 2);  // monsters and NPCs
        s.x = uint16_t(1000 + (i % 100) - 50);
        s.y = uint16_t(1000 + (i / 100) - 10);
        list.AddObject(s);
    }

    Sprite8 stamp(48, 32, true), canvas(640, 480, true);
    minimap::MapView view;
    view.SetSize(640, 480);
    std::vector<minimap::ObjectSquare> squares;
    minimap::MapView::Frame frame;
    frame.fog = true;
    frame.stamp = &stamp.sprite;
    frame.playerMarker = true;
    frame.squares = &squares;
    DDrawSurface* surface = minimap::SpriteSurface(&canvas.sprite);
    uint64_t compositions = 0;
    for (auto _ : state) {
        minimap::GatherObjectSquares(squares);
        if (!view.Compose(2 * 1000, 1000, 0, frame)) std::abort();
        view.CopyTo(surface);
        ++compositions;
    }
    state.counters["explored_questions_per_compose"] = double(questions) / double(compositions ? compositions : 1);
    state.counters["squares"] = double(squares.size());
    state.counters["objects"] = double(list.Count());
    list.RemoveAll();
    list.SetServices(nullptr);
    minimap::SetMapSources({});
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_RadarCompose640x480FogHalfExplored2000Objects)->Unit(benchmark::kMicrosecond);

// The old map's file, once, in a scratch folder of the run (the program opens its data files by
// name, never through a link such as /proc/self/fd/N).
const std::string& TmiFile() {
    static const std::string path = [] {
        std::vector<uint8_t> content(tmimap::kNeededBytes);
        for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t((i % 3072) / 7 + (i / 3072) / 5);
        const std::vector<uint8_t> file = MapImageFile::Build({content}, 0, 6);
        char folder[] = "/tmp/morvane-bench-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        const std::string path = std::string(folder) + "/TMI_Map.dat";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
        std::fclose(f);
        return path;
    }();
    return path;
}

void BM_OldMapWorldLoad(benchmark::State& state) {
    tmimap::WorldPicture picture;
    for (auto _ : state)
        if (tmimap::LoadWorld(TmiFile(), 0, picture) != tmimap::Load::kOk) std::abort();
}
BENCHMARK(BM_OldMapWorldLoad)->Unit(benchmark::kMillisecond);

void BM_OldMapCompose(benchmark::State& state) {
    tmimap::WorldPicture picture;
    if (tmimap::LoadWorld(TmiFile(), 0, picture) != tmimap::Load::kOk) std::abort();
    std::vector<minimap::ObjectSquare> squares;
    for (int i = 0; i < 200; ++i) squares.push_back({1500 - 45 + i % 90, 1500 - 45 + i / 3, 0x04DF});
    std::vector<uint16_t> cells(96 * 96);
    for (auto _ : state) {
        tmimap::Compose(cells.data(), picture, 1500, 1500, squares);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_OldMapCompose)->Unit(benchmark::kMicrosecond);

void BM_OldMapWindowFrame(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    V3_TMIOldDlg::SetPathResolver([](const std::string&) { return std::vector<std::string>{TmiFile()}; });
    MinimapQuietServices services;
    VisualObjectList& list = VisualObjectList::Instance();
    list.SetServices(&services);
    list.SetSkinCatalogue(nullptr);
    list.SetOwnId(1);
    list.SetCentre(1500, 1500);
    list.SetViewRange(60, 60);
    list.SetObjectRange(59, 59);
    for (int i = 0; i < 200; ++i) {
        ObjectSpawn s;
        s.id = 1000 + uint32_t(i);
        s.type = 12000;
        s.kindCode = uint8_t(i % 2);
        s.x = uint16_t(1500 - 40 + (i % 80));
        s.y = uint16_t(1500 - 40 + (i / 3));
        list.AddObject(s);
    }
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1500);
    VRKPlayer::Set(player.m_y, 1500);
    VRKPlayer::Set(player.m_world, 0);
    CharacterOptions::Instance().SetRadar(1);
    Sprite8 canvas(96, 96, true);
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.MapControl().SetExternalSprite(&canvas.sprite);
    w.Open();
    w.Draw(nullptr);
    const uint32_t compositions = w.Compositions();
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0)) VRKPlayer::Set(player.m_x, int16_t(1500 + (++frame & 1)));
        w.Draw(nullptr);
    }
    state.counters["compositions_per_frame"] = double(w.Compositions() - compositions) / double(state.iterations());
    w.Hide();
    w.MapControl().SetExternalSprite(nullptr);
    V3_TMIOldDlg::SetPathResolver(nullptr);
    list.RemoveAll();
    list.SetServices(nullptr);
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_OldMapWindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

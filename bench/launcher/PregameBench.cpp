// The launcher's per-frame work on a 1920 x 1080 memory back buffer: the panel fill, a whole main
// page frame with the status line and its progress bar, and a masked edit field whose text is
// wider than the field (measured as it is trimmed).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "display/IDirectXDraw.h"
#include "launcher/Pregame.h"

namespace {

// The settings and texts of the run live in a scratch user folder, never the real one.
struct ScratchUserFolder {
    ScratchUserFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pregamebench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~ScratchUserFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
} g_scratch;

struct Display {
    Display(int w, int h) {
        if (display.Init(nullptr, w, h) != DD_OK) std::abort();
        SetDirectXDraw(&display);
    }
    ~Display() { SetDirectXDraw(nullptr); }
    IDirectXDraw display;
};

void BM_FillPanel980x470(benchmark::State& state) {
    Display d(1920, 1080);
    pregame::Ui ui;
    for (auto _ : state) ui.FillPanel(470, 305, 980, 470);
    state.SetItemsProcessed(state.iterations() * 980 * 470);
    state.counters["locks/call"] = benchmark::Counter(double(ui.backBufferLocks) / double(state.iterations()));
    state.counters["ns/pixel"] = benchmark::Counter(double(state.iterations()) * 980 * 470,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillPanel980x470);

void BM_MainPageFrame1920x1080(benchmark::State& state) {
    Display d(1920, 1080);
    pregame::HostContext host;
    std::unique_ptr<pregame::Screen> screen = pregame::CreateScreen(host);
    screen->loop = {};
    screen->update = {};
    screen->update.status = [] {
        UpdateStatus v;
        v.state = 4;
        v.fileIndex = 3;
        v.fileCount = 10;
        v.bytesDone = 256;
        v.bytesTotal = 1024;
        return v;
    };
    for (auto _ : state) pregame::RunFrame(*screen);
    const double frames = double(state.iterations());
    state.counters["locks/frame"] = benchmark::Counter(double(screen->ui.backBufferLocks) / frames);
    state.counters["dc/frame"] = benchmark::Counter(double(screen->ui.dcTakes) / frames);
    state.counters["ns/pixel"] = benchmark::Counter(frames * 1920 * 1080,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    pregame::DestroyScreen(screen);
}
BENCHMARK(BM_MainPageFrame1920x1080);

void BM_EditFieldMasked32In60Pixels(benchmark::State& state) {
    Display d(1920, 1080);
    pregame::Ui ui;
    ui.fonts = pregame::LauncherFonts();
    ui.focus = 1;
    std::string password(32, 'p');
    for (auto _ : state) {
        ui.BeginFrame(0, 0, false, 0, 0);
        ui.EditField(1, 100, 100, 60, password, true, 64);
    }
    state.counters["dc/frame"] = benchmark::Counter(double(ui.dcTakes) / double(state.iterations()));
}
BENCHMARK(BM_EditFieldMasked32In60Pixels);

}  // namespace

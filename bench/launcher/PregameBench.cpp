// The launcher's per-frame work on a 1920 x 1080 memory back buffer: the panel fill, a whole main
// page frame with the status line and its progress bar, a masked edit field whose text is wider
// than the field (measured as it is trimmed), and a whole login page frame.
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
    state.counters["ns/pixel"] =
        benchmark::Counter(frames * 1920 * 1080, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

// A login page frame with six servers, ten saved accounts and two news lines far wider than the
// panel; argument 1 draws it with the saved-accounts list open.
void BM_LoginPageFrame1920x1080(benchmark::State& state) {
    Display d(1920, 1080);
    pregame::HostContext host;
    std::unique_ptr<pregame::Screen> screen = pregame::CreateScreen(host);
    screen->loop = {};
    screen->update = {};
    screen->startSiteFetch = {};
    screen->page = 1;
    auto web = std::make_shared<pregame::WebState>();
    for (int i = 0; i < 6; ++i)
        web->servers.push_back(ServerEntry{"Server " + std::to_string(i), "127.0.0.1", 11677, false, 100 * i});
    web->news = {NewsEntry{"2026-12-01", std::string(600, 'n'), ""},
                 NewsEntry{"2026-12-02", std::string(900, 'm'), ""}};
    web->done = true;
    screen->web = web;
    for (int i = 0; i < 10; ++i) screen->savedAccounts["account" + std::to_string(i)] = "password";
    screen->accountText = "account3";
    screen->passwordText = "password";
    screen->accountListOpen = state.range(0) != 0;
    pregame::RunFrame(*screen);  // the list copied, the news cut
    const uint64_t locks0 = screen->ui.backBufferLocks, dc0 = screen->ui.dcTakes;
    for (auto _ : state) pregame::RunFrame(*screen);
    const double frames = double(state.iterations());
    state.counters["locks/frame"] = benchmark::Counter(double(screen->ui.backBufferLocks - locks0) / frames);
    state.counters["dc/frame"] = benchmark::Counter(double(screen->ui.dcTakes - dc0) / frames);
    pregame::DestroyScreen(screen);
}
BENCHMARK(BM_LoginPageFrame1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

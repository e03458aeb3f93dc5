// The help book and the prompts as a frame sees them: a help page read from its BMP, built into
// its picture and drawn through the book's mask (the first frame of every page visit); and the
// interface's frame while the text prompt is open as the modal box.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "tools/GeneratedSprites.h"
#include "ui/RootBoxUI.h"

namespace {

spritewriter::SpriteSpec Mask(const std::string& name, uint16_t w, uint16_t h) {
    spritewriter::SpriteSpec s;
    s.name = name;
    s.kind = 4;
    s.width = w;
    s.height = h;
    s.type = 10;
    s.transparentIndex = 255;
    s.image.assign(size_t(w) * h, 0);
    return s;
}

// The masks and pictures of the book and the prompt, generated once for the process (the windows
// keep their sprites until exit).
void MakeSprites() {
    static auto* database = [] {
        std::vector<spritewriter::SpriteSpec> sprites = {Mask("ImageBDIHelpMask", 668, 455),
                                                         spritewriter::FigureFrame("V3_AskValueBack", 412, 197),
                                                         Mask("V3_AskValueBackMask", 412, 197)};
        for (const char* name : {"V3_AskValueLine", "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H"})
            sprites.push_back(spritewriter::FigureFrame(name, 92, 24));
        return new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, sprites);
    }();
    SetDirectXDraw(&database->display);
    Global::GetInstance().SetViewSize(1024, 768);
}

std::string WritePage(const std::filesystem::path& dir) {
    const int w = 668, h = 455;
    const size_t stride = (w + 3) & ~3;
    std::vector<uint8_t> f(54 + 1024 + stride * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    f[26] = 1, f[28] = 8;
    for (size_t i = 0; i < 256; ++i) f[54 + i * 4] = f[55 + i * 4] = f[56 + i * 4] = uint8_t(i);
    for (size_t i = 54 + 1024; i < f.size(); ++i) f[i] = uint8_t((i * 7) % 254);
    const std::string path = (dir / "help_page.bmp").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    return path;
}

void BM_HelpPageReadBuiltAndDrawn(benchmark::State& state) {
    MakeSprites();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("help-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string page = WritePage(dir);
    V3_DisplayHelpDlg::SetPagePath([page](int) { return page; });
    V3_DisplayHelpDlg& book = V3_DisplayHelpDlg::GetInstance();
    for (auto _ : state) {
        book.ShowPage(5);  // a new visit: the page is read again
        book.Draw(nullptr);
        if (!book.IsPageLoaded()) state.SkipWithError("the page was not built");
    }
    book.Hide();
    V3_DisplayHelpDlg::SetPagePath(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HelpPageReadBuiltAndDrawn)->Unit(benchmark::kMillisecond);

void BM_FrameWithAnOpenPrompt(benchmark::State& state) {
    MakeSprites();
    CountingTextDevice device;
    RootBoxUI& root = RootBoxUI::GetInstance();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey{}, "Channel name:", "Traders", 20, 0);
    prompt.SetSecondField("Password:", "secret", 16, 0);
    prompt.SetButtons("Join", "Cancel", 0, 0, false);
    prompt.SetPosition(300, 280);
    prompt.Open(1, false);
    root.SetModalBox(&prompt);
    for (auto _ : state) root.Draw(nullptr);
    BoxUi::ClearModalBox();
    prompt.ForceClose();
}
BENCHMARK(BM_FrameWithAnOpenPrompt)->Unit(benchmark::kMicrosecond);

}  // namespace

// The merchant window's list work: building 200 rows whose names are 200 characters long (each
// name rendered and shortened to its column, each row's spin buttons taking their pictures from a
// generated sprite database), a frame of the window with those rows (time per frame; the text
// pieces drawn after the first frame are counted: only the title is drawn again, labels that
// re-rendered on an idle frame would show there), and a spin click with its funds check and value
// texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/items/V3_BuyDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "world/VRKPlayer.h"

namespace {

class MerchantSizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 24; }
    uint16_t GetHeight() const override { return 24; }
};

std::vector<MerchantItem> LongList() {
    std::vector<MerchantItem> list;
    for (uint32_t i = 0; i < 200; ++i) {
        MerchantItem m;
        m.id = i + 1;
        m.price = 10 + i;
        m.useColour = true;
        m.colour = 0xFFFFFF;
        m.name = std::string(196, char('a' + i % 26)) + std::to_string(1000 + i);
        list.push_back(std::move(m));
    }
    return list;
}

// The window's and the rows' pictures, generated once for the process (the windows keep their
// sprites until exit).
spritewriter::GeneratedSpriteDatabase& MerchantSprites() {
    static auto* database = [] {
        std::vector<spritewriter::SpriteSpec> sprites;
        for (const char* name : {"V3_SpinUP_N", "V3_SpinUP_H", "V3_SpinDN_N", "V3_SpinDN_H"})
            sprites.push_back(spritewriter::FigureFrame(name, 15, 10));
        sprites.push_back(spritewriter::FigureFrame("V3_BuyBack", 608, 455));
        sprites.push_back(spritewriter::FigureFrame("V3_BuyBackListSelect", 384, 38));
        return new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, sprites);
    }();
    return *database;
}

struct MerchantScene {
    CountingTextDevice device;
    MerchantSizedSprite icon;
    MerchantScene() {
        SetDirectXDraw(&MerchantSprites().display);
        Global::GetInstance().SetViewSize(1024, 768);
        V3_BuyDlg::GetInstance().SetIconSource([this](uint16_t) -> CV2Sprite* { return &icon; });
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(1) << 40);
    }
    ~MerchantScene() {
        V3_BuyDlg& window = V3_BuyDlg::GetInstance();
        if (window.IsVisible()) window.Hide();
        window.SetIconSource({});
        SetDirectXDraw(nullptr);
    }
};

void BM_MerchantBuild200Rows(benchmark::State& state) {
    MerchantScene scene;
    const std::vector<MerchantItem> list = LongList();
    V3_BuyDlg& window = V3_BuyDlg::GetInstance();
    for (auto _ : state) {
        window.SetBuyList(list);  // a second list closes the window: every list rebuilds the rows
        benchmark::DoNotOptimize(window.List().RowCount());
    }
}
BENCHMARK(BM_MerchantBuild200Rows)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_MerchantFrameWith200Rows(benchmark::State& state) {
    MerchantScene scene;
    V3_BuyDlg& window = V3_BuyDlg::GetInstance();
    if (window.IsVisible()) window.Hide();
    window.SetBuyList(LongList());
    window.Draw(nullptr);
    const long firstTextOuts = scene.device.textOuts;
    for (auto _ : state) window.Draw(nullptr);
    state.counters["text_after_first_frame"] = double(scene.device.textOuts - firstTextOuts);
}
BENCHMARK(BM_MerchantFrameWith200Rows)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_MerchantSpinClick(benchmark::State& state) {
    MerchantScene scene;
    V3_BuyDlg& window = V3_BuyDlg::GetInstance();
    if (window.IsVisible()) window.Hide();
    window.SetBuyList(LongList());
    window.List().SelectRow(100);
    bool raise = true;
    for (auto _ : state) {
        window.Spin(raise);
        raise = !raise;
    }
}
BENCHMARK(BM_MerchantSpinClick)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The options window's list rebuild (every click, Reset, Low CPU and the re-application after a
// character switch): the Combat category (18 rows with their check boxes), and the whole
// re-application of the display options to the HUD windows.
#include <benchmark/benchmark.h>

#include "Interface/options/OptionCatalogue.h"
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
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {

void BM_ShowCombatCategory(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    Global::GetInstance().SetViewSize(1024, 768);
    V3OptionsDlg& window = V3OptionsDlg::GetInstance();
    for (auto _ : state) {
        window.ShowCategory(options::kCombat);
        benchmark::DoNotOptimize(window.List().RowCount());
    }
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_ShowCombatCategory)->Unit(benchmark::kMicrosecond);

void BM_ApplyAll(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    Global::GetInstance().SetViewSize(1024, 768);
    V3OptionsDlg& window = V3OptionsDlg::GetInstance();
    window.ShowCategory(options::kCombat);
    for (auto _ : state) window.ApplyAll();
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_ApplyAll)->Unit(benchmark::kMicrosecond);

}  // namespace

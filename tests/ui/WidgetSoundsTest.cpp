// The widgets' shared sounds when windows are made on two threads at once: the delivery thread
// makes a window on its first message while the UI thread makes and opens others.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/PreviewButtonUi.h"
#include "ui/SliderUI.h"
#include "ui/UiState.h"

namespace {

class SoundPanel : public BoxUi {};

std::vector<std::unique_ptr<GameUi>> MakeWidgets() {
    std::vector<std::unique_ptr<GameUi>> made;
    for (int i = 0; i < 100; ++i) {
        made.push_back(std::make_unique<SoundPanel>());
        made.push_back(std::make_unique<ButtonUi>(nullptr, "OK", 0));
        made.push_back(std::make_unique<ListUI>(nullptr));
        made.push_back(std::make_unique<PreviewButtonUi>(nullptr));
        made.push_back(std::make_unique<SliderUI>(nullptr));
    }
    return made;
}

// Each widget kind makes its sounds on first need and every later widget reads them; without
// sound hooks none is made, so every widget asks again. A race on the handles is ThreadSanitizer's
// to report.
TEST(WidgetSoundsAcrossThreads, WidgetsMadeAndOpenedOnTwoThreadsAtOnce) {
    SetUiSoundHooks({});
    std::vector<std::unique_ptr<GameUi>> delivered;
    std::thread delivery([&delivered] { delivered = MakeWidgets(); });
    SoundPanel shown;
    for (int i = 0; i < 100; ++i) {
        shown.Show(false, true);
        shown.Hide();
    }
    std::vector<std::unique_ptr<GameUi>> mine = MakeWidgets();
    delivery.join();
    EXPECT_EQ(delivered.size(), mine.size());
}

}  // namespace

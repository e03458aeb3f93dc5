// The widgets' shared sounds: a sound that could not be made is made by the next widget that needs
// it, new sound hooks make their own, and windows are made on two threads at once (the delivery
// thread makes a window on its first message while the UI thread makes and opens others).
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/PreviewButtonUi.h"
#include "ui/SliderUI.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

namespace {

class SoundPanel : public BoxUi {};

// The widget action of the calling thread, under which the play hook files the handle it plays.
thread_local const char* t_widgetSoundsAction = "";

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

// The sound hooks of these cases: the first `failures` calls of `create` make nothing (the sound
// engine not ready, or the hooks taken away between a widget's look and its making), every later
// one a handle of its own; `made` counts the calls.
struct WidgetSoundsFlakyHooks {
    int failures = 0;
    int made = 0;
    std::deque<std::string> handles;  // kept while the case runs
    void Install() {
        UiSoundHooks hooks;
        hooks.create = [this](const std::string& name) -> UiSoundHandle {
            if (made++ < failures) return nullptr;
            return &handles.emplace_back(name);
        };
        SetUiSoundHooks(hooks);
    }
    ~WidgetSoundsFlakyHooks() { SetUiSoundHooks({}); }
};

// A shared sound that came out null is not kept: the next call makes it, and that one is kept.
TEST(WidgetSoundsMaking, ASoundThatCameOutNullIsMadeByTheNextCall) {
    for (WidgetSound sound : {WidgetSound::kPress, WidgetSound::kRelease, WidgetSound::kBox}) {
        SCOPED_TRACE(int(sound));
        WidgetSoundsFlakyHooks hooks;
        hooks.failures = 1;
        hooks.Install();
        EXPECT_EQ(GetWidgetSound(sound), nullptr);
        const UiSoundHandle made = GetWidgetSound(sound);
        ASSERT_NE(made, nullptr) << "the null of the first call was kept";
        EXPECT_EQ(GetWidgetSound(sound), made);
        EXPECT_EQ(hooks.made, 2) << "made once it worked";
    }
}

// Without hooks nothing is made and nothing kept; hooks set later make the sound, and hooks that
// replace them make their own (a handle of the old hooks is not played through the new).
TEST(WidgetSoundsMaking, HooksSetOrReplacedLaterMakeTheirOwnSound) {
    SetUiSoundHooks({});
    EXPECT_EQ(GetWidgetSound(WidgetSound::kPress), nullptr);
    WidgetSoundsFlakyHooks first;
    first.Install();
    const UiSoundHandle firstHandle = GetWidgetSound(WidgetSound::kPress);
    ASSERT_NE(firstHandle, nullptr);
    EXPECT_EQ(GetWidgetSound(WidgetSound::kPress), firstHandle);
    WidgetSoundsFlakyHooks second;
    second.Install();
    const UiSoundHandle secondHandle = GetWidgetSound(WidgetSound::kPress);
    EXPECT_EQ(second.made, 1);
    EXPECT_NE(secondHandle, firstHandle);
    EXPECT_EQ(GetWidgetSound(WidgetSound::kPress), secondHandle);
    SetUiSoundHooks({});
    EXPECT_EQ(GetWidgetSound(WidgetSound::kPress), nullptr) << "no hooks, no sound";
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

// What the sound hooks saw: the sounds made, by name, and the handles each widget action played.
struct WidgetSoundsSeen {
    std::mutex mutex;
    std::map<std::string, int> made;
    std::map<std::string, std::set<UiSoundHandle>> played;
};

// Eight threads make their first widgets at the same moment, every kind of widget, while making a
// sound takes a while (a sound engine loading its effect): each sound is made at most once (one
// made twice is lost, its handle overwritten), and every widget plays the one handle of its sound.
// The sounds live as long as the process; these hooks are new, so each is made here once.
TEST(WidgetSoundsAcrossThreads, EachSharedSoundIsMadeOnceWhenEightThreadsNeedItAtOnce) {
    WidgetSoundsSeen seen;
    UiSoundHooks hooks;
    hooks.create = [&seen](const std::string& name) -> UiSoundHandle {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard<std::mutex> hold(seen.mutex);
        ++seen.made[name];
        return new std::string(name);  // kept by the widgets for the whole process
    };
    hooks.play = [&seen](UiSoundHandle sound, uint8_t) {
        std::lock_guard<std::mutex> hold(seen.mutex);
        seen.played[t_widgetSoundsAction].insert(sound);
    };
    SetUiSoundHooks(hooks);

    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&start, t] {
            start.arrive_and_wait();
            switch (t % 4) {
                case 0: {
                    SoundPanel box;
                    t_widgetSoundsAction = "box shown";
                    box.Show(false, true);
                    box.Hide();
                    break;
                }
                case 1: {
                    ButtonUi button(EmptyEvent::Instance(), "OK", 0);
                    t_widgetSoundsAction = "button pressed";
                    button.LeftButtonDown({1, 1});
                    break;
                }
                case 2: {
                    PreviewButtonUi preview(EmptyEvent::Instance());
                    t_widgetSoundsAction = "button pressed";
                    preview.LeftButtonUp({1, 1});
                    break;
                }
                default: {
                    ListUI list(nullptr);
                    SliderUI slider(nullptr);
                    break;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    SetUiSoundHooks({});

    for (const auto& [name, count] : seen.made) EXPECT_EQ(count, 1) << "\"" << name << "\" made " << count << " times";
    for (const auto& [action, handles] : seen.played)
        EXPECT_EQ(handles.size(), 1u) << action << " played " << handles.size() << " different handles";
    EXPECT_EQ(seen.played.size(), 2u) << "a box and a press were heard";
}

}  // namespace

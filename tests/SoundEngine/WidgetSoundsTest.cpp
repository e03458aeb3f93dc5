// The widgets' sounds as the program wires them: named sound objects of the sound engine, made
// once per widget kind, heard through the mixer, and freed by the shutdown's resource step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/NamedSounds.h"
#include "app/wiring/Wiring.h"
#include "tests/SoundEngine/SoundEnv.h"
#include "ui/ButtonUi.h"
#include "ui/UiState.h"

namespace {

using soundtest::SoundEnv;

class WidgetSounds : public SoundEnv {
public:
    void SetUp() override {
        SoundEnv::SetUp();
        WriteBank({Entry(kPressSoundName, std::vector<uint8_t>(400, 0x40)),
                   Entry(kReleaseSoundName, std::vector<uint8_t>(400, 0x30))});
        StartAudio();
    }
    void TearDown() override {
        SetUiSoundHooks({});
        ReleaseNamedSounds();
        SoundEnv::TearDown();
    }
    // True when the mixer puts out anything but silence.
    static bool Audible() {
        std::vector<float> out(2 * 256);
        MixerMix(out.data(), 256, 44100);
        return std::any_of(out.begin(), out.end(), [](float v) { return std::fabs(v) > 1e-6f; });
    }
};

TEST_F(WidgetSounds, EachCreationIsASoundOfItsOwnAndTheReleaseFreesThemAll) {
    void* a = CreateNamedSound(kPressSoundName);
    void* b = CreateNamedSound(kPressSoundName);
    void* missing = CreateNamedSound("No such sound");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(CountNamedSounds(), 3u);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 2u);

    PlayNamedSound(missing, 1);  // a missing effect stays silent
    PlayNamedSound(nullptr, 1);
    EXPECT_FALSE(Audible());
    PlayNamedSound(a, 1);
    EXPECT_TRUE(Audible());

    ReleaseNamedSounds();
    EXPECT_EQ(CountNamedSounds(), 0u);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 0u);
    EXPECT_FALSE(Audible());
}

TEST_F(WidgetSounds, AButtonIsHeardThroughTheSoundEngineUntilTheShutdownFreesItsSounds) {
    ExitState::Hooks exitHooks;
    bool earlierStepRan = false;
    exitHooks.freeResources = [&] { earlierStepRan = true; };
    startup::WireUiSounds(exitHooks);

    ButtonUi button(EmptyEvent::Instance(), "OK", 0);
    EXPECT_EQ(CountNamedSounds(), 2u);  // press and release, made once for every button
    ButtonUi other(EmptyEvent::Instance(), "Cancel", 0);
    EXPECT_EQ(CountNamedSounds(), 2u);

    EXPECT_FALSE(Audible());
    button.LeftButtonDown({1, 1});
    EXPECT_TRUE(Audible());

    ASSERT_TRUE(exitHooks.freeResources);
    exitHooks.freeResources();
    EXPECT_TRUE(earlierStepRan);
    EXPECT_EQ(CountNamedSounds(), 0u);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 0u);
    EXPECT_EQ(FxBank::Instance().GetRefCount(1), 0u);

    // The button keeps its freed handles: nothing plays them any more.
    Audible();
    other.LeftButtonDown({1, 1});
    other.LeftButtonUp({1, 1});
    EXPECT_FALSE(Audible());
}

}  // namespace

// The mixer driven by the platform's SDL audio stream (SDL's dummy audio driver under CTest).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Platform.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundServices.h"

namespace {

TEST(SdlAudio, TheAudioThreadMixesThroughTheSoundManager) {
    if (!std::getenv("SDL_AUDIO_DRIVER")) setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    SetSoundServices(SoundServices{});
    {
        SoundManager manager;
        std::string error;
        ASSERT_TRUE(manager.Create(nullptr, 44100, 16, 2, &error, false)) << error;
        EXPECT_TRUE(SoundManager::IsAudioAvailable());
        EXPECT_TRUE(sound::StartAudio());  // already open: true at once

        MixBuffer* voice = MixerCreateBuffer(44100, 1, 16, 44100 * 2);
        ASSERT_NE(voice, nullptr);
        MixerPlayBuffer(voice, true);
        // The dummy device consumes audio in real time: the voice moves within a few callbacks.
        bool moved = false;
        for (int i = 0; i < 30000 && !moved; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            moved = MixerGetBufferPosition(voice) != 0;
        }
        EXPECT_TRUE(moved);
        MixerReleaseBuffer(voice);
    }
    qyx::platform::StopPlatform();
}

}  // namespace

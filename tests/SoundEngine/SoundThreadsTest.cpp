// Sound objects and streamed buffers used from several threads while the mixer runs and the
// manager's threads refill and fade: nothing may be used after it was freed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundObject.h"
#include "tests/SoundEngine/SoundEnv.h"

namespace {

using soundtest::SoundEnv;

class LoopSource final : public R9Filter {
public:
    LoopSource() : bytes_(8820, 0x11) {
        format_.formatTag = 1;
        format_.channels = 1;
        format_.samplesPerSec = 44100;
        format_.bitsPerSample = 16;
        format_.blockAlign = 2;
        format_.avgBytesPerSec = 88200;
    }
    bool Read(uint32_t from, uint32_t to, void* buffer) override {
        if (from >= to || to > bytes_.size()) return false;
        std::memcpy(buffer, bytes_.data() + from, to - from);
        return true;
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    const WaveFormat* GetFormat() override { return &format_; }

private:
    std::vector<uint8_t> bytes_;
    WaveFormat format_;
};

TEST_F(SoundEnv, ObjectsAndStreamsAcrossThreads) {
    WriteBank({Entry("Click", Ramp(400)), Entry("General error sound", Ramp(100))});
    manager = std::make_unique<SoundManager>();
    std::string error;
    ASSERT_TRUE(manager->Create(nullptr, 44100, 16, 2, &error, true));  // refill and fade threads run

    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        std::vector<float> out(2 * 256);
        while (!stop) MixerMix(out.data(), 256, 44100);
    });

    SoundObject shared;
    std::vector<std::thread> users;
    for (int t = 0; t < 4; ++t) {
        users.emplace_back([&, t] {
            LoopSource source;
            for (int i = 0; i < 150; ++i) {
                shared.Create("Click", 2);
                shared.Play(1);
                SoundObject copy;
                copy.Duplicate(shared);
                copy.Play(1);
                if (i % 3 == t % 3) shared.Stop();
                shared.Release(false);

                auto streamed = std::make_unique<SoundBuffer>();
                streamed->Create(&source, SoundBuffer::kStreamed, 50);
                streamed->Play(true);
                if (i % 5 == 0) manager->FadeOut(streamed.get(), 0);
                streamed->Refill();
                streamed.reset();  // may still be in the refill thread's pass or being faded
            }
        });
    }
    for (std::thread& u : users) u.join();
    stop = true;
    mixer.join();
    EXPECT_EQ(manager->GetStreamedCount(), 0u);
    EXPECT_EQ(manager->GetFadedSound(), nullptr);
    shared.Release(true);
}

}  // namespace

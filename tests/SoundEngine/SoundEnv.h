// A sound environment for tests: hooks driven by plain variables, a sound manager whose audio
// "started" (the mixer is driven by hand, no threads), and the effect bank read from a fixture.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundServices.h"
#include "tests/SoundEngine/Mp3Fixtures.h"
#include "tools/soundgen/SoundFiles.h"

namespace soundtest {

struct Options {
    std::atomic<bool> quitting{false};
    std::atomic<bool> inGame{true};
    std::atomic<bool> muted{false};
    std::atomic<int> soundVolume{20};
    std::atomic<int> musicVolume{18};
    std::atomic<int> ambianceVolume{18};
    std::atomic<bool> oldMusic{false};
    std::atomic<bool> audioStarts{true};
    std::atomic<int> tileMusic{9};
    std::atomic<int> tileAmbience{0};
    std::vector<std::string> traces;
};

class SoundEnv : public ::testing::Test {
public:
    void SetUp() override {
        SoundServices s;
        Options* o = &opts;
        s.isQuitting = [o] { return o->quitting.load(); };
        s.isInGame = [o] { return o->inGame.load(); };
        s.getMuted = [o] { return o->muted.load(); };
        s.getSoundVolume = [o] { return o->soundVolume.load(); };
        s.getMusicVolume = [o] { return o->musicVolume.load(); };
        s.getAmbiantFxVolume = [o] { return o->ambianceVolume.load(); };
        s.getOldMusic = [o] { return o->oldMusic.load(); };
        s.startAudio = [o] { return o->audioStarts.load(); };
        s.trace = [o](const std::string& line) { o->traces.push_back(line); };
        s.soundFxPath = [](const std::string& name) { return (TempDir() / "Sounds" / "Fx" / name).string(); };
        s.musicPath = [](const std::string& name) { return (TempDir() / "Sounds" / "Music" / name).string(); };
        s.playerTile = [](int& x, int& y) {
            x = 10;
            y = 20;
            return true;
        };
        s.musicArea = [o](int, int) { return o->tileMusic.load(); };
        s.ambienceArea = [o](int, int) { return o->tileAmbience.load(); };
        SetSoundServices(s);
        FxBank::Instance().Reset();
        FxBank::Instance().SetPath("");
    }

    void TearDown() override {
        manager.reset();
        FxBank::Instance().Reset();
        SetSoundServices(SoundServices{});
    }

    // A manager with audio available (no threads).
    void StartAudio() {
        manager = std::make_unique<SoundManager>();
        std::string error;
        ASSERT_TRUE(manager->Create(nullptr, 44100, 16, 2, &error, false));
    }

    // Writes the bank (scrambled) to the sound-effect folder.
    static std::string WriteBank(const std::vector<soundgen::FxEntry>& entries, const std::string& name = "fx.vsb") {
        std::filesystem::create_directories(TempDir() / "Sounds" / "Fx");
        const std::string path = (TempDir() / "Sounds" / "Fx" / name).string();
        soundgen::WriteBytes(path, soundgen::Scramble(soundgen::BuildFxBank(entries)));
        return path;
    }

    static soundgen::FxEntry Entry(const std::string& name, std::vector<uint8_t> data, uint16_t rate = 22050,
                                   uint8_t bits = 16) {
        soundgen::FxEntry e;
        e.name = name;
        e.rate = rate;
        e.bits = bits;
        e.data = std::move(data);
        return e;
    }

    // The loudest sample of the next 256 frames the mixer puts out.
    static float MixPeak() {
        std::vector<float> out(2 * 256);
        MixerMix(out.data(), 256, 44100);
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    }

    static std::vector<uint8_t> Ramp(size_t n, uint8_t start = 0) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(start + i);
        return v;
    }

    Options opts;
    std::unique_ptr<SoundManager> manager;
};

}  // namespace soundtest

#include <gtest/gtest.h>

#include <cstring>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/SoundSources.h"
#include "tests/SoundEngine/SoundEnv.h"

namespace {

using soundtest::SoundEnv;

std::vector<FxBank::Entry> Parse(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
    std::vector<FxBank::Entry> entries;
    const bool ok = FxBank::ParseIndex(
        [&](void* out, uint32_t n, uint64_t off) {
            if (off > bytes.size() || n > bytes.size() - off) return false;
            std::memcpy(out, bytes.data() + off, n);
            return true;
        },
        bytes.size(), entries);
    if (whole) *whole = ok;
    return entries;
}

TEST(FxBankIndex, ReadsRecordsInFileOrder) {
    const auto bytes = soundgen::BuildFxBank({SoundEnv::Entry("Door", SoundEnv::Ramp(6), 11025, 8),
                                              SoundEnv::Entry("General error sound", SoundEnv::Ramp(4), 22050, 16)});
    bool whole = false;
    const auto entries = Parse(bytes, &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Door");
    EXPECT_EQ(entries[0].rate, 11025);
    EXPECT_EQ(entries[0].bits, 8);
    EXPECT_EQ(entries[0].size, 6u);
    EXPECT_EQ(entries[1].offset, entries[0].offset + 6);
    EXPECT_EQ(entries[1].refs, 0u);
    EXPECT_EQ(entries[1].format, nullptr);
}

TEST(FxBankIndex, DamagedIndexesAreCheckedAgainstTheFileSize) {
    const auto good =
        soundgen::BuildFxBank({SoundEnv::Entry("a", SoundEnv::Ramp(4)), SoundEnv::Entry("bb", SoundEnv::Ramp(4)),
                               SoundEnv::Entry("ccc", SoundEnv::Ramp(4))});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool whole;
        size_t kept;
    };
    std::vector<Case> cases;
    cases.push_back({"too short for a count", {1, 0}, false, 0});
    {
        auto b = good;
        b[0] = 0xFF;
        b[1] = 0xFF;  // 65535 records cannot fit
        cases.push_back({"count too large", b, false, 0});
    }
    {
        auto b = good;
        // Records take 12 bytes plus the name: "a" at 4, "bb" at 17, "ccc" at 31.
        b[31] = 200;  // third record's name length runs past the end
        cases.push_back({"record past the end", b, false, 2});
    }
    {
        auto b = good;
        b[9] = 0x7F;  // first entry's data offset far outside the file
        cases.push_back({"data outside the file", b, true, 2});
    }
    {
        auto b = good;
        b[27] = 0xFF;  // second entry's size makes offset + size overflow 32 bits
        b[26] = 0xFF;
        cases.push_back({"size overflow", b, true, 2});
    }
    for (const Case& c : cases) {
        bool whole = true;
        const auto entries = Parse(c.bytes, &whole);
        EXPECT_EQ(whole, c.whole) << c.what;
        EXPECT_EQ(entries.size(), c.kept) << c.what;
    }
}

TEST_F(SoundEnv, BankLookupIgnoresCaseAndTheFirstEntryWins) {
    WriteBank({Entry("Click", Ramp(8)), Entry("CLICK", Ramp(8, 100)), Entry("General error sound", Ramp(4))});
    FxBank& bank = FxBank::Instance();
    const FxFormat* f = nullptr;
    EXPECT_EQ(bank.Lookup("general ERROR sound", &f), 2);
    EXPECT_EQ(bank.Lookup("click", &f), 0);
    const FxFormat* untouched = reinterpret_cast<const FxFormat*>(0x1);
    EXPECT_EQ(bank.Lookup("missing", &untouched), -1);
    EXPECT_EQ(untouched, reinterpret_cast<const FxFormat*>(0x1));
    EXPECT_EQ(bank.GetEntryCount(), 3u);
}

TEST_F(SoundEnv, BankReferenceCountsShareOneFormatRecord) {
    WriteBank({Entry("Hit", Ramp(10), 44100, 8)});
    FxBank& bank = FxBank::Instance();
    const FxFormat* a = nullptr;
    const FxFormat* b = nullptr;
    ASSERT_EQ(bank.Lookup("Hit", &a), 0);
    ASSERT_EQ(bank.Lookup("hit", &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->rate, 44100);
    EXPECT_EQ(a->bits, 8);
    EXPECT_EQ(a->size, 10u);
    EXPECT_EQ(bank.GetRefCount(0), 2u);
    bank.Release(0);
    EXPECT_EQ(bank.GetRefCount(0), 1u);
    bank.Release(0);
    EXPECT_EQ(bank.GetRefCount(0), 0u);
    bank.Release(0);  // never below zero
    EXPECT_EQ(bank.GetRefCount(0), 0u);
    bank.Release(7);  // unknown index: nothing
}

TEST_F(SoundEnv, BankReadsEntryBytesWithinTheEntry) {
    WriteBank({Entry("one", Ramp(16, 1)), Entry("two", Ramp(16, 50))});
    FxBank& bank = FxBank::Instance();
    ASSERT_EQ(bank.Lookup("two", nullptr), 1);
    uint8_t out[8] = {};
    EXPECT_EQ(bank.Read(1, 4, 4, out), 1);
    EXPECT_EQ(out[0], 54);
    EXPECT_EQ(out[3], 57);
    EXPECT_EQ(bank.Read(1, 0, 0, out), 0);
    EXPECT_EQ(bank.Read(1, 0, 4, nullptr), 0);
    EXPECT_EQ(bank.Read(1, 12, 8, out), 0);  // runs past the entry
    EXPECT_EQ(bank.Read(1, -1, 2, out), 0);
    EXPECT_EQ(bank.Read(9, 0, 2, out), 0);
}

TEST_F(SoundEnv, MissingOrClosedBankFindsNothing) {
    std::filesystem::remove(soundtest::TempDir() / "Sounds" / "Fx" / "fx.vsb");
    EXPECT_EQ(FxBank::Instance().Lookup("General error sound", nullptr), -1);
    FxBank::Instance().Reset();
    WriteBank({Entry("General error sound", Ramp(4))});
    EXPECT_EQ(FxBank::Instance().Lookup("General error sound", nullptr), 0);
    FxBank::Instance().Close();
    EXPECT_EQ(FxBank::Instance().Lookup("General error sound", nullptr), -1);
}

TEST_F(SoundEnv, BankSourceFormatsByMode) {
    StartAudio();
    WriteBank({Entry("Mono16", Ramp(8), 22050, 16), Entry("General error sound", Ramp(4), 11025, 8)});
    R9VSBFilter mono;
    mono.Open("Mono16", 2);
    const WaveFormat* f = mono.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->formatTag, 1);
    EXPECT_EQ(f->channels, 1);
    EXPECT_EQ(f->samplesPerSec, 22050u);
    EXPECT_EQ(f->bitsPerSample, 16);
    EXPECT_EQ(f->blockAlign, 2);
    EXPECT_EQ(f->avgBytesPerSec, 44100u);
    EXPECT_EQ(mono.GetSize(), 8u);

    R9VSBFilter stereo;
    stereo.Open("mono16", 1);
    EXPECT_EQ(stereo.GetFormat()->channels, 2);
    EXPECT_EQ(stereo.GetFormat()->blockAlign, 4);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 2u);

    uint8_t out[4];
    ASSERT_TRUE(mono.Read(2, 6, out));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[3], 5);
    EXPECT_FALSE(mono.Read(4, 4, out));
    EXPECT_FALSE(mono.Read(0, 2, nullptr));

    R9VSBFilter missing;
    missing.Open("No such sound", 2);
    EXPECT_EQ(missing.GetIndex(), 1);  // "General error sound"
    EXPECT_EQ(missing.GetFormat()->bitsPerSample, 8);

    stereo.Close();
    mono.Close();
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 0u);
}

TEST_F(SoundEnv, BankSourceWithoutFallbackOrAudioIsSilent) {
    WriteBank({Entry("Only", Ramp(8))});
    R9VSBFilter noAudio;
    noAudio.Open("Only", 2);  // audio unavailable: nothing looked up
    EXPECT_EQ(noAudio.GetIndex(), -1);
    EXPECT_EQ(noAudio.GetSize(), 0u);
    EXPECT_EQ(noAudio.GetFormat(), nullptr);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 0u);

    StartAudio();
    R9VSBFilter none;
    none.Open("Missing", 2);  // no "General error sound" either
    EXPECT_EQ(none.GetIndex(), -1);
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(none.GetFormat(), nullptr);
}

// --- WAVE source ---

TEST(WaveSource, ReadsFormatAndDataChunk) {
    const auto samples = SoundEnv::Ramp(11, 3);
    const auto bytes = soundgen::BuildWave(22050, 1, 8, samples, {{"LIST", SoundEnv::Ramp(5)}});
    const std::string path = soundtest::WriteFile("ok.wav", bytes);
    R9WaveFilter wave;
    ASSERT_EQ(wave.Open(path.c_str()), 0);
    EXPECT_EQ(wave.GetSize(), 11u);
    EXPECT_EQ(wave.GetFormat()->samplesPerSec, 22050u);
    EXPECT_EQ(wave.GetFormat()->channels, 1);
    EXPECT_EQ(wave.GetFormat()->bitsPerSample, 8);
    EXPECT_EQ(wave.GetFormat()->extraSize, 0);
    uint8_t out[4];
    ASSERT_TRUE(wave.Read(0, 4, out));
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], 6);
    EXPECT_TRUE(wave.Read(7, 11, out));
    EXPECT_FALSE(wave.Read(8, 12, out));  // past the data chunk
    EXPECT_FALSE(wave.Read(3, 3, out));
    wave.Close();
    EXPECT_FALSE(wave.Read(0, 4, out));
}

TEST(WaveSource, RefusesBadFiles) {
    const auto good = soundgen::BuildWave(44100, 2, 16, SoundEnv::Ramp(8));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    };
    std::vector<Case> cases;
    cases.push_back({"too short", {'R', 'I', 'F'}, R9WaveFilter::kNotWave});
    {
        auto b = good;
        b[8] = 'X';
        cases.push_back({"not WAVE", b, R9WaveFilter::kNotWave});
    }
    {
        auto b = good;
        b[4] = 0xF0;  // RIFF size past the file
        cases.push_back({"RIFF too long", b, R9WaveFilter::kBadChunk});
    }
    {
        auto b = good;
        b[16] = 0xF0;  // "fmt " size past the RIFF chunk
        cases.push_back({"fmt too long", b, R9WaveFilter::kBadChunk});
    }
    {
        auto b = good;
        b[40] = 0x40;  // "data" size past the RIFF chunk
        cases.push_back({"data too long", b, R9WaveFilter::kBadChunk});
    }
    {
        auto b = soundgen::BuildWave(44100, 2, 16, {});
        b.resize(b.size() - 8);  // no data chunk
        b[4] = static_cast<uint8_t>(b.size() - 8);
        cases.push_back({"no data", b, R9WaveFilter::kNoData});
    }
    {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0};
        cases.push_back({"data before fmt only", b, R9WaveFilter::kNoFormat});
    }
    {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 16, 0, 0, 0, 'W', 'A', 'V', 'E',
                                  'f', 'm', 't', ' ', 4,  0, 0, 0, 1,   0,   1,   0};
        cases.push_back({"short fmt", b, R9WaveFilter::kNoFormat});
    }
    {
        auto b = good;
        b.resize(b.size() - 3);  // cut inside the samples
        cases.push_back({"truncated", b, R9WaveFilter::kBadChunk});
    }
    for (const Case& c : cases) {
        R9WaveFilter wave;
        EXPECT_EQ(wave.OpenMemory(c.bytes.data(), c.bytes.size()), c.result) << c.what;
        EXPECT_FALSE(wave.IsOpen()) << c.what;
        uint8_t out[2];
        EXPECT_FALSE(wave.Read(0, 2, out)) << c.what;
    }
    R9WaveFilter missing;
    EXPECT_EQ(missing.Open("/nonexistent/file.wav"), R9WaveFilter::kCannotOpen);
}

}  // namespace

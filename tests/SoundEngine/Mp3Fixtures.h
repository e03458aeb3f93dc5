// MP3 files made at test set-up: a sox signal encoded by lame, cached per test process.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace soundtest {

inline std::filesystem::path TempDir() {
    // Heap-held so that the removal at exit never sees a destroyed path.
    static const std::string* dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "morvane-sound-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        if (!made) return new std::string(std::filesystem::temp_directory_path().string());
        auto* kept = new std::string(made);
        static const std::string* forRemoval = kept;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*forRemoval, ec);
        });
        return kept;
    }();
    return std::filesystem::path(*dir);
}

// A sine of the given length, rate and channel count at half scale; "" when the tools failed.
inline std::string MakeMp3(const std::string& name, double seconds, int rate = 44100, int channels = 2, int hz = 440) {
    const std::filesystem::path mp3 = TempDir() / (name + ".mp3");
    if (std::filesystem::exists(mp3)) return mp3.string();
    const std::filesystem::path wav = TempDir() / (name + ".wav");
    const std::string sox = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" +
                            wav.string() + "' synth " + std::to_string(seconds) + " sine " + std::to_string(hz) +
                            " vol 0.5";
    const std::string lame = "lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'";
    if (std::system(sox.c_str()) != 0 || std::system(lame.c_str()) != 0) return "";
    return mp3.string();
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p = TempDir() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

}  // namespace soundtest

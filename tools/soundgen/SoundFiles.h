// Writers for the sound files the client reads: the effect bank "fx.vsb" (plain or scrambled)
// and short RIFF/WAVE files. Used by the soundgen tool and by the tests to make fixtures.
#pragma once
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataFile.h"

namespace soundgen {

inline void PutU8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    PutU8(out, v);
    PutU8(out, v >> 8);
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v);
    PutU16(out, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

struct FxEntry {
    std::string name;  // at most 255 bytes
    uint16_t rate = 22050;
    uint8_t bits = 16;
    std::vector<uint8_t> data;
};

// The plain bytes of a bank: the count, the index, then every entry's data in order.
inline std::vector<uint8_t> BuildFxBank(const std::vector<FxEntry>& entries) {
    uint64_t indexSize = 4;
    for (const FxEntry& e : entries) indexSize += 1 + e.name.size() + 11;
    uint64_t total = indexSize;
    for (const FxEntry& e : entries) total += e.data.size();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    PutU32(out, static_cast<uint32_t>(entries.size()));
    uint64_t dataAt = indexSize;
    for (const FxEntry& e : entries) {
        PutU8(out, static_cast<uint32_t>(e.name.size()));
        for (char c : e.name) out.push_back(static_cast<uint8_t>(c));
        PutU32(out, static_cast<uint32_t>(dataAt));
        PutU32(out, static_cast<uint32_t>(e.data.size()));
        PutU16(out, e.rate);
        PutU8(out, e.bits);
        dataAt += e.data.size();
    }
    for (const FxEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

// Scrambles (or unscrambles) bank bytes as the data-file reader expects them on disk.
inline std::vector<uint8_t> Scramble(std::vector<uint8_t> bytes) {
    DataFile::Scramble(bytes.data(), bytes.size(), 0);
    return bytes;
}

struct WaveChunk {
    std::string id;  // 4 characters
    std::vector<uint8_t> body;
};

// A RIFF/WAVE file: "fmt " (16-byte PCM block) then "data", with optional chunks before them.
inline std::vector<uint8_t> BuildWave(int rate, int channels, int bits, const std::vector<uint8_t>& samples,
                                      const std::vector<WaveChunk>& before = {}) {
    size_t room = 4 + 24 + 8 + samples.size() + 1;
    for (const WaveChunk& c : before) room += 8 + c.body.size() + 1;
    std::vector<uint8_t> body;
    body.reserve(room);
    PutTag(body, "WAVE");
    auto chunk = [&](const std::string& id, const std::vector<uint8_t>& data) {
        for (size_t i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(i < id.size() ? id[i] : ' '));
        PutU32(body, static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        if (data.size() & 1) body.push_back(0);
    };
    for (const WaveChunk& c : before) chunk(c.id, c.body);
    std::vector<uint8_t> fmt;
    const int align = channels * bits / 8;
    PutU16(fmt, 1);
    PutU16(fmt, static_cast<uint32_t>(channels));
    PutU32(fmt, static_cast<uint32_t>(rate));
    PutU32(fmt, static_cast<uint32_t>(rate * align));
    PutU16(fmt, static_cast<uint32_t>(align));
    PutU16(fmt, static_cast<uint32_t>(bits));
    chunk("fmt ", fmt);
    chunk("data", samples);
    std::vector<uint8_t> out;
    out.reserve(body.size() + 8);
    PutTag(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A sine tone as PCM bytes: 16-bit signed little-endian or 8-bit unsigned, `channels` copies.
inline std::vector<uint8_t> Tone(int rate, int bits, int channels, double hz, double seconds, double amplitude = 0.5) {
    std::vector<uint8_t> out;
    const int frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 16)
                PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
            else
                PutU8(out, static_cast<uint32_t>(std::lround(128.0 + v * 127.0)));
        }
    }
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace soundgen

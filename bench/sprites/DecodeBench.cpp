// Sprite decoding per kind: a 64x64 and a 256x256 sprite of each kind decoded from its body into
// a surface (and run code kept compact), plus Blowfish deciphering speed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "display/IDirectXDraw.h"
#include "sprites/BlowFishEnc.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteFileSettings.h"

namespace {

struct Setup {
    Setup() : palettes("/nonexistent") {
        display.Init(nullptr, 8, 8);
        SetDirectXDraw(&display);
        db.SetPaletteManager(&palettes);
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = uint8_t(i);
            palette[3 * i + 1] = uint8_t(i * 3);
            palette[3 * i + 2] = uint8_t(255 - i);
        }
    }
    IDirectXDraw display;
    CV2PalManager palettes;
    CV2Database db;
    uint8_t palette[768];
};
Setup& SharedDecodeSetup() {
    static Setup s;
    return s;
}

std::vector<uint8_t> DecodeImage(int w4, int h) {
    std::vector<uint8_t> img(size_t(w4) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w4; ++x) {
            const int dx = x - w4 / 2, dy = y - h / 2;
            img[size_t(y) * w4 + x] = dx * dx + dy * dy < (w4 / 2) * (h / 2) ? uint8_t(1 + (x ^ y) % 250) : 0;
        }
    return img;
}

std::vector<uint8_t> DecodeRunCode(const std::vector<uint8_t>& img, int w4, int h) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        bool any = false;
        for (int x = 0; x < w4;) {
            if (img[size_t(y) * w4 + x] == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w4 && end - x < 1023 && img[size_t(y) * w4 + end] != 0) ++end;
            if (any) out.push_back(1);
            const int n = end - x;
            out.insert(out.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(n / 4), uint8_t(n % 4), 0});
            out.insert(out.end(), img.begin() + long(y) * w4 + x, img.begin() + long(y) * w4 + end);
            any = true;
            x = end;
        }
        if (!any) out.insert(out.end(), {0, 0, 0, 0, 0});
        out.push_back(y + 1 < h ? 2 : 0);
    }
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    uLongf n = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(n);
    compress2(out.data(), &n, in.data(), uLong(in.size()), 6);
    out.resize(n);
    return out;
}

// The stored body of a sprite of `kind` (sides above 180 are deflated as a whole).
std::vector<uint8_t> Body(uint16_t kind, int side, uint32_t& unpacked) {
    const int w4 = (side + 3) & ~3;
    const std::vector<uint8_t> img = DecodeImage(w4, side);
    std::vector<uint8_t> body;
    if (kind == 1) {
        body = img;
    } else if (kind == 2) {
        body = DecodeRunCode(img, w4, side);
    } else if (kind == 10) {
        std::vector<uint8_t> c(img);
        c.resize(BlowFishEnc::PaddedLength(uint32_t(c.size())), 0);
        BlowFishEnc bf(("Bench" + GetSpriteFileSettings().cipherKeySuffix).c_str());
        bf.Encrypt(c.data(), uint32_t(c.size()), c.data());
        body = {0, 0, 0, 0};
        body.insert(body.end(), c.begin(), c.end());
        unpacked = uint32_t(c.size());
    } else {
        const std::vector<uint8_t> z = Deflate(img);
        const uint32_t l = uint32_t(img.size());
        body = {uint8_t(l), uint8_t(l >> 8), uint8_t(l >> 16), uint8_t(l >> 24)};
        body.insert(body.end(), z.begin(), z.end());
    }
    if (kind != 10) unpacked = uint32_t(body.size());
    if (side > 180) {
        unpacked = uint32_t(body.size());
        body = Deflate(body);
    }
    return body;
}

void BM_DecodeKind(benchmark::State& state) {
    const uint16_t kind = uint16_t(state.range(0));
    const int side = int(state.range(1));
    const int mode = int(state.range(2));
    uint32_t unpacked = 0;
    const std::vector<uint8_t> body = Body(kind, side, unpacked);
    Setup& s = SharedDecodeSetup();
    for (auto _ : state) {
        V2SpriteRecord* r = new V2SpriteRecord();
        r->kind = kind;
        r->width = uint16_t(side);
        r->height = uint16_t(side);
        r->type = 1;
        r->unpackedSize = unpacked;
        r->storedSize = uint32_t(body.size());
        s.db.DecodeBody("Bench", *r, body.data(), body.size(), s.palette, mode);
        CV2Database::FreeRecord(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
    state.SetLabel(std::string(kind == 1    ? "raw"
                               : kind == 2  ? "run-coded"
                               : kind == 10 ? "enciphered"
                                            : "deflated") +
                   (mode == 0 ? " compact" : ""));
}
BENCHMARK(BM_DecodeKind)->ArgsProduct({{1, 2, 10, 4}, {64, 256}, {1}})->Args({2, 64, 0})->Args({2, 256, 0});

void BM_BlowfishDecipher(benchmark::State& state) {
    std::vector<uint8_t> buf(64 * 1024, 7);
    BlowFishEnc bf("Bench key");
    for (auto _ : state) {
        bf.Decrypt(buf.data(), uint32_t(buf.size()), buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_BlowfishDecipher);

}  // namespace

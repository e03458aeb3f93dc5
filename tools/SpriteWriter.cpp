#include "tools/SpriteWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "sprites/BlowFishEnc.h"
#include "sprites/SpriteContainer.h"

namespace spritewriter {

namespace {
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
std::vector<uint8_t> Deflate(const uint8_t* data, size_t length) {
    uLongf bound = compressBound(uLong(length));
    std::vector<uint8_t> out(bound);
    compress2(out.data(), &bound, data, uLong(length), 9);
    out.resize(bound);
    return out;
}
// The image widened to rows of rowWidth bytes.
std::vector<uint8_t> Widen(const SpriteSpec& s, uint32_t rowWidth) {
    std::vector<uint8_t> out(size_t(rowWidth) * s.height, uint8_t(s.transparentIndex));
    for (uint32_t y = 0; y < s.height; ++y)
        for (uint32_t x = 0; x < s.width; ++x) {
            const size_t i = size_t(y) * s.width + x;
            if (i < s.image.size()) out[size_t(y) * rowWidth + x] = s.image[i];
        }
    return out;
}
}  // namespace

std::vector<uint8_t> EncodeRunCode(const std::vector<uint8_t>& image, const std::vector<uint8_t>& shadow,
                                   uint32_t width, uint32_t rowWidth, uint32_t height, uint8_t transparent) {
    std::vector<uint8_t> out;
    auto at = [&](uint32_t x, uint32_t y) { return image[size_t(y) * rowWidth + x]; };
    auto isShadow = [&](uint32_t x, uint32_t y) {
        const size_t i = size_t(y) * width + x;
        return i < shadow.size() && shadow[i] != 0;
    };
    for (uint32_t y = 0; y < height; ++y) {
        bool any = false;
        uint32_t x = 0;
        while (x < width) {
            const bool sh = isShadow(x, y);
            if (!sh && at(x, y) == transparent) {
                ++x;
                continue;
            }
            uint32_t end = x;
            while (end < width && end - x < 1023 && isShadow(end, y) == sh && (sh || at(end, y) != transparent)) ++end;
            const uint32_t n = end - x;
            if (any) out.push_back(1);  // the previous run's control: same row
            PutU16(out, x);
            out.push_back(uint8_t(n / 4));
            out.push_back(uint8_t(n % 4));
            out.push_back(sh ? 1 : 0);
            if (!sh)
                for (uint32_t i = x; i < end; ++i) out.push_back(at(i, y));
            any = true;
            x = end;
        }
        if (!any) {  // an empty row still needs a run to carry its control byte
            PutU16(out, 0);
            out.push_back(0);
            out.push_back(0);
            out.push_back(0);
        }
        out.push_back(y + 1 < height ? 2 : 0);
    }
    return out;
}

std::vector<uint8_t> BuildContainer(const std::vector<uint8_t>& plainBody, uint8_t mask) {
    std::vector<uint8_t> masked(plainBody);
    for (uint8_t& b : masked) b ^= mask;
    const std::vector<uint8_t> stream = Deflate(masked.data(), masked.size());
    std::vector<uint8_t> out(16, 0);
    PutU32(out, uint32_t(masked.size()));
    PutU32(out, uint32_t(stream.size()));
    out.resize(out.size() + 17, 0);
    out.insert(out.end(), stream.begin(), stream.end());
    out.push_back(spritefile::Checksum(stream.data(), stream.size()));
    return out;
}

std::vector<uint8_t> BuildSprite(const SpriteSpec& s, const SpriteFileSettings& settings) {
    const uint32_t w4 = (uint32_t(s.width) + 3u) & ~3u;
    std::vector<uint8_t> body;
    uint32_t unpacked = 0;
    if (!s.rawBody.empty()) {
        body = s.rawBody;
        unpacked = uint32_t(body.size());
    } else if (s.kind == 3) {
    } else if (s.kind == 1) {
        body = s.image;
        body.resize(size_t(s.width) * s.height, uint8_t(s.transparentIndex));
        unpacked = uint32_t(body.size());
    } else if (s.kind == 2) {
        body = s.runCode.empty()
                   ? EncodeRunCode(Widen(s, w4), s.shadow, s.width, w4, s.height, uint8_t(s.transparentIndex))
                   : s.runCode;
        unpacked = uint32_t(body.size());
    } else if (s.kind == 10) {
        std::vector<uint8_t> image = Widen(s, w4);
        const uint32_t padded = BlowFishEnc::PaddedLength(uint32_t(image.size()));
        image.resize(padded, 0);
        BlowFishEnc cipher((s.name + settings.cipherKeySuffix).substr(0, 255).c_str());
        cipher.Encrypt(image.data(), uint32_t(image.size()), image.data());
        PutU32(body, 0);
        body.insert(body.end(), image.begin(), image.end());
        unpacked = padded;
    } else {
        const std::vector<uint8_t> image = Widen(s, w4);
        const std::vector<uint8_t> stream = Deflate(image.data(), image.size());
        PutU32(body, uint32_t(image.size()));
        body.insert(body.end(), stream.begin(), stream.end());
        unpacked = uint32_t(body.size());
    }
    std::vector<uint8_t> stored = body;
    if (s.kind != 3 && (s.width > 180 || s.height > 180) && s.rawBody.empty()) {
        stored = Deflate(body.data(), body.size());
        unpacked = uint32_t(body.size());
    }
    if (s.unpackedSizeOverride) unpacked = s.unpackedSizeOverride;
    const uint32_t storedSize = s.storedSizeOverride ? s.storedSizeOverride : uint32_t(stored.size());

    const uint32_t* m = settings.headerMasks;
    std::vector<uint8_t> out;
    PutU16(out, s.kind ^ m[0]);
    PutU16(out, s.reserved2 ^ m[1]);
    PutU16(out, s.width ^ m[2]);
    PutU16(out, s.height ^ m[3]);
    PutU16(out, uint16_t(s.offsetX) ^ m[4]);
    PutU16(out, uint16_t(s.offsetY) ^ m[5]);
    PutU16(out, uint16_t(s.mirroredOffsetX) ^ m[6]);
    PutU16(out, uint16_t(s.mirroredOffsetY) ^ m[7]);
    PutU32(out, s.reserved16 ^ m[8]);
    PutU16(out, s.type ^ m[9]);
    PutU16(out, s.transparentIndex ^ m[10]);
    PutU32(out, unpacked ^ m[11]);
    PutU32(out, storedSize ^ m[12]);
    if (s.kind != 3) out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

std::vector<uint8_t> BuildIndexBody(const std::vector<IndexEntry>& entries) {
    std::vector<uint8_t> body;
    for (const IndexEntry& e : entries) {
        uint8_t rec[324] = {};
        memcpy(rec, e.name.data(), std::min<size_t>(e.name.size(), 320));
        for (int i = 0; i < 4; ++i) rec[320 + i] = uint8_t(e.offset >> (8 * i));
        body.insert(body.end(), rec, rec + 324);
    }
    return body;
}

std::vector<uint8_t> BuildPaletteBody(const std::vector<PaletteSpec>& palettes) {
    std::vector<uint8_t> body;
    for (const PaletteSpec& p : palettes) {
        uint8_t rec[836] = {};
        std::string name = p.trailingP ? p.name + "P" : p.name;
        memcpy(rec + 4, name.data(), std::min<size_t>(name.size(), 63));
        memcpy(rec + 68, p.colours, 768);
        body.insert(body.end(), rec, rec + 836);
    }
    return body;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

bool WriteSpriteSet(const std::string& folder, int set, const std::vector<SpriteSpec>& sprites,
                    const SpriteFileSettings& settings, std::vector<uint32_t>* offsets) {
    std::vector<uint8_t> data = {'V', '2', 'D', 'A'};
    std::vector<IndexEntry> index;
    for (const SpriteSpec& s : sprites) {
        const uint32_t offset = uint32_t(data.size() - 4);
        index.push_back({s.name, offset});
        if (offsets) offsets->push_back(offset);
        const std::vector<uint8_t> bytes = BuildSprite(s, settings);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    const std::string stem = set == 0 ? "V2Data" : "V2KWSData";
    const std::string indexName = set == 0 ? "V2DataI.did" : "V2KWSDataI.did";
    return WriteFile(folder + "/" + stem + "00.dda", data) &&
           WriteFile(folder + "/" + indexName, BuildContainer(BuildIndexBody(index), settings.indexMask));
}

bool WritePaletteFile(const std::string& folder, int set, const std::vector<PaletteSpec>& palettes,
                      const SpriteFileSettings& settings) {
    const std::string name = set == 0 ? "V2ColorI.dpd" : "V2KWSColorI.dpd";
    return WriteFile(folder + "/" + name, BuildContainer(BuildPaletteBody(palettes), settings.paletteMask));
}

}  // namespace spritewriter

#include "world/MapLayers.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"

namespace maplayers {

uint16_t LayerThreshold(int layer) {
    static constexpr uint16_t kThresholds[6] = {kGroundThreshold, kObjectThreshold, kSmoothThreshold,
                                                kAreaThreshold,   kAreaThreshold,   kAreaThreshold};
    return layer >= 0 && layer < 6 ? kThresholds[layer] : kGroundThreshold;
}

}  // namespace maplayers

size_t DecodeRle16(const uint16_t* src, size_t srcWords, uint16_t* dst, size_t cells, uint16_t threshold) {
    if (!src || !dst) return 0;
    size_t out = 0, in = 0;
    while (out < cells && in < srcWords) {
        const uint16_t word = src[in++];
        if (word > threshold) {
            if (in >= srcWords) break;  // a run without its value
            const uint16_t value = src[in++];
            const size_t run = std::min<size_t>(size_t(word - threshold), cells - out);
            std::fill(dst + out, dst + out + run, value);
            out += run;
        } else {
            dst[out++] = word;
        }
    }
    return out;
}

void ParseMapIdList(const uint8_t* data, size_t size, std::vector<uint8_t>& seen, std::vector<int32_t>& ids) {
    if (seen.size() < size_t(maplayers::kGraphicIdLimit)) seen.resize(size_t(maplayers::kGraphicIdLimit), 0);
    for (size_t i = 0; i + 1 < size; i += 2) {
        const int32_t id = int32_t(data[i]) * 256 + data[i + 1];
        if (id >= maplayers::kGraphicIdLimit || seen[size_t(id)]) continue;
        seen[size_t(id)] = 1;
        ids.push_back(id);
    }
}

bool ReadMapIdList(const std::string& path, std::vector<uint8_t>& seen, std::vector<int32_t>& ids) {
    // The list runs to the end of the file, and an id may come again anywhere in it: read whole,
    // up to the size bound.
    std::string bytes;
    bool cut = false;
    if (path.empty() || !ReadGameFile(path, maplayers::kMapIdListMaxBytes, bytes, &cut)) return false;
    ParseMapIdList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), seen, ids);
    if (cut)
        DEBUG_LOG("Map id list %s is longer than %zu bytes: what follows is not read", path.c_str(),
                  maplayers::kMapIdListMaxBytes);
    return true;
}

int16_t MapAnimationFor(uint16_t v) {
    switch (v) {
        case 3285: return 2000;
        case 3400: return 2248;
        case 3831: return 2269;
        case 3832: return 2277;
        case 3833: return 2285;
        case 3834: return 2293;
        case 3824: return 2025;
        case 3825: return 2040;
        case 8012: return 2301;
        case 8013: return 2309;
        case 3826: return 2055;
        case 3827: return 2139;
        case 3828: return 2156;
        case 3829: return 2173;
        case 3830: return 2192;
        case 3963: return 2021;
        case 3248:
        case 4249:
        case 4250: return 2022;
        case 3251:
        case 3252: return 2024;
        case 5138: return 2190;
        case 2000: return 2225;
        case 2001: return 2226;
        case 2002: return 2227;
        case 2003: return 2228;
        case 2004: return 2229;
        case 2005: return 2230;
        case 2006: return 2231;
        default: return 0;
    }
}

LayerFile::~LayerFile() { Close(); }

bool LayerFile::Open(const std::string& path) {
    Close();
    if (path.empty()) return false;
    file_ = OpenGameFileStream(path);
    return file_ != nullptr;
}

void LayerFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

size_t LayerFile::ReadBlock(int column, int row, int blocksPerRow, std::vector<uint16_t>& words) {
    words.assign(maplayers::kBlockCellCount, 0);
    if (!file_ || column < 0 || row < 0 || blocksPerRow <= 0) return 0;
    const long entry = 4L * (long(row) * blocksPerRow + column);
    uint8_t o[4];
    if (std::fseek(file_, entry, SEEK_SET) != 0 || std::fread(o, 1, 4, file_) != 4) return 0;
    const uint32_t offset = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
    if (offset > 0x7FFFFFFFu || std::fseek(file_, long(offset), SEEK_SET) != 0) return 0;
    bytes_.resize(maplayers::kBlockBytes);
    const size_t got = std::fread(bytes_.data(), 1, bytes_.size(), file_);
    const size_t n = got / 2;
    for (size_t i = 0; i < n; ++i) words[i] = uint16_t(bytes_[2 * i] | bytes_[2 * i + 1] << 8);
    return n;
}

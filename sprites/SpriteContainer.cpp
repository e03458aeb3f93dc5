#include "sprites/SpriteContainer.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "sprites/SpriteFileSettings.h"

namespace spritefile {

namespace {
uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

uint8_t Checksum(const uint8_t* data, size_t length) {
    if (!data || length == 0) return 0;
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < length; ++i) sum = uint8_t(sum + data[i]);
    return uint8_t(-sum);
}

size_t InflateInto(uint8_t* out, size_t capacity, const uint8_t* in, size_t inLength, bool* error) {
    if (error) *error = false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        if (error) *error = true;
        return 0;
    }
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = uInt(inLength);
    zs.next_out = out;
    zs.avail_out = uInt(capacity);
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0 && zs.avail_in > 0) rc = inflate(&zs, Z_NO_FLUSH);
    const size_t produced = zs.total_out;
    if (error) *error = !(rc == Z_STREAM_END || (rc == Z_OK && zs.avail_out == 0));
    inflateEnd(&zs);
    return produced;
}

ContainerResult ParseContainer(const uint8_t* file, size_t size, uint8_t mask, std::vector<uint8_t>& body,
                               bool& zlibError) {
    body.clear();
    zlibError = false;
    if (size < kContainerHeaderSize + 1) return ContainerResult::Damaged;
    const uint32_t unpacked = LoadU32(file + 16);
    const uint32_t packed = LoadU32(file + 20);
    if (uint64_t(packed) + kContainerHeaderSize + 1 > size) return ContainerResult::Damaged;
    if (unpacked > kMaxInflatedSize) return ContainerResult::Damaged;
    const uint8_t* stream = file + kContainerHeaderSize;
    if (Checksum(stream, packed) != file[kContainerHeaderSize + packed]) return ContainerResult::Damaged;
    body.resize(unpacked);
    size_t produced = 0;
    if (unpacked > 0) produced = InflateInto(body.data(), unpacked, stream, packed, &zlibError);
    body.resize(produced);
    for (uint8_t& b : body) b ^= mask;
    return ContainerResult::Ok;
}

ContainerResult ReadContainer(const std::string& folder, const std::string& name, uint8_t mask,
                              std::vector<uint8_t>& body, bool& zlibError) {
    body.clear();
    zlibError = false;
    FILE* f = OpenSpriteFile(folder, name);
    if (!f) return ContainerResult::NotOpened;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) {
        file.insert(file.end(), buffer, buffer + got);
        if (file.size() > size_t(kMaxInflatedSize) + kContainerHeaderSize + 1) break;
    }
    fclose(f);
    return ParseContainer(file.data(), file.size(), mask, body, zlibError);
}

namespace {
// Walks run code; `image` null only checks it.
bool WalkRunCode(const uint8_t* code, size_t length, uint8_t* image, uint32_t rowWidth, uint32_t height) {
    size_t pos = 0;
    uint32_t row = 0;
    while (row < height) {
        if (pos == length) return true;  // the buffer ends after a whole run
        if (length - pos < 5) return false;
        const int32_t x = int16_t(uint16_t(code[pos] | code[pos + 1] << 8));
        const uint32_t n = 4u * code[pos + 2] + code[pos + 3];
        const uint8_t f = code[pos + 4];
        pos += 5;
        if (x < 0 || uint64_t(x) + n > rowWidth) return false;
        if (f == 0) {
            if (length - pos < n) return false;
            if (image && n) memcpy(image + size_t(row) * rowWidth + size_t(x), code + pos, n);
            pos += n;
        }
        if (pos == length) return true;
        const uint8_t c = code[pos];
        if (c == 0) return true;
        if (c == 1) {
            ++pos;
        } else if (c == 2) {
            ++pos;
            ++row;
        }
    }
    return true;
}
}  // namespace

bool RunCodeIsValid(const uint8_t* code, size_t length, uint32_t rowWidth, uint32_t height) {
    return code || length == 0 ? WalkRunCode(code, length, nullptr, rowWidth, height) : false;
}

bool ExpandRunCode(const uint8_t* code, size_t length, uint8_t* image, uint32_t rowWidth, uint32_t height) {
    if (!RunCodeIsValid(code, length, rowWidth, height)) return false;
    return WalkRunCode(code, length, image, rowWidth, height);
}

}  // namespace spritefile

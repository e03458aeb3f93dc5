#include "Interface/items/UseItemImages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/GameFileOpen.h"
#include "core/UserSettings.h"
#include "sprites/SurfaceSprite.h"

namespace {

uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Largest file read: the pictures of a full index with room to spare.
constexpr uint64_t kMaxFileBytes = 512ull << 20;

// Unpacks exactly into `out` (its size is the most accepted); the unpacked length, or -1.
long Unpack(const uint8_t* packed, size_t packedSize, std::vector<uint8_t>& out) {
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, packed, static_cast<uLong>(packedSize)) != Z_OK) return -1;
    return static_cast<long>(length);
}

// Largest packed picture read: far above what zlib makes of one picture, even stored unpacked.
constexpr uint32_t kMaxPackedPicture = 4u << 20;

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, uint64_t offset, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::vector<UseItemImage> ParseUseItemIndex(const std::vector<uint8_t>& file) {
    std::vector<UseItemImage> index;
    if (file.size() < 8) return index;
    const uint32_t count = ReadLe32(file.data());
    const uint32_t packedSize = ReadLe32(file.data() + 4);
    if (packedSize > file.size() - 8) return index;
    // Zeroed, so that an index block shorter than the full table reads empty slots.
    std::vector<uint8_t> block(useitem::kIndexBlock, 0);
    if (Unpack(file.data() + 8, packedSize, block) < 0) return index;
    const size_t n = count < useitem::kMaxEntries ? count : useitem::kMaxEntries;
    index.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char* slot =
            reinterpret_cast<const char*>(block.data() + 4 * useitem::kMaxEntries + useitem::kNameSlot * i);
        const size_t length = strnlen(slot, useitem::kNameSlot);
        index.push_back({std::string(slot, length), ReadLe32(block.data() + 4 * i)});
    }
    return index;
}

bool ParseUseItemImage(const std::vector<uint8_t>& file, uint32_t offset, uint8_t* pixels, uint8_t* palette) {
    if (!pixels || !palette || file.size() < 4 || offset > file.size() - 4) return false;
    const uint32_t packedSize = ReadLe32(file.data() + offset);
    if (packedSize > file.size() - offset - 4) return false;
    std::vector<uint8_t> block(useitem::kPictureBlock, 0);
    if (Unpack(file.data() + offset + 4, packedSize, block) != static_cast<long>(useitem::kPictureBlock)) return false;
    const size_t row = size_t(useitem::kWidth);
    for (int32_t k = 0; k < useitem::kHeight; ++k)
        std::memcpy(pixels + size_t(useitem::kHeight - 1 - k) * row, block.data() + size_t(k) * row, row);
    std::memcpy(palette, block.data() + useitem::kPixelBytes, useitem::kPaletteBytes);
    return true;
}

std::vector<uint8_t> ReadFirstUseItemFile(const std::vector<std::string>& paths) {
    std::vector<uint8_t> bytes;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        bytes.clear();
        if (ReadWholeFile(path, kMaxFileBytes, bytes) == ReadFileResult::Ok) return bytes;
    }
    return {};
}

namespace {

std::vector<std::string> UseItemPaths(bool pictures, const std::string& serverName) {
    UserSettings& settings = UserSettings::Instance();
    std::vector<std::string> paths;
    for (const std::string& server : {serverName, std::string()})
        paths.push_back(pictures ? settings.GetUseItemBddPath(server) : settings.GetUseItemBdiPath(server));
    return paths;
}

}  // namespace

std::vector<uint8_t> ReadUseItemFile(bool pictures, const std::string& serverName) {
    return ReadFirstUseItemFile(UseItemPaths(pictures, serverName));
}

bool ReadFirstUseItemImage(const std::vector<std::string>& paths, uint32_t offset, uint8_t* pixels, uint8_t* palette) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const int fd = OpenGameFile(path);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            continue;
        }
        // Only this picture's bytes: its packed size at the offset, then its stream.
        std::vector<uint8_t> bytes(4);
        bool ok =
            uint64_t(st.st_size) >= 4 && offset <= uint64_t(st.st_size) - 4 && ReadAt(fd, offset, bytes.data(), 4);
        if (ok) {
            const uint32_t packedSize = ReadLe32(bytes.data());
            ok = packedSize <= kMaxPackedPicture && packedSize <= uint64_t(st.st_size) - offset - 4;
            if (ok) {
                bytes.resize(4 + size_t(packedSize));
                ok = ReadAt(fd, uint64_t(offset) + 4, bytes.data() + 4, packedSize);
            }
        }
        ::close(fd);
        return ok && ParseUseItemImage(bytes, 0, pixels, palette);
    }
    return false;
}

std::vector<UseItemImage> LoadUseItemIndex(const std::string& serverName) {
    return ParseUseItemIndex(ReadUseItemFile(false, serverName));
}

bool ReadUseItemImage(const std::string& serverName, uint32_t offset, uint8_t* pixels, uint8_t* palette) {
    return ReadFirstUseItemImage(UseItemPaths(true, serverName), offset, pixels, palette);
}

const UseItemImage* FindUseItemImage(const std::vector<UseItemImage>& index, const std::string& name) {
    for (const UseItemImage& e : index)
        if (EqualsIgnoreCase(e.name, name)) return &e;
    return nullptr;
}

#include "Interface/gm/GmListFiles.h"

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "Interface/gm/GmPanelLists.h"
#include "core/BinaryFile.h"
#include "core/GameFileOpen.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"

namespace gmfiles {
namespace {

// A NUL-padded name of `width` bytes: up to its first NUL, at most `width` bytes.
std::string_view SlotName(const uint8_t* slot, size_t width) {
    const void* nul = std::memchr(slot, 0, width);
    const size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - slot) : width;
    return {reinterpret_cast<const char*>(slot), n};
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(length);
    if (compress(out.data(), &length, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    out.resize(length);
    return out;
}

std::mutex& LocatorLock() {
    static std::mutex lock;
    return lock;
}
std::function<std::vector<std::string>(const std::string&)>& Locator() {
    static std::function<std::vector<std::string>(const std::string&)> locate;
    return locate;
}

// Reads exactly `size` bytes at `offset`; false when the file ends first or a read fails.
bool ReadAllAt(int fd, uint8_t* out, size_t size, uint64_t offset) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

// The descriptor of the first of the file's places that opens (the caller closes it), -1 when none
// does; `path` (when given) is set to that place.
int OpenFound(const std::string& file, std::string* path = nullptr) {
    for (const std::string& p : FilePlaces(file)) {
        const int fd = OpenGameFile(p);
        if (fd < 0) continue;
        if (path) *path = p;
        return fd;
    }
    return -1;
}

// The whole file found for `file`; false when none opens or it cannot be read.
bool ReadFound(const std::string& file, std::vector<uint8_t>& out) {
    const int fd = OpenFound(file);
    if (fd < 0) return false;
    const bool read = ReadWholeOpenFile(fd, kMaxFileBytes, out) == ReadFileResult::Ok;
    ::close(fd);
    return read;
}

}  // namespace

void SetFileLocator(std::function<std::vector<std::string>(const std::string&)> locate) {
    std::lock_guard<std::mutex> hold(LocatorLock());
    Locator() = std::move(locate);
}

std::vector<std::string> FilePlaces(const std::string& file) {
    std::vector<std::string> places;
    {
        std::lock_guard<std::mutex> hold(LocatorLock());
        if (Locator()) places = Locator()(file);
    }
    if (places.empty()) {
        const UserSettings& settings = UserSettings::Instance();
        const std::string server = settings.GetServerName();
        if (!server.empty()) places.push_back(settings.GetServerFilePath(file, server));
        places.push_back(settings.GetServerFilePath(file, ""));
    }
    return places;
}

std::string FindFile(const std::string& file) {
    std::string path;
    const int fd = OpenFound(file, &path);
    if (fd >= 0) ::close(fd);
    return path;
}

std::vector<GmMapIndexEntry> LoadMapIndex() {
    std::vector<GmMapIndexEntry> index;
    std::vector<uint8_t> bytes;
    if (ReadFound(kMapIndexFile, bytes)) ParseMapIndex(bytes.data(), bytes.size(), index);
    return index;
}

bool LoadWorldImage(const std::vector<GmMapIndexEntry>& index, int world, uint8_t* pixels, uint8_t* palette) {
    const int entry = FindWorld(index, world);
    if (entry < 0) return false;
    const int fd = OpenFound(kMapImageFile);
    if (fd < 0) return false;
    const bool loaded = LoadImageRecord(fd, index[size_t(entry)].offset, pixels, palette);
    ::close(fd);
    return loaded;
}

std::vector<GmDrawPattern> LoadPatterns() {
    std::vector<GmDrawPattern> patterns;
    std::vector<uint8_t> bytes;
    if (ReadFound(kPatternFile, bytes)) ParsePatterns(bytes.data(), bytes.size(), patterns);
    return patterns;
}

bool ParseMapIndex(const uint8_t* data, size_t size, std::vector<GmMapIndexEntry>& out) {
    out.clear();
    if (size < 8) return false;
    const auto count = static_cast<int32_t>(LoadLE32(data));
    const uint32_t packed = LoadLE32(data + 4);
    if (count > kMaxEntries || packed > size - 8) return false;
    if (count <= 0) return true;
    // Bytes past the end of a shorter block read as zero: empty names at offset 0.
    std::vector<uint8_t> unpacked(kIndexUnpackedBytes, 0);
    uLongf length = static_cast<uLongf>(unpacked.size());
    if (uncompress(unpacked.data(), &length, data + 8, packed) != Z_OK) return false;
    out.resize(size_t(count));
    for (size_t i = 0; i < size_t(count); ++i) {
        const uint8_t* slot = unpacked.data() + 4 * kMaxEntries + kIndexNameBytes * i;
        CopyToField(out[i].name, sizeof out[i].name, SlotName(slot, kIndexNameBytes));
        out[i].offset = LoadLE32(unpacked.data() + 4 * i);
    }
    return true;
}

int FindWorld(const std::vector<GmMapIndexEntry>& index, int world) {
    const std::string wanted = FormatString("GMMap%02d", world);
    for (size_t i = 0; i < index.size(); ++i)
        if (CompareLowered(index[i].name, wanted) == 0) return int(i);
    return -1;
}

bool ReadImageRecord(const uint8_t* data, size_t size, uint64_t offset, uint8_t* pixels, uint8_t* palette) {
    if (offset > size || size - offset < 4) return false;
    const uint8_t* record = data + offset;
    const uint32_t packed = LoadLE32(record);
    if (packed > size - offset - 4) return false;
    std::vector<uint8_t> image(kImageBytes);
    uLongf length = static_cast<uLongf>(image.size());
    if (uncompress(image.data(), &length, record + 4, packed) != Z_OK || length != kImageBytes) return false;
    // The file holds the bottom row first.
    for (int row = 0; row < kMapHeight; ++row)
        std::memcpy(pixels + size_t(kMapHeight - 1 - row) * kMapWidth, image.data() + size_t(row) * kMapWidth,
                    kMapWidth);
    std::memcpy(palette, image.data() + kPixelBytes, kPaletteBytes);
    return true;
}

bool LoadImageRecord(int fd, uint64_t offset, uint8_t* pixels, uint8_t* palette) {
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0;
    const uint64_t end = sized ? uint64_t(st.st_size) : 0;
    uint8_t head[4];
    bool ok = sized && offset <= end && end - offset >= 4 && ReadAllAt(fd, head, 4, offset);
    std::vector<uint8_t> record;
    if (ok) {
        const uint32_t packed = LoadLE32(head);
        // The size is checked against the file before anything is allocated for it.
        ok = packed <= end - offset - 4;
        if (ok) {
            record.resize(4 + size_t(packed));
            std::memcpy(record.data(), head, 4);
            ok = ReadAllAt(fd, record.data() + 4, packed, offset + 4);
        }
    }
    return ok && ReadImageRecord(record.data(), record.size(), 0, pixels, palette);
}

bool ParsePatterns(const uint8_t* data, size_t size, std::vector<GmDrawPattern>& out) {
    out.clear();
    if (size < 4) return false;
    const auto count = static_cast<int32_t>(LoadLE32(data));
    if (count > kMaxEntries) return false;
    if (count <= 0) return true;
    const size_t whole = (size - 4) / kPatternRecordBytes;
    const size_t n = size_t(count) < whole ? size_t(count) : whole;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* record = data + 4 + i * kPatternRecordBytes;
        GmDrawPattern& p = out[i];
        std::memcpy(p.name, record, kPatternNameBytes);
        const uint8_t* cells = record + kPatternNameBytes;
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c)
                p.cells[r][c] = static_cast<int32_t>(LoadLE32(cells + 4 * (size_t(r) * kGridColumns + size_t(c))));
    }
    return true;
}

std::vector<uint8_t> BuildMapIndex(const std::vector<IndexSlot>& slots, int32_t count) {
    std::vector<uint8_t> raw(4 * kMaxEntries + kIndexNameBytes * slots.size(), 0);
    for (size_t i = 0; i < slots.size() && i < size_t(kMaxEntries); ++i) {
        for (int b = 0; b < 4; ++b) raw[4 * i + size_t(b)] = uint8_t(slots[i].offset >> (8 * b));
        std::memcpy(raw.data() + 4 * kMaxEntries + kIndexNameBytes * i, slots[i].name.data(),
                    slots[i].name.size() < kIndexNameBytes ? slots[i].name.size() : kIndexNameBytes);
    }
    const std::vector<uint8_t> packed = Pack(raw);
    std::vector<uint8_t> file;
    AppendLE32(file, uint32_t(count));
    AppendLE32(file, uint32_t(packed.size()));
    AppendBytes(file, packed.data(), packed.size());
    return file;
}

std::vector<uint8_t> BuildImageRecord(const std::vector<uint8_t>& pixelsTopFirst, const std::vector<uint8_t>& palette) {
    return BuildImageRecord(pixelsTopFirst, palette, kMapWidth, kMapHeight);
}

std::vector<uint8_t> BuildImageRecord(const std::vector<uint8_t>& pixelsTopFirst, const std::vector<uint8_t>& palette,
                                      int width, int height) {
    const size_t w = size_t(width > 0 ? width : 0), h = size_t(height > 0 ? height : 0);
    std::vector<uint8_t> raw(w * h + kPaletteBytes, 0);
    for (size_t row = 0; row < h; ++row)
        if (pixelsTopFirst.size() >= (h - row) * w)
            std::memcpy(raw.data() + row * w, pixelsTopFirst.data() + (h - 1 - row) * w, w);
    std::memcpy(raw.data() + w * h, palette.data(), palette.size() < kPaletteBytes ? palette.size() : kPaletteBytes);
    const std::vector<uint8_t> packed = Pack(raw);
    std::vector<uint8_t> record;
    AppendLE32(record, uint32_t(packed.size()));
    AppendBytes(record, packed.data(), packed.size());
    return record;
}

std::vector<uint8_t> BuildPatterns(const std::vector<GmDrawPattern>& patterns, int32_t count) {
    std::vector<uint8_t> file;
    AppendLE32(file, uint32_t(count));
    for (const GmDrawPattern& p : patterns) {
        AppendBytes(file, p.name, kPatternNameBytes);
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c) AppendLE32(file, uint32_t(p.cells[r][c]));
    }
    return file;
}

}  // namespace gmfiles

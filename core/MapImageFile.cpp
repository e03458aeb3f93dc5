#include "core/MapImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/GameFileOpen.h"

namespace MapImageFile {

const char* ResultText(Result r) {
    switch (r) {
        case Result::Ok: return "ok";
        case Result::OpenFailed: return "cannot be opened";
        case Result::BadHeader: return "bad header";
        case Result::BadBlock: return "corrupt block";
    }
    return "?";
}

bool ParseHeader(const uint8_t* data, size_t size, Header* out) {
    if (!data || size < kHeaderSize) return false;
    out->unpackedSize = LoadLE32(data);
    for (int w = 0; w < kWorldCount; ++w) {
        out->packedSize[w] = LoadLE32(data + 4 + 4 * w);
        out->offset[w] = LoadLE32(data + 4 + 4 * kWorldCount + 4 * w);
    }
    return true;
}

namespace {

bool HeaderUsable(const Header& h, uint64_t fileSize, int world, size_t neededSize, uint64_t maxUnpacked,
                  PastEnd pastEnd) {
    if (world < 0 || world >= kWorldCount) return false;
    const uint64_t off = h.offset[world], packed = h.packedSize[world];
    if (packed == 0 || off < kHeaderSize || off > fileSize) return false;
    if (packed > fileSize - off && pastEnd == PastEnd::Refused) return false;
    return h.unpackedSize >= neededSize && h.unpackedSize <= maxUnpacked;
}

// The bytes of world's block that the file holds (all of them for a usable block that is refused
// past the end).
size_t BlockBytes(const Header& h, uint64_t fileSize, int world) {
    return size_t(std::min<uint64_t>(h.packedSize[world], fileSize - h.offset[world]));
}

// Inflates the whole stream; keeps the first neededSize bytes; the total must stay within limit.
Result InflateBlock(const uint8_t* packed, size_t packedSize, size_t neededSize, uint64_t limit,
                    std::vector<uint8_t>& out) {
    out.assign(neededSize, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        out.clear();
        return Result::BadBlock;
    }
    zs.next_in = const_cast<Bytef*>(packed);
    uint64_t total = 0;
    size_t inLeft = packedSize;
    uint8_t scratch[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && inLeft > 0) {
            const uInt chunk = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
            zs.avail_in = chunk;
            inLeft -= chunk;
        }
        uint8_t* dst;
        size_t room;
        if (total < neededSize) {
            dst = out.data() + total;
            room = neededSize - total;
        } else {
            dst = scratch;
            room = sizeof scratch;
        }
        zs.next_out = dst;
        zs.avail_out = static_cast<uInt>(std::min<size_t>(room, 1u << 30));
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        total += before - zs.avail_out;
        if (total > limit) {
            rc = Z_BUF_ERROR;
            break;
        }
        // Input and output are both offered on every call, so Z_BUF_ERROR means the stream was
        // cut short; it ends the loop like every other error.
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || total < neededSize) {
        out.clear();
        return Result::BadBlock;
    }
    return Result::Ok;
}

}  // namespace

Result LoadWorld(const std::string& path, int world, size_t neededSize, std::vector<uint8_t>& out, uint64_t maxUnpacked,
                 PastEnd pastEnd) {
    out.clear();
    const int fd = OpenGameFile(path);
    if (fd < 0) return Result::OpenFailed;
    struct stat st {};
    Result result = Result::BadHeader;
    uint8_t head[kHeaderSize];
    Header h;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && ParseHeader(head, sizeof head, &h) &&
        HeaderUsable(h, static_cast<uint64_t>(st.st_size), world, neededSize, maxUnpacked, pastEnd)) {
        std::vector<uint8_t> packed(BlockBytes(h, static_cast<uint64_t>(st.st_size), world));
        size_t got = 0;
        while (got < packed.size()) {
            const ssize_t n = ::pread(fd, packed.data() + got, packed.size() - got,
                                      static_cast<off_t>(h.offset[world]) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        result = got == packed.size() ? InflateBlock(packed.data(), packed.size(), neededSize, h.unpackedSize, out)
                                      : Result::BadBlock;
    }
    ::close(fd);
    return result;
}

std::vector<uint8_t> Build(const std::vector<std::vector<uint8_t>>& worlds, uint32_t unpackedSize, int level) {
    std::vector<std::vector<uint8_t>> blocks(kWorldCount);
    uint32_t largest = 0;
    for (int w = 0; w < kWorldCount && w < static_cast<int>(worlds.size()); ++w) {
        const auto& content = worlds[w];
        if (content.empty()) continue;
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(content.size()));
        uLongf len = compressBound(static_cast<uLong>(content.size()));
        blocks[w].resize(len);
        if (compress2(blocks[w].data(), &len, content.data(), static_cast<uLong>(content.size()), level) != Z_OK)
            len = 0;
        blocks[w].resize(len);
    }
    std::vector<uint8_t> file;
    AppendLE32(file, unpackedSize ? unpackedSize : largest);
    for (const auto& b : blocks) AppendLE32(file, static_cast<uint32_t>(b.size()));
    uint32_t off = kHeaderSize;
    for (const auto& b : blocks) {
        AppendLE32(file, b.empty() ? 0 : off);
        off += static_cast<uint32_t>(b.size());
    }
    for (const auto& b : blocks) AppendBytes(file, b.data(), b.size());
    return file;
}

}  // namespace MapImageFile

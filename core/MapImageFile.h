// The world-image container shared by "RT_Map.dat", "Zone_Map.dat" and "TMI_Map.dat":
//   u32 unpacked size U (the inflate buffer size, one value for all worlds),
//   8 x u32 packed size of world w's block, 8 x u32 offset of world w's block from the file start,
//   then the blocks: zlib streams (RFC 1950) whose inflated content starts with what the file holds
//   for that world (bytes beyond what the reader needs are ignored).
// Everything from the header is checked before use: the block must start inside the file and, unless
// the reader takes a block cut by the file's end (PastEnd), end inside it; U must be at least what
// the reader needs and at most kMaxUnpackedSize, and the stream must inflate completely
// within U to at least the needed size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MapImageFile {

constexpr int kWorldCount = 8;
constexpr size_t kHeaderSize = 4 + 4 * kWorldCount * 2;
constexpr uint64_t kMaxUnpackedSize = 64ull << 20;

struct Header {
    uint32_t unpackedSize = 0;
    uint32_t packedSize[kWorldCount] = {};
    uint32_t offset[kWorldCount] = {};
};

enum class Result { Ok, OpenFailed, BadHeader, BadBlock };

// What a block whose packed size reaches past the end of the file gives: nothing (Refused), or
// the bytes the file holds from its offset on, inflated as any block (ReadToFileEnd: a stream
// that ends inside them gives the content, one cut by the file's end does not).
enum class PastEnd { Refused, ReadToFileEnd };
const char* ResultText(Result r);

bool ParseHeader(const uint8_t* data, size_t size, Header* out);

// Inflates world's block of a file on disk, reading only the header and that block. On success out
// holds exactly neededSize bytes; on failure out is empty.
Result LoadWorld(const std::string& path, int world, size_t neededSize, std::vector<uint8_t>& out,
                 uint64_t maxUnpacked = kMaxUnpackedSize, PastEnd pastEnd = PastEnd::Refused);

// Builds a container (tests, tools): one zlib block per world from the given contents (an empty
// content gives a zero-length block). unpackedSize 0 means the largest content size.
std::vector<uint8_t> Build(const std::vector<std::vector<uint8_t>>& worlds, uint32_t unpackedSize = 0, int level = 6);

}  // namespace MapImageFile

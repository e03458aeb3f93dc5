// The container of the index and palette files, and the sprite body codecs shared by the decoder,
// the drawers and the file writer.
//
// Container (little-endian): 16 bytes not interpreted, u32 unpacked length U, u32 packed length P,
// 17 bytes not interpreted, P bytes of zlib stream, one checksum byte (the negated 8-bit sum of the
// first P - 1 body bytes). The inflated body is XORed with the file's one-byte mask.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spritefile {

constexpr size_t kContainerHeaderSize = 41;
// The largest inflated body accepted from a container or a sprite.
constexpr uint32_t kMaxInflatedSize = 64u << 20;
// The most pixels a sprite may have.
constexpr uint32_t kMaxSpritePixels = 4096u * 4096u;

// The negated 8-bit sum of bytes 0 .. length - 2 (the last byte is left out); 0 for none.
uint8_t Checksum(const uint8_t* data, size_t length);

enum class ContainerResult { Ok, NotOpened, Damaged };

// Reads a whole container file from memory. `zlibError` tells that inflation stopped early (the
// body then holds what was produced).
ContainerResult ParseContainer(const uint8_t* file, size_t size, uint8_t mask, std::vector<uint8_t>& body,
                               bool& zlibError);
ContainerResult ReadContainer(const std::string& folder, const std::string& name, uint8_t mask,
                              std::vector<uint8_t>& body, bool& zlibError);

// Inflates a zlib stream into at most `capacity` bytes; answers the bytes produced.
size_t InflateInto(uint8_t* out, size_t capacity, const uint8_t* in, size_t inLength, bool* error = nullptr);

// Run code: runs of {i16 x, u8 a, u8 b, u8 f, [n = 4a + b pixel bytes when f == 0], u8 c} where c is
// 0 (end), 1 (same row), 2 (next row), anything else not consumed (the next run's first byte, on
// the same row). A stream is well-formed when every run lies whole inside the buffer and inside its
// row (x >= 0, x + n <= rowWidth). It ends at a control byte 0, when the row count reaches the
// height, or at the end of the buffer after a whole run.
bool RunCodeIsValid(const uint8_t* code, size_t length, uint32_t rowWidth, uint32_t height);
// Expands well-formed run code into rows of `rowWidth` bytes (the image is filled beforehand).
// Runs with f != 0 leave their columns as they are. False (image unchanged past the fault) when
// the code is not well-formed.
bool ExpandRunCode(const uint8_t* code, size_t length, uint8_t* image, uint32_t rowWidth, uint32_t height);

}  // namespace spritefile

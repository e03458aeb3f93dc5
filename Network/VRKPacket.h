// One game message being built or read: a byte vector and a read position.
// The first field of every message is its 16-bit id; every multi-byte field is big-endian.
//
// Readers check the remaining bytes before they touch the buffer. A read past the end throws
// VRKPacketException by value and leaves the read position where it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Thrown by the readers when a message is shorter than its fields. Deliberately not derived from
// std::exception: the catch-all handlers report it as "Exception: Unknowed".
struct VRKPacketException {
    size_t position = 0;   // read position at the failed read
    size_t wanted = 0;     // bytes the read needed
    size_t available = 0;  // bytes that were left
};

class VRKPacket {
public:
    VRKPacket() = default;
    // A packet holding exactly these bytes (id included), read position 0.
    VRKPacket(const uint8_t* data, size_t length) : bytes_(data, data + length) {}

    // A request of nothing but its id.
    static VRKPacket Bare(uint16_t id);
    // A request about the object at a map cell: id, x and y (16-bit each), the object's id.
    static VRKPacket CellRequest(uint16_t id, int32_t x, int32_t y, uint32_t objectId);

    // Writers: append and return the packet.
    VRKPacket& Put8(uint32_t value);   // low 8 bits
    VRKPacket& Put16(uint32_t value);  // low 16 bits; the first Put16 of a request is its id
    VRKPacket& Put32(uint32_t value);
    VRKPacket& Put64(uint64_t value);
    // The bytes without a length and without a terminator (callers write the length first).
    VRKPacket& PutBytes(const std::string& bytes);
    VRKPacket& PutBytes(const void* data, size_t length);

    // Readers: unsigned and signed forms of every width.
    uint8_t Get8();
    uint16_t Get16();
    uint32_t Get32();
    uint64_t Get64();
    int8_t GetSigned8() { return static_cast<int8_t>(Get8()); }
    int16_t GetSigned16() { return static_cast<int16_t>(Get16()); }
    int32_t GetSigned32() { return static_cast<int32_t>(Get32()); }
    int64_t GetSigned64() { return static_cast<int64_t>(Get64()); }
    // A u16 length, then that many bytes.
    std::string GetString();
    // A u8 length, then that many bytes.
    std::string GetString8();
    // Exactly `count` bytes; the text ends at the first NUL inside them (fixed-size text fields).
    std::string GetFixedString(size_t count);
    // Exactly `count` raw bytes into `out`.
    void GetBytes(void* out, size_t count);
    // Moves the read position forward over `count` bytes.
    void Skip(size_t count);

    // Unread bytes.
    size_t GetRemaining() const { return bytes_.size() - position_; }
    // The count of a list read from the message, checked before anything is reserved or read for
    // it: returned when `count` elements of at least `leastElementBytes` each (never taken as less
    // than one byte) fit in the unread bytes; otherwise throws VRKPacketException, the read position
    // unchanged. So a count from the wire never sizes a reservation or a loop beyond the message.
    size_t CheckedCount(uint64_t count, size_t leastElementBytes) const;
    // How many elements of at least `leastElementBytes` each (never less than one byte) the unread
    // bytes can hold: the largest count CheckedCount accepts.
    size_t CountThatFits(size_t leastElementBytes) const;
    // The first u16 without moving the read position; 0 when fewer than 2 bytes are held.
    uint16_t PeekId() const;
    // Rebuilds the packet as the big-endian id followed by `length` bytes of `data`; position 0.
    void SetFromReceived(uint16_t id, const uint8_t* data, size_t length);

    // Deciphers the bytes after the id in place (the enciphered answer to request 154).
    // Nothing happens when the packet holds no more than the id.
    void DecryptPayload();

    // The stream cipher's key (16 or 32 bytes) and IV (8 bytes) used by DecryptPayload.
    // Both start at the program's built-in values. False, and nothing changed, for wrong sizes.
    static bool SetPayloadCipher(std::span<const uint8_t> key, std::span<const uint8_t> iv);
    static void ResetPayloadCipher();
    // Enciphers `length` bytes in place with a given key and IV (the same operation as deciphering;
    // used by tools that play the server's side).
    static bool ApplyPayloadCipher(std::span<const uint8_t> key, std::span<const uint8_t> iv, uint8_t* data,
                                   size_t length);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const uint8_t* Data() const { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }
    size_t Position() const { return position_; }
    // Moves the read position; clamped to the size.
    void SetPosition(size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
    void Clear() {
        bytes_.clear();
        position_ = 0;
    }
    // Reserves room for `bytes` more bytes (builders that know their size).
    void Reserve(size_t bytes) { bytes_.reserve(bytes_.size() + bytes); }

private:
    const uint8_t* Take(size_t count);  // checks, returns the bytes and advances

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

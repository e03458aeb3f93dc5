// A byte cipher keyed by a text: the interface behind which the sprite cipher sits, and the
// reader of whole enciphered files (a head and a body).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class EncryptionInterface {
public:
    static constexpr size_t kKeyCapacity = 100;  // at most 99 characters and a NUL

    virtual ~EncryptionInterface();
    // Enciphers `length` bytes of `in` into `out` (filled with zeros to whole blocks); answers the
    // number of bytes written to `out`.
    virtual uint32_t Encrypt(const uint8_t* in, uint32_t length, uint8_t* out) = 0;
    // Deciphers the blocks that start below `length`; answers `length`.
    virtual uint32_t Decrypt(const uint8_t* in, uint32_t length, uint8_t* out) = 0;

    const char* GetKey() const { return key_; }

protected:
    char key_[kKeyCapacity] = {};
};

// Reads an enciphered file: u32 plain body length A, u32 plain head length B, u32 enciphered head
// length E (B <= E <= B + 10), E head bytes, then the enciphered body. Buffers handed in from an
// earlier call are freed first (delete[]); the new ones belong to the caller. The head gets a NUL
// after its B bytes. False when the file does not open or its lengths are not acceptable.
bool DecryptFileWithBlowfish(EncryptionInterface& cipher, const std::string& path, uint8_t*& body, uint32_t& bodyLength,
                             uint8_t*& head, uint32_t& headLength);

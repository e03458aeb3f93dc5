// Channel passwords in the save game are never kept in clear text: each is sealed with AES-256-GCM
// under a random key that lives in a file of its own in the user folder (readable by the user
// only). A sealed 256-byte field holds:
//   0   4  magic "QCP1"
//   4   1  length of the password in bytes (at most 223)
//   5  12  nonce
//  17  16  tag (over the magic and the length as associated data, and the password)
//  33   n  ciphertext, then zeros
// A field without the magic is a password saved in clear text by an older client: it is read up to
// its first zero byte (never past the field) and sealed at the next save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ChatPasswordBox {
public:
    static constexpr const char* kKeyFileName = "chat-channels.key";
    static constexpr size_t kFieldSize = 256;
    static constexpr size_t kHeaderSize = 33;
    static constexpr size_t kMaxPassword = kFieldSize - kHeaderSize;  // 223

    // The key file's path; an empty path seals nothing.
    explicit ChatPasswordBox(std::string keyPath);

    // Seals the password (cut to 223 bytes) into the zero-filled field. False when the key cannot be
    // read or made, or the field is smaller than 256 bytes (the field is then all zero).
    bool Seal(std::string_view password, uint8_t* field, size_t fieldSize) const;
    // The password of a field: sealed (empty when it does not open under the key) or clear.
    std::string Open(const uint8_t* field, size_t fieldSize, bool* wasSealed = nullptr) const;
    static bool IsSealed(const uint8_t* field, size_t fieldSize);

private:
    // Reads the 32-byte key, making the file (mode 0600) when there is none.
    bool LoadKey(uint8_t (&key)[32], bool create) const;

    std::string keyPath_;
};

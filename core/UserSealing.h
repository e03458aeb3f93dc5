// Per-user sealing of small secrets (saved passwords): AES-256-GCM under a key kept in the user
// folder in a file only the user may read (mode 0600), made on first use. A sealed text is the
// Base64 form of a 4-byte mark, the 12-byte nonce, the 16-byte tag and the ciphertext, so it
// travels in text fields and files; the mark is authenticated with the message.
//
// A field that does not carry the mark is not sealed (clear text written by an older program);
// a field that carries it but does not open (another user's or machine's key, damage) is refused,
// and its bytes are never to be taken for the secret.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class UserSealing {
public:
    static constexpr const char* kKeyFileName = "seal.key";
    static constexpr size_t kKeyBytes = 32;
    static constexpr size_t kNonceBytes = 12;
    static constexpr size_t kTagBytes = 16;
    static constexpr std::array<uint8_t, 4> kMark = {'Q', 'S', 'L', '1'};

    // The key lives in `keyPath`; it is read (or made) on first use.
    explicit UserSealing(std::string keyPath);
    UserSealing(const UserSealing&) = delete;
    UserSealing& operator=(const UserSealing&) = delete;
    ~UserSealing();

    // The sealing of the current user: the key file in the user folder.
    static UserSealing& ForCurrentUser();

    // The sealed text of `plain`; nothing when no key could be read or made.
    std::optional<std::string> Seal(std::string_view plain);

    enum class Opened {
        kNotSealed,  // no mark: the field is clear text
        kOpened,     // the secret is in `out`
        kRefused,    // marked but it does not open here
    };
    Opened Open(std::string_view field, std::string& out);

    // True when `field` is Base64 that begins with the mark once decoded.
    static bool IsSealed(std::string_view field);

private:
    bool EnsureKey();

    std::string keyPath_;
    std::mutex mutex_;
    bool haveKey_ = false;
    std::array<uint8_t, kKeyBytes> key_{};
};

// Base64 (RFC 4648, standard alphabet, '=' padding) without line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict decoding: the length is a multiple of 4, only the alphabet, '=' only at the end (at
// most two). Nothing for any other text.
std::optional<std::string> Base64Decode(std::string_view text);

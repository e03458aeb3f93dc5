// Signature check of the patch list (ECDSA over P-256 with SHA-256), SHA-256 of texts and files,
// hex conversions, and the publishing side (key generation, signing). Nothing here throws.
//
// Public key text: hex of the DER X.509 SubjectPublicKeyInfo (uncompressed point, 91 bytes).
// Private key text: hex of the DER PKCS #8 PrivateKeyInfo. Signature text: hex of r || s
// (64 bytes); either letter case is read, lower case is written.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace patch {

// True only when `signatureHex` is a valid signature of `message` under `publicKeyHex`; the key is
// validated at level 3. Malformed keys or signatures answer false.
bool VerifySignature(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex);

// SHA-256 of `text` as 64 lower-case hex characters.
std::string Sha256Text(std::string_view text);

// Reads the regular file at `path` to its end in 1 MiB blocks. True when no read error occurred;
// then `digest` holds its SHA-256 text and `size` the bytes read. A file that cannot be opened
// (or is not a regular file) answers false and leaves both untouched. `stop`, when given, is asked
// before each block: once it says true, reading ends and the answer is false.
bool Sha256File(const std::string& path, std::string& digest, uint64_t& size, const std::function<bool()>& stop = {});

// Reads the open file `fd` from where it stands, to its end or until `limit` bytes were read,
// whichever comes first; otherwise as Sha256File. A file that grows while it is read is read no
// further than `limit`.
bool Sha256Open(int fd, uint64_t limit, std::string& digest, uint64_t& size, const std::function<bool()>& stop = {});

// MD5 of the file as 32 lower-case hex characters, "" when it cannot be opened.
std::string Md5File(const std::string& path);

// Two lower-case hex characters per byte.
std::string HexEncode(std::string_view bytes);

// Decodes a non-empty, even-length text of hex digits (either case) into `bytes` (cleared first).
bool HexDecode(std::string_view hex, std::string& bytes);

// Publishing side: makes a new key pair on P-256.
bool GenerateKeys(std::string& privateKeyHex, std::string& publicKeyHex);
// The public key text that belongs to `privateKeyHex`.
bool PublicFromPrivate(std::string_view privateKeyHex, std::string& publicKeyHex);
// Signs `text` with the private key; the signature text is lower-case hex.
bool SignList(std::string_view privateKeyHex, std::string_view text, std::string& signatureHex);

}  // namespace patch

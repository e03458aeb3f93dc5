#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include "launcher/PatchCrypto.h"

#include <cryptopp/asn.h>
#include <cryptopp/eccrypto.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>
#include <cryptopp/oids.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/GameFileOpen.h"

namespace patch {
namespace {

using Ecdsa = CryptoPP::ECDSA<CryptoPP::ECP, CryptoPP::SHA256>;

constexpr size_t kCryptoFileBlock = 1 << 20;

const CryptoPP::byte* Bytes(std::string_view s) { return reinterpret_cast<const CryptoPP::byte*>(s.data()); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Feeds the file to `hash`, to its end or until `limit` bytes were read; false on a read error or
// once `stop` (when given) says true.
bool HashFile(int fd, CryptoPP::HashTransformation& hash, uint64_t& size, const std::function<bool()>& stop = {},
              uint64_t limit = UINT64_MAX) {
    std::vector<CryptoPP::byte> block(kCryptoFileBlock);
    size = 0;
    for (;;) {
        if (stop && stop()) return false;
        if (size >= limit) return true;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), limit - size));
        const ssize_t got = ::read(fd, block.data(), want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        hash.Update(block.data(), static_cast<size_t>(got));
        size += static_cast<uint64_t>(got);
    }
}

std::string FinalHex(CryptoPP::HashTransformation& hash) {
    std::string digest(hash.DigestSize(), '\0');
    hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return HexEncode(digest);
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

bool HexDecode(std::string_view hex, std::string& bytes) {
    bytes.clear();
    if (hex.empty() || hex.size() % 2 != 0) return false;
    for (char c : hex)
        if (!IsHexDigit(c)) return false;
    CryptoPP::StringSource(Bytes(hex), hex.size(), true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
    return true;
}

bool VerifySignature(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex) {
    std::string key, signature;
    if (!HexDecode(publicKeyHex, key) || !HexDecode(signatureHex, signature)) return false;
    try {
        CryptoPP::AutoSeededRandomPool rng;
        Ecdsa::PublicKey publicKey;
        CryptoPP::StringSource source(key, true);
        publicKey.Load(source);
        if (!publicKey.Validate(rng, 3)) return false;
        Ecdsa::Verifier verifier(publicKey);
        if (signature.size() != verifier.SignatureLength()) return false;
        return verifier.VerifyMessage(Bytes(message), message.size(), Bytes(signature), signature.size());
    } catch (...) {
        return false;
    }
}

std::string Sha256Text(std::string_view text) {
    CryptoPP::SHA256 hash;
    hash.Update(Bytes(text), text.size());
    return FinalHex(hash);
}

bool Sha256Open(int fd, uint64_t limit, std::string& digest, uint64_t& size, const std::function<bool()>& stop) {
    CryptoPP::SHA256 hash;
    uint64_t read = 0;
    if (!HashFile(fd, hash, read, stop, limit)) return false;
    size = read;
    digest = FinalHex(hash);
    return true;
}

bool Sha256File(const std::string& path, std::string& digest, uint64_t& size, const std::function<bool()>& stop) {
    const int fd = OpenGameFile(path);
    if (fd < 0) return false;
    CryptoPP::SHA256 hash;
    uint64_t read = 0;
    const bool ok = HashFile(fd, hash, read, stop);
    ::close(fd);
    if (!ok) return false;  // a read error leaves both outputs as they were
    size = read;
    digest = FinalHex(hash);
    return true;
}

std::string Md5File(const std::string& path) {
    const int fd = OpenGameFile(path);
    if (fd < 0) return {};
    CryptoPP::Weak1::MD5 hash;
    uint64_t size = 0;
    HashFile(fd, hash, size);
    ::close(fd);
    return FinalHex(hash);
}

bool GenerateKeys(std::string& privateKeyHex, std::string& publicKeyHex) {
    try {
        CryptoPP::AutoSeededRandomPool rng;
        Ecdsa::PrivateKey privateKey;
        privateKey.Initialize(rng, CryptoPP::ASN1::secp256r1());
        if (!privateKey.Validate(rng, 3)) return false;
        Ecdsa::PublicKey publicKey;
        privateKey.MakePublicKey(publicKey);
        std::string privateDer, publicDer;
        CryptoPP::StringSink privateSink(privateDer);
        privateKey.Save(privateSink);
        CryptoPP::StringSink publicSink(publicDer);
        publicKey.Save(publicSink);
        privateKeyHex = HexEncode(privateDer);
        publicKeyHex = HexEncode(publicDer);
        return true;
    } catch (...) {
        return false;
    }
}

bool PublicFromPrivate(std::string_view privateKeyHex, std::string& publicKeyHex) {
    std::string der;
    if (!HexDecode(privateKeyHex, der)) return false;
    try {
        Ecdsa::PrivateKey privateKey;
        CryptoPP::StringSource source(der, true);
        privateKey.Load(source);
        Ecdsa::PublicKey publicKey;
        privateKey.MakePublicKey(publicKey);
        std::string publicDer;
        CryptoPP::StringSink sink(publicDer);
        publicKey.Save(sink);
        publicKeyHex = HexEncode(publicDer);
        return true;
    } catch (...) {
        return false;
    }
}

bool SignList(std::string_view privateKeyHex, std::string_view text, std::string& signatureHex) {
    std::string der;
    if (!HexDecode(privateKeyHex, der)) return false;
    try {
        CryptoPP::AutoSeededRandomPool rng;
        Ecdsa::PrivateKey privateKey;
        CryptoPP::StringSource source(der, true);
        privateKey.Load(source);
        if (!privateKey.Validate(rng, 3)) return false;
        Ecdsa::Signer signer(privateKey);
        std::string signature;
        CryptoPP::StringSource(Bytes(text), text.size(), true,
                               new CryptoPP::SignerFilter(rng, signer, new CryptoPP::StringSink(signature)));
        signatureHex = HexEncode(signature);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace patch

// The file's own macros end with it: its unity batch-mates compile after it.
#undef CRYPTOPP_ENABLE_NAMESPACE_WEAK

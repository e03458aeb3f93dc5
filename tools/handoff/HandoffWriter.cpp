#include "tools/handoff/HandoffWriter.h"

#include <crypto++/aes.h>
#include <crypto++/base64.h>
#include <crypto++/filters.h>
#include <crypto++/modes.h>

#include <cstdint>

namespace handoffwriter {

std::string Base64(const std::string& bytes) {
    std::string out;
    CryptoPP::StringSource(bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
    return out;
}

std::string Field(const std::string& bytes) {
    const std::string chars = Base64(bytes);
    const uint32_t n = static_cast<uint32_t>(chars.size());
    const std::string count{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                            static_cast<char>(n)};
    return Base64(count) + chars;
}

std::string Encrypt(const std::string& plain, const std::string& key, const std::string& iv, bool pad) {
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes;
    aes.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size(),
                     reinterpret_cast<const CryptoPP::byte*>(iv.data()), iv.size());
    std::string out;
    CryptoPP::StringSource(
        plain, true,
        new CryptoPP::StreamTransformationFilter(aes, new CryptoPP::StringSink(out),
                                                 pad ? CryptoPP::StreamTransformationFilter::PKCS_PADDING
                                                     : CryptoPP::StreamTransformationFilter::NO_PADDING));
    return out;
}

std::string Write(const std::string& plain, const std::string& key, const std::string& iv) {
    return Field(Encrypt(plain, key, iv)) + Field(iv) + Field(key);
}

}  // namespace handoffwriter

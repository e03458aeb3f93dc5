// Writes launcher hand-offs: the AES-256-CBC cipher text of the launcher's words, its IV and its
// key, each as one field (the Base64 of the big-endian count of the characters that follow, then
// the Base64 characters). Used by the hand-off tool and by the tests of the hand-off reader.
#pragma once
#include <string>

namespace handoffwriter {

std::string Base64(const std::string& bytes);
// One field as the launcher writes it.
std::string Field(const std::string& bytes);
// AES-CBC of `plain` (PKCS padding unless `pad` is false: then the plain text must fill whole blocks).
std::string Encrypt(const std::string& plain, const std::string& key, const std::string& iv, bool pad = true);
// The whole hand-off line for `plain` under `key` and `iv`.
std::string Write(const std::string& plain, const std::string& key, const std::string& iv);

}  // namespace handoffwriter

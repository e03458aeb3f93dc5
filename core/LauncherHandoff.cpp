#include "core/LauncherHandoff.h"

#include <crypto++/aes.h>
#include <crypto++/base64.h>
#include <crypto++/filters.h>
#include <crypto++/modes.h>
#include <crypto++/secblock.h>

#include <cstdint>
#include <cstring>

#include "core/DebugLog.h"

std::string g_LoginAccount;
std::string g_LoginPassword;
std::string g_LoginServerName;

namespace {

constexpr size_t kLengthChars = 8;

bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict Base64: whole quads, alphabet characters, at most two '=' and only at the very end.
// (The library decoder skips what it does not know, which would let garbage through.)
bool DecodeBase64(std::string_view text, CryptoPP::SecByteBlock& out) {
    if (text.empty() || text.size() % 4 != 0) return false;
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(static_cast<unsigned char>(text[i]))) return false;
    const size_t size = text.size() / 4 * 3 - padding;
    out.CleanNew(size);
    CryptoPP::Base64Decoder decoder(new CryptoPP::ArraySink(out.data(), out.size()));
    decoder.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
    decoder.MessageEnd();
    return true;
}

// One field: the 8-character length, then that many characters. Moves `pos` past it.
bool ReadField(std::string_view line, size_t& pos, CryptoPP::SecByteBlock& out, const char* name, std::string& error) {
    if (line.size() - pos < kLengthChars) {
        error = std::string("truncated length of the ") + name;
        return false;
    }
    CryptoPP::SecByteBlock lengthBytes;
    if (!DecodeBase64(line.substr(pos, kLengthChars), lengthBytes) || lengthBytes.size() != 4) {
        error = std::string("bad length of the ") + name;
        return false;
    }
    pos += kLengthChars;
    const uint64_t count = (uint64_t{lengthBytes[0]} << 24) | (uint64_t{lengthBytes[1]} << 16) |
                           (uint64_t{lengthBytes[2]} << 8) | uint64_t{lengthBytes[3]};
    if (count > line.size() - pos) {
        error = std::string("the ") + name + " is shorter than its length";
        return false;
    }
    if (!DecodeBase64(line.substr(pos, count), out)) {
        error = std::string("the ") + name + " is not Base64";
        return false;
    }
    pos += count;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

void WipeString(std::string& s) {
    if (!s.empty()) {
        volatile char* p = s.data();
        for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    }
    s.clear();
}

void LauncherHandoff::Wipe() {
    WipeString(serverName);
    WipeString(host);
    WipeString(account);
    WipeString(password);
    port = kDefaultGamePort;
}

bool ParseHandoffWords(std::string_view plain, LauncherHandoff& out, std::string& error) {
    if (plain.find('\0') != std::string_view::npos) {
        error = "the plain text holds a NUL";
        return false;
    }
    LauncherHandoff result;
    std::string* current = nullptr;
    size_t i = 0;
    while (i < plain.size()) {
        while (i < plain.size() && IsBlank(plain[i])) ++i;
        size_t end = i;
        while (end < plain.size() && !IsBlank(plain[end])) ++end;
        if (end == i) break;
        const std::string_view word = plain.substr(i, end - i);
        std::string* next = nullptr;
        if (word == "-servername")
            next = &result.serverName;
        else if (word == "-host")
            next = &result.host;
        else if (word == "-port")
            next = &result.port;
        else if (word == "-account")
            next = &result.account;
        else if (word == "-password")
            next = &result.password;
        if (next) {
            current = next;
            WipeString(*current);
        } else if (current) {
            if (!current->empty()) current->push_back(' ');
            current->append(word);
        }
        i = end;
    }
    if (result.port.empty()) result.port = kDefaultGamePort;
    uint32_t port = 0;
    bool digits = result.port.size() <= 5;
    for (char c : result.port) {
        if (c < '0' || c > '9')
            digits = false;
        else
            port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!digits || port < 1 || port > 65535) {
        error = "the port is not a number from 1 to 65535";
        return false;
    }
    out = result;
    return true;
}

HandoffResult ParseLauncherHandoff(std::string_view commandLine) {
    HandoffResult result;
    const std::string_view line = TrimBlanks(commandLine);
    if (line.empty()) return result;

    result.status = HandoffStatus::kMalformed;
    size_t pos = 0;
    CryptoPP::SecByteBlock cipher, iv, key;
    if (!ReadField(line, pos, cipher, "ciphertext", result.error) || !ReadField(line, pos, iv, "IV", result.error) ||
        !ReadField(line, pos, key, "key", result.error))
        return result;
    if (pos != line.size()) {
        result.error = "text after the three fields";
        return result;
    }
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        result.error = "the key is not 16, 24 or 32 bytes";
        return result;
    }
    if (iv.size() != CryptoPP::AES::BLOCKSIZE) {
        result.error = "the IV is not 16 bytes";
        return result;
    }
    if (cipher.empty() || cipher.size() % CryptoPP::AES::BLOCKSIZE != 0) {
        result.error = "the ciphertext is not whole blocks";
        return result;
    }

    CryptoPP::SecByteBlock plain(cipher.size());
    size_t plainSize = 0;
    try {
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes;
        aes.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
        auto* sink = new CryptoPP::ArraySink(plain.data(), plain.size());
        CryptoPP::StreamTransformationFilter filter(aes, sink, CryptoPP::StreamTransformationFilter::PKCS_PADDING);
        filter.Put(cipher.data(), cipher.size());
        filter.MessageEnd();
        plainSize = static_cast<size_t>(sink->TotalPutLength());
    } catch (const CryptoPP::Exception&) {
        result.error = "bad padding";
        return result;
    }

    const std::string_view text(reinterpret_cast<const char*>(plain.data()), plainSize);
    if (!ParseHandoffWords(text, result.fields, result.error)) return result;
    result.status = HandoffStatus::kOk;
    return result;
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (!line.empty()) line.push_back(' ');
        line.append(argv[i]);
    }
    return line;
}

void WipeArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        volatile char* p = argv[i];
        for (size_t n = std::strlen(argv[i]); n > 0; --n) *p++ = 0;
    }
}

bool IsLoginAccountEmpty() { return g_LoginAccount.empty(); }

void ApplyLoginStrings(const LauncherHandoff& handoff) {
    g_LoginAccount = handoff.account;
    g_LoginPassword = handoff.password;
    g_LoginServerName = handoff.serverName;
}

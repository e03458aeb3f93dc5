#include "launcher/SavedAccounts.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "core/BinaryFile.h"
#include "core/UserSealing.h"

namespace {

// The program's own 64 bytes.
constexpr std::array<uint8_t, 64> kAccountTable = {
    0x5B, 0xC2, 0x17, 0x8E, 0x3A, 0xF1, 0x64, 0x09, 0xD7, 0x2C, 0x95, 0x4E, 0xB3, 0x70, 0x1F, 0xE8,
    0x86, 0x3D, 0xCA, 0x51, 0x0B, 0x9F, 0x62, 0xF4, 0x27, 0xAD, 0x48, 0x13, 0xE5, 0x7C, 0xB9, 0x30,
    0x6E, 0xD2, 0x05, 0x9A, 0x43, 0xFB, 0x18, 0x87, 0xCE, 0x21, 0x5D, 0xA6, 0x74, 0x0F, 0xE1, 0x38,
    0x92, 0x4B, 0xBF, 0x66, 0x1C, 0xD9, 0x83, 0x2A, 0xF7, 0x55, 0x0D, 0xC8, 0x79, 0xA3, 0x36, 0xEC,
};

void Wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

bool ReadInt32(std::istream& in, int32_t& value) {
    uint8_t b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    value = static_cast<int32_t>(LoadLE32(b));
    return true;
}

// One string of a record; false when the file ends or the length is out of range.
bool ReadString(std::istream& in, std::string& out) {
    int32_t length = 0;
    if (!ReadInt32(in, length) || length < 0 || length > kMaxSavedAccountText) return false;
    out.assign(static_cast<size_t>(length), '\0');
    if (length > 0 && !in.read(out.data(), length)) return false;
    ScrambleAccountText(out);
    const size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return true;
}

}  // namespace

void ScrambleAccountText(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(uint8_t(text[i]) ^ kAccountTable[i % 64]);
}

SavedAccounts LoadAccounts(const std::string& path) { return LoadAccounts(path, UserSealing::ForCurrentUser()); }

SavedAccounts LoadAccounts(const std::string& path, UserSealing& sealing) {
    SavedAccounts accounts;
    std::ifstream in(path, std::ios::binary);
    if (!in) return accounts;
    int32_t count = 0;
    if (!ReadInt32(in, count) || count < 0 || count > kMaxSavedAccounts) return accounts;
    for (int32_t r = 0; r < count; ++r) {
        std::string name, field;
        if (!ReadString(in, name) || !ReadString(in, field)) {
            Wipe(field);
            break;
        }
        std::string password;
        switch (sealing.Open(field, password)) {
            case UserSealing::Opened::kOpened: break;
            case UserSealing::Opened::kNotSealed: password = field; break;
            case UserSealing::Opened::kRefused: password.clear(); break;
        }
        Wipe(field);
        if (name.empty() || accounts.count(name) != 0) {
            Wipe(password);
            continue;
        }
        accounts.emplace(std::move(name), std::move(password));
    }
    return accounts;
}

bool SaveAccounts(const std::string& path, const SavedAccounts& accounts) {
    return SaveAccounts(path, accounts, UserSealing::ForCurrentUser());
}

bool SaveAccounts(const std::string& path, const SavedAccounts& accounts, UserSealing& sealing) {
    // A file the reader would refuse is not written.
    if (accounts.size() > static_cast<size_t>(kMaxSavedAccounts)) return false;
    std::vector<uint8_t> file;
    AppendLE32(file, static_cast<uint32_t>(accounts.size()));
    for (const auto& [name, password] : accounts) {
        std::string field;
        if (!password.empty()) {
            std::optional<std::string> sealed = sealing.Seal(password);
            if (!sealed) return false;  // never written in clear
            field = std::move(*sealed);
        }
        if (name.size() > size_t(kMaxSavedAccountText) || field.size() > size_t(kMaxSavedAccountText)) return false;
        std::string scrambled = name;
        ScrambleAccountText(scrambled);
        ScrambleAccountText(field);
        AppendLE32(file, static_cast<uint32_t>(scrambled.size()));
        AppendBytes(file, scrambled.data(), scrambled.size());
        AppendLE32(file, static_cast<uint32_t>(field.size()));
        AppendBytes(file, field.data(), field.size());
    }
    return WriteFileReplacing(path, file.data(), file.size(), 0600);
}

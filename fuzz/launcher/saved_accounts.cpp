// The saved accounts reader against arbitrary files: it never crashes, keeps only records within
// the limits, and what it read survives a save and a load.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/UserSealing.h"
#include "launcher/SavedAccounts.h"

namespace {
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzzaccounts.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    static UserSealing sealing(scratch.path + "/seal.key");
    const std::string file = scratch.path + "/accounts.bin";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const SavedAccounts accounts = LoadAccounts(file, sealing);
    if (accounts.size() > size_t(kMaxSavedAccounts)) std::abort();
    for (const auto& [name, password] : accounts) {
        if (name.empty() || name.find('\0') != std::string::npos || name.size() > size_t(kMaxSavedAccountText))
            std::abort();
        if (password.find('\0') != std::string::npos || password.size() > size_t(kMaxSavedAccountText)) std::abort();
    }
    // Long passwords do not fit once sealed; the save then refuses, which is fine.
    if (SaveAccounts(file, accounts, sealing) && LoadAccounts(file, sealing) != accounts) std::abort();
    return 0;
}

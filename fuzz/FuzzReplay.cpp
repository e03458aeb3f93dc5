// fuzz_replay <target> <file or folder>...: runs one fuzz target over inputs as `fuzz_<target>
// -runs=0 <folder>` does: the empty input first, then every file of the folders (and their
// subfolders) in name order, each in a heap block of its exact size so that the sanitizers see a
// read past its end. A failure is the sanitizer's report and its exit; the input is named first.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzReplay.h"

namespace {

int RunOne(const FuzzTarget& target, const std::vector<char>& bytes) {
    // A block of its own, never a view into the vector's larger capacity.
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    return target.run(block.get(), bytes.size());
}

bool ReadFile(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    const auto& targets = FuzzTargets();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\ntargets:", argv[0]);
        for (const FuzzTarget& t : targets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const FuzzTarget& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (found == targets.end()) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path, ec)) {
            for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec)) inputs.push_back(it->path());
            }
        } else if (std::filesystem::is_regular_file(path, ec)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 2;
        }
        if (ec) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i], ec.message().c_str());
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    RunOne(*found, {});
    std::vector<char> bytes;
    for (const auto& path : inputs) {
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        RunOne(*found, bytes);
    }
    std::fprintf(stderr, "%s: %zu inputs and the empty one ran\n", found->name, inputs.size());
    return 0;
}

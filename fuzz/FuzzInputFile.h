// The fuzz input as a file of its own, for readers that open files by name: the program opens its
// data files through a check that refuses links, so a path such as /proc/self/fd/N will not do.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzinput {

// Writes the input to a file in a private scratch folder (made at the first call, removed when
// the process exits) and answers its path; each call rewrites the same file.
inline std::string AsFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        static char folder[] = "/tmp/morvane-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] {
            const std::string input = std::string(folder) + "/input";
            ::unlink(input.c_str());
            ::rmdir(folder);
        });
        return std::string(folder) + "/input";
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace fuzzinput

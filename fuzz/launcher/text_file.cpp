// The launcher's text-file reader and its UTF-8 conversion against arbitrary bytes: no crash, never
// longer than the input, and converted text holds no byte the code page leaves unassigned.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "launcher/Pregame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("fuzztext." + std::to_string(::getpid()) + ".txt")).string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const std::string text = pregame::ReadTextFile(file);
    if (text.size() > bytes.size()) std::abort();
    const std::string converted = pregame::Utf8ToAnsi(bytes);
    if (converted.size() > bytes.size()) std::abort();
    for (char c : converted) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) std::abort();
    }
    if (pregame::IsUtf8(bytes) && bytes.size() == text.size()) std::abort();  // a converted text is shorter
    return 0;
}

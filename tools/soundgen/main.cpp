// soundgen: writes sound files for tests and demos.
//   soundgen fxvsb <out> [--plain] <name>:<rate>:<bits>:<hz>:<ms> ...
//       an effect bank with one sine tone per entry (scrambled unless --plain)
//   soundgen wav <out> <rate> <channels> <bits> <hz> <ms>
//       a short RIFF/WAVE file holding a sine tone
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/soundgen/SoundFiles.h"

namespace {

constexpr const char* kUsage =
    "usage: soundgen fxvsb <out> [--plain] <name>:<rate>:<bits>:<hz>:<ms> ...\n"
    "       soundgen wav <out> <rate> <channels> <bits> <hz> <ms>\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParseInt(const std::string& text, long lo, long hi, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= lo && value <= hi;
}

// name:rate:bits:hz:ms, the name being everything before the last four fields.
bool ParseEntry(const std::string& spec, soundgen::FxEntry& e) {
    std::vector<std::string> parts;
    size_t end = spec.size();
    for (int i = 0; i < 4; ++i) {
        const size_t colon = spec.rfind(':', end - 1);
        if (colon == std::string::npos || colon == 0) return false;
        parts.insert(parts.begin(), spec.substr(colon + 1, end - colon - 1));
        end = colon;
    }
    e.name = spec.substr(0, end);
    long rate, bits, hz, ms;
    if (e.name.empty() || e.name.size() > 255 || !ParseInt(parts[0], 1, 65535, rate) ||
        !ParseInt(parts[1], 8, 16, bits) || (bits != 8 && bits != 16) || !ParseInt(parts[2], 0, 30000, hz) ||
        !ParseInt(parts[3], 1, 60000, ms)) {
        return false;
    }
    e.rate = static_cast<uint16_t>(rate);
    e.bits = static_cast<uint8_t>(bits);
    e.data = soundgen::Tone(static_cast<int>(rate), static_cast<int>(bits), 1, static_cast<double>(hz), ms / 1000.0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) return Usage();
    const std::string kind = argv[1];
    const std::string out = argv[2];
    if (out.empty() || out[0] == '-') {
        std::fprintf(stderr, "soundgen: unknown option \"%s\"\n", out.c_str());
        return Usage();
    }
    if (kind == "fxvsb") {
        bool plain = false;
        std::vector<soundgen::FxEntry> entries;
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--plain") {
                plain = true;
                continue;
            }
            if (arg.rfind("-", 0) == 0) {
                std::fprintf(stderr, "soundgen: unknown option \"%s\"\n", arg.c_str());
                return Usage();
            }
            soundgen::FxEntry e;
            if (!ParseEntry(arg, e)) {
                std::fprintf(stderr, "soundgen: bad entry '%s'\n", arg.c_str());
                return 2;
            }
            entries.push_back(std::move(e));
        }
        std::vector<uint8_t> bytes = soundgen::BuildFxBank(entries);
        if (!plain) bytes = soundgen::Scramble(std::move(bytes));
        if (!soundgen::WriteBytes(out, bytes)) {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (kind == "wav") {
        if (argc != 8) return Usage();
        long rate, channels, bits, hz, ms;
        if (!ParseInt(argv[3], 1, 192000, rate) || !ParseInt(argv[4], 1, 2, channels) ||
            !ParseInt(argv[5], 8, 16, bits) || (bits != 8 && bits != 16) || !ParseInt(argv[6], 0, 30000, hz) ||
            !ParseInt(argv[7], 1, 60000, ms)) {
            return Usage();
        }
        const auto samples = soundgen::Tone(static_cast<int>(rate), static_cast<int>(bits), static_cast<int>(channels),
                                            static_cast<double>(hz), ms / 1000.0);
        if (!soundgen::WriteBytes(out, soundgen::BuildWave(static_cast<int>(rate), static_cast<int>(channels),
                                                           static_cast<int>(bits), samples))) {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", out.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}

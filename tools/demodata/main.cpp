// morvane_make_demo_data <install folder>: writes generated stand-in texts and sprites into
// "<install folder>/Game Files", the launcher's rules texts beside the program, a stand-in typeface
// into "<install folder>/Fonts" and synthesised sounds into "<install folder>/Sounds", where the
// game's own files are missing. Files it did not write itself are never replaced.
#include <cstdio>
#include <string>

#include "tools/demodata/DemoData.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: morvane_make_demo_data <install folder>\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        if (argc == 2 && argv[1][0] == '-')
            std::fprintf(stderr, "morvane_make_demo_data: unknown option \"%s\"\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    const demodata::Result r = demodata::WriteDemoData(argv[1]);
    for (const std::string& e : r.errors) std::fprintf(stderr, "morvane_make_demo_data: %s\n", e.c_str());
    if (!r.written.empty()) {
        std::printf("demo data written into %s/Game Files:", argv[1]);
        for (const std::string& n : r.written) std::printf(" %s", n.c_str());
        std::printf("\n");
    }
    if (!r.replaced.empty()) {
        std::printf("demo data brought up to date in %s/Game Files:", argv[1]);
        for (const std::string& n : r.replaced) std::printf(" %s", n.c_str());
        std::printf("\n");
    }
    const demodata::Result rules = demodata::WriteDemoRules(argv[1]);
    for (const std::string& e : rules.errors) std::fprintf(stderr, "morvane_make_demo_data: %s\n", e.c_str());
    for (const std::string& n : rules.written) std::printf("demo rules written: %s/%s\n", argv[1], n.c_str());
    const demodata::Result help = demodata::WriteHelpPages(argv[1]);
    for (const std::string& e : help.errors) std::fprintf(stderr, "morvane_make_demo_data: %s\n", e.c_str());
    if (!help.written.empty()) std::printf("demo help pages written: %zu into %s/help\n", help.written.size(), argv[1]);
    const demodata::Result sounds = demodata::WriteDemoSounds(argv[1]);
    for (const std::string& e : sounds.errors) std::fprintf(stderr, "morvane_make_demo_data: %s\n", e.c_str());
    for (const std::string& n : sounds.written) std::printf("demo sound written: %s/%s\n", argv[1], n.c_str());
    // Without the typeface the screens still work, with the wider fall-back face: a warning.
    const demodata::Result font = demodata::WriteDemoTypeface(argv[1]);
    for (const std::string& e : font.errors) std::fprintf(stderr, "morvane_make_demo_data: warning: %s\n", e.c_str());
    for (const std::string& n : font.written) std::printf("demo typeface written: %s/Fonts/%s\n", argv[1], n.c_str());
    return r.ok && rules.ok && help.ok && sounds.ok ? 0 : 1;
}

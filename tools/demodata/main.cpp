// morvane_make_demo_data <install folder>: writes generated stand-in texts and sprites into
// "<install folder>/Game Files" where the game's own files are missing. Files that exist are
// never replaced.
#include <cstdio>
#include <string>

#include "tools/demodata/DemoData.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s <install folder>\n", argc > 0 ? argv[0] : "morvane_make_demo_data");
        return 2;
    }
    const demodata::Result r = demodata::WriteDemoData(argv[1]);
    for (const std::string& e : r.errors) std::fprintf(stderr, "morvane_make_demo_data: %s\n", e.c_str());
    if (!r.written.empty()) {
        std::printf("demo data written into %s/Game Files:", argv[1]);
        for (const std::string& n : r.written) std::printf(" %s", n.c_str());
        std::printf("\n");
    }
    return r.ok ? 0 : 1;
}

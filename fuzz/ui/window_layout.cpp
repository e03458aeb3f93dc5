// The window layout file against arbitrary text: loading never fails, every y comes back at 0 or
// more, the effects length at 30 or less, and what a save writes loads back to the same layout.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/WindowLayout.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/morvane-fuzz-layout-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return folder;
}

WindowLayout::Environment Env(const std::string& path) {
    WindowLayout::Environment e;
    e.filePath = [path] { return path; };
    e.screenWidth = [] { return 1024; };
    e.screenHeight = [] { return 768; };
    e.viewWidth = [] { return 1024; };
    e.viewHeight = [] { return 768; };
    e.shortMainBar = [] { return false; };
    e.hideMacroBar = [] { return true; };
    return e;
}

std::vector<int32_t> Values(WindowLayout& layout) {
    std::vector<int32_t> v;
    for (int p = 0; p < WindowLayout::kPosCount; ++p) {
        v.push_back(layout.GetX(WindowLayout::Pos(p), 100));
        const int32_t y = layout.GetY(WindowLayout::Pos(p));
        if (y < 0) std::abort();
        v.push_back(y);
    }
    for (int p = 0; p < WindowLayout::kPinCount; ++p) v.push_back(layout.IsPinned(WindowLayout::Pin(p)));
    v.push_back(layout.GetMainBarY());
    v.push_back(layout.GetChatLogWidth());
    v.push_back(layout.GetChatLogHeight());
    const int32_t effects = layout.GetEffectSize();
    if (effects > WindowLayout::kMaxEffectSize) std::abort();
    v.push_back(effects);
    v.push_back(layout.GetOptionTab());
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/gui.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<int32_t> first;
    {
        WindowLayout layout(Env(path));
        first = Values(layout);
    }  // saves
    WindowLayout again(Env(path));
    if (Values(again) != first) std::abort();
    return 0;
}

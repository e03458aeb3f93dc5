// Shared set-up of the sprite fuzz targets: a headless display object and a scratch folder.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "display/IDirectXDraw.h"

inline const std::string& FuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/morvane-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

inline void FuzzDisplay() {
    static IDirectXDraw* display = [] {
        auto* d = new IDirectXDraw();
        d->Init(nullptr, 8, 8);
        SetDirectXDraw(d);
        return d;
    }();
    (void)display;
}

inline void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = fopen((FuzzFolder() + "/" + name).c_str(), "wb");
    if (!f) return;
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

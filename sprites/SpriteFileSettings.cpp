#include "sprites/SpriteFileSettings.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_settingsMutex;
SpriteFileSettings g_settings;

std::string ExecutableFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

SpriteFileSettings GetSpriteFileSettings() {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_settings;
}

void SetSpriteFileSettings(const SpriteFileSettings& settings) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_settings = settings;
}

std::string GetSpriteDataFolder() {
    std::string folder = GetSpriteFileSettings().dataFolder;
    if (!folder.empty()) return folder;
    return ExecutableFolder() + "/Game Files";
}

FILE* OpenSpriteFile(const std::string& folder, const std::string& name) {
    const std::string base = folder.empty() ? std::string(".") : folder;
    if (FILE* f = fopen((base + "/" + name).c_str(), "rb")) return f;
    DIR* dir = opendir(base.c_str());
    if (!dir) return nullptr;
    std::string found;
    while (dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    if (found.empty()) return nullptr;
    return fopen((base + "/" + found).c_str(), "rb");
}

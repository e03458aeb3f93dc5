#include "sprites/SpriteFileSettings.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "core/GameFileOpen.h"
#include "platform/PathResolve.h"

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

std::string SpritePath(const std::string& folder, const std::string& name) {
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
    const std::string found = qyx::platform::ResolvePathIgnoringCase(path);
    return found.empty() ? path : found;
}

FILE* OpenSpriteFile(const std::string& folder, const std::string& name) {
    return OpenGameFileStream(SpritePath(folder, name));
}

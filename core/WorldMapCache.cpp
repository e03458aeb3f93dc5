#include "core/WorldMapCache.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/MapImageFile.h"

WorldMapCache& WorldMapCache::GetInstance() {
    static WorldMapCache instance;
    return instance;
}

void WorldMapCache::SetPathResolver(PathResolver resolver) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolver_ = std::move(resolver);
}

bool WorldMapCache::IsLoaded(int world) const {
    if (world < 0 || world >= kWorldCount) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return worlds_[world] != nullptr;
}

const WorldMapPicture& WorldMapCache::Get(int world) {
    if (world < 0 || world >= kWorldCount) return none_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (worlds_[world]) return *worlds_[world];

    auto picture = std::make_unique<WorldMapPicture>();
    const std::vector<std::string> paths =
        resolver_ ? resolver_(kFileName) : Global::GetInstance().ResolveDataPaths(kFileName);
    std::vector<uint8_t> block;
    MapImageFile::Result result = MapImageFile::Result::OpenFailed;
    std::string used;
    for (const std::string& path : paths) {
        result =
            MapImageFile::LoadWorld(path, world, WorldMapPicture::kPixelCount + WorldMapPicture::kPaletteSize, block);
        if (result != MapImageFile::Result::OpenFailed) {
            used = path;
            break;
        }
    }
    if (result == MapImageFile::Result::Ok) {
        std::copy(block.begin() + WorldMapPicture::kPixelCount, block.end(), picture->palette.begin());
        block.resize(WorldMapPicture::kPixelCount);
        picture->pixels = std::move(block);
    } else {
        DEBUG_LOG("%s world %d: %s; no map for this world", used.empty() ? kFileName : used.c_str(), world,
                  MapImageFile::ResultText(result));
    }
    worlds_[world] = std::move(picture);
    return *worlds_[world];
}

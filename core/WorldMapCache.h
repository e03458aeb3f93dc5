// The world pictures of "RT_Map.dat", loaded once per world on first use and kept until exit.
// A world's block inflates to 6144 x 3072 palette indexes (row by row, two pixels per tile across)
// followed by a 768-byte palette (256 x R, G, B). When the file cannot be opened or the block is
// bad, the world has no picture (empty pixels, zero palette) and stays so.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct WorldMapPicture {
    static constexpr int kWidth = 6144;
    static constexpr int kHeight = 3072;
    static constexpr size_t kPixelCount = size_t(kWidth) * kHeight;
    static constexpr size_t kPaletteSize = 768;

    std::vector<uint8_t> pixels;  // kPixelCount indexes, or empty when the world has no map
    std::array<uint8_t, kPaletteSize> palette{};

    bool HasPicture() const { return !pixels.empty(); }
    // The palette index at a picture pixel; 0 outside the picture or without one.
    uint8_t IndexAt(int x, int y) const {
        if (pixels.empty() || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
        return pixels[size_t(y) * kWidth + size_t(x)];
    }
};

class WorldMapCache {
public:
    static constexpr const char* kFileName = "RT_Map.dat";
    static constexpr int kWorldCount = 8;

    static WorldMapCache& GetInstance();
    WorldMapCache() = default;
    WorldMapCache(const WorldMapCache&) = delete;
    WorldMapCache& operator=(const WorldMapCache&) = delete;

    // The picture of world 0..7 (any other world has no picture). Loads it on first use under
    // the cache's mutex; the reference stays valid until the cache is destroyed.
    const WorldMapPicture& Get(int world);
    bool IsLoaded(int world) const;

    // Where to look for "RT_Map.dat", in order. Unset: Global's data-path resolver.
    using PathResolver = std::function<std::vector<std::string>(const std::string& fileName)>;
    void SetPathResolver(PathResolver resolver);

private:
    mutable std::mutex mutex_;
    PathResolver resolver_;
    std::array<std::unique_ptr<WorldMapPicture>, kWorldCount> worlds_;
    WorldMapPicture none_;
};

#include "core/Global.h"

#include <algorithm>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/DebugLog.h"
#include "core/MapImageFile.h"
#include "core/UserSettings.h"

void ItemInfoData::InsertBonus(const ItemInfoBonus& b) {
    auto it = std::find_if(bonuses.begin(), bonuses.end(), [&](const ItemInfoBonus& e) { return !(e.kind > b.kind); });
    bonuses.insert(it, b);
}

bool ItemInfoData::HasInformation() const {
    return bonusBaseA || bonusBaseB || requirement1 || requirement2 || requirement3 || requirement4 || requirement5 ||
           skillRequirement || damageMin || damageMax || attackDelay || !bonuses.empty();
}

Global& Global::GetInstance() {
    static Global& instance = []() -> Global& {
        static Global global;
        global.SetDataPathResolver([](const std::string& name) { return ServerThenGameFiles(name); });
        return global;
    }();
    return instance;
}

std::vector<std::string> Global::ServerThenGameFiles(const std::string& fileName) {
    return ServerThenGameFiles(UserSettings::Instance(), fileName);
}

std::vector<std::string> Global::ServerThenGameFiles(const UserSettings& settings, const std::string& fileName) {
    std::vector<std::string> paths;
    const std::string server = settings.GetServerName();
    if (!server.empty()) {
        std::string p = settings.GetServerFilePath(fileName, server);
        if (!p.empty()) paths.push_back(std::move(p));
    }
    std::string game = settings.GetServerFilePath(fileName, "");
    if (!game.empty()) paths.push_back(std::move(game));
    return paths;
}

Global::Global() = default;

void Global::SetViewSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    clientW_.store(width, std::memory_order_relaxed);
    clientH_.store(height, std::memory_order_relaxed);
    // The map view holds at most 126 x 126 cells; a larger client shows that view scaled.
    cellsX_.store(std::min(width / kCellWidth, kMaxViewCells), std::memory_order_relaxed);
    cellsY_.store(std::min(height / kCellHeight, kMaxViewCells), std::memory_order_relaxed);
}

void Global::ClearItemInfo() {
    CriticalSectionLock guard(lock_);
    itemInfo_.valid = false;
    std::string().swap(itemInfo_.name);
    std::vector<ItemInfoBonus>().swap(itemInfo_.bonuses);
}

void Global::SetItemInfoId(uint32_t id) {
    CriticalSectionLock guard(lock_);
    itemInfo_.objectId = id;
}

void Global::SetItemInfoFlag(uint8_t flag) {
    CriticalSectionLock guard(lock_);
    itemInfo_.askedFromList = flag;
}

void Global::SetAreaLinks(int world, std::vector<AreaLink> links) {
    if (world < 0 || world >= kWorldCount) world = 0;
    CriticalSectionLock guard(lock_);
    areaLinks_[world] = std::move(links);
}

void Global::ClearAreaLinks() {
    CriticalSectionLock guard(lock_);
    for (auto& l : areaLinks_) l.clear();
}

std::vector<AreaLink> Global::GetAreaLinks(int world) const {
    if (world < 0 || world >= kWorldCount) world = 0;
    CriticalSectionLock guard(lock_);
    return areaLinks_[world];
}

void Global::SetDataPathResolver(DataPathResolver resolver) {
    CriticalSectionLock guard(lock_);
    resolver_ = std::move(resolver);
}

std::vector<std::string> Global::ResolveDataPaths(const std::string& fileName) const {
    DataPathResolver r;
    {
        CriticalSectionLock guard(lock_);
        r = resolver_;
    }
    return r ? r(fileName) : std::vector<std::string>{};
}

size_t Global::ParseZoneNames(std::string_view text) {
    std::array<std::array<std::string, 256>, kWorldCount> names;
    size_t kept = 0, lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto number = [](std::string_view s, int max, int* out) {
            if (s.empty() || s.size() > 3) return false;
            int v = 0;
            for (char c : s) {
                if (c < '0' || c > '9') return false;
                v = v * 10 + (c - '0');
            }
            if (v > max) return false;
            *out = v;
            return true;
        };
        const size_t a = line.find(';');
        const size_t b = a == std::string_view::npos ? a : line.find(';', a + 1);
        int world = 0, index = 0;
        if (b == std::string_view::npos || !number(line.substr(0, a), kWorldCount - 1, &world) ||
            !number(line.substr(a + 1, b - a - 1), 255, &index)) {
            DEBUG_LOG("%s line %zu ignored", kZoneNamesFile, lineNo);
            continue;
        }
        names[world][index] = std::string(line.substr(b + 1));
        ++kept;
    }
    CriticalSectionLock guard(lock_);
    zoneNames_ = std::move(names);
    if (zoneWorld_ >= 0 && currentZone_ >= 0) currentZoneName_ = zoneNames_[zoneWorld_][currentZone_];
    return kept;
}

bool Global::LoadZoneNames() {
    for (const std::string& path : ResolveDataPaths(kZoneNamesFile)) {
        std::vector<uint8_t> bytes;
        const ReadFileResult r = ReadWholeFile(path, 4u << 20, bytes);
        if (r == ReadFileResult::Missing) continue;
        if (r != ReadFileResult::Ok) {
            DEBUG_LOG("%s cannot be read", path.c_str());
            return false;
        }
        ParseZoneNames(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    }
    DEBUG_LOG("%s not found", kZoneNamesFile);
    return false;
}

std::string Global::GetZoneName(int world, int index) const {
    if (world < 0 || world >= kWorldCount || index < 0 || index > 255) return {};
    CriticalSectionLock guard(lock_);
    return zoneNames_[world][index];
}

void Global::LoadZoneMap(int world) {
    if (world < 0 || world >= kWorldCount) world = 0;
    {
        CriticalSectionLock guard(lock_);
        if (world == zoneWorld_) return;
    }
    bool expected = false;
    if (!zoneLoading_.compare_exchange_strong(expected, true)) return;

    std::vector<uint8_t> cells;
    MapImageFile::Result result = MapImageFile::Result::OpenFailed;
    std::string used;
    for (const std::string& path : ResolveDataPaths(kZoneMapFile)) {
        result = MapImageFile::LoadWorld(path, world, kZoneMapSize, cells);
        if (result != MapImageFile::Result::OpenFailed) {
            used = path;
            break;
        }
    }
    if (result != MapImageFile::Result::Ok)
        DEBUG_LOG("%s world %d: %s; no zones in this world", used.empty() ? kZoneMapFile : used.c_str(), world,
                  MapImageFile::ResultText(result));
    {
        CriticalSectionLock guard(lock_);
        zoneMap_ = std::move(cells);
        zoneWorld_ = world;
        currentZone_ = -1;
        currentZoneName_.clear();
    }
    zoneLoading_.store(false);
}

int Global::GetZoneMapWorld() const {
    CriticalSectionLock guard(lock_);
    return zoneWorld_;
}

bool Global::HasZoneMap() const {
    CriticalSectionLock guard(lock_);
    return !zoneMap_.empty();
}

int Global::GetZoneAt(int x, int y) const {
    CriticalSectionLock guard(lock_);
    if (zoneMap_.empty() || x < 0 || y < 0 || x >= kWorldTiles || y >= kWorldTiles) return -1;
    return zoneMap_[static_cast<size_t>(y) * kWorldTiles + static_cast<size_t>(x)];
}

void Global::CheckZone(int x, int y) {
    CriticalSectionLock guard(lock_);
    const int zone = GetZoneAt(x, y);
    if (zone < 0 || zone == currentZone_) return;
    currentZone_ = zone;
    currentZoneName_ = zoneNames_[zoneWorld_][zone];
    pendingZoneChange_ = zone;
}

void Global::SetZonePosition(int x, int y) { CheckZone(x, y); }
void Global::TrackZone(int x, int y) { CheckZone(x, y); }

int Global::TakeZoneChange() {
    CriticalSectionLock guard(lock_);
    const int z = pendingZoneChange_;
    pendingZoneChange_ = -1;
    return z;
}

std::string Global::GetCurrentZoneName() const {
    CriticalSectionLock guard(lock_);
    return currentZoneName_;
}

int Global::GetCurrentZone() const {
    CriticalSectionLock guard(lock_);
    return currentZone_;
}

int32_t Global::LoadHelpBitmap(const std::string& path, HelpBitmap& out) {
    std::vector<uint8_t> file;
    const ReadFileResult r = ReadWholeFile(path, 64u << 20, file);
    if (r == ReadFileResult::Missing || r == ReadFileResult::Error) return kErrorPointer;
    if (r != ReadFileResult::Ok) return kErrorFail;  // larger than any help page
    // The info header is at least the 40-byte form; later forms (108, 124 bytes) add fields after
    // it, and the colour table follows the header whatever its size.
    constexpr size_t kFileHeader = 14, kMinInfoHeader = 40;
    if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') return kErrorFail;
    if (file.size() < kFileHeader + kMinInfoHeader) return kErrorFail;
    const uint32_t pixelOffset = LoadLE32(file.data() + 10);
    const uint8_t* info = file.data() + kFileHeader;
    const uint32_t infoSize = LoadLE32(info);
    if (infoSize < kMinInfoHeader || infoSize > file.size() - kFileHeader) return kErrorFail;
    const size_t kInfoHeader = infoSize;
    const int32_t width = static_cast<int32_t>(LoadLE32(info + 4));
    const int32_t height = static_cast<int32_t>(LoadLE32(info + 8));
    const uint16_t bits = LoadLE16(info + 14);
    const uint32_t compression = LoadLE32(info + 16);
    uint32_t colours = LoadLE32(info + 32);
    if (width <= 0 || height <= 0 || width > kMaxHelpBitmapSide || height > kMaxHelpBitmapSide) return kErrorFail;
    if (compression != 0 /* BI_RGB */) return kErrorFail;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return kErrorFail;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (colours == 0 || colours > most) colours = most;
    } else if (colours > 256) {
        return kErrorFail;
    }
    const size_t tableBytes = static_cast<size_t>(colours) * 4;
    const size_t tableEnd = kFileHeader + kInfoHeader + tableBytes;
    // The pixels start where the file header says (0 from writers that leave it out: right after
    // the table); never inside the headers or the table.
    const size_t pixelStart = pixelOffset == 0 ? tableEnd : pixelOffset;
    if (pixelStart < tableEnd) return kErrorFail;
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t needed = stride * static_cast<uint64_t>(height);
    if (file.size() < pixelStart || file.size() - pixelStart < needed) return kErrorFail;

    HelpBitmap result;
    result.width = width;
    result.height = height;
    result.bitCount = bits;
    if (bits == 8) {
        result.palette.assign(768, 0);
        const uint8_t* table = file.data() + kFileHeader + kInfoHeader;
        for (uint32_t i = 0; i < colours; ++i) {
            result.palette[i * 3 + 0] = table[i * 4 + 2];
            result.palette[i * 3 + 1] = table[i * 4 + 1];
            result.palette[i * 3 + 2] = table[i * 4 + 0];
        }
    }
    result.pixels.assign(file.begin() + static_cast<std::ptrdiff_t>(pixelStart), file.end());
    out = std::move(result);
    return kOk;
}

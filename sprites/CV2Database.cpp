#include "sprites/CV2Database.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "display/IDirectXDraw.h"
#include "sprites/BlowFishEnc.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteContainer.h"
#include "sprites/SpriteFileSettings.h"

namespace {

std::string LowerCase(const std::string& s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Packing {
    uint8_t rShift = 11, gShift = 5, bShift = 0;
    uint8_t rLoss = 3, gLoss = 2, bLoss = 3;
};

Packing CurrentPacking() {
    Packing p;
    if (IDirectXDraw* d = GetDirectXDraw(); d && d->IsInitialised()) {
        p.rShift = d->redShift;
        p.gShift = d->greenShift;
        p.bShift = d->blueShift;
        p.rLoss = d->redLoss;
        p.gLoss = d->greenLoss;
        p.bLoss = d->blueLoss;
    }
    return p;
}

// Without any palette a sprite is shown in grey levels of its indexes.
const uint8_t* GreyPalette() {
    static const auto* grey = [] {
        auto* p = new uint8_t[768];
        for (int i = 0; i < 256; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = uint8_t(i);
        return p;
    }();
    return grey;
}

bool NeedsSurface(uint16_t type) { return type == 6 || type == 10 || type == 11 || type == 12; }

DDrawSurface* CreateSpriteSurface(uint32_t width, uint32_t height, const char* context) {
    IDirectXDraw* display = GetDirectXDraw();
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    DDrawSurface* surface = nullptr;
    const HRESULT hr = display ? display->CreateSurface(&desc, &surface) : DDERR_NOTINITIALIZED;
    if (hr != DD_OK) {
        LogDDError(hr, context);
        return nullptr;
    }
    return surface;
}

// Converts rows of 8-bit indexes into a surface through a palette; sets the transparent colour.
void ConvertInto(DDrawSurface* surface, const uint8_t* image, uint32_t imagePitch, uint32_t width, uint32_t height,
                 const uint8_t* palette, uint8_t transparentIndex) {
    const Packing pk = CurrentPacking();
    uint16_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] =
            uint16_t(((palette[3 * i] >> pk.rLoss) << pk.rShift) + ((palette[3 * i + 1] >> pk.gLoss) << pk.gShift) +
                     ((palette[3 * i + 2] >> pk.bLoss) << pk.bShift));
    DDCOLORKEY key{lut[transparentIndex], lut[transparentIndex]};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK || !desc.lpSurface) return;
    auto* out = static_cast<uint8_t*>(desc.lpSurface);
    for (uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(out + size_t(y) * desc.lPitch);
        const uint8_t* in = image + size_t(y) * imagePitch;
        for (uint32_t x = 0; x < width; ++x) row[x] = lut[in[x]];
    }
    surface->Unlock(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CV2Database::CV2Database() : readers_(new DataFile[kReaderCount]) {}

CV2Database::~CV2Database() { Shutdown(); }

CV2Database& CV2Database::Get() {
    static CV2Database database;
    return database;
}

void CV2Database::SetFolder(const std::string& folder) {
    CriticalSectionLock lock(lock_);
    folder_ = folder;
}
void CV2Database::SetPaletteManager(CV2PalManager* manager) { palettes_ = manager; }

uint8_t CV2Database::Checksum(const uint8_t* data, size_t length) { return spritefile::Checksum(data, length); }

const uint8_t* CV2Database::DefaultPalette() {
    CV2PalManager& manager = palettes_ ? *palettes_ : CV2PalManager::Get();
    const uint8_t* palette = manager.FindPalette("", 1);
    return palette ? palette : GreyPalette();
}

CV2Database::Entry* CV2Database::Find(const std::string& name) {
    auto it = entries_.find(LowerCase(name));
    return it == entries_.end() ? nullptr : it->second.get();
}

bool CV2Database::LoadIndexFile(const char* fileName, uint32_t fileNumber, bool& damaged) {
    damaged = false;
    const SpriteFileSettings settings = GetSpriteFileSettings();
    std::vector<uint8_t> body;
    bool zlibError = false;
    const std::string folder = folder_.empty() ? GetSpriteDataFolder() : folder_;
    switch (spritefile::ReadContainer(folder, fileName, settings.indexMask, body, zlibError)) {
        case spritefile::ContainerResult::NotOpened: return false;
        case spritefile::ContainerResult::Damaged:
            damaged = true;
            DEBUG_LOG("Sprite index %s is damaged (lengths or checksum); not loaded.", fileName);
            return false;
        case spritefile::ContainerResult::Ok: break;
    }
    if (zlibError) DEBUG_LOG("*********** IMP ********  Probleme de load du fichier Index.");
    bool badNameNoted = false;
    for (size_t at = 0; at + kIndexRecordSize <= body.size(); at += kIndexRecordSize) {
        const uint8_t* rec = body.data() + at;
        const size_t length = strnlen(reinterpret_cast<const char*>(rec), kIndexNameSize);
        if (length == 0 || length > kMaxNameLength) {
            if (length != 0 && !badNameNoted) {
                DEBUG_LOG("Sprite index %s: a name of %zu bytes or more without its end is skipped.", fileName, length);
                badNameNoted = true;
            }
            continue;
        }
        std::string name(reinterpret_cast<const char*>(rec), length);
        std::unique_ptr<Entry>& slot = entries_[LowerCase(name)];
        if (!slot) slot = std::make_unique<Entry>();
        // A later record of the same name takes the key (its place and file win).
        slot->name = std::move(name);
        slot->offset = U32(rec + kIndexNameSize);
        slot->fileNumber = fileNumber;
    }
    return true;
}

void CV2Database::LoadIndex() {
    CriticalSectionLock lock(lock_);
    if (loaded_) return;
    bool damaged = false;
    if (!LoadIndexFile("V2DataI.did", 0, damaged)) return;
    if (!LoadIndexFile("V2KWSDataI.did", kSecondSet, damaged) && damaged) return;
    const std::string folder = folder_.empty() ? GetSpriteDataFolder() : folder_;
    for (int i = 0; i < kReaderCount; ++i) {
        const char* stem = i < int(kSecondSet) ? "V2Data" : "V2KWSData";
        opened_[i] = readers_[i].Open(SpritePath(folder, FormatString("%s%02d.dda", stem, i % int(kSecondSet))), false);
    }
    loaded_ = true;
}

bool CV2Database::GetSpriteInfo(const std::string& name, uint32_t* offset, uint8_t* fileNumber) {
    LoadIndex();
    CriticalSectionLock lock(lock_);
    Entry* e = Find(name);
    if (offset) *offset = e ? e->offset : 0;
    if (fileNumber) *fileNumber = e ? uint8_t(e->fileNumber) : 0;
    return e != nullptr;
}

uint64_t CV2Database::Available(uint8_t fileNumber, uint64_t offset) {
    if (fileNumber >= kReaderCount || !readers_) return 0;
    const DataFile& reader = readers_[fileNumber];
    const uint64_t start = offset + reader.GetHeaderOffset();
    return start < reader.GetSize() ? reader.GetSize() - start : 0;
}

bool CV2Database::ReadData(uint8_t fileNumber, uint64_t offset, void* buffer, uint32_t length) {
    if (fileNumber >= kReaderCount || !readers_) return false;
    // A range past the end is a damaged installation: the reader reports it and the program ends.
    return readers_[fileNumber].Read(buffer, length, offset);
}

bool CV2Database::ReadHeader(uint8_t fileNumber, uint64_t offset, V2SpriteRecord& r) {
    uint8_t h[kHeaderSize];
    if (!ReadData(fileNumber, offset, h, kHeaderSize)) return false;
    const SpriteFileSettings s = GetSpriteFileSettings();
    const uint32_t* m = s.headerMasks;
    r.kind = uint16_t(U16(h + 0) ^ m[0]);
    r.reserved2 = uint16_t(U16(h + 2) ^ m[1]);
    r.width = uint16_t(U16(h + 4) ^ m[2]);
    r.height = uint16_t(U16(h + 6) ^ m[3]);
    r.offsetX = int16_t(U16(h + 8) ^ m[4]);
    r.offsetY = int16_t(U16(h + 10) ^ m[5]);
    r.mirroredOffsetX = int16_t(U16(h + 12) ^ m[6]);
    r.mirroredOffsetY = int16_t(U16(h + 14) ^ m[7]);
    r.reserved16 = U32(h + 16) ^ m[8];
    r.type = uint16_t(U16(h + 20) ^ m[9]);
    r.transparentIndex = uint16_t(U16(h + 22) ^ m[10]);
    r.unpackedSize = U32(h + 24) ^ m[11];
    r.storedSize = U32(h + 28) ^ m[12];
    return true;
}

void CV2Database::FreeRecord(V2SpriteRecord* record) {
    if (!record) return;
    delete[] record->data;
    // While the program quits, surfaces are left to the display's own release.
    if (record->surface && !g_boQuitApp.load()) record->surface->Release();
    delete record;
}

void CV2Database::FreeEntryRecords(Entry& e) {
    FreeRecord(e.record);
    e.record = nullptr;
    for (V2SpriteRecord* r : e.retired) FreeRecord(r);
    e.retired.clear();
}

std::vector<std::string> CV2Database::GetNames() {
    CriticalSectionLock lock(lock_);
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) names.push_back(entry->name);
    return names;
}

int CV2Database::GetReferenceCount(const std::string& name) {
    CriticalSectionLock lock(lock_);
    Entry* e = Find(name);
    return e ? e->refCount : 0;
}

namespace {
constexpr uint8_t kProvisionalNoPalette = 1, kProvisionalNoSurface = 2;

bool DisplayReady() {
    const IDirectXDraw* d = GetDirectXDraw();
    return d && d->IsInitialised();
}

// A record built before the palettes or the display were ready is built again once they are:
// windows made at start-up would otherwise share a picture without colours or without a surface
// with everyone who loads the same sprite later.
bool RebuildWanted(const V2SpriteRecord& r, const uint8_t* palette) {
    if ((r.provisional & kProvisionalNoPalette) && palette) return true;
    return (r.provisional & kProvisionalNoSurface) && DisplayReady();
}
}  // namespace

bool CV2Database::CanRebuild(const V2SpriteRecord& record, const uint8_t* palette) {
    return RebuildWanted(record, palette);
}

int CV2Database::GetSprite(const std::string& name, V2SpriteRecord** out, const uint8_t* palette, int mode) {
    LoadIndex();
    lock_.Enter();
    Entry* e = Find(name);
    if (!e) {
        lock_.Leave();
        return 0;
    }
    while (e->busy && !e->ready) {
        lock_.Leave();
        SystemClock().SleepMs(5);
        lock_.Enter();
    }
    ++e->refCount;
    if (e->record && (mode == kSurface || e->record->data) && !RebuildWanted(*e->record, palette)) {
        V2SpriteRecord* r = e->record;
        lock_.Leave();
        if (out) *out = r;
        return 1;
    }
    e->busy = true;
    const std::string entryName = e->name;
    const uint32_t fileNumber = e->fileNumber, offset = e->offset;
    lock_.Leave();

    V2SpriteRecord* r = Decode(entryName, fileNumber, offset, palette, mode);

    lock_.Enter();
    e->busy = false;
    e->ready = true;
    if (!r) {
        if (e->refCount > 0) --e->refCount;
        lock_.Leave();
        return 0;
    }
    if (e->record && e->record != r) e->retired.push_back(e->record);
    e->record = r;
    lock_.Leave();
    if (out) *out = r;
    return 1;
}

void CV2Database::Release(const std::string& name) {
    CriticalSectionLock lock(lock_);
    Entry* e = Find(name);
    if (!e) return;
    if (e->refCount > 0 && --e->refCount > 0) return;
    // Data and surface both go: a draw-type-10 sprite keeps its 8-bit image beside its surface.
    FreeEntryRecords(*e);
}

void CV2Database::Shutdown() {
    CriticalSectionLock lock(lock_);
    for (auto& [key, entry] : entries_) FreeEntryRecords(*entry);
    entries_.clear();
    if (readers_) {
        for (int i = 0; i < kReaderCount; ++i) {
            readers_[i].Close();
            opened_[i] = false;
        }
    }
}

V2SpriteRecord* CV2Database::Decode(const std::string& name, uint32_t fileNumber, uint32_t offset,
                                    const uint8_t* palette, int mode) {
    ++decodes_;
    if (fileNumber >= uint32_t(kReaderCount) || !opened_[fileNumber]) {
        DEBUG_LOG("SPRITE [%s]: its data file is not open.", name.c_str());
        return nullptr;
    }
    // A header or body past the end of its data file means a damaged installation: the reader's
    // index-error path records exit code 1 with "Error in Database Index." and asks for the exit.
    // The fetch itself answers as for an unreadable header (no sprite) or an empty sprite, so the
    // caller draws nothing while the program goes down.
    auto record = std::make_unique<V2SpriteRecord>();
    if (!ReadHeader(uint8_t(fileNumber), offset, *record)) {
        DEBUG_LOG("SPRITE [%s]: header at %u lies outside its data file.", name.c_str(), offset);
        return nullptr;
    }
    if (record->kind == kSpriteEmpty) return record.release();
    const uint64_t bodyOffset = uint64_t(offset) + kHeaderSize;
    if (!readers_[fileNumber].CheckRange(record->storedSize, bodyOffset)) {
        DEBUG_LOG("SPRITE [%s]: body of %u bytes runs past the end of its data file.", name.c_str(),
                  record->storedSize);
        record->kind = kSpriteEmpty;
        return record.release();
    }
    std::vector<uint8_t> body(record->storedSize);
    if (!ReadData(uint8_t(fileNumber), bodyOffset, body.data(), record->storedSize)) {
        DEBUG_LOG("SPRITE [%s]: body could not be read.", name.c_str());
        record->kind = kSpriteEmpty;
        return record.release();
    }
    DecodeBody(name, *record, body.data(), body.size(), palette, mode);
    return record.release();
}

namespace {
void MakeEmpty(const std::string& name, V2SpriteRecord& r, const char* why) {
    DEBUG_LOG("SPRITE [%s]: %s; the sprite is left empty.", name.c_str(), why);
    delete[] r.data;
    r.data = nullptr;
    r.dataSize = 0;
    if (r.surface) r.surface->Release();
    r.surface = nullptr;
    r.kind = kSpriteEmpty;
}

uint8_t* CopyBytes(const uint8_t* from, size_t length) {
    auto* copy = new uint8_t[length ? length : 1];
    if (length) memcpy(copy, from, length);
    return copy;
}
}  // namespace

bool CV2Database::DecodeBody(const std::string& name, V2SpriteRecord& r, const uint8_t* body, size_t length,
                             const uint8_t* palette, int mode) {
    if (r.kind == kSpriteEmpty) return true;
    if (r.width == 0 || r.height == 0 || uint64_t(r.PaddedWidth()) * r.height > spritefile::kMaxSpritePixels) {
        MakeEmpty(name, r, "its size is not usable");
        return true;
    }
    std::vector<uint8_t> inflated;
    if (r.width > kInflateThreshold || r.height > kInflateThreshold) {
        if (r.unpackedSize > spritefile::kMaxInflatedSize) {
            MakeEmpty(name, r, "its unpacked size is too large");
            return true;
        }
        inflated.resize(r.unpackedSize);
        const size_t produced =
            r.unpackedSize ? spritefile::InflateInto(inflated.data(), inflated.size(), body, length) : 0;
        inflated.resize(produced);
        r.unpackedSize = uint32_t(produced);
        body = inflated.data();
        length = produced;
    }
    switch (r.kind) {
        case kSpriteRaw: LoadRawSprite(name, r, body, length); break;
        case kSpriteRunCoded: LoadRleSprite(name, r, body, length, palette, mode); break;
        case kSpriteEnciphered: LoadEncryptedSprite(name, r, body, length, palette); break;
        default: LoadPackedSprite(name, r, body, length, palette, mode); break;
    }
    return true;
}

void CV2Database::LoadRawSprite(const std::string& name, V2SpriteRecord& r, const uint8_t* body, size_t length) {
    const size_t needed = size_t(r.width) * r.height;
    std::vector<uint8_t> image(needed, uint8_t(r.transparentIndex));
    if (length < needed) DEBUG_LOG("SPRITE [%s]: image holds %zu of %zu bytes.", name.c_str(), length, needed);
    if (length) memcpy(image.data(), body, std::min(length, needed));
    const bool displayWasReady = DisplayReady();
    r.surface = CreateSpriteSurface(r.width, r.height, "RAW Sprite");
    if (!r.surface) {
        MakeEmpty(name, r, "no surface could be made");
        if (!displayWasReady) r.provisional |= kProvisionalNoSurface;
        return;
    }
    ConvertInto(r.surface, image.data(), r.width, r.width, r.height, DefaultPalette(), uint8_t(r.transparentIndex));
}

void CV2Database::LoadRleSprite(const std::string& name, V2SpriteRecord& r, const uint8_t* body, size_t length,
                                const uint8_t* palette, int mode) {
    const uint32_t w4 = r.PaddedWidth();
    if (!spritefile::RunCodeIsValid(body, length, w4, r.height)) {
        MakeEmpty(name, r, "its run code leaves its row or its buffer");
        return;
    }
    if (mode == kKeepCompact && !NeedsSurface(r.type)) {
        r.data = CopyBytes(body, length);
        r.dataSize = uint32_t(length);
        return;
    }
    std::vector<uint8_t> image(size_t(w4) * r.height, uint8_t(r.transparentIndex));
    spritefile::ExpandRunCode(body, length, image.data(), w4, r.height);
    BuildSurface(name, r, image.data(), palette);
    if (r.surface && r.type == 10) {  // a mask keeps its 8-bit image, as the other kinds do
        r.data = CopyBytes(image.data(), image.size());
        r.dataSize = uint32_t(image.size());
    }
}

void CV2Database::LoadEncryptedSprite(const std::string& name, V2SpriteRecord& r, const uint8_t* body, size_t length,
                                      const uint8_t* palette) {
    if (length < 4) {
        MakeEmpty(name, r, "its enciphered body is shorter than 4 bytes");
        return;
    }
    if (r.unpackedSize > spritefile::kMaxInflatedSize) {
        MakeEmpty(name, r, "its unpacked size is too large");
        return;
    }
    const uint32_t w4 = r.PaddedWidth();
    const size_t imageSize = size_t(w4) * r.height;
    // The deciphered bytes: `unpackedSize` of them. A body shorter than that leaves the rest
    // transparent; a tail short of a whole block stays as stored.
    const size_t stored = std::min<size_t>(r.unpackedSize, length - 4);
    std::vector<uint8_t> plain(r.unpackedSize, uint8_t(r.transparentIndex));
    if (stored) memcpy(plain.data(), body + 4, stored);
    const size_t n = stored - stored % 8;
    if (n != stored) DEBUG_LOG("SPRITE [%s]: enciphered body of %zu bytes is not whole blocks.", name.c_str(), stored);
    std::string key = FormatString("%s%s", name.c_str(), GetSpriteFileSettings().cipherKeySuffix.c_str());
    if (key.size() > 255) key.resize(255);
    {
        BlowFishEnc cipher(key.c_str());
        if (n) cipher.Decrypt(plain.data(), uint32_t(n), plain.data());
    }
    std::vector<uint8_t> image(imageSize, uint8_t(r.transparentIndex));
    if (n < imageSize) DEBUG_LOG("SPRITE [%s]: image holds %zu of %zu bytes.", name.c_str(), n, imageSize);
    if (!plain.empty()) memcpy(image.data(), plain.data(), std::min(plain.size(), imageSize));
    BuildSurface(name, r, image.data(), palette);
    if (r.surface && r.type == 10) {
        // A mask keeps the deciphered bytes whole, `unpackedSize` of them (whole blocks, so at least
        // the image and up to 7 bytes more).
        r.data = CopyBytes(plain.data(), plain.size());
        r.dataSize = uint32_t(plain.size());
    }
}

void CV2Database::LoadPackedSprite(const std::string& name, V2SpriteRecord& r, const uint8_t* body, size_t length,
                                   const uint8_t* palette, int mode) {
    if (length < 4) {
        MakeEmpty(name, r, "its packed body is shorter than 4 bytes");
        return;
    }
    if (mode == kKeepCompact && !NeedsSurface(r.type)) {
        r.data = CopyBytes(body, length);
        r.dataSize = uint32_t(length);
        return;
    }
    const uint32_t w4 = r.PaddedWidth();
    const size_t imageSize = size_t(w4) * r.height;
    const uint32_t imageLength = U32(body);
    const size_t streamLength = std::min<size_t>(r.unpackedSize >= 4 ? r.unpackedSize - 4 : 0, length - 4);
    std::vector<uint8_t> image(imageSize, uint8_t(r.transparentIndex));
    spritefile::InflateInto(image.data(), std::min<size_t>(imageLength, imageSize), body + 4, streamLength);
    BuildSurface(name, r, image.data(), palette);
    if (r.surface && r.type == 10) {
        r.data = CopyBytes(image.data(), imageSize);
        r.dataSize = uint32_t(imageSize);
    }
}

void CV2Database::BuildSurface(const std::string& name, V2SpriteRecord& r, const uint8_t* image,
                               const uint8_t* palette) {
    const uint32_t w4 = r.PaddedWidth();
    // Readiness as it was before the attempt: a display that comes up meanwhile still leaves a
    // record to build again.
    const bool displayWasReady = DisplayReady();
    r.surface = CreateSpriteSurface(w4, r.height, "Raw Sprite");
    if (!r.surface) {
        MakeEmpty(name, r, "no surface could be made");
        if (!displayWasReady) r.provisional |= kProvisionalNoSurface;
        return;
    }
    if (!palette) r.provisional |= kProvisionalNoPalette;
    ConvertInto(r.surface, image, w4, w4, r.height, palette ? palette : DefaultPalette(), uint8_t(r.transparentIndex));
    r.kind = kSpriteRaw;
}

#include "sprites/CV2PalManager.h"

#include <cstring>
#include <mutex>

#include "core/DebugLog.h"
#include "sprites/SpriteContainer.h"
#include "sprites/SpriteFileSettings.h"

namespace {
std::mutex g_managerMutex;
std::unique_ptr<CV2PalManager> g_manager;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& text, const char* stem, size_t stemLength) {
    if (text.size() < stemLength) return false;
    for (size_t i = 0; i < stemLength; ++i)
        if (Lower(text[i]) != Lower(stem[i])) return false;
    return true;
}

// The leading decimal digits of two characters (no digit reads as 0).
int TwoDigitValue(const char* p) {
    int value = 0;
    for (int i = 0; i < 2 && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
    return value;
}
}  // namespace

CV2PalManager& CV2PalManager::Get() {
    std::lock_guard<std::mutex> lock(g_managerMutex);
    if (!g_manager) g_manager = std::make_unique<CV2PalManager>(GetSpriteDataFolder());
    return *g_manager;
}

CV2PalManager::CV2PalManager(const std::string& folder) {
    const uint8_t mask = GetSpriteFileSettings().paletteMask;
    std::vector<uint8_t> first, second;
    bool zlibError = false;
    if (spritefile::ReadContainer(folder, "V2ColorI.dpd", mask, first, zlibError) != spritefile::ContainerResult::Ok)
        return;
    if (zlibError) DEBUG_LOG("*********** IMP ********  Probleme de load du fichier de palette.");
    switch (spritefile::ReadContainer(folder, "V2KWSColorI.dpd", mask, second, zlibError)) {
        case spritefile::ContainerResult::Damaged: return;  // a damaged second file leaves no palettes at all
        case spritefile::ContainerResult::Ok:
            if (zlibError) DEBUG_LOG("*********** IMP ********  Probleme de load du fichier de palette.");
            break;
        case spritefile::ContainerResult::NotOpened: second.clear(); break;
    }
    const size_t n1 = first.size() / kRecordSize, n2 = second.size() / kRecordSize;
    records_.reserve(n1 + n2);
    for (const std::vector<uint8_t>* body : {&first, &second}) {
        for (size_t i = 0; i + kRecordSize <= body->size(); i += kRecordSize) {
            const uint8_t* rec = body->data() + i;
            Record r;
            const char* name = reinterpret_cast<const char*>(rec + kNameOffset);
            r.name.assign(name, strnlen(name, kNameSize));
            if (!r.name.empty() && r.name.back() == 'P') r.name.pop_back();
            memcpy(r.colours, rec + kColoursOffset, kPaletteBytes);
            records_.push_back(std::move(r));
        }
    }
    defaultPalette_ = CopyPalette(kDefaultName, 1);
}

CV2PalManager::~CV2PalManager() { delete[] defaultPalette_; }

const uint8_t* CV2PalManager::FindPalette(const std::string& spriteName, int mode) const {
    const uint8_t* answer = defaultPalette_;
    size_t matched = 0;
    for (size_t i = records_.size(); i-- > 0;) {
        const Record& r = records_[i];
        size_t stem = r.name.size();
        if (mode == 1) {
        } else if (mode >= 10) {
            if (stem < 2 || TwoDigitValue(r.name.c_str() + stem - 2) != mode) continue;
            stem -= 2;
        } else {
            if (stem < 1 || r.name.back() != char('0' + mode)) continue;
            stem -= 1;
        }
        if (stem > matched && StartsWithNoCase(spriteName, r.name.c_str(), stem)) {
            answer = r.colours;
            matched = stem;
        }
    }
    return answer;
}

uint8_t* CV2PalManager::CopyPalette(const std::string& spriteName, int mode) const {
    const uint8_t* palette = FindPalette(spriteName, mode);
    if (!palette) return nullptr;
    uint8_t* copy = new uint8_t[kPaletteBytes];
    memcpy(copy, palette, kPaletteBytes);
    return copy;
}

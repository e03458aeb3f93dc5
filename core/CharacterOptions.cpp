#include "core/CharacterOptions.h"

#include "core/DebugLog.h"
#include "core/TickTimer.h"

namespace {

using Descriptor = CharacterOptions::Descriptor;
using Kind = CharacterOptions::Kind;

constexpr Descriptor kOptions[CharacterOptions::kCount] = {
#define MORVANE_OPTION_ROW(name, section, key, kind, load, reset, low) {section, key, Kind::kind, load, reset, low},
    MORVANE_CHARACTER_OPTIONS(MORVANE_OPTION_ROW)
#undef MORVANE_OPTION_ROW
};

bool IsByte(Kind k) { return k == Kind::Byte; }

// Largest value an option may hold once loaded; larger values are brought down to it.
uint8_t LoadCap(CharacterOptions::Id id) {
    switch (id) {
        case CharacterOptions::Id::oBrightness: return CharacterOptions::kMaxBrightness;
        case CharacterOptions::Id::oSoundVolume:
        case CharacterOptions::Id::oMusicVolume:
        case CharacterOptions::Id::oAmbiantFxVolume: return CharacterOptions::kMaxVolume;
        default: return 255;
    }
}

}  // namespace

const CharacterOptions::Descriptor& CharacterOptions::Describe(Id id) { return kOptions[static_cast<size_t>(id)]; }

CharacterOptions::CharacterOptions(std::function<void(int)> pacing) : pacing_(std::move(pacing)) {
    for (size_t i = 0; i < kCount; ++i) values_[i].store(kOptions[i].load, std::memory_order_relaxed);
}

CharacterOptions& CharacterOptions::Instance() {
    static CharacterOptions options;
    return options;
}

bool CharacterOptions::Load(const std::string& path) {
    IniStore& store = IniStore::Instance();
    IniData doc;
    const bool read = store.Load(doc, path);
    for (size_t i = 0; i < kCount; ++i) {
        const Descriptor& d = kOptions[i];
        uint8_t v = d.load;
        if (IsByte(d.kind)) {
            const int32_t n = store.GetInt(doc, d.section, d.key, d.load);
            v = (n < 0 || n > 255) ? d.load : static_cast<uint8_t>(n);
            const uint8_t cap = LoadCap(static_cast<Id>(i));
            if (v > cap) v = cap;
        } else {
            v = store.GetBool(doc, d.section, d.key, d.load != 0) ? 1 : 0;
        }
        values_[i].store(v, std::memory_order_relaxed);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logFileName_ = store.GetString(doc, "LOG", "FILENAME", "");
        doc_ = std::move(doc);
    }
    ApplyFramePacing();
    return read;
}

bool CharacterOptions::Save(const std::string& path) {
    IniStore& store = IniStore::Instance();
    IniData doc;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        doc = doc_;
        store.SetString(doc, "LOG", "FILENAME", logFileName_);
    }
    for (size_t i = 0; i < kCount; ++i) {
        const Descriptor& d = kOptions[i];
        const uint8_t v = values_[i].load(std::memory_order_relaxed);
        if (IsByte(d.kind))
            store.SetInt(doc, d.section, d.key, v);
        else
            store.SetBool(doc, d.section, d.key, v != 0);
    }
    const bool ok = store.Save(doc, path);
    if (ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        doc_ = std::move(doc);
    }
    return ok;
}

std::string CharacterOptions::GetLogFileName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logFileName_;
}

void CharacterOptions::SetLogFileName(const std::string& name) {
    if (!IniStore::IsStorable(name)) {
        DEBUG_LOG("Chat log file name refused (line break)");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    logFileName_ = name;
}

namespace {
std::mutex& PacingMutex() {
    static std::mutex m;
    return m;
}
void PaceTickTimer(int rate) { TickTimer::Instance().SetRate(rate); }
std::function<void(int)>& PacingTarget() {
    static std::function<void(int)> target = PaceTickTimer;
    return target;
}
}  // namespace

void CharacterOptions::SetPacingTarget(std::function<void(int)> target) {
    std::lock_guard<std::mutex> lock(PacingMutex());
    PacingTarget() = target ? std::move(target) : std::function<void(int)>(PaceTickTimer);
}

void CharacterOptions::ApplyFramePacing() {
    const int rate = GetFrameRate();
    if (pacing_) {
        pacing_(rate);
        return;
    }
    std::function<void(int)> target;
    {
        std::lock_guard<std::mutex> lock(PacingMutex());
        target = PacingTarget();
    }
    if (target) target(rate);
}

void CharacterOptions::Set32Fps(uint8_t v) {
    Set(Id::o32Fps, v);
    Set(Id::o64Fps, 0);
    ApplyFramePacing();
}

void CharacterOptions::Set64Fps(uint8_t v) {
    Set(Id::o64Fps, v);
    Set(Id::o32Fps, 0);
    ApplyFramePacing();
}

void CharacterOptions::ResetToDefaults() {
    for (size_t i = 0; i < kCount; ++i) values_[i].store(kOptions[i].reset, std::memory_order_relaxed);
    SetLogFileName("");
    ApplyFramePacing();
}

void CharacterOptions::ApplyMinimalPreset() {
    for (size_t i = 0; i < kCount; ++i)
        if (kOptions[i].lowCpu >= 0)
            values_[i].store(static_cast<uint8_t>(kOptions[i].lowCpu), std::memory_order_relaxed);
    ApplyFramePacing();
}

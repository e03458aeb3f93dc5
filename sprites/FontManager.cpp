#include "sprites/FontManager.h"

#include <cmath>
#include <cstring>

#include "core/Global.h"
#include "core/UserSettings.h"
#include "display/SystemFonts.h"
#include "sprites/TextLabel.h"

using namespace qyx::platform;

namespace {

struct SlotSpec {
    const char* face;  // null: the configured face
    double height;
    bool antialias;
};
constexpr SlotSpec kSlots[FontManager::kSlotCount] = {
    {"Verdana", 14, false}, {"Verdana", 12, false}, {nullptr, 22, false}, {nullptr, 21, false},
    {nullptr, 22, true},    {"Verdana", 14, false}, {nullptr, 16, false}, {"Verdana", 13, false},
    {"Verdana", 18, false}, {"Verdana", 14, false}, {nullptr, 18, false}, {"Verdana", 12, false},
};

}  // namespace

void CreateSizedFont(HFONT* slot, const LOGFONTA& logfont, double height, bool bold, bool antialias) {
    if (!slot) return;
    LOGFONTA copy = logfont;
    copy.lfWidth = 0;
    copy.lfHeight = int32_t(std::trunc(height));
    copy.lfQuality = antialias ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY;
    copy.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    *slot = PortableCreateFontIndirect(&copy);
}

FontManager& FontManager::Get() {
    static FontManager manager;
    return manager;
}

FontManager::FontManager() = default;

FontManager::~FontManager() { Clear(); }

int FontManager::FontManagerEnumProc(const LOGFONTA* logfont, const void*, uint32_t, intptr_t param) {
    auto* manager = param ? reinterpret_cast<FontManager*>(param) : &Get();
    if (!logfont) return 1;
    auto* entry = new FontEntry;
    entry->logfont = *logfont;
    entry->faceName.assign(logfont->lfFaceName, strnlen(logfont->lfFaceName, sizeof logfont->lfFaceName));
    manager->fonts_.AddToTail(entry);
    return 1;
}

const FontEntry* FontManager::Find(const char* face) {
    const FontEntry* found = nullptr;
    TemplateListWalk<FontEntry> walk(fonts_);
    fonts_.Reset();
    while (fonts_.MoveNext()) {
        const FontEntry* e = fonts_.GetObject();
        if (e && face && e->faceName == face) {
            found = e;
            break;
        }
    }
    return found;
}

void FontManager::CreateFontInSlot(const char* face, HFONT* slot, double height, bool bold, bool antialias) {
    if (const FontEntry* e = Find(face)) {
        CreateSizedFont(slot, e->logfont, height, bold, antialias);
        return;
    }
    if (const FontEntry* system = Find("System")) CreateSizedFont(slot, system->logfont, height, false, true);
}

void FontManager::CreateFonts() {
    Clear();
    EnumSystemFonts(nullptr, nullptr, &FontManager::FontManagerEnumProc, intptr_t(this));
    for (int i = 0; i < kSlotCount; ++i) {
        const std::string face = kSlots[i].face ? std::string(kSlots[i].face) : UserSettings::Instance().GetFontName();
        CreateFontInSlot(face.c_str(), &slots_[size_t(i)], kSlots[i].height, false, kSlots[i].antialias);
    }
}

void FontManager::DeleteEntries() {
    fonts_.Lock();
    fonts_.Reset();
    while (fonts_.MoveNext()) delete fonts_.GetObject();
    fonts_.RemoveAll();
    fonts_.Unlock();
}

void FontManager::Clear() {
    DeleteEntries();
    for (HFONT& slot : slots_) DeleteFontHandle(slot);
}

TextLabel* FontManager::NewLabelWithText(int slot, std::string_view text) {
    auto* label = new TextLabel(&slots_[size_t(slot)]);
    if (!text.empty())
        label->SetText(text, TextLabel::kDefaultColor, Global::GetInstance().GetViewWidth(), 0, true, true, false,
                       false);
    return label;
}

TextLabel* FontManager::NewLabelFont0(std::string_view text) { return NewLabelWithText(0, text); }
TextLabel* FontManager::NewLabelFont1() { return new TextLabel(&slots_[1]); }
TextLabel* FontManager::NewLabelFont2() { return new TextLabel(&slots_[2]); }
TextLabel* FontManager::NewLabelFont3() { return new TextLabel(&slots_[3]); }
TextLabel* FontManager::NewLabelFont5() { return new TextLabel(&slots_[5]); }
TextLabel* FontManager::NewLabelFont6() { return new TextLabel(&slots_[6]); }
TextLabel* FontManager::NewLabelFont8() { return new TextLabel(&slots_[8]); }
TextLabel* FontManager::NewLabelFont9() { return new TextLabel(&slots_[9]); }
TextLabel* FontManager::NewLabelFont9WithText(std::string_view text) { return NewLabelWithText(9, text); }
TextLabel* FontManager::NewLabelFont10() { return new TextLabel(&slots_[10]); }
TextLabel* FontManager::NewLabelFont11() { return new TextLabel(&slots_[11]); }

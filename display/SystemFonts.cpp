#include "display/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/PortableFont.h"

using namespace qyx::platform;

namespace {

constexpr uint8_t kFixedPitch = 1, kVariablePitch = 2, kFamilySwiss = 0x20, kFamilyModern = 0x30, kFamilyRoman = 0x10,
                  kOutStrokePrecision = 3, kClipStrokePrecision = 2, kDraftQuality = 1;

LOGFONTA Record(const std::string& face, int32_t height, int32_t width, int32_t weight, uint8_t pitchAndFamily) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = kOutStrokePrecision;
    lf.lfClipPrecision = kClipStrokePrecision;
    lf.lfQuality = kDraftQuality;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
    return lf;
}

struct Family {
    std::string name;
    bool mono = false;
};

std::vector<Family> FontconfigFamilies() {
    std::vector<Family> out;
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    if (pattern && objects) {
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
                int spacing = FC_PROPORTIONAL;
                FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
                out.push_back({reinterpret_cast<const char*>(family), spacing >= FC_MONO});
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return out;
}

}  // namespace

std::vector<LOGFONTA> ListSystemFonts() {
    std::vector<LOGFONTA> out;
    out.push_back(Record("System", 16, 7, FW_BOLD, kVariablePitch | kFamilySwiss));
    std::set<std::string> seen{ToLowerString("System")};
    std::vector<Family> families = FontconfigFamilies();
    std::sort(families.begin(), families.end(), [](const Family& a, const Family& b) { return a.name < b.name; });
    for (const Family& f : families) {
        // A face name holds at most 31 bytes; longer family names cannot be asked for by name.
        if (f.name.empty() || f.name.size() >= sizeof(LOGFONTA{}.lfFaceName)) continue;
        if (!seen.insert(ToLowerString(f.name)).second) continue;
        out.push_back(Record(f.name, 16, 7, FW_NORMAL,
                             f.mono ? uint8_t(kFixedPitch | kFamilyModern) : uint8_t(kVariablePitch | kFamilySwiss)));
    }
    // The process's own fonts, as a font added for the process alone is enumerated with the
    // system's.
    for (const std::string& name : RegisteredFontFamilies()) {
        if (name.empty() || name.size() >= sizeof(LOGFONTA{}.lfFaceName)) continue;
        if (!seen.insert(ToLowerString(name)).second) continue;
        out.push_back(Record(name, 16, 7, FW_NORMAL, kVariablePitch | kFamilySwiss));
    }
    struct Usual {
        const char* face;
        uint8_t pitchAndFamily;
    };
    static constexpr Usual kUsualFaces[] = {{"Verdana", kVariablePitch | kFamilySwiss},
                                            {"Arial", kVariablePitch | kFamilySwiss},
                                            {"Tahoma", kVariablePitch | kFamilySwiss},
                                            {"Times New Roman", kVariablePitch | kFamilyRoman},
                                            {"Courier New", kFixedPitch | kFamilyModern}};
    for (const Usual& u : kUsualFaces) {
        if (seen.count(ToLowerString(u.face)) || FindFontFiles(u.face, false).empty()) continue;
        seen.insert(ToLowerString(u.face));
        out.push_back(Record(u.face, 16, 7, FW_NORMAL, u.pitchAndFamily));
    }
    return out;
}

int EnumSystemFonts(HDC dc, const char* face, FontEnumProc proc, intptr_t param) {
    if (!proc) return 0;
    int last = 1;
    const std::string wanted = face ? ToLowerString(face) : std::string();
    for (const LOGFONTA& lf : ListSystemFonts()) {
        if (face && ToLowerString(lf.lfFaceName) != wanted) continue;
        last = proc(&lf, nullptr, kTrueTypeFontType, param);
        if (last == 0) break;
    }
    return last;
}

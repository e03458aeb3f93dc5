#include "platform/PortableFont.h"

#include <dirent.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/CodePage.h"
#include "platform/PathResolve.h"
#include "platform/RegularFileOpen.h"
#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

// At 72 dots per inch a point is a pixel.
constexpr int kPixelDpi = 72;

struct FaceRow {
    const char* face;
    const char* regular;
    const char* bold;
};
constexpr FaceRow kBuiltInFaceTable[] = {
    {"verdana", "verdana.ttf", "verdanab.ttf"},
    {"arial", "arial.ttf", "arialbd.ttf"},
    {"tahoma", "tahoma.ttf", "tahomabd.ttf"},
    {"times new roman", "times.ttf", "timesbd.ttf"},
    {"courier new", "cour.ttf", "courbd.ttf"},
    {"dejavu sans", "dejavusans.ttf", "dejavusans-bold.ttf"},
    {"liberation sans", "liberationsans-regular.ttf", "liberationsans-bold.ttf"},
};
struct FallbackRow {
    const char* regular;
    const char* bold;
};
constexpr FallbackRow kFallbackFontTable[] = {
    {"dejavusans.ttf", "dejavusans-bold.ttf"},
    {"roboto-regular.ttf", "roboto-bold.ttf"},
    {"droidsans.ttf", "droidsans-bold.ttf"},
    {"liberationsans-regular.ttf", "liberationsans-bold.ttf"},
    {"notosans-regular.ttf", "notosans-bold.ttf"},
    {"verdana.ttf", "verdanab.ttf"},
    {"arial.ttf", "arialbd.ttf"},
};

struct Engine {
    std::map<std::string, std::vector<std::string>> registered;  // family (lower case) -> paths
    std::map<std::string, std::string> registeredNames;          // family (lower case) -> as the file names it
    std::map<std::string, std::string> index;                    // file name (lower case) -> path
    bool indexBuilt = false;
    std::optional<std::vector<std::string>> foldersOverride;
    std::map<std::string, double> averageWidths;  // path -> average character width per em (0: unknown)
};

Engine& E() {
    static Engine* engine = new Engine;
    return *engine;
}

// Caller holds FontEngineMutex.
bool StartLibrary() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init()) return true;
    TraceLog("text: TTF_Init failed: %s", SDL_GetError());
    return false;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinPath(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

// The folders holding fonts that fontconfig knows, sorted.
std::vector<std::string> FontconfigFolders() {
    std::set<std::string> folders;
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (config && pattern && objects) {
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
                std::string path(reinterpret_cast<const char*>(file));
                const size_t slash = path.rfind('/');
                if (slash != std::string::npos && slash > 0) folders.insert(path.substr(0, slash));
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return {folders.begin(), folders.end()};
}

std::vector<std::string> FontDirectoriesLocked() {
    Engine& e = E();
    if (e.foldersOverride) return *e.foldersOverride;
    std::vector<std::string> folders;
    if (const char* windir = std::getenv("WINDIR"); windir && *windir) folders.push_back(JoinPath(windir, "Fonts"));
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        folders.push_back(JoinPath(JoinPath(JoinPath(local, "Microsoft"), "Windows"), "Fonts"));
    for (auto& f : FontconfigFolders()) folders.push_back(std::move(f));
    return folders;
}

// Caller holds FontEngineMutex.
const std::map<std::string, std::string>& SystemFontIndex() {
    Engine& e = E();
    if (e.indexBuilt) return e.index;
    e.indexBuilt = true;
    for (const std::string& folder : FontDirectoriesLocked()) {
        if (!IsDirectory(folder)) continue;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (struct dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos) continue;
            const std::string ext = ToLowerString(name.substr(dot));
            if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
            const std::string path = JoinPath(folder, name);
            if (!IsRegularFile(path)) continue;
            e.index.emplace(ToLowerString(name), path);  // the first under a name wins
        }
        ::closedir(dir);
    }
    return e.index;
}

std::string IndexedLocked(const std::string& name) {
    const auto& index = SystemFontIndex();
    auto it = index.find(name);
    return it == index.end() ? std::string() : it->second;
}

std::vector<FontCandidate> FindFontFilesLocked(const std::string& face, bool bold) {
    std::vector<FontCandidate> out;
    const std::string key = ToLowerString(face);
    if (face.find('/') != std::string::npos || face.find('\\') != std::string::npos || IsRegularFile(face)) {
        const std::string resolved = ResolvePathIgnoringCase(face);
        if (!resolved.empty()) out.push_back({resolved, bold});
    }
    if (auto it = E().registered.find(key); it != E().registered.end())
        for (const std::string& path : it->second) out.push_back({path, bold});
    auto addRow = [&](const char* regular, const char* boldFile) {
        if (bold) {
            const std::string b = IndexedLocked(boldFile);
            if (!b.empty()) out.push_back({b, false});
        }
        const std::string r = IndexedLocked(regular);
        if (!r.empty()) out.push_back({r, bold});
    };
    for (const FaceRow& row : kBuiltInFaceTable)
        if (key == row.face) addRow(row.regular, row.bold);
    for (const FallbackRow& row : kFallbackFontTable) addRow(row.regular, row.bold);
    return out;
}

// SDL's stream over an open read-only descriptor; the stream closes it.
Sint64 SDLCALL DescriptorSize(void* fd) {
    struct stat st {};
    return ::fstat(static_cast<int>(reinterpret_cast<intptr_t>(fd)), &st) == 0 ? Sint64(st.st_size) : -1;
}
Sint64 SDLCALL DescriptorSeek(void* fd, Sint64 offset, SDL_IOWhence whence) {
    const int how = whence == SDL_IO_SEEK_SET ? SEEK_SET : whence == SDL_IO_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(static_cast<int>(reinterpret_cast<intptr_t>(fd)), off_t(offset), how);
}
size_t SDLCALL DescriptorRead(void* fd, void* out, size_t size, SDL_IOStatus* status) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(reinterpret_cast<intptr_t>(fd)), out, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) *status = SDL_IO_STATUS_ERROR;
        if (got == 0 && size > 0) *status = SDL_IO_STATUS_EOF;
        return got > 0 ? size_t(got) : 0;
    }
}
bool SDLCALL DescriptorClose(void* fd) { return ::close(static_cast<int>(reinterpret_cast<intptr_t>(fd))) == 0; }

// Opens a font file through OpenRegularFile: a link, a FIFO or anything but a regular file at the
// name is refused (with a trace line) rather than followed or waited on.
TTF_Font* OpenFontFileSafely(const std::string& path, float size) {
    const RegularFile file = OpenRegularFile(path);
    if (file.status == RegularFileStatus::kRefused)
        TraceLog("File refused: %s is %s", path.c_str(), file.reason.c_str());
    if (file.fd < 0) return nullptr;
    SDL_IOStreamInterface stream;
    SDL_INIT_INTERFACE(&stream);
    stream.size = DescriptorSize;
    stream.seek = DescriptorSeek;
    stream.read = DescriptorRead;
    stream.close = DescriptorClose;
    SDL_IOStream* io = SDL_OpenIO(&stream, reinterpret_cast<void*>(intptr_t{file.fd}));
    if (!io) {
        ::close(file.fd);
        return nullptr;
    }
    return TTF_OpenFontIO(io, true, size);  // closes the stream with the font, or at once on failure
}

// FreeType reads the file through this descriptor, at the offsets it asks for.
unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset > stream->size ? 1 : 0;  // a seek: non-zero refuses it
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, buffer + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// The average character width of a font file in ems, as its OS/2 table states it (what a font
// description's width is measured against); 0 when the file has no such table or value.
double ReadAverageWidthPerEm(const std::string& path, bool registered) {
    int fd = -1;
    if (registered) {
        fd = OpenRegularFile(path).fd;
    } else {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) return 0.0;
    struct stat st {};
    double perEm = 0.0;
    FT_Library library = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && FT_Init_FreeType(&library) == 0) {
        FT_StreamRec stream{};
        stream.size = static_cast<unsigned long>(st.st_size);
        stream.descriptor.value = fd;
        stream.read = ReadFontStream;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        FT_Face face = nullptr;
        if (FT_Open_Face(library, &args, 0, &face) == 0) {
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 && face->units_per_EM > 0)
                perEm = double(os2->xAvgCharWidth) / face->units_per_EM;
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    ::close(fd);
    return perEm;
}

// Caller holds FontEngineMutex.
bool IsRegisteredLocked(const std::string& path) {
    for (const auto& [family, list] : E().registered)
        if (std::find(list.begin(), list.end(), path) != list.end()) return true;
    return false;
}

std::string FileStemLower(const std::string& path) {
    size_t start = path.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = path.substr(start);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return ToLowerString(name);
}

}  // namespace

std::mutex& FontEngineMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::string ToLowerString(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void SetFontDirectoriesOverride(std::optional<std::vector<std::string>> folders) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    E().foldersOverride = std::move(folders);
    E().index.clear();
    E().indexBuilt = false;
}

std::string FindSystemFontFile(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    return IndexedLocked(fileName);
}

std::vector<FontCandidate> FindFontFiles(const std::string& face, bool bold) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    return FindFontFilesLocked(face, bold);
}

bool RegisterFontFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    if (!StartLibrary()) return false;
    const std::string path = ResolvePathIgnoringCase(file);
    if (path.empty()) return false;
    TTF_Font* font = OpenFontFileSafely(path, 12.0f);
    if (!font) {
        TraceLog("text: cannot open font file '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    const char* family = TTF_GetFontFamilyName(font);
    const std::string name = family ? family : "";
    TTF_CloseFont(font);
    const std::string key = ToLowerString(name);
    if (key.empty()) return false;
    auto& list = E().registered[key];
    if (list.empty()) E().registeredNames[key] = name;
    E().averageWidths.erase(path);  // read again from the file as it is now
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    TraceLog("text: registered '%s' as '%s'", path.c_str(), name.c_str());
    return true;
}

void UnregisterFontFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    const std::string path = ResolvePathIgnoringCase(file);
    if (path.empty()) return;
    for (auto& [family, list] : E().registered) list.erase(std::remove(list.begin(), list.end(), path), list.end());
    E().averageWidths.erase(path);
}

std::vector<std::string> RegisteredFontFamilies() {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    std::vector<std::string> out;
    for (const auto& [key, list] : E().registered) {
        if (list.empty()) continue;
        auto name = E().registeredNames.find(key);
        out.push_back(name != E().registeredNames.end() ? name->second : key);
    }
    return out;
}

PortableFont* OpenPortableFont(const std::string& face, int32_t height, bool bold, bool antialiased,
                               int32_t averageWidth) {
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    if (!StartLibrary()) return nullptr;
    const int32_t h = height == 0 ? 16 : height;
    // The magnitude, kept sane for absurd LOGFONTA heights.
    const int32_t e = std::min<int32_t>(h == INT32_MIN ? INT32_MAX : std::abs(h), 4096);
    for (const FontCandidate& candidate : FindFontFilesLocked(face, bold)) {
        // A font the program registered lies in its own folders: it is opened as the game folder's
        // files are. The system's font folders are the system's (and hold links by design).
        TTF_Font* font = IsRegisteredLocked(candidate.path)
                             ? OpenFontFileSafely(candidate.path, static_cast<float>(e))
                             : TTF_OpenFont(candidate.path.c_str(), static_cast<float>(e));
        if (!font) continue;
        TTF_SetFontKerning(font, false);
        TTF_SetFontHinting(font, antialiased ? TTF_HINTING_NORMAL : TTF_HINTING_MONO);
        if (candidate.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (!TTF_SetFontSize(font, 1000.0f)) {
            TTF_CloseFont(font);
            continue;
        }
        const double A = TTF_GetFontAscent(font) / 1000.0;
        const double D = -TTF_GetFontDescent(font) / 1000.0;
        const double L = A + D;
        if (A <= 0.0 || L <= 0.0) {
            TTF_CloseFont(font);
            continue;
        }
        double size;
        int32_t cell;
        if (h > 0) {
            cell = std::min<int32_t>(h, 4096);
            size = cell / L;
        } else {
            size = e;
            cell = static_cast<int32_t>(e * L + 0.5);
        }
        const int32_t ascent = static_cast<int32_t>(cell * A / L + 0.5);
        // A width in the description narrows or widens the glyphs (not their height) until the
        // font's average character width is that many pixels, as the description asks.
        int horizontalDpi = kPixelDpi;
        if (averageWidth != 0) {
            auto known = E().averageWidths.find(candidate.path);
            if (known == E().averageWidths.end())
                known = E().averageWidths
                            .emplace(candidate.path,
                                     ReadAverageWidthPerEm(candidate.path, IsRegisteredLocked(candidate.path)))
                            .first;
            if (known->second > 0.0) {
                const double wanted = std::min<double>(std::abs(double(averageWidth)), 4096.0);
                const double scale = std::clamp(wanted / (known->second * size), 1.0 / 16.0, 16.0);
                horizontalDpi = std::max(1, static_cast<int>(std::lround(kPixelDpi * scale)));
            }
        }
        if (!TTF_SetFontSizeDPI(font, static_cast<float>(size), horizontalDpi, kPixelDpi)) {
            TTF_CloseFont(font);
            continue;
        }
        auto* result =
            new PortableFont(font, candidate.path, cell, ascent, antialiased, ascent - TTF_GetFontAscent(font));
        if (FileStemLower(candidate.path) != ToLowerString(face))
            TraceLog("text: '%s' %d%s -> %s", face.c_str(), h, bold ? " bold" : "", candidate.path.c_str());
        return result;
    }
    TraceLog("text: no font for '%s'", face.c_str());
    return nullptr;
}

void DestroyPortableFont(PortableFont* font) {
    if (!font) return;
    {
        std::lock_guard<std::mutex> lock(FontEngineMutex());
        if (font->font_) TTF_CloseFont(font->font_);
        font->font_ = nullptr;
    }
    delete font;
}

int32_t PortableFont::GetTextWidth(std::string_view text) const {
    if (text.empty() || !font_) return 0;
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    int64_t width = 0;
    for (unsigned char byte : text) {
        const uint32_t cp = Cp1252ToCodePoint(byte);
        if (cp == 0) continue;
        int advance = 0;
        if (TTF_GetGlyphMetrics(font_, cp, nullptr, nullptr, nullptr, nullptr, &advance)) width += advance;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

void PortableFont::DrawText(std::string_view text, uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                            int32_t x, int32_t y, uint16_t colour) const {
    if (!font_ || !pixels || text.empty() || width <= 0 || height <= 0) return;
    const std::string utf8 = Cp1252ToUtf8(text);
    if (utf8.empty()) return;
    std::lock_guard<std::mutex> lock(FontEngineMutex());
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = antialiased_ ? TTF_RenderText_Blended(font_, utf8.data(), utf8.size(), white)
                                         : TTF_RenderText_Solid(font_, utf8.data(), utf8.size(), white);
    if (!rendered) return;
    if (antialiased_ && rendered->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurface(rendered, SDL_PIXELFORMAT_ARGB8888);
        SDL_DestroySurface(rendered);
        if (!converted) return;
        rendered = converted;
    }
    if (!antialiased_ && SDL_BYTESPERPIXEL(rendered->format) != 1 && !SDL_ISPIXELFORMAT_INDEXED(rendered->format)) {
        SDL_DestroySurface(rendered);
        return;
    }
    const bool locked = SDL_MUSTLOCK(rendered);
    if (locked && !SDL_LockSurface(rendered)) {
        SDL_DestroySurface(rendered);
        return;
    }
    const int64_t top = static_cast<int64_t>(y) + yOffset_;
    const int64_t r0 = std::max<int64_t>(0, -top);
    const int64_t r1 = std::min<int64_t>(rendered->h, static_cast<int64_t>(height) - top);
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t c1 = std::min<int64_t>(rendered->w, static_cast<int64_t>(width) - x);
    auto* base = static_cast<uint8_t*>(static_cast<void*>(pixels));
    for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* srcRow = static_cast<const uint8_t*>(rendered->pixels) + r * rendered->pitch;
        auto* dstRow = reinterpret_cast<uint16_t*>(base + (top + r) * static_cast<int64_t>(pitch));
        if (antialiased_) {
            const auto* src = reinterpret_cast<const uint32_t*>(srcRow);
            for (int64_t c = c0; c < c1; ++c) {
                const uint32_t a = src[c] >> 24;
                if (a == 0) continue;
                dstRow[x + c] = BlendRgb565(dstRow[x + c], colour, a);
            }
        } else {
            for (int64_t c = c0; c < c1; ++c)
                if (srcRow[c] != 0) dstRow[x + c] = colour;
        }
    }
    if (locked) SDL_UnlockSurface(rendered);
    SDL_DestroySurface(rendered);
}

}  // namespace qyx::platform

#include "world/LightMap.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/GameFileOpen.h"
#include "core/Global.h"
#include "core/UserSettings.h"

uint16_t* g_lightBuffer = nullptr;
std::atomic<bool> g_boLightsOff{false};
LightMap g_screenLight;

namespace {

constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F;

int g_bufferWidth = 0;   // LW of the allocated buffer
int g_bufferHeight = 0;  // LH

// A frame's light as gathered: the ambient (as given and with the brightness), the stamps in
// order, and the generation of the light images and the buffer. The buffer holds `g_built` while
// `g_builtValid` is set.
struct Stamp {
    LightMap* image;
    int x, y;
    bool operator==(const Stamp&) const = default;
};
struct FrameLight {
    int red = 0, green = 0, blue = 0, brightness = 0;
    uint64_t generation = 0;
    std::vector<Stamp> stamps;
    bool operator==(const FrameLight&) const = default;
};
// Bumped whenever a light image's pixels or the buffer change outside a frame's gathering.
uint64_t g_generation = 1;
bool g_gathering = false;
FrameLight g_gathered;
FrameLight g_built;
bool g_builtValid = false;
uint64_t g_frameBuilds = 0;

// The buffer as ApplyToSurfaceWithin last lit with, while `g_appliedValid`; the count of writes
// into the buffer then (`g_bufferWrites` counts them: a buffer not written since is not compared).
std::vector<uint16_t> g_applied;
bool g_appliedValid = false;
uint64_t g_bufferWrites = 0;
uint64_t g_appliedWrites = 0;

void LightChanged() {
    ++g_generation;
    g_builtValid = false;
    g_appliedValid = false;
}

uint16_t* AlignedValues(size_t count) {
    const size_t bytes = std::max<size_t>(16, (count * sizeof(uint16_t) + 15) & ~size_t{15});
    void* p = std::aligned_alloc(16, bytes);
    if (!p) throw std::bad_alloc();
    std::memset(p, 0, bytes);
    return static_cast<uint16_t*>(p);
}

uint16_t MaxChannels(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(std::max(a & kRed, b & kRed) | std::max(a & kGreen, b & kGreen) |
                                 std::max(a & kBlue, b & kBlue));
}

uint16_t LightPixel(uint16_t p, uint16_t l) {
    const int red = ((p >> 11) * ((l >> 10) & 31) + 31) >> 5;
    const int green = (((p >> 5) & 63) * ((l >> 5) & 31) + 31) >> 5;
    const int blue = ((p & 31) * (l & 31) + 31) >> 5;
    return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

int Channel(int c, int brightness) { return std::clamp(c + brightness - 1, 0, 31); }

// The clipped rectangle of a stamp; false when nothing of the image lies inside the buffer.
struct StampClip {
    int left, top, columns, rows;
};
bool ClipStamp(int bw, int bh, int width, int height, int x, int y, StampClip& c) {
    if (width <= 0 || height <= 0 || bw <= 0 || bh <= 0) return false;
    const int64_t x0 = x, y0 = y;
    if (x0 + width <= 0 || x0 >= bw || y0 + height <= 0 || y0 >= bh) return false;
    const int64_t left = std::max<int64_t>(0, -x0), top = std::max<int64_t>(0, -y0);
    const int64_t right = std::max<int64_t>(0, x0 + width - bw), bottom = std::max<int64_t>(0, y0 + height - bh);
    c = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width - left - right),
         static_cast<int>(height - top - bottom)};
    return c.columns > 0 && c.rows > 0;
}

}  // namespace

LightMap::~LightMap() { Release(); }

int LightMap::BufferWidth() { return g_lightBuffer ? g_bufferWidth : 0; }
int LightMap::BufferHeight() { return g_lightBuffer ? g_bufferHeight : 0; }

int LightMap::Brightness() {
    return std::clamp<int>(CharacterOptions::Instance().GetBrightness(), 1, CharacterOptions::kMaxBrightness);
}

void LightMap::AllocateBuffer() {
    const Global& g = Global::GetInstance();
    const int width = std::max(0, g.GetViewWidth()), height = std::max(0, g.GetViewHeight());
    // Room for the whole view, although a quarter of it is used.
    g_lightBuffer = AlignedValues(static_cast<size_t>(width) * static_cast<size_t>(height));
    g_bufferWidth = width / 2;
    g_bufferHeight = height / 2;
    LightChanged();
}

namespace {
std::mutex g_fileSourceMutex;
std::function<std::string(const std::string&)> g_fileSource;
}  // namespace

void LightMap::SetFileSource(std::function<std::string(const std::string& name)> source) {
    std::lock_guard<std::mutex> l(g_fileSourceMutex);
    g_fileSource = std::move(source);
}

void LightMap::Load(const std::string& name, int width, int height) {
    if (!g_lightBuffer) AllocateBuffer();
    const size_t want = size_t(std::clamp(width, 0, 0xFFFF)) * size_t(std::clamp(height, 0, 0xFFFF)) * 3;
    std::vector<uint8_t> rgb(want, 0);
    size_t got = 0;
    std::string path;
    {
        std::lock_guard<std::mutex> l(g_fileSourceMutex);
        path = g_fileSource ? g_fileSource(name) : UserSettings::Instance().GetServerFilePath(name, "");
    }
    if (FILE* f = OpenGameFileStream(path)) {
        got = std::fread(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
    }
    if (got < want)
        DEBUG_LOG("LightMap::Load --> %s holds %zu of %zu bytes, the rest is dark", name.c_str(), got, want);
    Decode(rgb.data(), got, width, height);
}

void LightMap::Decode(const uint8_t* rgb, size_t size, int width, int height) {
    LightChanged();
    if (m_pixels) std::free(m_pixels);
    m_pixels = nullptr;
    m_width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    m_height = static_cast<uint16_t>(std::clamp(height, 0, 0xFFFF));
    const size_t count = size_t{m_width} * m_height;
    m_pixels = AlignedValues(count);
    if (!rgb) return;
    const int brightness = Brightness();
    const size_t whole = std::min(count, size / 3);  // the rest stays 0
    for (size_t i = 0; i < whole; ++i) {
        const int r = std::min(31, (rgb[i * 3] >> 3) + brightness - 1);
        const int g = std::min(31, (rgb[i * 3 + 1] >> 3) + brightness - 1);
        const int b = std::min(31, (rgb[i * 3 + 2] >> 3) + brightness - 1);
        m_pixels[i] = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    }
}

void LightMap::Release() {
    LightChanged();
    g_gathering = false;  // a frame gathering its light is over with the buffer it lit
    if (m_pixels) std::free(m_pixels);
    m_pixels = nullptr;
    if (g_lightBuffer) std::free(g_lightBuffer);
    g_lightBuffer = nullptr;
    g_bufferWidth = g_bufferHeight = 0;
}

void LightMap::AddAt(int x, int y) {
    if (g_boLightsOff) return;
    if (g_gathering) {
        g_gathered.stamps.push_back({this, x, y});
        return;
    }
    StampMax(x, y, BufferWidth(), BufferHeight());
}

void LightMap::BeginFrame(int red, int green, int blue) {
    g_gathering = true;
    g_gathered.red = red;
    g_gathered.green = green;
    g_gathered.blue = blue;
    g_gathered.stamps.clear();
}

uint64_t LightMap::FrameBuilds() { return g_frameBuilds; }

void LightMap::StampMax(int x, int y, int bufferWidth, int bufferHeight) {
    if (!g_lightBuffer || !m_pixels) return;
    g_builtValid = false;
    // Never past the allocated buffer, whatever the caller's size.
    bufferWidth = std::min(bufferWidth, g_bufferWidth);
    bufferHeight = std::min(bufferHeight, g_bufferHeight);
    ++g_bufferWrites;
    StampSse2(g_lightBuffer, bufferWidth, bufferHeight, m_pixels, m_width, m_height, x, y);
}

void LightMap::StampScalar(uint16_t* buffer, int bw, int bh, const uint16_t* image, int width, int height, int x,
                           int y) {
    StampClip c{};
    if (!buffer || !image || !ClipStamp(bw, bh, width, height, x, y, c)) return;
    for (int r = 0; r < c.rows; ++r) {
        uint16_t* d = buffer + static_cast<ptrdiff_t>(y + c.top + r) * bw + (x + c.left);
        const uint16_t* s = image + static_cast<ptrdiff_t>(c.top + r) * width + c.left;
        for (int i = 0; i < c.columns; ++i) d[i] = MaxChannels(d[i], s[i]);
    }
}

void LightMap::StampSse2(uint16_t* buffer, int bw, int bh, const uint16_t* image, int width, int height, int x, int y) {
    StampClip c{};
    if (!buffer || !image || !ClipStamp(bw, bh, width, height, x, y, c)) return;
    // The masked channels are below 0x8000, so the signed maximum serves.
    const __m128i red = _mm_set1_epi16(static_cast<short>(kRed));
    const __m128i green = _mm_set1_epi16(kGreen);
    const __m128i blue = _mm_set1_epi16(kBlue);
    for (int r = 0; r < c.rows; ++r) {
        uint16_t* d = buffer + static_cast<ptrdiff_t>(y + c.top + r) * bw + (x + c.left);
        const uint16_t* s = image + static_cast<ptrdiff_t>(c.top + r) * width + c.left;
        int i = 0;
        for (; i + 8 <= c.columns; i += 8) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i rr = _mm_max_epi16(_mm_and_si128(dv, red), _mm_and_si128(sv, red));
            const __m128i gg = _mm_max_epi16(_mm_and_si128(dv, green), _mm_and_si128(sv, green));
            const __m128i bb = _mm_max_epi16(_mm_and_si128(dv, blue), _mm_and_si128(sv, blue));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(rr, _mm_or_si128(gg, bb)));
        }
        for (; i < c.columns; ++i) d[i] = MaxChannels(d[i], s[i]);
    }
}

void LightMap::FillAmbient(int red, int green, int blue) {
    if (!g_lightBuffer) return;
    g_builtValid = false;
    const int brightness = Brightness();
    const uint16_t v = static_cast<uint16_t>((Channel(red, brightness) << 10) | (Channel(green, brightness) << 5) |
                                             Channel(blue, brightness));
    // Two entries per 32-bit store; LW is even.
    const uint32_t pair = uint32_t{v} | (uint32_t{v} << 16);
    uint32_t* words = reinterpret_cast<uint32_t*>(g_lightBuffer);
    const size_t count = static_cast<size_t>(g_bufferWidth / 2) * static_cast<size_t>(g_bufferHeight);
    ++g_bufferWrites;
    std::fill(words, words + count, pair);
}

namespace {

// Lights `count` pixels (a multiple of 16, from an even column): eight light entries at a time,
// each doubled for its two neighbouring pixels. With `kCompare`, answers whether a pixel written
// differs from the one it replaced (else false).
template <bool kCompare>
__attribute__((target("avx2"), always_inline)) inline bool LightRunAvx2(uint16_t* d, const uint16_t* s,
                                                                        const uint16_t* l, int count) {
    __m256i differ = _mm256_setzero_si256();
    const __m256i five = _mm256_set1_epi16(31);
    const __m256i six = _mm256_set1_epi16(63);
    const __m256i round = _mm256_set1_epi16(31);
    for (int x = 0; x < count; x += 16) {
        const __m128i l8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + x / 2));
        const __m256i lv = _mm256_set_m128i(_mm_unpackhi_epi16(l8, l8), _mm_unpacklo_epi16(l8, l8));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i lr = _mm256_and_si256(_mm256_srli_epi16(lv, 10), five);
        const __m256i lg = _mm256_and_si256(_mm256_srli_epi16(lv, 5), five);
        const __m256i lb = _mm256_and_si256(lv, five);
        const __m256i pr = _mm256_srli_epi16(p, 11);
        const __m256i pg = _mm256_and_si256(_mm256_srli_epi16(p, 5), six);
        const __m256i pb = _mm256_and_si256(p, five);
        const __m256i r = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(pr, lr), round), 5);
        const __m256i g = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(pg, lg), round), 5);
        const __m256i b = _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(pb, lb), round), 5);
        const __m256i out = _mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_or_si256(_mm256_slli_epi16(g, 5), b));
        if constexpr (kCompare)
            differ = _mm256_or_si256(
                differ, _mm256_xor_si256(out, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    return kCompare && !_mm256_testz_si256(differ, differ);
}

// ApplyAvx2 over the spans of bands (pitches in pixels), in one call: row by row, every span of a
// row before the next row, the constants set once. Spans start at even columns.
__attribute__((target("avx2"))) void ApplyBandsAvx2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch,
                                                    const uint16_t* light, int lightPitch,
                                                    const std::vector<qyx::platform::RowBand>& bands, int width,
                                                    int height, WrittenArea* changed) {
    for (const qyx::platform::RowBand& band : bands) {
        const int top = std::max<int>(band.top, 0), bottom = std::min<int>(band.bottom, height);
        for (int y = top; y < bottom; ++y) {
            uint16_t* drow = dst + static_cast<ptrdiff_t>(y) * dstPitch;
            const uint16_t* srow = src + static_cast<ptrdiff_t>(y) * srcPitch;
            const uint16_t* lrow = light + static_cast<ptrdiff_t>(y / 2) * lightPitch;
            for (const auto& [first, second] : band.spans) {
                int x = std::max(first, 0) & ~1;
                const int right = std::min(second, width);
                const int from = x, run = (right - x) & ~15;
                bool differs = LightRunAvx2<true>(drow + x, srow + x, lrow + x / 2, run);
                for (x += run; x < right; ++x) {
                    const uint16_t lit = LightPixel(srow[x], lrow[x / 2]);
                    differs |= lit != drow[x];
                    drow[x] = lit;
                }
                if (differs && changed) changed->Add(RECT{from, y, right, y + 1});
            }
        }
    }
}

}  // namespace

void LightMap::ApplyToSurfaceWithin(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch, WrittenArea& area,
                                    WrittenArea* changed) {
    BuildGatheredLight();
    if (!dst || !src || !g_lightBuffer) return;
    const Global& g = Global::GetInstance();
    const int width = std::min(g.GetViewWidth(), g_bufferWidth * 2);
    const int height = std::min(g.GetViewHeight(), g_bufferHeight * 2);
    const size_t entries = static_cast<size_t>(g_bufferWidth) * static_cast<size_t>(g_bufferHeight);
    if (!g_appliedValid || g_applied.size() != entries) {
        area.AddWhole();
        g_applied.assign(g_lightBuffer, g_lightBuffer + entries);
        g_appliedValid = true;
    } else if (g_appliedWrites != g_bufferWrites &&
               std::memcmp(g_applied.data(), g_lightBuffer, entries * sizeof(uint16_t)) != 0) {
        // Each changed run of a light row lights its two rows of pixels again.
        for (int row = 0; row < g_bufferHeight; ++row) {
            uint16_t* was = g_applied.data() + static_cast<size_t>(row) * g_bufferWidth;
            const uint16_t* now = g_lightBuffer + static_cast<size_t>(row) * g_bufferWidth;
            if (std::memcmp(was, now, static_cast<size_t>(g_bufferWidth) * sizeof(uint16_t)) == 0) continue;
            // Pieces of 16 entries (32 pixels): two lights far apart on a row do not light all between.
            constexpr int kPiece = 16;
            for (int first = 0; first < g_bufferWidth; first += kPiece) {
                const int count = std::min(kPiece, g_bufferWidth - first);
                if (std::memcmp(was + first, now + first, static_cast<size_t>(count) * sizeof(uint16_t)) == 0) continue;
                area.Add(RECT{2 * first, 2 * row, 2 * (first + count), 2 * row + 2});
                std::memcpy(was + first, now + first, static_cast<size_t>(count) * sizeof(uint16_t));
            }
        }
    }
    g_appliedWrites = g_bufferWrites;
    static const bool avx2 = HasAvx2();
    if (avx2) {
        ApplyBandsAvx2(dst, dstPitch / 2, src, srcPitch / 2, g_lightBuffer, g_bufferWidth, area.Bands(), width, height,
                       changed);
        return;
    }
    if (changed) changed->Add(area);
    // Row by row, every piece of a row before the next row: the passes over memory stay in order.
    for (const qyx::platform::RowBand& band : area.Bands()) {
        // From even pixels: a light entry covers two columns and two rows.
        const int top = std::max<int>(band.top, 0) & ~1, bottom = std::min<int>(band.bottom, height);
        for (int y = top; y < bottom; ++y) {
            uint16_t* d = dst + static_cast<ptrdiff_t>(y) * (dstPitch / 2);
            const uint16_t* s = src + static_cast<ptrdiff_t>(y) * (srcPitch / 2);
            const uint16_t* l = g_lightBuffer + static_cast<ptrdiff_t>(y / 2) * g_bufferWidth;
            for (const auto& [first, second] : band.spans) {
                const int left = std::max(first, 0) & ~1, right = std::min(second, width);
                if (left >= right) continue;
                ApplySse2(d + left, dstPitch / 2, s + left, srcPitch / 2, l + left / 2, g_bufferWidth, right - left, 1);
            }
        }
    }
}

void LightMap::BuildGatheredLight() {
    if (g_gathering && g_lightBuffer) {
        g_gathering = false;
        g_gathered.brightness = Brightness();
        g_gathered.generation = g_generation;
        // The stamps as the buffer takes them: only those that reach into it, once each, in one
        // order. Each channel keeps the larger value, so neither the order, nor a repeat, nor a
        // stamp outside changes the light: a frame whose lights only came in another order (or
        // moved outside the view) is not built again.
        std::vector<Stamp>& stamps = g_gathered.stamps;
        stamps.erase(std::remove_if(stamps.begin(), stamps.end(),
                                    [](const Stamp& s) {
                                        StampClip c{};
                                        return !s.image || !s.image->m_pixels ||
                                               !ClipStamp(g_bufferWidth, g_bufferHeight, s.image->m_width,
                                                          s.image->m_height, s.x, s.y, c);
                                    }),
                     stamps.end());
        const auto key = [](const Stamp& s) { return std::make_tuple(reinterpret_cast<uintptr_t>(s.image), s.x, s.y); };
        std::sort(stamps.begin(), stamps.end(), [&key](const Stamp& a, const Stamp& b) { return key(a) < key(b); });
        stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
        if (!g_builtValid || g_gathered != g_built) {
            FillAmbient(g_gathered.red, g_gathered.green, g_gathered.blue);
            for (const Stamp& s : g_gathered.stamps) s.image->StampMax(s.x, s.y, g_bufferWidth, g_bufferHeight);
            std::swap(g_built, g_gathered);
            g_builtValid = true;
            ++g_frameBuilds;
        }
    }
    g_gathering = false;
}

void LightMap::ApplyToSurface(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch, int, int) {
    BuildGatheredLight();
    // What this lights with is not what ApplyToSurfaceWithin knows of.
    g_appliedValid = false;
    if (!dst || !src || !g_lightBuffer) return;
    const Global& g = Global::GetInstance();
    // The frame covers the view, and never more than the buffer lights.
    const int width = std::min(g.GetViewWidth(), g_bufferWidth * 2);
    const int height = std::min(g.GetViewHeight(), g_bufferHeight * 2);
    static const bool avx2 = HasAvx2();
    if (avx2)
        ApplyAvx2(dst, dstPitch / 2, src, srcPitch / 2, g_lightBuffer, g_bufferWidth, width, height);
    else
        ApplySse2(dst, dstPitch / 2, src, srcPitch / 2, g_lightBuffer, g_bufferWidth, width, height);
}

bool LightMap::HasAvx2() { return __builtin_cpu_supports("avx2"); }

__attribute__((target("avx2"))) void LightMap::ApplyAvx2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch,
                                                         const uint16_t* light, int lightPitch, int width, int height) {
    if (!dst || !src || !light || width <= 0 || height <= 0) return;
    const int wide = width & ~15;
    for (int y = 0; y < height; ++y) {
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        const uint16_t* l = light + static_cast<ptrdiff_t>(y / 2) * lightPitch;
        LightRunAvx2<false>(d, s, l, wide);
        // The last pixels of the row: the 128-bit form, from an even column.
        if (wide < width) ApplySse2(d + wide, dstPitch, s + wide, srcPitch, l + wide / 2, lightPitch, width - wide, 1);
    }
}

void LightMap::ApplyScalar(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint16_t* light,
                           int lightPitch, int width, int height) {
    if (!dst || !src || !light || width <= 0 || height <= 0) return;
    for (int y = 0; y < height; ++y) {
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        const uint16_t* l = light + static_cast<ptrdiff_t>(y / 2) * lightPitch;
        for (int x = 0; x < width; ++x) d[x] = LightPixel(s[x], l[x / 2]);
    }
}

void LightMap::ApplySse2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint16_t* light,
                         int lightPitch, int width, int height) {
    if (!dst || !src || !light || width <= 0 || height <= 0) return;
    const __m128i five = _mm_set1_epi16(31);
    const __m128i six = _mm_set1_epi16(63);
    const __m128i round = _mm_set1_epi16(31);
    for (int y = 0; y < height; ++y) {
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        const uint16_t* l = light + static_cast<ptrdiff_t>(y / 2) * lightPitch;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            // Four light entries, each doubled for its two neighbouring pixels.
            const __m128i l4 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l + x / 2));
            const __m128i lv = _mm_unpacklo_epi16(l4, l4);
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i lr = _mm_and_si128(_mm_srli_epi16(lv, 10), five);
            const __m128i lg = _mm_and_si128(_mm_srli_epi16(lv, 5), five);
            const __m128i lb = _mm_and_si128(lv, five);
            const __m128i pr = _mm_srli_epi16(p, 11);
            const __m128i pg = _mm_and_si128(_mm_srli_epi16(p, 5), six);
            const __m128i pb = _mm_and_si128(p, five);
            const __m128i r = _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(pr, lr), round), 5);
            const __m128i g = _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(pg, lg), round), 5);
            const __m128i b = _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(pb, lb), round), 5);
            const __m128i out = _mm_or_si128(_mm_slli_epi16(r, 11), _mm_or_si128(_mm_slli_epi16(g, 5), b));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
        for (; x < width; ++x) d[x] = LightPixel(s[x], l[x / 2]);
    }
}

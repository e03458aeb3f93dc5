#include "display/DDraw.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <new>

#include "display/DrawStats.h"
#include "display/WideBlits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

struct DDrawSurfaceData {
    DDrawSurfaceData() = default;
    DDrawSurfaceData(const DDrawSurfaceData&) = delete;
    DDrawSurfaceData& operator=(const DDrawSurfaceData&) = delete;
    ~DDrawSurfaceData() { free(store); }

    int width = 0;
    int height = 0;
    // The pixel allocation, zeroed, kept for the surface's whole life. calloc: large surfaces come
    // straight from zeroed pages without a second clearing pass.
    uint16_t* store = nullptr;
    uint16_t* pixels = nullptr;
    bool primary = false;
    bool clipped = false;
    bool srcKeySet = false;
    uint16_t srcKey = 0;
    bool dstKeySet = false;
    uint16_t dstKey = 0;
    // Device context ownership (under the device-context mutex).
    bool dcHeld = false;
    // A copy of dcHeld readable without the mutex: blits look at it before taking the mutex.
    std::atomic<bool> dcHeldHint{false};
    std::thread::id dcOwner{};
    // Threads waiting in WaitForDcFree for this surface's context, and the mark Release sets to
    // send them away before the body goes (both under the device-context mutex).
    int dcWaiters = 0;
    bool releasing = false;
    // Odd widths: a temporary context over a padded copy, compared with a shadow at release.
    qyx::platform::HDC tempDC = nullptr;
    int tempPitch = 0;
    std::vector<uint8_t> tempBits;
    std::vector<uint16_t> shadow;
    // Even widths: one persistent context directly over the pixels, with its saved state.
    qyx::platform::HDC persistentDC = nullptr;
    int savedState = 0;
    bool persistentInUse = false;
    // Whether the context's pixels were handed out (GetDCPixels): what was drawn is then unknown.
    bool dcPixelsOut = false;
    // Write tracking: where each reader's area says the surface was written.
    bool trackWrites = false;
    WrittenArea written[kWriteReaders];
};

namespace {

constexpr int64_t kMaxSurfacePixels = int64_t(1) << 26;  // 64 Mi pixels, far above any screen
constexpr int kMaxSurfaceSide = 1 << 15;

std::mutex g_surfaceMutex;
std::mutex g_dcMutex;
std::condition_variable g_dcChanged;
std::atomic<bool> g_dcWaitNoted{false};
std::atomic<int> g_dcWaitMs{200};

// The surface mutex, taken with a non-blocking try first.
class SurfaceLock {
public:
    SurfaceLock() { qyx::display::LockSurfaceMutexTimed(g_surfaceMutex); }
    ~SurfaceLock() { g_surfaceMutex.unlock(); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
};

// Times one blit for the drawing statistics.
class BlitTimer {
public:
    BlitTimer() : start_(qyx::display::DrawStatsNowNs()) {}
    ~BlitTimer() { qyx::display::RecordBlitTime(qyx::display::DrawStatsNowNs() - start_); }

private:
    uint64_t start_;
};

bool Inside(const DDrawSurfaceData* s, const RECT& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= s->width && r.bottom <= s->height && r.left < r.right &&
           r.top < r.bottom;
}

RECT Whole(const DDrawSurfaceData* s) { return RECT{0, 0, s->width, s->height}; }

// A write of r (null: the whole surface) into the tracked areas. The caller holds the surface mutex.
void NoteWrite(DDrawSurfaceData* s, const RECT* r) {
    if (!s->trackWrites) return;
    for (WrittenArea& area : s->written) r ? area.Add(*r) : area.AddWhole();
}

// Waits until the surface's device context is free or held by this thread. False after the
// time-out, and at once when the surface is being released: the caller must then leave the body
// alone. Release waits until no thread is counted here.
bool WaitForDcFree(DDrawSurfaceData* body, std::unique_lock<std::mutex>& lock) {
    const auto me = std::this_thread::get_id();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_dcWaitMs.load());
    ++body->dcWaiters;
    const bool free =
        g_dcChanged.wait_until(lock, deadline, [&] { return body->releasing || !body->dcHeld || body->dcOwner == me; });
    --body->dcWaiters;
    if (body->releasing) {
        g_dcChanged.notify_all();  // Release may be waiting for this thread to leave
        return false;
    }
    return free;
}

void WaitForSurfaceDc(DDrawSurfaceData* body) {
    if (!body || !body->dcHeldHint.load(std::memory_order_acquire)) return;
    {
        // The usual case: the context is free or ours, so there is no wait to time.
        std::lock_guard<std::mutex> lock(g_dcMutex);
        if (!body->dcHeld || body->dcOwner == std::this_thread::get_id()) return;
    }
    const uint64_t start = qyx::display::DrawStatsNowNs();
    {
        std::unique_lock<std::mutex> lock(g_dcMutex);
        if (!WaitForDcFree(body, lock)) {
            if (!g_dcWaitNoted.exchange(true))
                DisplayTrace("ddraw: waited %d ms for a surface DC, going on", g_dcWaitMs.load());
        }
    }
    qyx::display::RecordDcWait(qyx::display::DrawStatsNowNs() - start);
}

void ReleaseSurfaceDcOwner(DDrawSurfaceData* body) {
    {
        std::lock_guard<std::mutex> lock(g_dcMutex);
        body->dcHeld = false;
        body->dcHeldHint.store(false, std::memory_order_release);
        body->dcOwner = std::thread::id{};
    }
    g_dcChanged.notify_all();
}

void FillDesc(const DDrawSurfaceData* s, DDSURFACEDESC2* desc, void* address) {
    const DWORD size = desc->dwSize ? desc->dwSize : sizeof(DDSURFACEDESC2);
    memset(desc, 0, sizeof(DDSURFACEDESC2));
    desc->dwSize = size;
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc->dwHeight = DWORD(s->height);
    desc->dwWidth = DWORD(s->width);
    desc->lPitch = s->width * 2;
    desc->lpSurface = address;
    desc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc->ddpfPixelFormat.dwRGBBitCount = 16;
    desc->ddpfPixelFormat.dwRBitMask = kRedMask565;
    desc->ddpfPixelFormat.dwGBitMask = kGreenMask565;
    desc->ddpfPixelFormat.dwBBitMask = kBlueMask565;
    desc->ddsCaps.dwCaps = s->primary ? DDSCAPS_PRIMARYSURFACE : (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
}

// Row loops of the blits, eight pixels at a time where the processor allows.
inline void FillRow(uint16_t* out, int n, uint16_t colour) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(short(colour));
    for (; x + 8 <= n; x += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
#endif
    for (; x < n; ++x) out[x] = colour;
}

// Copies the pixels of `in` that differ from `key` (the two rows do not overlap).
inline void KeyedRow(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(short(key));
    for (; x + 8 <= n; x += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i keep = _mm_cmpeq_epi16(s, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
    }
#endif
    for (; x < n; ++x)
        if (in[x] != key) out[x] = in[x];
}

#if defined(__SSE2__)
// The eight pixels of `v` in reverse order.
inline __m128i Reverse8(__m128i v) {
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
}
#endif

// out[x] = in[n - 1 - x] for every x below n (the two rows do not overlap).
inline void MirroredRow(uint16_t* out, const uint16_t* in, int n) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= n; x += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 8 - x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Reverse8(s));
    }
#endif
    for (; x < n; ++x) out[x] = in[n - 1 - x];
}

// The same, leaving the pixels whose source equals `key`.
inline void MirroredKeyedRow(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(short(key));
    for (; x + 8 <= n; x += 8) {
        const __m128i s = Reverse8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 8 - x)));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i keep = _mm_cmpeq_epi16(s, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
    }
#endif
    for (; x < n; ++x)
        if (in[n - 1 - x] != key) out[x] = in[n - 1 - x];
}

#if defined(QYX_HAS_WIDE_BLITS)
// The keyed rows with AVX2: 16 pixels a step, the rest by the SSE2 rows.
QYX_AVX2_BLIT_TARGET inline void KeyedRowAvx2(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    const __m256i k = _mm256_set1_epi16(short(key));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, k)));
    }
    KeyedRow(out + x, in + x, n - x, key);
}

QYX_AVX2_BLIT_TARGET inline void MirroredKeyedRowAvx2(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    const __m256i k = _mm256_set1_epi16(short(key));
    // Reverses the words within each 128-bit half; the halves are swapped after.
    const __m256i reverse = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10,
                                             11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + n - 16 - x));
        s = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(s, reverse), 0x4E);  // halves swapped
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, k)));
    }
    // The n - x pixels left come from in[0 .. n - x - 1].
    MirroredKeyedRow(out + x, in, n - x, key);
}

// The keyed rows with AVX-512: 32 pixels a step, the key compared into a lane mask.
QYX_WIDE_BLIT_TARGET inline void KeyedRowWide(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    const __m512i k = _mm512_set1_epi16(short(key));
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m512i s = _mm512_loadu_si512(in + x);
        const __m512i d = _mm512_loadu_si512(out + x);
        _mm512_storeu_si512(out + x, _mm512_mask_blend_epi16(_mm512_cmpneq_epi16_mask(s, k), d, s));
    }
    if (x < n) {
        const __mmask32 rest = _bzhi_u32(~0u, unsigned(n - x));
        const __m512i s = _mm512_maskz_loadu_epi16(rest, in + x);
        _mm512_mask_storeu_epi16(out + x, _mm512_mask_cmpneq_epi16_mask(rest, s, k), s);
    }
}

// out[x] = in[n - 1 - x] where that pixel is not the key.
QYX_WIDE_BLIT_TARGET inline void MirroredKeyedRowWide(uint16_t* out, const uint16_t* in, int n, uint16_t key) {
    const __m512i k = _mm512_set1_epi16(short(key));
    const __m512i reverse = _mm512_set_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                             21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m512i s = _mm512_permutexvar_epi16(reverse, _mm512_loadu_si512(in + n - 32 - x));
        const __m512i d = _mm512_loadu_si512(out + x);
        _mm512_storeu_si512(out + x, _mm512_mask_blend_epi16(_mm512_cmpneq_epi16_mask(s, k), d, s));
    }
    if (x < n) {
        // The r pixels left are in[0..r-1]: lane i takes in[r - 1 - i].
        const int r = n - x;
        const __mmask32 rest = _bzhi_u32(~0u, unsigned(r));
        const __m512i index = _mm512_add_epi16(reverse, _mm512_set1_epi16(short(r - 32)));
        const __m512i s = _mm512_permutexvar_epi16(index, _mm512_maskz_loadu_epi16(rest, in));
        _mm512_mask_storeu_epi16(out + x, _mm512_mask_cmpneq_epi16_mask(rest, s, k), s);
    }
}
#endif

// The keyed rows over a rectangle: `h` rows of `w` pixels, pitches in pixels.
using KeyedRect = void (*)(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int w, int h,
                           uint16_t key);
void KeyedRectSse2(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int w, int h,
                   uint16_t key) {
    for (int y = 0; y < h; ++y) KeyedRow(out + y * outPitch, in + y * inPitch, w, key);
}
void MirroredKeyedRectSse2(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int w, int h,
                           uint16_t key) {
    for (int y = 0; y < h; ++y) MirroredKeyedRow(out + y * outPitch, in + y * inPitch, w, key);
}
#if defined(QYX_HAS_WIDE_BLITS)
QYX_AVX2_BLIT_TARGET void KeyedRectAvx2(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int w,
                                        int h, uint16_t key) {
    for (int y = 0; y < h; ++y) KeyedRowAvx2(out + y * outPitch, in + y * inPitch, w, key);
}
QYX_AVX2_BLIT_TARGET void MirroredKeyedRectAvx2(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in,
                                                ptrdiff_t inPitch, int w, int h, uint16_t key) {
    for (int y = 0; y < h; ++y) MirroredKeyedRowAvx2(out + y * outPitch, in + y * inPitch, w, key);
}
QYX_WIDE_BLIT_TARGET void KeyedRectWide(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int w,
                                        int h, uint16_t key) {
    for (int y = 0; y < h; ++y) KeyedRowWide(out + y * outPitch, in + y * inPitch, w, key);
}
QYX_WIDE_BLIT_TARGET void MirroredKeyedRectWide(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in,
                                                ptrdiff_t inPitch, int w, int h, uint16_t key) {
    for (int y = 0; y < h; ++y) MirroredKeyedRowWide(out + y * outPitch, in + y * inPitch, w, key);
}
#endif

void FreeDeviceContexts(DDrawSurfaceData* body) {
    using namespace qyx::platform;
    if (body->tempDC) {
        UnregisterSurfaceDC(body->tempDC);
        DeleteDC(body->tempDC);
        body->tempDC = nullptr;
    }
    if (body->persistentDC) {
        if (body->persistentInUse) UnregisterSurfaceDC(body->persistentDC);
        DeleteDC(body->persistentDC);
        body->persistentDC = nullptr;
    }
}

}  // namespace

void SetSurfaceDcWaitMs(int ms) { g_dcWaitMs.store(ms < 0 ? 0 : ms); }
void ResetSurfaceDcWaitNote() { g_dcWaitNoted.store(false); }

// ---------------------------------------------------------------------------------------------
// The DirectDraw-style object and the clipper.

HRESULT DirectDrawCreateEx(const void*, DDraw** ddraw, const void*, void*) {
    if (!ddraw) return DDERR_INVALIDPARAMS;
    DDraw* object = new (std::nothrow) DDraw();
    if (!object) return DDERR_OUTOFMEMORY;
    {
        int w = 0, h = 0;
        GetDisplayPlatform()->GetScreenSize(w, h);
        if (w > 0 && h > 0) {
            object->screenWidth_ = w;
            object->screenHeight_ = h;
        }
    }
    *ddraw = object;
    return DD_OK;
}

HRESULT DDraw::SetCooperativeLevel(void* window, DWORD) {
    if (!window || started_) return DD_OK;
    IDisplayPlatform* p = GetDisplayPlatform();
    int w = 0, h = 0;
    if (!p->GetClientSize(window, w, h) || w <= 0 || h <= 0) {
        w = 800;
        h = 600;
    }
    DisplayTrace("SetCooperativeLevel: starting SDL3 on client window %dx%d", w, h);
    if (p->StartOnWindow(window, w, h)) {
        started_ = true;
        return DD_OK;
    }
    DisplayTrace("SDL3 start FAILED: %s", p->GetError().c_str());
    return DDERR_GENERIC;
}

HRESULT DDraw::CreateSurface(DDSURFACEDESC2* desc, DDrawSurface** surface, void*) {
    if (!desc || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    SurfaceLock lock;
    struct CreationTimer {
        uint64_t start = qyx::display::DrawStatsNowNs();
        ~CreationTimer() { qyx::display::RecordSurfaceCreated(qyx::display::DrawStatsNowNs() - start); }
    } timer;
    auto* body = new (std::nothrow) DDrawSurfaceData();
    if (!body) return DDERR_OUTOFMEMORY;
    if ((desc->dwFlags & DDSD_CAPS) && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
        body->primary = true;
        body->width = screenWidth_;
        body->height = screenHeight_;
    } else {
        if ((desc->dwFlags & (DDSD_HEIGHT | DDSD_WIDTH)) != (DDSD_HEIGHT | DDSD_WIDTH) || desc->dwWidth == 0 ||
            desc->dwHeight == 0) {
            delete body;
            return DDERR_INVALIDPARAMS;
        }
        if ((desc->dwFlags & DDSD_PIXELFORMAT) && desc->ddpfPixelFormat.dwRGBBitCount != 16) {
            delete body;
            return DDERR_INVALIDPIXELFORMAT;
        }
        if (desc->dwWidth > DWORD(kMaxSurfaceSide) || desc->dwHeight > DWORD(kMaxSurfaceSide) ||
            int64_t(desc->dwWidth) * desc->dwHeight > kMaxSurfacePixels) {
            delete body;
            return DDERR_OUTOFMEMORY;
        }
        body->width = int(desc->dwWidth);
        body->height = int(desc->dwHeight);
        body->store = static_cast<uint16_t*>(calloc(size_t(body->width) * size_t(body->height), sizeof(uint16_t)));
        if (!body->store) {
            delete body;
            return DDERR_OUTOFMEMORY;
        }
        body->pixels = body->store;
    }
    *surface = new DDrawSurface(body);
    return DD_OK;
}

HRESULT DDraw::CreateClipper(DWORD, DDrawClipper** clipper, void*) {
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = new DDrawClipper();
    return DD_OK;
}

uint32_t DDraw::Release() {
    if (started_) {
        GetDisplayPlatform()->Stop();
        started_ = false;
    }
    delete this;
    return 0;
}

HRESULT DDrawClipper::SetHWnd(DWORD, void* window) {
    window_ = window;
    return DD_OK;
}

uint32_t DDrawClipper::Release() {
    delete this;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Surfaces.

int DDrawSurface::GetWidth() const { return body_ ? body_->width : 0; }
int DDrawSurface::GetHeight() const { return body_ ? body_->height : 0; }
bool DDrawSurface::IsPrimary() const { return body_ && body_->primary; }

void DDrawSurface::BlitRect(DDrawSurfaceData* dst, const RECT& d, DDrawSurfaceData* src, const RECT& r, bool mirror,
                            bool srcKeyOn, uint16_t srcKey, bool dstKeyOn, uint16_t dstKey) {
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    if (dw <= 0 || dh <= 0 || rw <= 0 || rh <= 0) return;

    // Reading and writing one surface: read from a copy so that overlapping rectangles are safe.
    const uint16_t* srcBase;
    int srcPitch, srcLeft, srcTop;
    std::vector<uint16_t> copy;
    if (src == dst) {
        copy.resize(size_t(rw) * size_t(rh));
        for (int y = 0; y < rh; ++y)
            memcpy(&copy[size_t(y) * rw], src->pixels + size_t(r.top + y) * src->width + r.left, size_t(rw) * 2);
        srcBase = copy.data();
        srcPitch = rw;
        srcLeft = 0;
        srcTop = 0;
    } else {
        srcBase = src->pixels;
        srcPitch = src->width;
        srcLeft = r.left;
        srcTop = r.top;
    }
    uint16_t* dstBase = dst->pixels + size_t(d.top) * dst->width + d.left;
    const int dstPitch = dst->width;

    if (dw == rw && dh == rh) {
        if (srcKeyOn && !dstKeyOn) {
            // Keyed copies, the common sprite blit: the row loop of the chosen vector form.
            KeyedRect rect = mirror ? MirroredKeyedRectSse2 : KeyedRectSse2;
#if defined(QYX_HAS_WIDE_BLITS)
            switch (qyx::display::BlitLevelInUse()) {
                case qyx::display::BlitLevel::Avx512: rect = mirror ? MirroredKeyedRectWide : KeyedRectWide; break;
                case qyx::display::BlitLevel::Avx2: rect = mirror ? MirroredKeyedRectAvx2 : KeyedRectAvx2; break;
                case qyx::display::BlitLevel::Sse2: break;
            }
#endif
            rect(dstBase, dstPitch, srcBase + size_t(srcTop) * srcPitch + srcLeft, srcPitch, dw, dh, srcKey);
            return;
        }
        for (int y = 0; y < dh; ++y) {
            const uint16_t* s = srcBase + size_t(srcTop + y) * srcPitch + srcLeft;
            uint16_t* o = dstBase + size_t(y) * dstPitch;
            if (!mirror && !srcKeyOn && !dstKeyOn) {
                memcpy(o, s, size_t(dw) * 2);
            } else if (mirror && !srcKeyOn && !dstKeyOn) {
                MirroredRow(o, s, dw);
            } else {
                for (int x = 0; x < dw; ++x) {
                    const uint16_t p = mirror ? s[rw - 1 - x] : s[x];
                    if ((srcKeyOn && p == srcKey) || (dstKeyOn && o[x] != dstKey)) continue;
                    o[x] = p;
                }
            }
        }
        return;
    }

    // Nearest neighbour, always rounding down, in both directions.
    std::vector<int> columns(size_t(dw), 0);
    for (int i = 0; i < dw; ++i) {
        const int step = int(uint64_t(i) * uint64_t(rw) / uint64_t(dw));
        columns[size_t(i)] = mirror ? srcLeft + rw - 1 - step : srcLeft + step;
    }
    for (int j = 0; j < dh; ++j) {
        const int row = srcTop + int(uint64_t(j) * uint64_t(rh) / uint64_t(dh));
        const uint16_t* s = srcBase + size_t(row) * srcPitch;
        uint16_t* o = dstBase + size_t(j) * dstPitch;
        if (!srcKeyOn && !dstKeyOn) {
            for (int x = 0; x < dw; ++x) o[x] = s[columns[size_t(x)]];
        } else {
            for (int x = 0; x < dw; ++x) {
                const uint16_t p = s[columns[size_t(x)]];
                if ((srcKeyOn && p == srcKey) || (dstKeyOn && o[x] != dstKey)) continue;
                o[x] = p;
            }
        }
    }
}

HRESULT DDrawSurface::Blt(RECT* dest, DDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
    if (!body_ || (source && !source->body_)) return DDERR_INVALIDOBJECT;
    if (source) WaitForSurfaceDc(source->body_);
    WaitForSurfaceDc(body_);
    const HRESULT result = BltUnderSurfaceLock(dest, source, sourceRect, flags, fx);
    // A frame shown is announced once the surfaces are free (DisplayPlatform.h).
    if (body_->primary) GetDisplayPlatform()->WakeForPresentedPixels();
    return result;
}

HRESULT DDrawSurface::BltUnderSurfaceLock(RECT* dest, DDrawSurface* source, RECT* sourceRect, DWORD flags,
                                          DDBLTFX* fx) {
    SurfaceLock lock;
    BlitTimer timer;
    DDrawSurfaceData* dst = body_;

    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        if (dst->primary) return DD_OK;
        RECT f = dest ? *dest : Whole(dst);
        if (!Inside(dst, f)) {
            if (!dst->clipped) return DDERR_INVALIDRECT;
            f.left = std::max<LONG>(f.left, 0);
            f.top = std::max<LONG>(f.top, 0);
            f.right = std::min<LONG>(f.right, dst->width);
            f.bottom = std::min<LONG>(f.bottom, dst->height);
            if (f.left >= f.right || f.top >= f.bottom) return DD_OK;
        }
        if (!dest) qyx::display::FullClearThreadTracker().Note();
        NoteWrite(dst, &f);
        const uint16_t colour = uint16_t(fx->dwFillColor);
        const int w = f.right - f.left;
        for (int y = f.top; y < f.bottom; ++y) FillRow(dst->pixels + size_t(y) * dst->width + f.left, w, colour);
        return DD_OK;
    }

    if (!source) return DDERR_INVALIDPARAMS;
    DDrawSurfaceData* src = source->body_;
    if (src->primary) return DDERR_UNSUPPORTED;
    RECT r = sourceRect ? *sourceRect : Whole(src);
    if (!Inside(src, r)) return DDERR_INVALIDRECT;
    if (dst->primary) {
        qyx::display::PresentThreadTracker().Note();
        return source->Present(r);
    }

    RECT d = dest ? *dest : Whole(dst);
    if (!(d.left < d.right && d.top < d.bottom)) return DDERR_INVALIDRECT;
    const bool mirror = (flags & DDBLT_DDFX) && fx && (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT);

    if (!Inside(dst, d)) {
        if (!dst->clipped) return DDERR_INVALIDRECT;
        RECT e{std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0), std::min<LONG>(d.right, dst->width),
               std::min<LONG>(d.bottom, dst->height)};
        if (e.left >= e.right || e.top >= e.bottom) return DD_OK;
        const double sx = double(r.right - r.left) / (double(d.right) - d.left);
        const double sy = double(r.bottom - r.top) / (double(d.bottom) - d.top);
        const LONG cutLeft = LONG((double(e.left) - d.left) * sx);
        const LONG cutRight = LONG((double(d.right) - e.right) * sx);
        if (!mirror) {
            r.left += cutLeft;
            r.right -= cutRight;
        } else {
            r.left += cutRight;
            r.right -= cutLeft;
        }
        r.top += LONG((double(e.top) - d.top) * sy);
        r.bottom -= LONG((double(d.bottom) - e.bottom) * sy);
        if (r.left >= r.right || r.top >= r.bottom) return DD_OK;
        d = e;
    }

    bool keyOn = false;
    uint16_t key = 0;
    if ((flags & DDBLT_KEYSRCOVERRIDE) && fx) {
        keyOn = true;
        key = uint16_t(fx->ddckSrcColorkey.dwColorSpaceLowValue);
    } else if ((flags & DDBLT_KEYSRC) && src->srcKeySet) {
        keyOn = true;
        key = src->srcKey;
    }
    NoteWrite(dst, &d);
    BlitRect(dst, d, src, r, mirror, keyOn, key, false, 0);
    return DD_OK;
}

HRESULT DDrawSurface::BltFast(LONG x, LONG y, DDrawSurface* source, RECT* sourceRect, DWORD flags) {
    if (!body_ || !source || !source->body_) return DDERR_INVALIDOBJECT;
    WaitForSurfaceDc(body_);
    WaitForSurfaceDc(source->body_);
    SurfaceLock lock;
    BlitTimer timer;
    DDrawSurfaceData* dst = body_;
    DDrawSurfaceData* src = source->body_;
    if (dst->primary || src->primary) return DDERR_UNSUPPORTED;
    const RECT r = sourceRect ? *sourceRect : Whole(src);
    if (!Inside(src, r) || x < 0 || y < 0) return DDERR_INVALIDRECT;
    const int64_t right = int64_t(x) + (r.right - r.left), bottom = int64_t(y) + (r.bottom - r.top);
    if (right > dst->width || bottom > dst->height) return DDERR_INVALIDRECT;
    const RECT d{x, y, LONG(right), LONG(bottom)};
    const bool srcKeyOn = (flags & DDBLTFAST_SRCCOLORKEY) && src->srcKeySet;
    const bool dstKeyOn = (flags & DDBLTFAST_DESTCOLORKEY) && dst->dstKeySet;
    NoteWrite(dst, &d);
    BlitRect(dst, d, src, r, false, srcKeyOn, src->srcKey, dstKeyOn, dst->dstKey);
    return DD_OK;
}

HRESULT DDrawSurface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void*) {
    if (!body_) return DDERR_INVALIDOBJECT;
    if (!desc) return DDERR_INVALIDPARAMS;
    WaitForSurfaceDc(body_);
    SurfaceLock lock;
    if (body_->primary) return DDERR_UNSUPPORTED;
    uint16_t* address = body_->pixels;
    if (rect) {
        if (!Inside(body_, *rect)) return DDERR_INVALIDRECT;
        address += size_t(rect->top) * body_->width + rect->left;
    }
    if (!(flags & (DDLOCK_READONLY | kLockNotesWrites))) {
        NoteWrite(body_, rect);
    }
    FillDesc(body_, desc, address);
    return DD_OK;
}

HRESULT DDrawSurface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!body_) return DDERR_INVALIDOBJECT;
    if (!desc) return DDERR_INVALIDPARAMS;
    SurfaceLock lock;
    FillDesc(body_, desc, nullptr);
    return DD_OK;
}

HRESULT DDrawSurface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (!body_) return DDERR_INVALIDOBJECT;
    if (!key) return DDERR_INVALIDPARAMS;
    SurfaceLock lock;
    bool set;
    uint16_t value;
    if (flags & DDCKEY_SRCBLT) {
        set = body_->srcKeySet;
        value = body_->srcKey;
    } else if (flags & DDCKEY_DESTBLT) {
        set = body_->dstKeySet;
        value = body_->dstKey;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    if (!set) return DDERR_NOCOLORKEY;
    key->dwColorSpaceLowValue = value;
    key->dwColorSpaceHighValue = value;
    return DD_OK;
}

HRESULT DDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (!body_) return DDERR_INVALIDOBJECT;
    SurfaceLock lock;
    bool* set;
    uint16_t* value;
    if (flags & DDCKEY_SRCBLT) {
        set = &body_->srcKeySet;
        value = &body_->srcKey;
    } else if (flags & DDCKEY_DESTBLT) {
        set = &body_->dstKeySet;
        value = &body_->dstKey;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    *set = key != nullptr;
    *value = key ? uint16_t(key->dwColorSpaceLowValue) : 0;
    return DD_OK;
}

HRESULT DDrawSurface::SetClipper(DDrawClipper* clipper) {
    if (!body_) return DDERR_INVALIDOBJECT;
    SurfaceLock lock;
    body_->clipped = clipper != nullptr;
    return DD_OK;
}

HRESULT DDrawSurface::GetDC(qyx::platform::HDC* dc) {
    using namespace qyx::platform;
    if (!body_) return DDERR_INVALIDOBJECT;
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    DDrawSurfaceData* body = body_;
    if (body->primary) return DDERR_CANTCREATEDC;
    {
        std::unique_lock<std::mutex> lock(g_dcMutex);
        if (!WaitForDcFree(body, lock)) {
            if (!g_dcWaitNoted.exchange(true))
                DisplayTrace("ddraw: GetDC waited %d ms for another thread's DC", g_dcWaitMs.load());
            return DDERR_CANTCREATEDC;
        }
        if (body->dcHeld) return DDERR_CANTCREATEDC;  // this thread already holds it: no nesting
        body->dcHeld = true;
        body->dcHeldHint.store(true, std::memory_order_release);
        body->dcOwner = std::this_thread::get_id();
    }
    SurfaceLock lock;
    if (body->tempDC || body->persistentInUse) {
        ReleaseSurfaceDcOwner(body);
        return DDERR_CANTCREATEDC;
    }
    if (body->width % 2 == 0) {
        // The persistent context draws straight into the surface's own pixels (an even width makes
        // every row a whole number of 4-byte units, as a device-independent bitmap wants), so the
        // pixels never move and nothing is copied at GetDC or ReleaseDC.
        if (!body->persistentDC) {
            body->persistentDC = CreateCompatibleDC(nullptr);
            if (!body->persistentDC) {
                DisplayTrace("ddraw: no DIB section for a %dx%d surface (GetDC fails)", body->width, body->height);
                ReleaseSurfaceDcOwner(body);
                return DDERR_CANTCREATEDC;
            }
            body->savedState = SaveDC(body->persistentDC);
        }
        body->persistentInUse = true;
        RegisterSurfaceDC(body->persistentDC, body->pixels, body->width * 2, body->width, body->height);
        *dc = body->persistentDC;
        return DD_OK;
    }
    // Odd width: a temporary context over a copy with rows padded to 4 bytes, and a shadow of the
    // pixels so that only what the drawing changed goes back at ReleaseDC.
    HDC temp = CreateCompatibleDC(nullptr);
    if (!temp) {
        ReleaseSurfaceDcOwner(body);
        return DDERR_CANTCREATEDC;
    }
    try {
        const int pitch = (body->width * 2 + 3) & ~3;
        body->tempBits.assign(size_t(pitch) * body->height, 0);
        for (int y = 0; y < body->height; ++y)
            memcpy(&body->tempBits[size_t(y) * pitch], body->pixels + size_t(y) * body->width, size_t(body->width) * 2);
        body->shadow.assign(body->pixels, body->pixels + size_t(body->width) * body->height);
        body->tempPitch = pitch;
    } catch (const std::bad_alloc&) {
        DeleteDC(temp);
        body->tempBits.clear();
        body->shadow.clear();
        ReleaseSurfaceDcOwner(body);
        return DDERR_CANTCREATEDC;
    }
    body->tempDC = temp;
    RegisterSurfaceDC(temp, reinterpret_cast<uint16_t*>(body->tempBits.data()), body->tempPitch, body->width,
                      body->height);
    *dc = temp;
    return DD_OK;
}

bool DDrawSurface::GetDCPixels(qyx::platform::HDC dc, uint16_t** pixels, int* pitch) {
    if (!body_ || !dc) return false;
    SurfaceLock lock;
    if (body_->persistentInUse && dc == body_->persistentDC) {
        body_->dcPixelsOut = true;
        if (pixels) *pixels = body_->pixels;
        if (pitch) *pitch = body_->width * 2;
        return true;
    }
    if (body_->tempDC && dc == body_->tempDC) {
        body_->dcPixelsOut = true;
        if (pixels) *pixels = reinterpret_cast<uint16_t*>(body_->tempBits.data());
        if (pitch) *pitch = body_->tempPitch;
        return true;
    }
    return false;
}

HRESULT DDrawSurface::ReleaseDC(qyx::platform::HDC dc) {
    using namespace qyx::platform;
    if (!body_) return DDERR_INVALIDOBJECT;
    SurfaceLock lock;
    DDrawSurfaceData* body = body_;
    const auto noteDrawn = [body](HDC from) {
        RECT drawn{};
        const bool any = SurfaceDCDrawnBounds(from, &drawn);
        if (body->dcPixelsOut)
            NoteWrite(body, nullptr);
        else if (any)
            NoteWrite(body, &drawn);
        body->dcPixelsOut = false;
    };
    if (body->persistentInUse) {
        if (dc != body->persistentDC) return DDERR_NODC;
        noteDrawn(dc);
        UnregisterSurfaceDC(dc);
        GdiFlush();
        // Every GetDC starts from the state the context had when it was made.
        RestoreDC(dc, body->savedState);
        body->savedState = SaveDC(dc);
        body->persistentInUse = false;
        ReleaseSurfaceDcOwner(body);
        return DD_OK;
    }
    if (!body->tempDC || dc != body->tempDC) return DDERR_NODC;
    noteDrawn(dc);
    UnregisterSurfaceDC(dc);
    GdiFlush();
    const int pitch = body->tempPitch;
    for (int y = 0; y < body->height; ++y) {
        const uint16_t* drawn = reinterpret_cast<const uint16_t*>(&body->tempBits[size_t(y) * pitch]);
        const uint16_t* before = &body->shadow[size_t(y) * body->width];
        uint16_t* out = body->pixels + size_t(y) * body->width;
        for (int x = 0; x < body->width; ++x)
            if (drawn[x] != before[x]) out[x] = drawn[x];
    }
    body->shadow.clear();
    body->shadow.shrink_to_fit();
    body->tempBits.clear();
    body->tempBits.shrink_to_fit();
    DeleteDC(body->tempDC);
    body->tempDC = nullptr;
    body->tempPitch = 0;
    ReleaseSurfaceDcOwner(body);
    return DD_OK;
}

void DDrawSurface::TrackWrites(bool on) {
    if (!body_) return;
    SurfaceLock lock;
    body_->trackWrites = on;
    for (WrittenArea& area : body_->written) area = on ? WrittenArea(body_->width, body_->height) : WrittenArea();
}

bool DDrawSurface::TracksWrites() const {
    if (!body_) return false;
    SurfaceLock lock;
    return body_->trackWrites;
}

WrittenArea DDrawSurface::TakeWritten(WriteReader reader) {
    if (!body_) return WrittenArea();
    SurfaceLock lock;
    if (!body_->trackWrites) return WrittenArea(body_->width, body_->height);
    WrittenArea& area = body_->written[int(reader)];
    WrittenArea taken = area;
    area.Clear();
    return taken;
}

void DDrawSurface::NoteWritten(const RECT& r) {
    if (!body_) return;
    SurfaceLock lock;
    NoteWrite(body_, &r);
}

void DDrawSurface::NoteWritten(const RECT& r, WriteReader reader) {
    if (!body_) return;
    SurfaceLock lock;
    if (body_->trackWrites) body_->written[int(reader)].Add(r);
}

int DDrawSurface::DcWaiters() const {
    if (!body_) return 0;
    std::lock_guard<std::mutex> lock(g_dcMutex);
    return body_->dcWaiters;
}

uint32_t DDrawSurface::Release() {
    if (!body_) return 0;
    {
        // A thread waiting to take the device context would wake on freed memory: send every
        // waiter away (its GetDC fails) and free the body only once none is left.
        std::unique_lock<std::mutex> lock(g_dcMutex);
        body_->releasing = true;
        g_dcChanged.notify_all();
        g_dcChanged.wait(lock, [&] { return body_->dcWaiters == 0; });
    }
    {
        const uint64_t start = qyx::display::DrawStatsNowNs();
        SurfaceLock lock;
        FreeDeviceContexts(body_);
        delete body_;
        body_ = nullptr;
        qyx::display::RecordSurfaceReleased(qyx::display::DrawStatsNowNs() - start);
    }
    delete this;
    return 0;
}

FrameBufferResize ResizeFrameBufferForPresent(int width, int height, int* oldWidth, int* oldHeight) {
    SurfaceLock lock;  // a present copies into the frame buffer under this mutex
    IDisplayPlatform* p = GetDisplayPlatform();
    FrameBufferView fb;
    if (!p->GetFrameBuffer(fb)) return FrameBufferResize::kUnchanged;  // none made yet: nothing to follow
    if (oldWidth) *oldWidth = fb.width;
    if (oldHeight) *oldHeight = fb.height;
    if (fb.width == width && fb.height == height) return FrameBufferResize::kUnchanged;
    if (!p->ResizeFrameBuffer(width, height) || !p->GetFrameBuffer(fb) || fb.width != width || fb.height != height)
        return FrameBufferResize::kFailed;
    return FrameBufferResize::kResized;
}

HRESULT DDrawSurface::Present(const RECT& r) {
    const uint64_t start = qyx::display::DrawStatsNowNs();
    const HRESULT result = PresentToPlatform(r);
    qyx::display::UpdateFrameStats(qyx::display::DrawStatsNowNs() - start);
    return result;
}

HRESULT DDrawSurface::PresentToPlatform(const RECT& r) {
    // The caller (a blit onto the primary) holds the surface mutex.
    const int w = r.right - r.left, h = r.bottom - r.top;
    DDrawSurfaceData* s = body_;
    std::vector<qyx::platform::RowBand> within;
    bool known = false;
    if (s->trackWrites) {
        WrittenArea& area = s->written[int(WriteReader::kPresent)];
        known = !area.Whole();
        if (known) {
            // In the presented rectangle's own coordinates.
            for (qyx::platform::RowBand& band : area.Bands()) {
                band.top = std::max<int32_t>(band.top, r.top) - r.top;
                band.bottom = std::min<int32_t>(band.bottom, r.bottom) - r.top;
                std::vector<std::pair<int32_t, int32_t>> spans;
                for (const auto& [first, second] : band.spans) {
                    const int32_t left = std::max<int32_t>(first, r.left), right = std::min<int32_t>(second, r.right);
                    if (left < right) spans.emplace_back(left - r.left, right - r.left);
                }
                band.spans = std::move(spans);
                if (band.top < band.bottom && !band.spans.empty()) within.push_back(std::move(band));
            }
        }
        area.Clear();
    }
    return GetDisplayPlatform()->PresentPixels(s->pixels + size_t(r.top) * s->width + r.left, w, h, s->width * 2,
                                               known ? &within : nullptr)
               ? DD_OK
               : DDERR_GENERIC;
}

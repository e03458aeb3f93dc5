#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/ChangedRegions.h"
#include "platform/CodePage.h"
#include "platform/WindowThread.h"
#include "platform/Input.h"
#include "platform/SessionEnd.h"
#include "platform/TraceLog.h"
#include "platform/WidePixels.h"

namespace qyx::platform {
namespace {

// Where the frame shown last is kept: the yardstick of the next frame's changes.
// kWindowSurface: the window's RGB565 surface itself; kWideWindowSurface: `shown`, widened into the
// window's 32-bit surface; kTexture: `shown`, put into the texture.
enum class ShownIn { kNothing, kTexture, kWindowSurface, kWideWindowSurface };

struct PlatformState {
    std::atomic<bool> started{false};
    PlatformConfig config;
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    std::atomic<SDL_Renderer*> renderer{nullptr};
    SDL_Texture* texture = nullptr;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    bool softwareRenderer = false;  // draws into the window's own surface, which keeps its pixels
    // The frame last put into the texture or widened into the window's surface (window thread), the
    // yardstick of the next one's changes.
    std::vector<uint16_t> shown;
    int32_t shownWidth = 0;
    int32_t shownHeight = 0;
    std::vector<ChangedRect> changed;
    ShownIn shownIn = ShownIn::kNothing;  // where the frame shown last is kept
    bool textureBehind = false;           // the texture lags behind the window's surface
    // Set when the window may no longer show the frame in full (a window event, a new texture):
    // the next present draws everything.
    std::atomic<bool> drawWhole{true};
    std::vector<uint16_t> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    std::atomic<SDL_ThreadID> windowThread{0};
    std::atomic<bool> tracedWindowPresent{false};
    std::atomic<bool> tracedHandOff{false};
    std::atomic<uint32_t> presentEventType{0};

    std::mutex errorMutex;
    std::string lastError;

    // Hand-off to the window thread. `shared` holds the last frame handed over, whole; the
    // presenting thread compares the next frame with it, copies in what changed and adds those
    // rectangles to `pendingRects` (or sets `pendingWhole`). The window thread copies the pending
    // rectangles into `taken`, its own copy of the frame, and draws only them. Presenters take
    // `presenterMutex` (one at a time: they alone write `shared`, and read it while comparing
    // outside the present mutex), then the present mutex around every change of `shared` and of
    // the pending rectangles; the window thread reads them under the present mutex.
    std::mutex presenterMutex;
    std::vector<ChangedRect> presenterChanged;  // the presenting thread's comparison
    std::mutex presentMutex;
    std::vector<uint16_t> shared;
    // Set when a frame of the presenting threads did not reach `shared`.
    std::atomic<bool> sharedStale{true};
    const uint16_t* sharedFrom = nullptr;  // the pixels handed over last (under presenterMutex)
    int32_t sharedWidth = 0;
    int32_t sharedHeight = 0;
    std::vector<ChangedRect> pendingRects;
    bool pendingWhole = true;
    std::atomic<bool> pending{false};
    // A frame handed over whose wake-up of the window thread is still to be sent.
    std::atomic<bool> wakeOwed{false};
    // Window thread: the frame taken last and what changed in it since the one taken before.
    std::vector<uint16_t> taken;
    int32_t takenWidth = 0;
    int32_t takenHeight = 0;
    std::vector<ChangedRect> takenRects;
    // The screen (and `shown` or the window's surface) holds the frame taken before: the changes
    // the hand-over names are all that differs from it. Cleared by any other draw.
    bool showsTaken = false;
    SDL_Surface* directSurface = nullptr;  // the window surface drawn into last

    std::mutex statsMutex;
    WindowPresentStats stats;

    std::mutex listenerMutex;
    std::function<void(const SDL_Event&)> listener;

    // Audio.
    std::mutex audioMutex;
    SDL_AudioStream* audioStream = nullptr;
    std::mutex mixMutex;
    AudioMixCallback mix = nullptr;
    void* mixUser = nullptr;
    std::vector<float> audioBuffer;  // used by SDL's audio thread only
};

PlatformState& S() {
    static PlatformState* state = new PlatformState;
    return *state;
}

thread_local bool tPumping = false;
constexpr int kPumpLimit = 256;
// More changed rectangles than this are joined: each costs a texture upload, a blit and a part of
// the screen update of its own.
constexpr int32_t kMaxChangedRects = 16;

// True on the thread that started video on the window.
bool StartedVideoHere() {
    const SDL_ThreadID owner = S().windowThread.load();
    return owner != 0 && owner == SDL_GetCurrentThreadID();
}

void SetLastError(const std::string& text) {
    std::lock_guard<std::mutex> lock(S().errorMutex);
    S().lastError = text;
}

bool SetPlatformError(const char* what) {
    const std::string text = std::string(what) + ": " + SDL_GetError();
    SetLastError(text);
    TraceLog("FAIL %s", text.c_str());
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
    return false;
}

void RecordWindowPresentTime(Uint64 start) {
    const double ms = static_cast<double>(SDL_GetTicksNS() - start) / 1000000.0;
    PlatformState& s = S();
    std::lock_guard<std::mutex> lock(s.statsMutex);
    s.stats.draws += 1;
    s.stats.totalMs += ms;
    if (ms > s.stats.longestMs) s.stats.longestMs = ms;
}

bool EnsureFrameTexture(int32_t width, int32_t height) {
    PlatformState& s = S();
    SDL_Renderer* renderer = s.renderer.load();
    if (!renderer) return false;
    if (s.texture && s.textureWidth == width && s.textureHeight == height) return true;
    if (s.texture) {
        SDL_DestroyTexture(s.texture);
        s.texture = nullptr;
        s.textureWidth = s.textureHeight = 0;
    }
    s.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.texture) return SetPlatformError("SDL_CreateTexture(RGB565)");
    SDL_SetTextureScaleMode(s.texture, SDL_SCALEMODE_NEAREST);
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_LETTERBOX;
    if (s.config.logicalPresentationMode == 1) mode = SDL_LOGICAL_PRESENTATION_STRETCH;
    if (s.config.logicalPresentationMode == 2) mode = SDL_LOGICAL_PRESENTATION_INTEGER_SCALE;
    if (!SDL_SetRenderLogicalPresentation(renderer, width, height, mode))
        return SetPlatformError("SDL_SetRenderLogicalPresentation");
    s.textureWidth = width;
    s.textureHeight = height;
    s.drawWhole.store(true);
    return true;
}

// Rectangles of changes waiting for the window thread beyond this many are joined, the pair that
// grows least when joined first.
constexpr size_t kMaxPendingRects = 32;

// Adds rectangles to a list of changes, joining rectangles while the list is longer than
// kMaxPendingRects: the list still covers every pixel either named.
void AddChangedRects(std::vector<ChangedRect>& list, const std::vector<ChangedRect>& more) {
    JoinChangedRects(list, more, kMaxPendingRects);
}

// Copies the rectangles of a frame into pixels of the same size (pitches in bytes).
void CopyRects(const std::vector<ChangedRect>& rects, const uint16_t* from, int32_t fromPitch, void* to,
               int32_t toPitch) {
    for (const ChangedRect& r : rects) {
        const auto* src = reinterpret_cast<const uint8_t*>(from) + static_cast<size_t>(r.y) * fromPitch +
                          static_cast<size_t>(r.x) * 2;
        auto* dst = static_cast<uint8_t*>(to) + static_cast<size_t>(r.y) * toPitch + static_cast<size_t>(r.x) * 2;
        for (int32_t y = 0; y < r.h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * toPitch, src + static_cast<size_t>(y) * fromPitch,
                        static_cast<size_t>(r.w) * 2);
    }
}

// The changed rectangles of a frame against the kept copy of the one shown before (s.shown): the
// whole frame when `whole` or when the copy has another size, the copy then resized; `known` when
// given (the changes since the frame shown, as the hand-over names them), else found by comparing.
// Answers whether the whole frame is drawn again.
bool FindChangedSinceShown(bool whole, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                           const std::vector<ChangedRect>* known) {
    PlatformState& s = S();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    whole = whole || s.shownWidth != width || s.shownHeight != height || s.shown.size() != count;
    if (whole) {
        s.shown.resize(count);
        s.shownWidth = width;
        s.shownHeight = height;
        s.changed.assign(1, ChangedRect{0, 0, width, height});
    } else if (known) {
        s.changed = *known;
    } else {
        FindChangedRects(s.shown.data(), width * 2, pixels, pitch, width, height, kMaxChangedRects, s.changed);
        std::lock_guard<std::mutex> lock(s.statsMutex);
        s.stats.compared += 1;
    }
    return whole;
}

// The window's own surface when the frame can go straight into it: the software renderer draws
// there anyway, the window is as large as the frame and the surface holds RGB565 (a 16-bit X
// screen, say; `wide` is kNone) or 32-bit pixels of a layout the frame is widened into (`wide`
// says which). Null otherwise.
SDL_Surface* DirectWindowSurface(int32_t width, int32_t height, bool oneToOne, WideLayout& wide) {
    PlatformState& s = S();
    wide = WideLayout::kNone;
    if (!s.softwareRenderer || !oneToOne || !s.window) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface || surface->w != width || surface->h != height || SDL_MUSTLOCK(surface) || !surface->pixels)
        return nullptr;
    if (surface->format == SDL_PIXELFORMAT_RGB565) return surface;
    wide = WideLayoutOf(surface->format);
    return wide != WideLayout::kNone ? surface : nullptr;
}

// Window thread only. The frame is compared with the one shown before it and only the changed
// rectangles are drawn again. Four ways:
// - straight into the window's own RGB565 surface (DirectWindowSurface), which also serves as the
//   yardstick of the next frame; only the changed rectangles go to the screen; the texture is
//   left behind until someone reads the rendered pixels;
// - straight into the window's own 32-bit surface likewise, the changed rectangles widened on the
//   way; `shown` keeps the frame as the yardstick;
// - the software renderer at 1:1 otherwise: the changed rectangles go into the texture, are drawn
//   over the window's surface (which keeps what was there) and only they go to the screen;
// - any other renderer or size: the changed rectangles go into the texture, which is drawn whole
//   and presented as usual.
// An unchanged frame costs the comparison alone on the first three ways.
// A frame taken from the hand-over comes with `known`, the rectangles in which it differs from the
// frame taken before (null: the whole frame changed): while the screen holds that frame, only they
// are drawn and nothing is compared.
bool RenderFrame(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, bool handedOver,
                 const std::vector<ChangedRect>* known) {
    PlatformState& s = S();
    const bool showedTaken = s.showsTaken;
    s.showsTaken = false;
    if (!handedOver || !showedTaken) known = nullptr;
    if (IsDisplayLost()) return false;
    const Uint64 start = SDL_GetTicksNS();
    bool ok = false;
    SDL_Renderer* renderer = s.renderer.load();
    if (renderer && pixels && width > 0 && height > 0 && EnsureFrameTexture(width, height)) {
        int outW = 0, outH = 0;
        const bool oneToOne = SDL_GetRenderOutputSize(renderer, &outW, &outH) && outW == width && outH == height;
        WideLayout wide = WideLayout::kNone;
        SDL_Surface* direct = DirectWindowSurface(width, height, oneToOne, wide);
        const ShownIn way = !direct                     ? ShownIn::kTexture
                            : wide == WideLayout::kNone ? ShownIn::kWindowSurface
                                                        : ShownIn::kWideWindowSurface;
        bool whole = s.drawWhole.exchange(false) || s.shownIn != way;
        if (direct) {
            // A new window surface holds what the window system gave it, not the frame before.
            if (direct != s.directSurface) whole = true;
            s.directSurface = direct;
            if (way == ShownIn::kWideWindowSurface) {
                whole = FindChangedSinceShown(whole, pixels, width, height, pitch, known);
                WidenRects(s.changed, pixels, pitch, direct->pixels, direct->pitch, wide, s.shown.data(), width * 2);
            } else {
                if (whole) {
                    s.changed.assign(1, ChangedRect{0, 0, width, height});
                } else if (known) {
                    s.changed = *known;
                } else {
                    FindChangedRects(static_cast<const uint16_t*>(direct->pixels), direct->pitch, pixels, pitch, width,
                                     height, kMaxChangedRects, s.changed);
                    std::lock_guard<std::mutex> lock(s.statsMutex);
                    s.stats.compared += 1;
                }
                CopyRects(s.changed, pixels, pitch, direct->pixels, direct->pitch);
            }
            s.shownIn = way;
            s.textureBehind = true;
            bool presented = true;
            if (whole) {
                presented = SDL_UpdateWindowSurface(s.window);
            } else if (!s.changed.empty()) {
                std::vector<SDL_Rect> rects;
                rects.reserve(s.changed.size());
                for (const ChangedRect& r : s.changed) rects.push_back({r.x, r.y, r.w, r.h});
                presented = SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size()));
            }
            if (!presented) s.drawWhole.store(true);
            s.showsTaken = handedOver;
            PumpPlatformEvents();
            ok = presented || SetPlatformError("SDL_UpdateWindowSurface");
            {
                std::lock_guard<std::mutex> lock(s.statsMutex);
                s.stats.straight += 1;
            }
            RecordWindowPresentTime(start);
            return ok;
        }
        s.directSurface = nullptr;
        whole = FindChangedSinceShown(whole || s.textureBehind, pixels, width, height, pitch, known);
        CopyRects(s.changed, pixels, pitch, s.shown.data(), width * 2);
        s.shownIn = way;
        s.showsTaken = handedOver;
        bool drawn = true;
        for (const ChangedRect& r : s.changed) {
            const auto* from = reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(r.y) * pitch +
                               static_cast<size_t>(r.x) * 2;
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            if (drawn && !SDL_UpdateTexture(s.texture, &rect, from, pitch))
                drawn = SetPlatformError("SDL_UpdateTexture");
        }
        if (drawn)
            s.textureBehind = false;
        else
            s.drawWhole.store(true);  // the texture may hold a part of the frame only
        if (s.softwareRenderer && oneToOne && !whole && s.window) {
            // The window's surface keeps the frame shown before: the changed rectangles are drawn
            // over it and only they go to the screen.
            std::vector<SDL_Rect> rects;
            rects.reserve(s.changed.size());
            for (const ChangedRect& r : s.changed) {
                const SDL_FRect area{float(r.x), float(r.y), float(r.w), float(r.h)};
                if (drawn && !SDL_RenderTexture(renderer, s.texture, &area, &area))
                    drawn = SetPlatformError("SDL_RenderTexture");
                rects.push_back({r.x, r.y, r.w, r.h});
            }
            bool presented = true;
            if (!rects.empty()) {
                presented = SDL_FlushRenderer(renderer) &&
                            SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size()));
            }
            if (!drawn || !presented) s.drawWhole.store(true);
            PumpPlatformEvents();
            ok = presented ? drawn : SetPlatformError("SDL_RenderPresent");
        } else {
            // Bars around the frame (letterbox, integer scale) need the black clear; a frame that
            // covers the whole output is drawn over everything anyway, and its clear would be one
            // more pass.
            if (!oneToOne) {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
            }
            if (drawn && !SDL_RenderTexture(renderer, s.texture, nullptr, nullptr))
                drawn = SetPlatformError("SDL_RenderTexture");
            const bool presented = SDL_RenderPresent(renderer);
            if (!presented) s.drawWhole.store(true);
            PumpPlatformEvents();
            ok = presented ? drawn : SetPlatformError("SDL_RenderPresent");
        }
    }
    RecordWindowPresentTime(start);
    return ok;
}

// Window thread: takes the frame handed over (the changed rectangles only, into `taken`) and draws
// it.
void PresentPendingFrame() {
    PlatformState& s = S();
    s.pending.exchange(false);
    bool whole = false;
    {
        std::lock_guard<std::mutex> lock(s.presentMutex);
        if (s.shared.empty()) return;
        whole = s.pendingWhole || s.takenWidth != s.sharedWidth || s.takenHeight != s.sharedHeight ||
                s.taken.size() != s.shared.size();
        if (whole) {
            s.taken = s.shared;
            s.takenWidth = s.sharedWidth;
            s.takenHeight = s.sharedHeight;
            s.takenRects.clear();
        } else {
            CopyRects(s.pendingRects, s.shared.data(), s.sharedWidth * 2, s.taken.data(), s.takenWidth * 2);
            s.takenRects.swap(s.pendingRects);
        }
        s.pendingRects.clear();
        s.pendingWhole = false;
    }
    if (s.renderer.load())
        RenderFrame(s.taken.data(), s.takenWidth, s.takenHeight, s.takenWidth * 2, true,
                    whole ? nullptr : &s.takenRects);
    else
        s.showsTaken = false;
}

void AudioStreamCallback(void* userdata, SDL_AudioStream* stream, int additional, int total) {
    const int frames = additional / 8;
    if (frames <= 0) return;
    PlatformState& s = S();
    s.audioBuffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
    {
        std::lock_guard<std::mutex> lock(s.mixMutex);
        if (s.mix) s.mix(s.audioBuffer.data(), frames, s.mixUser);
    }
    SDL_PutAudioStreamData(stream, s.audioBuffer.data(), frames * 8);
}

}  // namespace

bool StartSdlOnWindow(const PlatformConfig& config) {
    PlatformState& s = S();
    if (s.started.load()) return true;
    s.config = config;
    SDL_SetHint(SDL_HINT_APP_NAME, Cp1252ToUtf8(config.applicationName).c_str());
    if (config.dummyDrivers) {
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The software renderer draws into the window's surface. Left to itself SDL would show that
    // surface through a renderer of its own (OpenGL, a software rasteriser on a machine without a
    // graphics card), converting and drawing every frame a second time; the window system's own
    // surface takes the frame as it is (in shared memory where the X server offers it). The
    // environment may still ask otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetLogOutputFunction(&SdlLogToTrace, nullptr);

    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return SetPlatformError("SDL_Init");

    if (config.window) {
        s.window = config.window;
        s.ownsWindow = false;
    } else {
        SDL_PropertiesID props = SDL_CreateProperties();
        // The name is a text of the game's code page; the window system takes UTF-8.
        SDL_SetStringProperty(props, SDL_PROP_WINDOW_CREATE_TITLE_STRING, Cp1252ToUtf8(config.applicationName).c_str());
        SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER, config.width > 0 ? config.width : 800);
        SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER, config.height > 0 ? config.height : 600);
        SDL_SetBooleanProperty(props, SDL_PROP_WINDOW_CREATE_RESIZABLE_BOOLEAN, true);
        s.window = SDL_CreateWindowWithProperties(props);
        SDL_DestroyProperties(props);
        if (!s.window) return SetPlatformError("SDL_CreateWindowWithProperties");
        s.ownsWindow = true;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(s.window, nullptr);
    if (!renderer) return SetPlatformError("SDL_CreateRenderer");
    s.renderer.store(renderer);
    const char* rendererName = SDL_GetRendererName(renderer);
    s.softwareRenderer = rendererName && std::strcmp(rendererName, SDL_SOFTWARE_RENDERER) == 0;
    SDL_HideCursor();

    const uint32_t eventType = SDL_RegisterEvents(1);
    if (eventType == 0) return SetPlatformError("SDL_RegisterEvents");
    s.presentEventType.store(eventType);

    if (config.vsync && !config.dummyDrivers) SDL_SetRenderVSync(renderer, 1);
    s.windowThread.store(SDL_GetCurrentThreadID());

    AllocFrameBuffer(config.width, config.height);
    if (!EnsureFrameTexture(s.frameWidth, s.frameHeight)) return false;

    SDL_Log("QYX platform: %s, video '%s', renderer '%s', framebuffer %dx%d RGB565", SDL_GetPlatform(),
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", SDL_GetRendererName(renderer), s.frameWidth,
            s.frameHeight);
    TraceLog("SDL3 up on client HWND: renderer '%s', owner thread %llu", SDL_GetRendererName(renderer),
             static_cast<unsigned long long>(s.windowThread.load()));

    const SDL_WindowFlags flags = SDL_GetWindowFlags(s.window);
    ResetInputState((flags & SDL_WINDOW_MOUSE_FOCUS) != 0, (flags & SDL_WINDOW_INPUT_FOCUS) != 0);
    s.started.store(true);
    return true;
}

bool IsPlatformStarted() { return S().started.load(); }

std::string GetPlatformError() {
    std::lock_guard<std::mutex> lock(S().errorMutex);
    return S().lastError;
}

FrameBuffer GetFrameBuffer() {
    PlatformState& s = S();
    FrameBuffer fb;
    if (s.frame.empty()) return fb;
    fb.pixels = s.frame.data();
    fb.width = s.frameWidth;
    fb.height = s.frameHeight;
    fb.pitch = s.frameWidth * 2;
    return fb;
}

bool ResizeFrameBuffer(int32_t width, int32_t height) {
    if (!S().renderer.load() || width < 1 || height < 1) return false;
    AllocFrameBuffer(width, height);
    return true;
}

void AllocFrameBuffer(int32_t width, int32_t height) {
    PlatformState& s = S();
    if (width < 1 || height < 1) {
        s.frame.clear();
        s.frame.shrink_to_fit();
        s.frameWidth = s.frameHeight = 0;
        return;
    }
    s.frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    s.frameWidth = width;
    s.frameHeight = height;
}

bool PresentFrame(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                  const std::vector<RowBand>* within) {
    return HandOverFrame(pixels, width, height, pitch, within) && WakeForHandedFrame();
}

bool HandOverFrame(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                   const std::vector<RowBand>* within) {
    PlatformState& s = S();
    // A frame not handed over leaves the copy behind the caller's frames.
    if (!s.renderer.load()) return s.sharedStale.store(true), false;
    // Without a display a frame is neither drawn nor handed over (posting would wake the window
    // thread through the broken connection).
    if (IsDisplayLost()) return s.sharedStale.store(true), false;
    if (!pixels || width < 1 || height < 1 || pitch < width * 2) {
        s.sharedStale.store(true);
        SetLastError("present: bad frame");
        return false;
    }
    if (StartedVideoHere()) {
        if (!s.tracedWindowPresent.exchange(true)) TraceLog("first present on the window thread");
        s.sharedStale.store(true);
        return RenderFrame(pixels, width, height, pitch, false, nullptr);
    }
    {
        // The frame is compared with the one handed over before (only presenters write that
        // copy, one at a time, so it is read here without the present mutex); what changed is
        // copied in under the present mutex and named to the window thread.
        std::lock_guard<std::mutex> presenter(s.presenterMutex);
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        const bool resized = s.sharedWidth != width || s.sharedHeight != height || s.shared.size() != count;
        // The caller's word for where the frame can differ holds only when the copy holds the frame
        // handed over before.
        const bool stale = s.sharedStale.exchange(false) || s.sharedFrom != pixels;
        s.sharedFrom = pixels;
        std::vector<ChangedRect>& changed = s.presenterChanged;
        if (resized)
            changed.assign(1, ChangedRect{0, 0, width, height});
        else if (within && !stale)
            FindChangedRectsWithin(s.shared.data(), width * 2, pixels, pitch, width, height, *within, kMaxChangedRects,
                                   changed);
        else
            FindChangedRects(s.shared.data(), width * 2, pixels, pitch, width, height, kMaxChangedRects, changed);
        std::lock_guard<std::mutex> lock(s.presentMutex);
        if (resized) {
            s.shared.resize(count);
            s.sharedWidth = width;
            s.sharedHeight = height;
            s.pendingWhole = true;
        }
        CopyRects(changed, pixels, pitch, s.shared.data(), width * 2);
        if (s.pendingWhole)
            s.pendingRects.clear();
        else
            AddChangedRects(s.pendingRects, changed);
    }
    if (!s.tracedHandOff.exchange(true))
        TraceLog("first present from thread %llu: handed to window thread",
                 static_cast<unsigned long long>(SDL_GetCurrentThreadID()));
    if (s.pending.load()) {
        std::lock_guard<std::mutex> lock(s.statsMutex);
        s.stats.replaced += 1;
    }
    s.wakeOwed.store(true);
    return true;
}

bool WakeForHandedFrame() {
    PlatformState& s = S();
    if (!s.wakeOwed.exchange(false)) return true;
    // Posting wakes the window thread through the display connection: not once it is broken.
    if (IsDisplayLost()) return false;
    if (!s.pending.exchange(true)) {
        SDL_Event e{};
        e.type = s.presentEventType.load();
        e.user.code = kPresentMessage;
        if (e.type == 0 || !SDL_PushEvent(&e)) {
            s.pending.store(false);
            SetLastError("PostMessage(present) failed");
            return false;
        }
    }
    return true;
}

bool PlatformPresent() {
    PlatformState& s = S();
    if (!s.renderer.load()) return false;
    if (s.frame.empty()) return false;
    return PresentFrame(s.frame.data(), s.frameWidth, s.frameHeight, s.frameWidth * 2);
}

bool HandlePlatformEvent(SDL_Event& event) {
    PlatformState& s = S();
    const uint32_t presentType = s.presentEventType.load();
    if (presentType != 0 && event.type == presentType) {
        PresentPendingFrame();
        return true;
    }
    // Exposed, resized, restored, moved to another display...: the screen may have lost what the
    // window showed.
    if (event.type >= SDL_EVENT_WINDOW_FIRST && event.type <= SDL_EVENT_WINDOW_LAST) s.drawWhole.store(true);
    if (SDL_Renderer* renderer = s.renderer.load()) SDL_ConvertEventToRenderCoordinates(renderer, &event);
    HandleInputEvent(event);
    return false;
}

void PumpPlatformEvents() {
    if (tPumping || IsDisplayLost()) return;
    tPumping = true;
    if (StartedVideoHere()) SDL_PumpEvents();
    // While frames keep coming faster than they are drawn the queue is never empty: no further
    // batch once a frame was drawn, and at most kPumpLimit events, so that the caller's own loop
    // gets its turn.
    SDL_Event events[64];
    bool drew = false;
    for (int taken = 0; !drew && taken < kPumpLimit;) {
        const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_EVENT_FIRST, SDL_EVENT_LAST);
        if (n <= 0) break;
        taken += n;
        for (int i = 0; i < n; ++i) {
            if (HandlePlatformEvent(events[i])) {
                drew = true;
                continue;
            }
            std::function<void(const SDL_Event&)> listener;
            {
                std::lock_guard<std::mutex> lock(S().listenerMutex);
                listener = S().listener;
            }
            if (listener) listener(events[i]);
        }
    }
    tPumping = false;
}

void SetPlatformEventListener(std::function<void(const SDL_Event&)> listener) {
    std::lock_guard<std::mutex> lock(S().listenerMutex);
    S().listener = std::move(listener);
}

uint32_t GetPresentEventType() { return S().presentEventType.load(); }

WindowPresentStats TakeWindowPresentStats() {
    PlatformState& s = S();
    std::lock_guard<std::mutex> lock(s.statsMutex);
    WindowPresentStats out = s.stats;
    s.stats = WindowPresentStats{};
    return out;
}

bool PrepareAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO)) return true;
    TraceLog("audio: SDL_InitSubSystem failed: %s", SDL_GetError());
    return false;
}

bool StartAudio(AudioMixCallback mix, void* user) {
    PlatformState& s = S();
    std::lock_guard<std::mutex> lock(s.audioMutex);
    {
        std::lock_guard<std::mutex> mixLock(s.mixMutex);
        s.mix = mix;
        s.mixUser = user;
    }
    if (s.audioStream) return true;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        TraceLog("audio: SDL_InitSubSystem failed: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec spec{};
    spec.format = SDL_AUDIO_F32LE;
    spec.channels = 2;
    spec.freq = kAudioSampleRate;
    s.audioStream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, &AudioStreamCallback, nullptr);
    if (!s.audioStream) {
        TraceLog("audio: no output device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_ResumeAudioStreamDevice(s.audioStream);
    const char* driver = SDL_GetCurrentAudioDriver();
    TraceLog("audio: driver '%s', %d Hz stereo", driver ? driver : "", kAudioSampleRate);
    return true;
}

bool IsAudioStarted() {
    std::lock_guard<std::mutex> lock(S().audioMutex);
    return S().audioStream != nullptr;
}

void StopPlatform() {
    PlatformState& s = S();
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    if (SDL_Renderer* renderer = s.renderer.exchange(nullptr)) SDL_DestroyRenderer(renderer);
    if (s.window && s.ownsWindow) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.ownsWindow = false;
    {
        std::lock_guard<std::mutex> lock(s.audioMutex);
        if (s.audioStream) {
            SDL_DestroyAudioStream(s.audioStream);
            s.audioStream = nullptr;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SDL_Quit();
    {
        std::lock_guard<std::mutex> presenter(s.presenterMutex);
        std::lock_guard<std::mutex> lock(s.presentMutex);
        s.shared.clear();
        s.shared.shrink_to_fit();
        s.sharedWidth = s.sharedHeight = 0;
        s.pendingRects.clear();
        s.pendingWhole = true;
    }
    s.taken.clear();
    s.taken.shrink_to_fit();
    s.takenWidth = s.takenHeight = 0;
    s.takenRects.clear();
    s.showsTaken = false;
    s.directSurface = nullptr;
    s.pending.store(false);
    s.wakeOwed.store(false);
    s.started.store(false);
    s.config = PlatformConfig{};
    s.textureWidth = s.textureHeight = 0;
    s.softwareRenderer = false;
    s.shown.clear();
    s.shown.shrink_to_fit();
    s.shownWidth = s.shownHeight = 0;
    s.changed.clear();
    s.shownIn = ShownIn::kNothing;
    s.textureBehind = false;
    s.drawWhole.store(true);
    s.frame.clear();
    s.frame.shrink_to_fit();
    s.frameWidth = s.frameHeight = 0;
    s.windowThread.store(0);
    s.tracedWindowPresent.store(false);
    s.tracedHandOff.store(false);
    s.presentEventType.store(0);
    SetLastError("");
}

bool ReadRenderedPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height) {
    PlatformState& s = S();
    SDL_Renderer* renderer = s.renderer.load();
    if (!renderer || !s.texture) return false;
    if (s.textureBehind && s.window) {
        // The frames went straight into the window's surface: it holds the last one.
        SDL_Surface* surface = SDL_GetWindowSurface(s.window);
        if (surface && surface->format == SDL_PIXELFORMAT_RGB565 && surface->w == s.textureWidth &&
            surface->h == s.textureHeight && SDL_UpdateTexture(s.texture, nullptr, surface->pixels, surface->pitch))
            s.textureBehind = false;
    }
    if (s.textureBehind && s.shownIn == ShownIn::kWideWindowSurface && s.shownWidth == s.textureWidth &&
        s.shownHeight == s.textureHeight && !s.shown.empty()) {
        // The frames were widened into the window's surface: `shown` holds the last one.
        if (SDL_UpdateTexture(s.texture, nullptr, s.shown.data(), s.shownWidth * 2)) s.textureBehind = false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderTexture(renderer, s.texture, nullptr, nullptr);
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (!read) return false;
    SDL_Surface* converted = SDL_ConvertSurface(read, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(read);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    argb.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(argb.data() + static_cast<size_t>(y) * width,
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_DestroySurface(converted);
    return true;
}

SDL_Window* GetPlatformWindow() { return S().window; }
SDL_Renderer* GetPlatformRenderer() { return S().renderer.load(); }
void GetFrameTextureSize(int32_t& width, int32_t& height) {
    width = S().textureWidth;
    height = S().textureHeight;
}

// The thread that started video on the window; before that, SDL's main thread.
bool OnWindowThread() {
    const SDL_ThreadID owner = S().windowThread.load();
    return owner != 0 ? owner == SDL_GetCurrentThreadID() : SDL_IsMainThread();
}

}  // namespace qyx::platform

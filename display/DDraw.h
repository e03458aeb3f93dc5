// The DirectDraw-shaped surface layer, in memory: every surface is an array of RGB565 pixels with a
// row pitch of width x 2 bytes; blits are loops over those arrays; a blit onto the primary surface
// presents the source through the display platform (display/DisplayPlatform.h).
//
// Locks: one process-wide surface mutex serialises every surface operation. A surface's device
// context belongs to one thread between GetDC and ReleaseDC; other threads wait for it at most
// 200 ms (blits and locks then go on anyway, GetDC fails). When both are held, the surface mutex
// comes first.
//
// A surface's pixel allocation lives as long as the surface: an address handed out by Lock stays
// valid until Release, and nothing stays locked.
//
// Write tracking (TrackWrites): a surface can keep, for each of its readers (WriteReader), where it
// was written since that reader last took the area. Every blit onto it, every lock that neither
// only reads (DDLOCK_READONLY) nor notes its own writes (kLockNotesWrites, then NoteWritten) and
// the text of its device context count; a lock without a rectangle counts as the whole surface.
#pragma once
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "display/DDrawTypes.h"
#include "display/DisplayPlatform.h"
#include "display/WrittenArea.h"
#include "platform/PortableText.h"

class DDrawClipper;
class DDrawSurface;

// Who reads a surface's written area: the world frame (what to restore and light again) and the
// present (what to compare with the frame shown).
enum class WriteReader { kWorld = 0, kPresent = 1 };
inline constexpr int kWriteReaders = 2;

class DDraw {
public:
    HRESULT SetCooperativeLevel(void* window, DWORD flags);
    HRESULT CreateSurface(DDSURFACEDESC2* desc, DDrawSurface** surface, void* outer = nullptr);
    HRESULT CreateClipper(DWORD flags, DDrawClipper** clipper, void* outer = nullptr);
    // Stops the platform when this object started it; frees the object. Answers 0.
    uint32_t Release();

    int GetScreenWidth() const { return screenWidth_; }
    int GetScreenHeight() const { return screenHeight_; }
    bool IsStarted() const { return started_; }

private:
    friend HRESULT DirectDrawCreateEx(const void*, DDraw**, const void*, void*);
    DDraw() = default;
    ~DDraw() = default;
    int screenWidth_ = 800;
    int screenHeight_ = 600;
    bool started_ = false;
};

// Makes the DirectDraw-style object with the screen size of the platform (800 x 600 without one).
HRESULT DirectDrawCreateEx(const void* driver, DDraw** ddraw, const void* iid, void* outer);

class DDrawClipper {
public:
    HRESULT SetHWnd(DWORD flags, void* window);
    void* GetHWnd() const { return window_; }
    uint32_t Release();

private:
    friend class DDraw;
    DDrawClipper() = default;
    ~DDrawClipper() = default;
    void* window_ = nullptr;
};

struct DDrawSurfaceData;

class DDrawSurface {
public:
    HRESULT Blt(RECT* dest, DDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    HRESULT BltFast(LONG x, LONG y, DDrawSurface* source, RECT* sourceRect, DWORD flags);
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags = DDLOCK_WAIT, void* event = nullptr);
    HRESULT Unlock(RECT* rect = nullptr) { return DD_OK; }
    HRESULT IsLost() { return DD_OK; }
    HRESULT Restore() { return DD_OK; }
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT SetClipper(DDrawClipper* clipper);
    // A device context of the portable text layer that draws into this surface (one holder at a
    // time; see the top of this file).
    HRESULT GetDC(qyx::platform::HDC* dc);
    HRESULT ReleaseDC(qyx::platform::HDC dc);
    // The pixels a device context handed out by GetDC draws into (for code that writes pixels into
    // it directly): false when `dc` is not this surface's context in use.
    bool GetDCPixels(qyx::platform::HDC dc, uint16_t** pixels, int* pitch);
    // How many threads are waiting for this surface's device context now (in GetDC or a blit).
    int DcWaiters() const;
    // Frees the pixels, the body and this handle. Answers 0. Threads waiting in GetDC for this
    // surface's context are sent away first (their GetDC fails) and the pixels go only after they
    // have left.
    uint32_t Release();

    // Starts (every reader's area whole: what came before is not known) or stops write tracking.
    void TrackWrites(bool on);
    bool TracksWrites() const;
    // The reader's area since it last took it (whole when tracking is off), emptied for it.
    WrittenArea TakeWritten(WriteReader reader);
    // Notes a write for every reader, or for one.
    void NoteWritten(const RECT& r);
    void NoteWritten(const RECT& r, WriteReader reader);

    // Direct facts for drawers that work on the pixels themselves (after Lock).
    int GetWidth() const;
    int GetHeight() const;
    bool IsPrimary() const;

    // Copies R of the source body to D of the destination body: mirror, source key, destination
    // key and nearest-neighbour stretch. The caller holds the surface mutex.
    static void BlitRect(DDrawSurfaceData* dst, const RECT& d, DDrawSurfaceData* src, const RECT& r, bool mirror,
                         bool srcKeyOn, uint16_t srcKey, bool dstKeyOn, uint16_t dstKey);

private:
    friend class DDraw;
    explicit DDrawSurface(DDrawSurfaceData* body) : body_(body) {}
    ~DDrawSurface() = default;
    HRESULT BltUnderSurfaceLock(RECT* dest, DDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    HRESULT Present(const RECT& r);
    HRESULT PresentToPlatform(const RECT& r);

    DDrawSurfaceData* body_;
};

// Resizes the platform's frame buffer to width x height (when it has another size) under the
// surface mutex, so that no present reads it meanwhile; the size it had goes to the out arguments.
enum class FrameBufferResize { kUnchanged, kResized, kFailed };
FrameBufferResize ResizeFrameBufferForPresent(int width, int height, int* oldWidth, int* oldHeight);

// The longest time a thread waits for another thread's device context (200 ms; tests shorten it).
void SetSurfaceDcWaitMs(int ms);
// Forgets that a wait message was written (tests).
void ResetSurfaceDcWaitNote();

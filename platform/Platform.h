// The SDL3 platform core: the game window, its renderer and one streaming RGB565 texture shown
// with logical presentation, so the whole frame always fills the whole window.
//
// Threads. The thread that starts the platform is the window thread: it owns the SDL window and
// renderer and runs SDL's event loop. A frame presented on the window thread is drawn at once. A
// frame presented on any other thread is copied into a shared buffer and handed over with an SDL
// user event (code kPresentMessage); at most one such event is pending at a time, and frames that
// arrive meanwhile replace the waiting one (counted as "replaced"). The window thread must pass
// every SDL event it takes to HandlePlatformEvent (or let PumpPlatformEvents drain the queue).
#pragma once
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ChangedRegions.h"

namespace qyx::platform {

// The message number carried in the code of the present event.
inline constexpr int32_t kPresentMessage = 0x83C4;

struct PlatformConfig {
    std::string applicationName = "Morvane";
    int32_t width = 800;  // frame size at start
    int32_t height = 600;
    bool dummyDrivers = false;            // SDL's "dummy" video driver and "software" renderer
    bool vsync = true;                    // only without dummy drivers
    SDL_Window* window = nullptr;         // a window to adopt (stays the caller's); none: one is made
    int32_t logicalPresentationMode = 0;  // 1 stretch, 2 integer scale, other letterbox
};

// Starts SDL (video and events), takes or makes the window, makes the renderer and the texture.
// A second call while started answers true and changes nothing. Window thread.
bool StartSdlOnWindow(const PlatformConfig& config);
bool IsPlatformStarted();
// The last failure: "<step>: <SDL's error>".
std::string GetPlatformError();

// The frame buffer that PlatformPresent shows: width x height RGB565 pixels, rows of width x 2
// bytes. It has no lock: its single writer serialises filling and presenting. A present keeps its
// pixels.
struct FrameBuffer {
    uint16_t* pixels = nullptr;  // null while empty
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes per row
};
FrameBuffer GetFrameBuffer();
// False without a renderer or when a side is below 1; otherwise AllocFrameBuffer and true.
bool ResizeFrameBuffer(int32_t width, int32_t height);
// The frame buffer becomes width x height zeroed pixels (empty for a side below 1).
void AllocFrameBuffer(int32_t width, int32_t height);

// Shows the frame buffer. Any thread: on the window thread it is drawn at once; elsewhere it is
// handed to the window thread: compared with the frame handed over before, only what changed is
// copied over and the window thread draws only that. False without a renderer or when
// drawing/posting failed.
bool PlatformPresent();
// The same for caller-owned RGB565 pixels (`pitch` bytes per row, at least width x 2). The pixels
// are read before the call returns; the caller keeps them. `within`, when given, names the only
// rectangles in which this frame can differ from the caller's frame before it: only they are
// compared (the whole frame still is after a frame that was not handed over).
bool PresentFrame(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                  const std::vector<RowBand>* within = nullptr);
// PresentFrame in its two halves, for a caller that holds a lock while the pixels are read: the
// frame is handed over (or drawn, on the window thread) by HandOverFrame, and the window thread is
// woken by WakeForHandedFrame once that lock is released. The wake-up goes through the display
// connection, and a thread that finds it broken never comes back from that call (SessionEnd.h):
// it must hold nothing another thread waits for. WakeForHandedFrame does nothing when no frame
// waits for its wake-up; false when posting it failed.
bool HandOverFrame(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                   const std::vector<RowBand>* within = nullptr);
bool WakeForHandedFrame();

// Window thread: handles one SDL event. The present event is drawn and answers true (consumed).
// Any other event gets render (frame-buffer) coordinates, updates the input snapshot, and answers
// false so that the caller goes on with it.
bool HandlePlatformEvent(SDL_Event& event);
// Window thread: pumps SDL and drains its queue through HandlePlatformEvent (no further batch of
// events once a frame was drawn, at most 256 events a call; the rest stay queued); events not
// consumed go to the listener. Calls made from inside a pump return at once.
void PumpPlatformEvents();
// Receives the events PumpPlatformEvents does not consume (the window code's handler).
void SetPlatformEventListener(std::function<void(const SDL_Event&)> listener);
// The SDL event type of the present event (0 before the first start).
uint32_t GetPresentEventType();

struct WindowPresentStats {
    int32_t draws = 0;
    int32_t replaced = 0;  // frames overwritten before the window thread drew them
    int32_t straight = 0;  // of the draws, those put straight into the window's own surface
    int32_t compared = 0;  // of the draws, those whose changes the window thread found by comparing
    double totalMs = 0.0;
    double longestMs = 0.0;
};
// Answers the window statistics and sets them back to zero. Any thread.
WindowPresentStats TakeWindowPresentStats();

// Audio output: an SDL audio stream of 32-bit float stereo at 44100 Hz that asks `mix` for frames
// on SDL's audio thread. `mix` must fill `frames` interleaved stereo frames (frames x 2 floats).
inline constexpr int kAudioSampleRate = 44100;
using AudioMixCallback = void (*)(float* interleavedStereo, int frames, void* user);
// Opens the output once; later calls answer true and only replace the callback. False when there
// is no output device (traced). Any thread.
bool StartAudio(AudioMixCallback mix, void* user);
// Starts the audio subsystem on the calling thread, which must be the thread that pumps the events
// (the event pump updates the audio devices): StartAudio, on whatever thread, then finds it
// running. False (and logged) when it cannot start; StartAudio then tries again and fails quietly.
bool PrepareAudio();
bool IsAudioStarted();

// Destroys texture, renderer, the window when it was made here, the audio stream; quits SDL; the
// state returns to its defaults (the input snapshot and the statistics stay).
void StopPlatform();

// Window thread: draws the texture again and reads the renderer's pixels as ARGB8888 (diagnostics
// and tests). False when not started.
bool ReadRenderedPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height);
SDL_Window* GetPlatformWindow();
SDL_Renderer* GetPlatformRenderer();
// The texture's size (0 x 0 without one).
void GetFrameTextureSize(int32_t& width, int32_t& height);

}  // namespace qyx::platform

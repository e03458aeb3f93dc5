// Light images and the shared light buffer of the world frame.
//
// A light value is RGB555 in 16 bits: red in bits 10-14, green in 5-9, blue in 0-4, each 0 to 31
// (31 is full light). The light buffer holds one value per 2 x 2 block of frame pixels: rows of
// LW = view width / 2 entries, LH = view height / 2 rows. Each frame the ambient colour fills it,
// light images are stamped into it (the brighter channel wins) and the frame is multiplied by it.
// The frame's light is only gathered (BeginFrame, then AddAt): ApplyToSurface builds the buffer
// when the ambient, the brightness, the stamps or any light image differ from the frame before,
// and otherwise lights with the buffer as it stands.
//
// The buffer is touched only on the render thread and by the light reload, both under the Objects
// lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "display/WrittenArea.h"

// The light buffer: 16-byte aligned, null until the first LightMap::Load.
extern uint16_t* g_lightBuffer;
// While set (the chat command "light"), light images are not stamped.
extern std::atomic<bool> g_boLightsOff;

class LightMap {
public:
    LightMap() = default;
    ~LightMap();
    LightMap(const LightMap&) = delete;
    LightMap& operator=(const LightMap&) = delete;

    // Reads a light image of width x height pixels from the game-data folder: no header, rows top
    // first, three bytes (red, green, blue) per pixel. The brightness option (1 to 11) is added to
    // each channel. Allocates the light buffer at the view's size when there is none. Pixels that
    // the file does not hold (missing or short file) are 0 (dark) and one line is logged.
    void Load(const std::string& name, int width, int height);
    // Where Load finds a light image by its name (null: the game-data folder of the settings).
    static void SetFileSource(std::function<std::string(const std::string& name)> source);
    // The pixels of a light image from its bytes (size bytes of red, green, blue triples; missing
    // pixels are 0). Replaces the previous pixels; the buffer is left alone.
    void Decode(const uint8_t* rgb, size_t size, int width, int height);
    // Frees the pixels and the shared light buffer.
    void Release();
    // Stamps this image with its top-left corner at (x, y) in light-buffer entries, unless the
    // lights are off. Between BeginFrame and ApplyToSurface the stamp is noted for the frame's
    // light instead.
    void AddAt(int x, int y);
    // Starts gathering a frame's light over the ambient colour (as FillAmbient takes it).
    static void BeginFrame(int red, int green, int blue);
    // Merges this image into the light buffer (bufferWidth x bufferHeight entries) at (x, y),
    // clipped to the buffer; each channel keeps the larger of the two values.
    void StampMax(int x, int y, int bufferWidth, int bufferHeight);
    // Fills the whole light buffer with one colour; each channel (0 to 31) is raised by the
    // brightness option less one, capped at 31.
    void FillAmbient(int red, int green, int blue);
    // Lights the view: every RGB565 pixel of src is multiplied by its light value into dst
    // (pitches in bytes). Only the origin (0, 0) is supported. Ends a frame's gathering: the
    // buffer is built first unless it holds that light already.
    void ApplyToSurface(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch, int originX, int originY);
    // The same over the parts of the view that `area` names only (in frame pixels), after adding to
    // `area` where the light differs from the light this last lit with: the whole view the first
    // time, after a whole ApplyToSurface and after the buffer changed size. `changed`, when given,
    // gets where the lit pixels differ from what dst held (rows of spans, by tiles; all of `area`
    // where that is not looked at).
    void ApplyToSurfaceWithin(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch, WrittenArea& area,
                              WrittenArea* changed = nullptr);

    // The work of StampMax and ApplyToSurface on explicit buffers, in 128-bit form and in the
    // scalar form that gives the same output. `light` has lightPitch entries per row; the frame
    // is width x height pixels (pitches in pixels), lit from entry (y / 2, x / 2).
    static void StampSse2(uint16_t* buffer, int bufferWidth, int bufferHeight, const uint16_t* image, int width,
                          int height, int x, int y);
    static void StampScalar(uint16_t* buffer, int bufferWidth, int bufferHeight, const uint16_t* image, int width,
                            int height, int x, int y);
    static void ApplySse2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint16_t* light,
                          int lightPitch, int width, int height);
    static void ApplyScalar(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint16_t* light,
                            int lightPitch, int width, int height);
    // The 256-bit form of ApplySse2, taken where the processor has AVX2 (HasAvx2).
    static void ApplyAvx2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint16_t* light,
                          int lightPitch, int width, int height);
    static bool HasAvx2();

    // How many times a frame's light has been built into the buffer.
    static uint64_t FrameBuilds();

    // The light buffer's size in entries as allocated (0 while there is none).
    static int BufferWidth();
    static int BufferHeight();
    // The brightness option, clamped to 1..11.
    static int Brightness();

    const uint16_t* Pixels() const { return m_pixels; }
    uint16_t Width() const { return m_width; }
    uint16_t Height() const { return m_height; }
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }

private:
    static void AllocateBuffer();
    // Ends a frame's gathering: builds the buffer unless it holds that light already.
    void BuildGatheredLight();

    uint16_t* m_pixels = nullptr;  // 16-byte aligned, owned
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};

// The receiver of the per-frame ambient fill and frame lighting.
extern LightMap g_screenLight;
